#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tillview::journal {

// A moment as the journal keeps it: milliseconds since 1970-01-01 00:00 UTC.
using UtcMillis = std::int64_t;

UtcMillis NowUtcMillis();

// "2025-05-12T08:15:03.123Z": fixed width, so that the texts sort as the moments do, and a form
// SQLite's date and time functions read.
std::string FormatUtc(UtcMillis moment);
std::optional<UtcMillis> ParseUtc(std::string_view text);
// A moment as the bound of a query on the times FormatUtc wrote, which compare as texts only
// within the years 0000 to 9999: a moment after them is "9999-12-31T24:00:00.000Z", after every
// time of those years; one before them is the first moment of year 0000.
std::string FormatUtcBound(UtcMillis moment);

// A day of the shop's calendar, in the local time zone.
struct LocalDate {
  int year = 1970;
  int month = 1;
  int day = 1;

  friend auto operator<=>(const LocalDate&, const LocalDate&) = default;
};

// "2025-05-12", from 0001-01-01 to 9999-12-31; nothing for any other form or a day that does not
// exist.
std::optional<LocalDate> ParseLocalDate(std::string_view text);
std::string FormatLocalDate(LocalDate date);

LocalDate LocalDateOf(UtcMillis moment);
// The hour of the local day, 0 to 23.
int LocalHourOf(UtcMillis moment);
LocalDate NextDay(LocalDate date);
// The first moment of the day (local midnight, or the first hour that exists on that day).
UtcMillis StartOfLocalDay(LocalDate date);

// The local time zone's name as the time zone database knows it ("Europe/Rome"): TZ's when it is
// set, else the one /etc/localtime links to, else /etc/timezone's; empty when none tells it.
std::string LocalZoneName();

// "2025-05-12T10:15:03.123+02:00": the local time with its offset from UTC.
std::string FormatLocalTime(UtcMillis moment);
// Writes many moments as FormatLocalTime does, sooner: the zone is asked for its offset once an
// hour of UTC, and the fields are worked out from it. An hour in which the offset changes (a zone
// whose summer time begins on the half hour) is written moment by moment as FormatLocalTime does.
class LocalTimeWriter {
 public:
  void Append(UtcMillis moment, std::string& out);

 private:
  std::int64_t hour_ = -1;      // the UTC hour (seconds / 3600) whose offset is known
  std::optional<long> offset_;  // seconds east of UTC; none when it changes within the hour
};

// "10:15:03": the local time of day.
std::string FormatLocalClock(UtcMillis moment);

}  // namespace tillview::journal
