#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "journal/journal_entry.h"
#include "journal/journal_time.h"

namespace tillview::journal {

// The copy of a day in the folder of daily copies: "journal-2025-05-12.sqlite".
std::filesystem::path DailyCopyName(LocalDate day);

// Makes the day's copy of the journal in `folder` (a USB stick, say) unless it is there already,
// then removes the oldest daily copies beyond the newest `keep`. Other files of the folder are
// never touched. Returns why the copy could not be made, or "" (also when it was there).
std::string MakeDailyCopy(const std::filesystem::path& journal, const std::filesystem::path& folder,
                          LocalDate day, std::size_t keep);

// The highest numbers the newest daily copy in `folder` shows: a journal brought back from an
// older backup goes on after them. Zeros when there is none.
NumbersGiven NumbersInDailyCopies(const std::filesystem::path& folder);

}  // namespace tillview::journal
