#include "journal/journal_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal_fixture.h"

namespace tillview::testing {
namespace {

using journal::FormatLocalTime;
using journal::FormatUtc;
using journal::LocalDate;
using journal::ParseLocalDate;
using journal::ParseUtc;
using journal::StartOfLocalDay;

TEST(JournalTime, WritesAndReadsUtcTimes) {
  struct Case {
    journal::UtcMillis moment;
    const char* text;
  };
  for (const Case& row :
       {Case{0, "1970-01-01T00:00:00.000Z"}, Case{1747037703123, "2025-05-12T08:15:03.123Z"},
        Case{951782400999, "2000-02-29T00:00:00.999Z"}}) {
    EXPECT_EQ(FormatUtc(row.moment), row.text);
    EXPECT_EQ(ParseUtc(row.text), row.moment);
  }
  for (const char* wrong : {"", "2025-05-12 08:15:03.123Z", "2025-02-30T00:00:00.000Z",
                            "2025-05-12T24:00:00.000Z", "2025-05-12T08:15:03Z"}) {
    EXPECT_EQ(ParseUtc(wrong), std::nullopt) << wrong;
  }
}

TEST(JournalTime, ReadsOnlyRealDays) {
  EXPECT_EQ(ParseLocalDate("2024-02-29"), (LocalDate{2024, 2, 29}));
  for (const char* wrong : {"2025-02-29", "2025-13-01", "2025-5-12", "12.05.2025", "2025-05-00"}) {
    EXPECT_EQ(ParseLocalDate(wrong), std::nullopt) << wrong;
  }
  EXPECT_EQ(journal::NextDay({2024, 12, 31}), (LocalDate{2025, 1, 1}));
  EXPECT_EQ(journal::NextDay({2024, 2, 28}), (LocalDate{2024, 2, 29}));
}

TEST_F(RomeTime, DaysBeginAtLocalMidnightAcrossSummerTime) {
  // 2025-03-30 has 23 hours in Rome: the clocks go from 02:00 to 03:00.
  const journal::UtcMillis start = StartOfLocalDay({2025, 3, 30});
  EXPECT_EQ(FormatUtc(start), "2025-03-29T23:00:00.000Z");
  EXPECT_EQ(StartOfLocalDay({2025, 3, 31}) - start, 23 * 3600 * 1000);
  EXPECT_EQ(journal::LocalDateOf(start), (LocalDate{2025, 3, 30}));
  EXPECT_EQ(journal::LocalDateOf(start - 1), (LocalDate{2025, 3, 29}));
  EXPECT_EQ(FormatLocalTime(1747037703123), "2025-05-12T10:15:03.123+02:00");
  EXPECT_EQ(FormatLocalTime(1736932503000), "2025-01-15T10:15:03.000+01:00");
}

// The export's writer of local times against FormatLocalTime, moment by moment over two years
// (every 16 minutes and a bit, so that every change of offset falls between two of them) in zones
// whose summer time moves the clocks by an hour, by half an hour on the half hour (Lord Howe),
// that are off UTC by half hours and quarters, and none; and moments it leaves to FormatLocalTime.
TEST_F(RomeTime, TheWriterOfManyTimesWritesWhatFormatLocalTimeWrites) {
  for (const char* zone : {"Europe/Rome", "Australia/Lord_Howe", "Asia/Kolkata", "America/St_Johns",
                           "Pacific/Chatham", "UTC"}) {
    SCOPED_TRACE(zone);
    setenv("TZ", zone, 1);
    tzset();
    journal::LocalTimeWriter writer;
    int differences = 0;
    std::vector<journal::UtcMillis> moments = {-86'400'001, -1,        0,
                                               999,         3'599'999, 253'402'300'799'999};
    for (journal::UtcMillis moment = 1'704'067'200'000; moment < 1'767'225'600'000;
         moment += 1'009'347) {
      moments.push_back(moment);
    }
    for (const journal::UtcMillis moment : moments) {
      std::string written;
      writer.Append(moment, written);
      if (written != FormatLocalTime(moment) && ++differences < 5) {
        ADD_FAILURE() << written << " for " << FormatLocalTime(moment);
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace
}  // namespace tillview::testing
