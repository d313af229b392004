#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tillview::journal {

// A prepared SQLite statement, finalised when it goes. Columns and parameters count from 0 and 1
// as in SQLite's C interface.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* database, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_OK, or why the statement could not be prepared.
  int PrepareCode() const { return prepareCode_; }

  void Bind(int index, std::int64_t value);
  void BindText(int index, std::string_view text);
  void BindBlob(int index, std::string_view bytes);
  void BindNull(int index);
  void Bind(int index, const std::optional<std::int64_t>& value);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Ready to run again; the parameters are cleared.
  void Reset();

  bool IsNull(int column) const;
  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL: the kind the column
  // holds as stored, to be asked before any other reading of the column converts it.
  int Type(int column) const;
  std::int64_t Int(int column) const;
  std::optional<std::int64_t> OptionalInt(int column) const;
  std::string Text(int column) const;  // text or blob, byte for byte
  // The same bytes, valid until the statement steps on or is reset: no copy for a text that is
  // only looked at.
  std::string_view TextView(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepareCode_ = SQLITE_MISUSE;
};

// A connection to one database file, closed when it goes.
class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // SQLITE_OK, or the code of the failure (the connection is then closed) with the system's
  // error number behind it in `systemError`.
  int Open(const std::filesystem::path& file, int flags, int* systemError = nullptr);
  void Close();
  bool IsOpen() const { return database_ != nullptr; }

  sqlite3* Handle() const { return database_; }
  // Runs statements that return no rows.
  int Execute(const char* sql);
  // The single value of a query of one row and one column, or nothing.
  std::optional<std::int64_t> QueryInt(std::string_view sql, int* code = nullptr);
  std::string LastError() const;

 private:
  sqlite3* database_ = nullptr;
};

// A read transaction over a connection, ended on every path: what is read under it is one
// snapshot of the journal, whatever the writer commits meanwhile.
class ReadTransaction {
 public:
  explicit ReadTransaction(Connection& connection);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

  // Whether the transaction began; reads without it each see the journal as it stands then.
  bool Begun() const { return begun_; }

 private:
  Connection& connection_;
  bool begun_ = false;
};

}  // namespace tillview::journal
