/*
 * Wraps SQLite's C interface for the journal: Statement owns one prepared statement, Connection
 * owns one database handle, and ReadTransaction brackets reads with BEGIN and COMMIT. A statement
 * that failed to prepare keeps its code and has no handle, so Step reports that code instead of
 * stepping. Moves hand the handle over and leave the source null with SQLITE_MISUSE, so the
 * source's destructor finalises or closes nothing.
 */
#include "journal/sqlite_connection.h"

#include <utility>

namespace tillview::journal {

Statement::Statement(sqlite3* database, std::string_view sql) {
  prepareCode_ =
      sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (prepareCode_ != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      prepareCode_(std::exchange(other.prepareCode_, SQLITE_MISUSE)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    prepareCode_ = std::exchange(other.prepareCode_, SQLITE_MISUSE);
  }
  return *this;
}

void Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void Statement::BindText(int index, std::string_view text) {
  sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob still is a blob, never NULL.
  sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
}

void Statement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
}

void Statement::Bind(int index, const std::optional<std::int64_t>& value) {
  if (value) {
    Bind(index, *value);
  } else {
    BindNull(index);
  }
}

int Statement::Step() {
  if (statement_ == nullptr) {
    // SQL with no statement in it, such as only a comment, prepares with SQLITE_OK but yields no
    // handle; stepping it counts as misuse rather than success.
    return prepareCode_ == SQLITE_OK ? SQLITE_MISUSE : prepareCode_;
  }
  return sqlite3_step(statement_);
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset keeps the bindings, so they are cleared here; otherwise a parameter a later row
  // leaves unbound would carry the earlier row's value instead of NULL.
  sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int Statement::Type(int column) const {
  return sqlite3_column_type(statement_, column);
}

std::int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> Statement::OptionalInt(int column) const {
  if (IsNull(column)) {
    return std::nullopt;
  }
  return Int(column);
}

std::string Statement::Text(int column) const {
  return std::string(TextView(column));
}

std::string_view Statement::TextView(int column) const {
  // The blob accessor returns the stored bytes without converting text encoding, and the size is
  // asked after it, as SQLite's rules for column_bytes require. A NULL column or an empty value
  // gives an empty view.
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (bytes == nullptr || size <= 0) {
    return {};
  }
  return {static_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

Connection::~Connection() {
  Close();
}

Connection::Connection(Connection&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Close();
    database_ = std::exchange(other.database_, nullptr);
  }
  return *this;
}

int Connection::Open(const std::filesystem::path& file, int flags, int* systemError) {
  Close();
  const int code = sqlite3_open_v2(file.c_str(), &database_, flags, nullptr);
  // The system error is read before the failure path closes the handle it is read from.
  if (systemError != nullptr) {
    *systemError = database_ != nullptr ? sqlite3_system_errno(database_) : 0;
  }
  if (code != SQLITE_OK) {
    Close();
    return code;
  }
  // Extended codes keep the detail of I/O errors; TroubleOf masks them with 0xFF to sort them.
  sqlite3_extended_result_codes(database_, 1);
  return SQLITE_OK;
}

void Connection::Close() {
  if (database_ != nullptr) {
    // Statements belong to their owners, who finalise them first; close_v2 waits for them.
    sqlite3_close_v2(database_);
    database_ = nullptr;
  }
}

int Connection::Execute(const char* sql) {
  return sqlite3_exec(database_, sql, nullptr, nullptr, nullptr);
}

std::optional<std::int64_t> Connection::QueryInt(std::string_view sql, int* code) {
  Statement query(database_, sql);
  const int step = query.Step();
  if (code != nullptr) {
    *code = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
  }
  if (step != SQLITE_ROW || query.IsNull(0)) {
    return std::nullopt;
  }
  return query.Int(0);
}

std::string Connection::LastError() const {
  return database_ != nullptr ? sqlite3_errmsg(database_) : "no database";
}

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection) {
  // When BEGIN fails, nothing is committed at the end and each read sees the journal as it stands
  // at that moment.
  begun_ = connection_.Execute("BEGIN") == SQLITE_OK;
}

ReadTransaction::~ReadTransaction() {
  if (begun_) {
    connection_.Execute("COMMIT");
  }
}

}  // namespace tillview::journal
