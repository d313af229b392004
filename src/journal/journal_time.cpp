/*
 * Converts the journal's moments, milliseconds since 1970 in UTC, to and from fixed-width UTC
 * texts, local calendar days, local times with their offset and a time zone's name. Split turns a
 * moment into whole seconds and milliseconds rounded towards the past, and every formatter starts
 * from it. Local conversions use the process's time zone through localtime_r and mktime.
 * LocalTimeWriter keeps the zone's offset for one UTC hour and uses FormatLocalTime's result
 * whenever that offset is unknown or the date falls outside its simple case.
 */
#include "journal/journal_time.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tillview::journal {
namespace {

constexpr std::int64_t kMillisPerSecond = 1000;

// Whole seconds and the milliseconds after them, rounding towards the past.
struct SplitMoment {
  time_t seconds;
  int millis;
};

SplitMoment Split(UtcMillis moment) {
  std::int64_t seconds = moment / kMillisPerSecond;
  std::int64_t millis = moment % kMillisPerSecond;
  // C++ division truncates towards zero, so a negative remainder is moved up one second: -1 ms
  // gives seconds -1 and millis 999, not seconds 0 and millis -1.
  if (millis < 0) {
    millis += kMillisPerSecond;
    --seconds;
  }
  return {static_cast<time_t>(seconds), static_cast<int>(millis)};
}

tm LocalCalendar(UtcMillis moment) {
  const SplitMoment split = Split(moment);
  tm calendar{};
  localtime_r(&split.seconds, &calendar);
  return calendar;
}

// Reads exactly `width` digits at `position`.
std::optional<int> Digits(std::string_view text, std::size_t position, std::size_t width) {
  // A text too short for all `width` digits gives nothing rather than reading past its end.
  if (position + width > text.size()) {
    return std::nullopt;
  }
  int value = 0;
  for (std::size_t i = position; i < position + width; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// ok() rejects a month outside 1 to 12 and a day the month does not have, such as 2023-02-29.
bool IsRealDay(int year, int month, int day) {
  return std::chrono::year_month_day(std::chrono::year(year),
                                     std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day)))
      .ok();
}

}  // namespace

UtcMillis NowUtcMillis() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // tv_nsec / 1'000'000 drops the part below a millisecond, so the moment is never later than the
  // clock.
  return static_cast<UtcMillis>(now.tv_sec) * kMillisPerSecond + now.tv_nsec / 1'000'000;
}

std::string FormatUtc(UtcMillis moment) {
  const SplitMoment split = Split(moment);
  tm calendar{};
  gmtime_r(&split.seconds, &calendar);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", calendar.tm_year + 1900,
                calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour, calendar.tm_min,
                calendar.tm_sec, split.millis);
  return text;
}

std::string FormatUtcBound(UtcMillis moment) {
  const std::string text = FormatUtc(moment);
  if (text.size() > 24) {
    return "9999-12-31T24:00:00.000Z";
  }
  // A leading '-' means a year before 0000, and the lower bound is used for it.
  return text.front() == '-' ? "0000-01-01T00:00:00.000Z" : text;
}

std::optional<UtcMillis> ParseUtc(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS.mmmZ
  if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != '.' || text[23] != 'Z') {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = Digits(text, 17, 2);
  const auto millis = Digits(text, 20, 3);
  // A second of 60 is accepted and counts as the next minute's first: 23:59:60 reads as the next
  // day's 00:00:00.
  if (!year || !month || !day || !hour || !minute || !second || !millis ||
      !IsRealDay(*year, *month, *day) || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  const std::chrono::sys_days date = std::chrono::year_month_day(
      std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
      std::chrono::day(static_cast<unsigned>(*day)));
  // The count is days since 1970-01-01, so 1970-01-02T00:00:01.500Z gives 86400 + 1 = 86401
  // seconds, which is 86401500 ms.
  const std::int64_t seconds =
      std::int64_t{date.time_since_epoch().count()} * 86400 + *hour * 3600 + *minute * 60 + *second;
  return seconds * kMillisPerSecond + *millis;
}

std::optional<LocalDate> ParseLocalDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  // Rejecting year 0000 here keeps parsed dates between 0001-01-01 and 9999-12-31.
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      !IsRealDay(*year, *month, *day)) {
    return std::nullopt;
  }
  return LocalDate{*year, *month, *day};
}

