#pragma once

// A journal as the program wrote it before its chain's second encoding: made of one written now,
// so that the tests have the rows they know in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_chain.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "journal/stored_rows.h"

namespace tillview::testing {

// Makes the journal `file` one of layout 5: its rows hashed again in the first encoding from the
// chain's start, its head rewritten to fit, the table of encodings and the head's guard gone, and
// the receipts' broken-off mark of a later layout gone.
inline void MakeFirstEncodingJournal(const std::filesystem::path& file) {
  journal::Connection connection;
  ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READWRITE), SQLITE_OK);
  ASSERT_EQ(connection.Execute(
                "DROP TRIGGER line_kept_on_update; DROP TRIGGER traffic_kept_on_update; "
                "DROP TRIGGER chain_head_on_a_row_on_insert; DROP TRIGGER "
                "chain_head_on_a_row_on_update; DROP TRIGGER chain_head_kept_on_delete; "
                "DROP TRIGGER chain_encoding_kept_on_update; DROP TRIGGER "
                "chain_encoding_kept_on_delete; DROP TABLE chain_encoding; "
                "DROP INDEX receipt_last_seq; ALTER TABLE receipt DROP COLUMN broken_off;"),
            SQLITE_OK)
      << connection.LastError();
  // Every row by its number: (number, is a line, first-encoding hash given the one before).
  std::vector<std::pair<std::int64_t, journal::LineRow>> lines;
  std::vector<journal::TrafficRow> traffic;
  {
    journal::Statement read(connection.Handle(), journal::kLineColumns + "ORDER BY seq");
    while (read.Step() == SQLITE_ROW) {
      lines.emplace_back(read.Int(0), journal::LineRowOf(read));
    }
    journal::Statement readTraffic(connection.Handle(),
                                   std::string(journal::kTrafficColumns) + "ORDER BY seq");
    while (readTraffic.Step() == SQLITE_ROW) {
      traffic.push_back(journal::TrafficRowOf(readTraffic));
    }
  }
  journal::ChainHash previous = journal::kChainStart;
  std::size_t line = 0;
  std::size_t item = 0;
  journal::Statement updateLine(connection.Handle(),
                                "UPDATE line SET prev_hash = ?1, hash = ?2 WHERE seq = ?3");
  journal::Statement updateTraffic(connection.Handle(),
                                   "UPDATE traffic SET prev_hash = ?1, hash = ?2 WHERE seq = ?3");
  std::int64_t last = 0;
  while (line < lines.size() || item < traffic.size()) {
    const bool isLine = item >= traffic.size() ||
                        (line < lines.size() && lines[line].first <= traffic[item].sequence);
    const journal::ChainHash hash = isLine
                                        ? journal::FirstEncodingHashOf(previous, lines[line].second)
                                        : journal::FirstEncodingHashOf(previous, traffic[item]);
    journal::Statement& update = isLine ? updateLine : updateTraffic;
    last = isLine ? lines[line++].first : traffic[item++].sequence;
    update.BindBlob(1, journal::ChainBytes(previous));
    update.BindBlob(2, journal::ChainBytes(hash));
    update.Bind(3, last);
    ASSERT_EQ(update.Step(), SQLITE_DONE) << connection.LastError();
    update.Reset();
    previous = hash;
  }
  journal::Statement head(connection.Handle(), "UPDATE chain_head SET seq = ?1, hash = ?2");
  head.Bind(1, last);
  head.BindBlob(2, journal::ChainBytes(previous));
  ASSERT_EQ(head.Step(), SQLITE_DONE);
  ASSERT_EQ(connection.Execute(
                "CREATE TRIGGER line_kept_on_update BEFORE UPDATE ON line BEGIN SELECT "
                "RAISE(ABORT, 'the journal keeps its lines as written'); END; CREATE TRIGGER "
                "traffic_kept_on_update BEFORE UPDATE ON traffic BEGIN SELECT RAISE(ABORT, 'the "
                "journal keeps its traffic as written'); END; PRAGMA user_version = 5;"),
            SQLITE_OK)
      << connection.LastError();
}

}  // namespace tillview::testing
