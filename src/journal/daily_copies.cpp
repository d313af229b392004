/*
 * Makes and prunes dated copies of a journal in a folder, and reads the numbers of the newest one.
 * DailyCopiesIn lists only files named like the day's copy and sorts them, which puts the oldest
 * first because the dates are zero-padded. MakeDailyCopy backs the journal up only when the day's
 * copy is absent, then prunes. NumbersInDailyCopies reads the last of that list.
 */
#include "journal/daily_copies.h"

#include <algorithm>
#include <regex>
#include <vector>

#include "journal/journal_backup.h"
#include "journal/kept_journals.h"

namespace tillview::journal {
namespace {

// The daily copies of the folder, oldest first: their names sort by their days.
std::vector<std::filesystem::path> DailyCopiesIn(const std::filesystem::path& folder) {
  static const std::regex kDailyName(R"(journal-\d{4}-\d{2}-\d{2}\.sqlite)");
  std::vector<std::filesystem::path> copies;
  std::error_code error;
  // With the error_code form, a missing or unreadable folder gives an empty list instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) &&
        std::regex_match(entry.path().filename().string(), kDailyName)) {
      copies.push_back(entry.path());
    }
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

}  // namespace

std::filesystem::path DailyCopyName(LocalDate day) {
  return "journal-" + FormatLocalDate(day) + ".sqlite";
}

std::string MakeDailyCopy(const std::filesystem::path& journal, const std::filesystem::path& folder,
                          LocalDate day, std::size_t keep) {
  const std::filesystem::path copy = folder / DailyCopyName(day);
  std::error_code error;
  // An existing copy is left as it is, so a later call on the same day does not refresh it.
  if (!std::filesystem::exists(copy, error)) {
    if (std::string problem = BackUpJournal(journal, copy); !problem.empty()) {
      return problem;
    }
  }
  std::vector<std::filesystem::path> copies = DailyCopiesIn(folder);
  // A keep of zero counts as one, so the newest copy always stays. With five copies and keep 3, i
  // runs 0 and 1.
  const std::size_t kept = std::max<std::size_t>(keep, 1);
  for (std::size_t i = 0; i + kept < copies.size(); ++i) {
    // A failed removal is ignored and does not turn into a returned problem.
    std::filesystem::remove(copies[i], error);
  }
  return {};
}

NumbersGiven NumbersInDailyCopies(const std::filesystem::path& folder) {
  if (folder.empty()) {
    return {};
  }
  const std::vector<std::filesystem::path> copies = DailyCopiesIn(folder);
  return copies.empty() ? NumbersGiven{} : NumbersInJournalFile(copies.back());
}

}  // namespace tillview::journal