std::string FormatLocalDate(LocalDate date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

LocalDate LocalDateOf(UtcMillis moment) {
  const tm calendar = LocalCalendar(moment);
  return {calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday};
}

int LocalHourOf(UtcMillis moment) {
  return LocalCalendar(moment).tm_hour;
}

LocalDate NextDay(LocalDate date) {
  const std::chrono::sys_days next =
      std::chrono::sys_days(std::chrono::year_month_day(
          std::chrono::year(date.year), std::chrono::month(static_cast<unsigned>(date.month)),
          std::chrono::day(static_cast<unsigned>(date.day)))) +
      std::chrono::days(1);
  const std::chrono::year_month_day ymd(next);
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

UtcMillis StartOfLocalDay(LocalDate date) {
  tm calendar{};
  calendar.tm_year = date.year - 1900;
  calendar.tm_mon = date.month - 1;
  calendar.tm_mday = date.day;
  // -1 lets mktime work out for itself whether summer time is in force on that day.
  calendar.tm_isdst = -1;
  const time_t start = mktime(&calendar);
  return static_cast<UtcMillis>(start) * kMillisPerSecond;
}

std::string FormatLocalTime(UtcMillis moment) {
  const tm calendar = LocalCalendar(moment);
  // tm_gmtoff is in seconds east of UTC: -9000 gives -150 minutes, a magnitude of 150, and
  // "-02:30".
  const long offsetMinutes = calendar.tm_gmtoff / 60;
  const long magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[112];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour,
                calendar.tm_min, calendar.tm_sec, Split(moment).millis,
                offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

namespace {

void AppendDigits(std::string& out, long value, int width) {
  char digits[24];
  int size = 0;
  // The do-while writes at least one digit and pads with zeros up to `width`; digits are collected
  // from the lowest and written in reverse, so 7 with width 3 gives "007".
  do {
    digits[size++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || size < width);
  while (size > 0) {
    out += digits[--size];
  }
}

}  // namespace

void LocalTimeWriter::Append(UtcMillis moment, std::string& out) {
  constexpr std::int64_t kSecondsPerHour = 3600;
  constexpr std::int64_t kSecondsPerDay = 86400;
  const SplitMoment split = Split(moment);
  const std::int64_t seconds = split.seconds;
  // This is floor division for moments before 1970: second -1 is in hour (-1 - 3600 + 1) / 3600 =
  // -1, not hour 0.
  const std::int64_t hour =
      seconds >= 0 ? seconds / kSecondsPerHour : (seconds - kSecondsPerHour + 1) / kSecondsPerHour;
  // A negative hour is asked again on every call; its offset is left empty so that such moments go
  // to FormatLocalTime.
  if (hour != hour_ || hour < 0) {
    hour_ = hour;
    // The offsets at the hour's first and last second are compared: if they differ, the zone
    // changes within the hour and each moment of it is formatted on its own.
    const long first = LocalCalendar(hour * kSecondsPerHour * kMillisPerSecond).tm_gmtoff;
    const long last =
        LocalCalendar(((hour + 1) * kSecondsPerHour - 1) * kMillisPerSecond).tm_gmtoff;
    offset_ = first == last && hour >= 0 ? std::optional<long>(first) : std::nullopt;
  }
  // With no offset this sum is not used. For example, second 1000 with offset 3600 gives local
  // second 4600, which is day 0 at 01:16:40.
  const std::int64_t local = seconds + offset_.value_or(0);
  const std::chrono::year_month_day date{
      std::chrono::sys_days(std::chrono::days(local / kSecondsPerDay))};
  const int year = static_cast<int>(date.year());
  // A negative local second would truncate the day division the wrong way, and a year outside four
  // digits would not fit the fixed width, so these cases take the slower path.
  if (!offset_ || local < 0 || year < 1000 || year > 9999) {
    out += FormatLocalTime(moment);  // before 1970 or after 9999 where it is written
    return;
  }
  const long ofDay = static_cast<long>(local % kSecondsPerDay);
  AppendDigits(out, year, 4);
  out += '-';
  AppendDigits(out, static_cast<long>(static_cast<unsigned>(date.month())), 2);
  out += '-';
  AppendDigits(out, static_cast<long>(static_cast<unsigned>(date.day())), 2);
  out += 'T';
  AppendDigits(out, ofDay / 3600, 2);
  out += ':';
  AppendDigits(out, ofDay / 60 % 60, 2);
  out += ':';
  AppendDigits(out, ofDay % 60, 2);
  out += '.';
  AppendDigits(out, split.millis, 3);
  const long offsetMinutes = *offset_ / 60;
  const long magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  out += offsetMinutes < 0 ? '-' : '+';
  AppendDigits(out, magnitude / 60, 2);
  out += ':';
  AppendDigits(out, magnitude % 60, 2);
}

std::string FormatLocalClock(UtcMillis moment) {
  const tm calendar = LocalCalendar(moment);
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", calendar.tm_hour, calendar.tm_min,
                calendar.tm_sec);
  return text;
}

namespace {

// "Europe/Rome" of ".../zoneinfo/Europe/Rome"; the name as it is otherwise.
std::string WithoutZoneFolder(std::string name) {
  constexpr std::string_view kFolder = "zoneinfo/";
  if (const std::size_t found = name.rfind(kFolder); found != std::string::npos) {
    // rfind takes the last "zoneinfo/", so "/usr/share/zoneinfo/Europe/Rome" gives "Europe/Rome".
    name.erase(0, found + kFolder.size());
  }
  return name;
}

}  // namespace

std::string LocalZoneName() {
  if (const char* zone = std::getenv("TZ"); zone != nullptr && *zone != '\0') {
    // A leading ':' in TZ is dropped before the folder is stripped: ":Europe/Rome" gives
    // "Europe/Rome".
    return WithoutZoneFolder(zone[0] == ':' ? zone + 1 : zone);
  }
  std::error_code error;
  // The error_code overload reports a failure instead of throwing; it fails when /etc/localtime is
  // missing or is not a symbolic link.
  const std::filesystem::path linked = std::filesystem::read_symlink("/etc/localtime", error);
  if (!error) {
    return WithoutZoneFolder(linked.string());
  }
  std::ifstream named("/etc/timezone");
  std::string name;
  // When /etc/timezone cannot be opened, getline reads nothing and the empty name is returned.
  std::getline(named, name);
  return name;
}

}  // namespace tillview::journal
