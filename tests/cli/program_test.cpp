// The real program answers its command line without a display: no window system is named in its
// environment, and it answers all the same.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "cli/shop_lock.h"
#include "holder_process.h"
#include "journal/csv_export.h"
#include "journal_fixture.h"
#include "pdf_text.h"
#include "program_run.h"
#include "pseudo_terminal.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

#ifdef TILLVIEW_PROGRAM

// The variables through which Qt could find a window system; removing them makes every run here
// headless.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The default environment is built again on each call. Callers that need more variables start from
// EnvironmentWithout(kNoDisplay) themselves and append to it.
ProgramRun Tillview(const std::vector<std::string>& arguments,
                    std::vector<std::string> environment = EnvironmentWithout(kNoDisplay)) {
  return RunProgram(TILLVIEW_PROGRAM, arguments, environment);
}

TEST(Program, AnswersHelpAndVersionWithoutADisplay) {
  const ProgramRun help = Tillview({"--help"});
  EXPECT_EQ(help.status, 0);
  // Help is an answer, not a mistake: it goes to standard output, and standard error stays empty.
  EXPECT_TRUE(help.out.starts_with("Usage: tillview [OPTION]...\n")) << help.out;
  EXPECT_EQ(help.errors, "");

  const ProgramRun version = Tillview({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version also names the register-interface library the program loaded, expected in the same
  // folder as the executable.
  const fs::path library = fs::path(TILLVIEW_PROGRAM).parent_path() / "libregilink.so.1";
  EXPECT_EQ(version.out, std::string("tillview ") + TILLVIEW_VERSION +
                             "\nregister-interface library: " + library.string() + "\n");
}

TEST(Program, AMistakeShowsTheUsageOnStandardErrorAndExitsWithTwo) {
  // Three kinds of mistake: an unknown option, --port given with ttyUSB0, and a bare word. Each
  // must exit with 2, print nothing on standard output, and print an error followed by the usage.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--bogus"}, {"--port", "ttyUSB0"}, {"shop"}}) {
    SCOPED_TRACE(arguments[0]);
    const ProgramRun run = Tillview(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.errors.starts_with("tillview: ")) << run.errors;
    // A blank line separates the error message from the usage text that follows it.
    EXPECT_NE(run.errors.find("\n\nUsage: tillview [OPTION]...\n"), std::string::npos);
  }
}

TEST(Program, ListsAByIdNameMadeForAPseudoTerminal) {
  ShopFolder folder;
  const fs::path byId = folder.Path() / "by-id";
  fs::create_directories(byId);
  PseudoTerminal adapter;
  ASSERT_FALSE(adapter.Device().empty());
  const fs::path name = byId / "usb-Tillview_Test_Register_0001-if00-port0";
  fs::create_symlink(adapter.Device(), name);
  std::vector<std::string> environment = EnvironmentWithout(kNoDisplay);
  // Points the program's by-id listing at the test folder, so the only entry it lists is the link
  // made above.
  environment.push_back("TILLVIEW_SERIAL_BY_ID=" + byId.string());

  const ProgramRun free = Tillview({"--list-ports"}, environment);
  EXPECT_EQ(free.status, 0) << free.errors;
  // Both runs share this prefix; only what follows "in use: " differs, "no" when free and the
  // holder's name and pid when held.
  const std::string listed =
      name.string() + " -> " + adapter.Device() + "  may open: yes  in use: ";
  EXPECT_TRUE(free.out.starts_with(listed + "no\n")) << free.out;

  // Another program on the register's side; this test, at the other end, is the register.
  const HolderProcess holder(adapter.Device(), "till-holder");
  // Waits until the holder really has the device open; otherwise the second listing could still
  // say "no".
  ASSERT_TRUE(holder.Holding());
  const ProgramRun inUse = Tillview({"--list-ports"}, environment);
  EXPECT_TRUE(inUse.out.starts_with(listed + "by till-holder (process " +
                                    std::to_string(holder.Pid()) + ")\n"))
      << inUse.out;
}

// The shop's journal as CSV on standard output, for a shop folder given with --shop; the days are
// those of the time zone the program runs in.
class ExportedJournal : public RomeTime {};

TEST_F(ExportedJournal, IsWrittenOnStandardOutputForTheDaysAsked) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  till.Close();
  // TZ is removed before Rome is added, so the child sees exactly one TZ.
  std::vector<std::string> environment = EnvironmentWithout({"DISPLAY", "TZ"});
  environment.push_back("TZ=Europe/Rome");

  std::ostringstream expected;
  std::string problem;
  // The expected text comes from the library's own exporter for kMonday to kWednesday, the same
  // days as 2025-05-12 to 2025-05-14. The program's output must match it byte for byte.
  ASSERT_TRUE(journal::ExportShopJournalCsv(shop.Path(), kMonday, kWednesday, expected, problem));
  const ProgramRun some = Tillview({"--export-journal", "--shop", shop.Path().string(), "--from",
                                    "2025-05-12", "--to", "2025-05-14"},
                                   environment);
  EXPECT_EQ(some.status, 0) << some.errors;
  EXPECT_EQ(some.out, expected.str());
  EXPECT_EQ(some.errors, "");

  // The --shop=FOLDER form, with no dates, exports every day: one header line plus the fifteen
  // lines the three shop days record.
  const ProgramRun all =
      Tillview({"--shop=" + shop.Path().string(), "--export-journal"}, environment);
  EXPECT_EQ(all.status, 0) << all.errors;
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 1 + 15);
}

// The export only reads: a Tillview running on the shop folder does not stand in its way.
TEST_F(ExportedJournal, IsWrittenWhileATillviewHoldsTheShopFolder) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  // The test holds the shop folder's lock, as a running Tillview would; an empty refusal means the
  // lock was taken.
  const ShopFolderLock running(shop.Path());
  ASSERT_EQ(running.Refusal(), "");

  const ProgramRun exported = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(exported.status, 0) << exported.errors;
  EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1 + 15);
}

TEST(Program, ExportsAShopWithoutAJournalAsAHeaderAndSaysWhyItCannotExport) {
  ShopFolder shop;
  const ProgramRun empty = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(empty.status, 0) << empty.errors;
  // A shop with no journal yet is not an error: the output is the CSV header alone, ended by CRLF.
  EXPECT_EQ(empty.out, std::string(journal::kCsvHeader) + "\r\n");

  // 4096 bytes of '?' make a file that exists but is no journal. That gives exit 1 with both the
  // export prefix and the reason.
  shop.Write("journal.sqlite", std::string(4096, '?'));
  const ProgramRun notAJournal = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(notAJournal.status, 1);
  EXPECT_NE(notAJournal.errors.find("tillview: cannot export the journal: "), std::string::npos)
      << notAJournal.errors;
  EXPECT_NE(notAJournal.errors.find("is not a Tillview journal"), std::string::npos);

  // A shop folder that does not exist fails with 1 and writes nothing on standard output.
  const ProgramRun noFolder =
      Tillview({"--export-journal", "--shop", (shop.Path() / "missing").string()});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_EQ(noFolder.out, "");
}

// A sale of 1.500 paid with 2.000 in cash, the change shown before the tender line, and a sale of
// 2.500 left open, as the mirror hands them to the journal.
void RecordAPaidAndAnOpenSale(JournalUnderTest& till) {
  constexpr auto kItem = LineOperation::kItem;
  constexpr auto kPayment = LineOperation::kPayment;
  // Each line is taken 1000 later than the one before. The fifth line, the second receipt's
  // header, therefore comes at 09:10 plus 4000, which the PDF check reads as 09:10:04.
  till.now = At(kMonday, 9, 10);
  for (const PrintLineRecord& line :
       std::vector<PrintLineRecord>{{'h',
                                     "SHOP",
                                     AmountUse::kNone,
                                     0,
                                     {},
                                     0,
                                     0,
                                     LineOperation::kOther,
                                     PaymentKind::kNone,
                                     false},
                                    {'b', "DEPT 1           1.500", AmountUse::kSale, 1500, 1, 1500,
                                     0, kItem, PaymentKind::kNone, false},
                                    {'c',
                                     "TOTAL            1.500",
                                     AmountUse::kNone,
                                     0,
                                     {},
                                     0,
                                     500,
                                     kPayment,
                                     PaymentKind::kCash,
                                     false},
                                    {'d',
                                     "CASH             2.000",
                                     AmountUse::kNone,
                                     0,
                                     {},
                                     0,
                                     0,
                                     kPayment,
                                     PaymentKind::kCash,
                                     false},
                                    {'h',
                                     "SHOP",
                                     AmountUse::kNone,
                                     0,
                                     {},
                                     0,
                                     0,
                                     LineOperation::kOther,
                                     PaymentKind::kNone,
                                     false},
                                    {'b', "DEPT 2           2.500", AmountUse::kSale, 2500, 2, 4000,
                                     0, kItem, PaymentKind::kNone, false}}) {
    // Lines go in through the journal's print-line entry point, one at a time and in receipt
    // order.
    till.journal->TakePrintLine(line);
    till.now += 1000;
  }
}

// The journal's times are written in the program's zone, Rome's.
class ReportingProgram : public RomeTime {};

TEST_F(ReportingProgram, ReportsThePeriodAskedAndSaysWhatItCannotReport) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordAPaidAndAnOpenSale(till);
  till.Close();
  std::vector<std::string> environment = EnvironmentWithout({"DISPLAY", "TZ"});
  environment.push_back("TZ=Europe/Rome");
  const std::string folder = shop.Path().string();

  // One day, 2025-05-12, as CSV. The paid sale counts 1500 in cash with 500 of change; the open
  // sale's 2500 is counted only under "open".
  const ProgramRun csv = Tillview(
      {"--shop", folder, "--report", "--from", "2025-05-12", "--to", "2025-05-12", "--format=csv"},
      environment);
  EXPECT_EQ(csv.status, 0) << csv.errors;
  EXPECT_TRUE(
      csv.out.starts_with("section,name,count,amount\r\n"
                          "receipts,paid,1,1500\r\n"
                          "receipts,open,1,2500\r\n"
                          "receipts,broken_off,0,0\r\n"
                          "receipts,demonstration,0,0\r\n"
                          "payment,cash,1,1500\r\n"
                          "payment,check,0,0\r\n"
                          "payment,other,0,0\r\n"
                          "payment,change,1,500\r\n"
                          "department,1,1,1500\r\n"))
      << csv.out;
  // Only hour 09 sold anything, so the hourly section holds a 09 row.
  EXPECT_NE(csv.out.find("\r\nhour,09,1,1500\r\n"), std::string::npos);

  const fs::path file = shop.Path() / "report.txt";
  // With only --from, the report is written to the given file rather than to standard output.
  const ProgramRun text =
      Tillview({"--shop", folder, "--report", "--from", "2025-05-12", "--output", file.string()},
               environment);
  EXPECT_EQ(text.status, 0) << text.errors;
  std::ifstream written(file);
  const std::string report((std::istreambuf_iterator<char>(written)), {});
  EXPECT_NE(report.find("Open sales (never counted as sales)"), std::string::npos);
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(\nSales left open +1 +2\.500 +0 +0\n)")))
      << report;

  // As PDF, drawn without a display: the text in it holds the figures as the register prints them.
  const fs::path pdf = shop.Path() / "report.pdf";
  // With only --to, in PDF format; standard output must stay empty because the drawing goes to the
  // file.
  const ProgramRun drawn = Tillview({"--shop", folder, "--report", "--to", "2025-05-12", "--format",
                                     "pdf", "--output", pdf.string()},
                                    environment);
  EXPECT_EQ(drawn.status, 0) << drawn.errors;
  EXPECT_EQ(drawn.out, "");
  const std::string pdfText = PdfText(pdf);
  EXPECT_NE(pdfText.find("Report of Monday 2025-05-12"), std::string::npos) << pdfText;
  EXPECT_TRUE(std::regex_search(pdfText, std::regex(R"(Sales paid +1 +1\.500 +0 +0\n)")))
      << pdfText;
  EXPECT_TRUE(std::regex_search(pdfText, std::regex(R"(Sales left open +1 +2\.500 +0 +0\n)")));
  EXPECT_TRUE(std::regex_search(pdfText, std::regex(R"(Receipt 2 at 09:10:04 +2\.500\n)")));

  // A period with no sales still reports every row, with zero counts.
  const ProgramRun empty = Tillview({"--shop", folder, "--report", "--from", "2024-01-01", "--to",
                                     "2024-01-31", "--format", "csv"},
                                    environment);
  EXPECT_EQ(empty.status, 0) << empty.errors;
  EXPECT_NE(empty.out.find("receipts,paid,0,0\r\n"), std::string::npos);

  struct Refusal {
    std::vector<std::string> arguments;
    int status;
    std::string words;
  };
  // Status 2 marks a mistake on the command line (an impossible day such as February 30, days in
  // the wrong order, PDF without --output). Status 1 marks what the shop or the file system cannot
  // do: an unknown till, or a folder that does not exist.
  for (const Refusal& refusal : std::vector<Refusal>{
           {{"--from", "2025-02-30"}, 2, "give a day as YYYY-MM-DD"},
           {{"--from", "2025-05-13", "--to", "2025-05-12"}, 2, "comes after --to"},
           {{"--till", "back desk"}, 1, "and this shop has none"},
           {{"--output", (shop.Path() / "no-such-folder" / "r.csv").string()}, 1, "cannot write"},
           {{"--format", "pdf", "--output", (shop.Path() / "no-such-folder" / "r.pdf").string()},
            1,
            "cannot write"},
           {{"--format", "pdf"}, 2, "give --output FILE"}}) {
    std::vector<std::string> arguments = {"--shop", folder, "--report"};
    arguments.insert(arguments.end(), refusal.arguments.begin(), refusal.arguments.end());
    // Each run is traced by the words it must print, so a failure names its case.
    SCOPED_TRACE(refusal.words);
    const ProgramRun run = Tillview(arguments, environment);
    EXPECT_EQ(run.status, refusal.status);
    EXPECT_NE(run.errors.find(refusal.words), std::string::npos) << run.errors;
  }
}

// One locale with the text that must appear in both the text and PDF reports, and the text that
// must appear in neither.
struct ReportLanguageCase {
  const char* language;  // LANG
  std::vector<std::string> said;
  std::vector<std::string> neverSaid;
};

// The report, as text and as PDF, speaks the user's language throughout and writes amounts in the
// shop's money, headed by the shop's name; the hours that sold nothing are left out.
TEST_F(ReportingProgram, SpeaksTheUsersLanguageAndTheShopsMoneyInTextAndPdf) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordAPaidAndAnOpenSale(till);
  till.Close();
  // Two decimals make 1500 read as 15.00; the neverSaid lists reject the register's own "1.500"
  // form.
  shop.Write("tillview.conf", "shop name = Bar Roma\nmoney decimals = 2\ncurrency = EUR\n");
  const std::string folder = shop.Path().string();
  // In the C locale the money is written as €15.00. In Italian it is written 15,00 €, and no
  // English heading or English day name may appear.
  const ReportLanguageCase cases[] = {
      {"C.UTF-8",
       {"Bar Roma", "Report of Monday 2025-05-12", "Count before", "\u20AC15.00", "09:00"},
       {"Luned\u00EC", "1.500", "08:00", "Tuesday"}},
      {"it_IT.UTF-8",
       {"Bar Roma", "Rapporto: Luned\u00EC 2025-05-12", "a confronto: Domenica 2025-05-11",
        "Numero prima", "Importo", "15,00 \u20AC", "Vendite pagate"},
       {"Report of", "beside", "Monday", "Sunday", "Count", "Amount", "Sales paid", "08:00",
        "1.500"}},
  };
  for (const ReportLanguageCase& row : cases) {
    SCOPED_TRACE(row.language);
    // Every locale variable is removed first, so LANG alone decides the language of each run.
    std::vector<std::string> environment =
        EnvironmentWithout({"DISPLAY", "TZ", "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"});
    environment.push_back("TZ=Europe/Rome");
    environment.push_back(std::string("LANG=") + row.language);
    const ProgramRun text = Tillview(
        {"--shop", folder, "--report", "--from", "2025-05-12", "--to", "2025-05-12"}, environment);
    EXPECT_EQ(text.status, 0) << text.errors;
    // Both rows write to the same PDF path; each row reads the file back right after drawing it.
    const fs::path pdf = shop.Path() / "report.pdf";
    const ProgramRun drawn = Tillview({"--shop", folder, "--report", "--to", "2025-05-12",
                                       "--format", "pdf", "--output", pdf.string()},
                                      environment);
    EXPECT_EQ(drawn.status, 0) << drawn.errors;
    const std::string pdfText = PdfText(pdf);
    // The shop's name from tillview.conf is the report's very first line.
    EXPECT_TRUE(text.out.starts_with("Bar Roma\n")) << text.out;
    for (const std::string& said : row.said) {
      EXPECT_NE(text.out.find(said), std::string::npos) << said << "\n" << text.out;
      EXPECT_NE(pdfText.find(said), std::string::npos) << said << "\n" << pdfText;
    }
    for (const std::string& never : row.neverSaid) {
      EXPECT_EQ(text.out.find(never), std::string::npos) << never << "\n" << text.out;
      EXPECT_EQ(pdfText.find(never), std::string::npos) << never << "\n" << pdfText;
    }
  }
}

// What a shop folder may hold in place of a file: each kind is refused unread, so that nothing
// waits for a writer or reads without end.
enum class BadKind { kNamedPipe, kEndlessDevice, kFolder, kOversized };

void PlantBadFile(const fs::path& file, BadKind kind) {
  switch (kind) {
    case BadKind::kNamedPipe:
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      break;
    case BadKind::kEndlessDevice:
      // A link to /dev/zero looks like a file but never ends when read.
      fs::create_symlink("/dev/zero", file);
      break;
    case BadKind::kFolder:
      fs::create_directory(file);
      break;
    case BadKind::kOversized:
      // 2 MiB, far above the 64 KiB a settings file may hold.
      std::ofstream(file, std::ios::binary) << std::string(2 * 1024 * 1024, '#');
      break;
  }
}

struct BadShopFileCase {
  const char* name;
  const char* file;
  BadKind kind;
  // A settings file that is refused is only warned about, so the export still exits with 0.
  int status;           // of the export
  const char* refusal;  // on standard error
};

class BadShopFile : public ::testing::TestWithParam<BadShopFileCase> {};

TEST_P(BadShopFile, TheExportEndsAndSaysWhatItRefused) {
  ShopFolder shop;
  PlantBadFile(shop.Path() / GetParam().file, GetParam().kind);
  const ProgramRun run = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(run.status, GetParam().status) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().refusal), std::string::npos) << run.errors;
}

// An empty refusal, as for porta, matches any standard error, since find("") is 0. Those rows
// check only that the export ends with status 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadShopFile,
    ::testing::Values(BadShopFileCase{"SettingsPipe", "tillview.conf", BadKind::kNamedPipe, 0,
                                      "tillview.conf: not a regular file; ignored"},
                      BadShopFileCase{"SettingsZero", "tillview.conf", BadKind::kEndlessDevice, 0,
                                      "tillview.conf: not a regular file; ignored"},
                      BadShopFileCase{"SettingsFolder", "tillview.conf", BadKind::kFolder, 0,
                                      "tillview.conf: not a regular file; ignored"},
                      BadShopFileCase{"SettingsOversized", "tillview.conf", BadKind::kOversized, 0,
                                      "tillview.conf: larger than 64 KiB; ignored"},
                      BadShopFileCase{"PortPipe", "porta", BadKind::kNamedPipe, 0, ""},
                      BadShopFileCase{"PortZero", "porta", BadKind::kEndlessDevice, 0, ""},
                      BadShopFileCase{"JournalPipe", "journal.sqlite", BadKind::kNamedPipe, 1,
                                      "is not a regular file"},
                      BadShopFileCase{"JournalZero", "journal.sqlite", BadKind::kEndlessDevice, 1,
                                      "is not a regular file"}),
    [](const auto& row) { return std::string(row.param.name); });

// 30000 lines of "x\n" make 60000 bytes, under the 65536 limit. Five problems are told one by one,
// and a sixth line counts the other 29995.
TEST(Program, ThousandsOfJunkSettingsAreCountedNotEachTold) {
  ShopFolder shop;
  std::string junk;
  for (int i = 0; i < 30'000; ++i) {
    junk += "x\n";  // just under the 64 KiB the file may hold
  }
  shop.Write("tillview.conf", junk);
  const ProgramRun run = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 6) << run.errors;
  EXPECT_NE(run.errors.find("29995 more problems in"), std::string::npos) << run.errors;
}

TEST(Program, ExportOfADamagedJournalExitsWithOneAndTheReason) {
  ShopFolder shop;
  {
    JournalUnderTest till(shop.Path());
    // Fills the journal with 3000 rows, so it has many pages of data before it is damaged.
    for (int i = 0; i < 3000; ++i) {
      till.Line('b', "ARTICLE NUMBER " + std::to_string(i) + "      1.500");
    }
  }
  {
    std::fstream bytes(shop.Path() / "journal.sqlite",
                       std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites 20 blocks of 4096 bytes, starting at byte 30 × 4096 = 122880, with one repeated
    // byte. The file's first blocks are left alone, and the test expects a read failure, not the
    // "not a Tillview journal" refusal.
    bytes.seekp(30 * 4096);
    const std::string garbage(20 * 4096, '\x5A');
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  const ProgramRun run = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("tillview: cannot export the journal: cannot read the journal"),
            std::string::npos)
      << run.errors;
}

// The first and last four-digit days are both accepted, and the one recorded line lies between
// them.
TEST(Program, ExportsTheWholeCalendar) {
  ShopFolder shop;
  {
    JournalUnderTest till(shop.Path());
    till.Line('b', "ONE LINE");
  }
  const ProgramRun run = Tillview({"--export-journal", "--shop", shop.Path().string(), "--from",
                                   "0001-01-01", "--to", "9999-12-31"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.out.find("ONE LINE"), std::string::npos) << run.out;
}

#endif  // TILLVIEW_PROGRAM

}  // namespace
}  // namespace tillview::testing
