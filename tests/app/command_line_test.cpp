// The options of coursh: their values, the words passed on, and every kind of usage error.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/help_text.h"
#include "services/console/keys.h"
#include "support/script_keys.h"

namespace coursh {
namespace {

using Words = std::vector<std::string>;

// These are the defaults the tables below count on: leaving out --sound and --format gives "auto"
// and "text", not empty strings. Words that are not options keep their order, and how many there
// are is no error.
TEST(CommandLineTest, NoOptionsRunsTheSubjectOnTheTerminal) {
  CommandLine line = parseCommandLine({"COURSE.DAT", "extra"});
  EXPECT_EQ(line.error, "");
  EXPECT_FALSE(line.headless);
  EXPECT_EQ(line.words, (Words{"COURSE.DAT", "extra"}));
  EXPECT_EQ(line.sound, "auto");
  EXPECT_EQ(line.format, "text");
  EXPECT_FALSE(line.clockFixed);
}

// Mixes both spellings of a value, "--keys a" and "--sound=wav:x.wav", and puts the subject
// between two options, so an option after a bare word must still be read as an option.
TEST(CommandLineTest, OptionsAndTheirValues) {
  CommandLine line = parseCommandLine({"--keys", "a,F8", "sky.dat", "--screen=-", "--attrs",
                                       "out.attrs", "--trace", "t.log", "--clock",
                                       "2000-02-29 23:59:58", "--sound=wav:x.wav", "--keys=Enter"});
  EXPECT_EQ(line.error, "");
  EXPECT_TRUE(line.headless);
  // Repeated --keys options add up in command-line order instead of the last one winning: "a,F8"
  // followed by "Enter" gives the three keys a, F8, Enter.
  EXPECT_EQ(scriptKeys(line), (Keys{characterKey('a'), extendedKey(kScanF8), kEnterKey}));
  EXPECT_EQ(line.screenFile, "-");
  EXPECT_EQ(line.attrsFile, "out.attrs");
  EXPECT_EQ(line.traceFile, "t.log");
  EXPECT_TRUE(line.clockFixed);
  // 2000 is a leap year because it divides by 400, so February 29 must pass the date check. Each
  // field has a different value here, which shows up any two that are swapped.
  EXPECT_EQ(line.clock.year, 2000);
  EXPECT_EQ(line.clock.month, 2);
  EXPECT_EQ(line.clock.day, 29);
  EXPECT_EQ(line.clock.hour, 23);
  EXPECT_EQ(line.clock.minute, 59);
  EXPECT_EQ(line.clock.second, 58);
  EXPECT_EQ(line.sound, "wav:x.wav");
  EXPECT_EQ(line.words, (Words{"sky.dat"}));
}

TEST(CommandLineTest, FlagsAndTheReport) {
  struct Case {
    Words arguments;
    bool check;
    bool report;
    std::string reportLog;
    std::string format;
    bool help;
    bool version;
    Words words;
  };
  // The log of --report is optional. A bare word right after it is taken, as USER.DAT is; an
  // option there leaves it empty, as with "--report --format csv"; and once "=u.dat" has given it,
  // the later x is an ordinary word. After "--" everything is a word, even "--help". A lone "-"
  // and "/c" are words too, since neither has the form of an option.
  const Case kCases[] = {
      {{"--check", "s.dat"}, true, false, "", "text", false, false, {"s.dat"}},
      {{"--report"}, false, true, "", "text", false, false, {}},
      {{"--report", "USER.DAT"}, false, true, "USER.DAT", "text", false, false, {}},
      {{"--report", "--format", "csv"}, false, true, "", "csv", false, false, {}},
      {{"--report=u.dat", "--format=json", "x"}, false, true, "u.dat", "json", false, false, {"x"}},
      {{"--help"}, false, false, "", "text", true, false, {}},
      {{"-h"}, false, false, "", "text", true, false, {}},
      {{"--version"}, false, false, "", "text", false, true, {}},
      {{"-V", "s.dat"}, false, false, "", "text", false, true, {"s.dat"}},
      {{"--", "--help", "-x"}, false, false, "", "text", false, false, {"--help", "-x"}},
      {{"-", "/c"}, false, false, "", "text", false, false, {"-", "/c"}},
  };
  for (const Case& c : kCases) {
    CommandLine line = parseCommandLine(c.arguments);
    // The label is the first argument only, so each row needs at least one. Three rows begin with
    // a plain "--report" and share a label; the compared values in the failure message tell them
    // apart.
    std::string label = c.arguments.front();
    EXPECT_EQ(line.error, "") << label;
    EXPECT_EQ(line.check, c.check) << label;
    EXPECT_EQ(line.report, c.report) << label;
    EXPECT_EQ(line.reportLog, c.reportLog) << label;
    EXPECT_EQ(line.format, c.format) << label;
    EXPECT_EQ(line.help, c.help) << label;
    EXPECT_EQ(line.version, c.version) << label;
    EXPECT_EQ(line.words, c.words) << label;
  }
}

TEST(CommandLineTest, TheLearnersOptions) {
  struct Case {
    Words arguments;
    std::string logDirectory;
    bool resume;
    bool secure;
  };
  // A directory with a space stays one value, because arguments arrive already split. The last row
  // has --resume after the subject, where it must still count and must not end up among the words.
  const Case kCases[] = {
      {{"s.dat"}, "", false, false},
      {{"--log-dir", "class logs", "s.dat"}, "class logs", false, false},
      {{"--log-dir=/srv/sky", "--resume"}, "/srv/sky", true, false},
      {{"--secure", "s.dat", "--resume"}, "", true, true},
  };
  for (const Case& c : kCases) {
    CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.error, "") << c.arguments.front();
    EXPECT_EQ(line.logDirectory, c.logDirectory) << c.arguments.front();
    EXPECT_EQ(line.resume, c.resume) << c.arguments.front();
    EXPECT_EQ(line.secure, c.secure) << c.arguments.front();
    // None of these options may switch the run to headless: a learner's run with a log directory,
    // --resume or --secure still uses the terminal.
    EXPECT_FALSE(line.headless) << c.arguments.front();
  }
}

// A --keys option with an empty value differs from no --keys at all: the run is headless and
// simply has nothing to read. So headless has to follow from the option being present, not from
// the number of keys.
TEST(CommandLineTest, AnEmptyKeySpecRunsHeadlessWithoutKeys) {
  CommandLine line = parseCommandLine({"--keys", ""});
  EXPECT_EQ(line.error, "");
  EXPECT_TRUE(line.headless);
  EXPECT_TRUE(scriptKeys(line).empty());
  EXPECT_TRUE(parseCommandLine({"--keys="}).headless);
  // A lone "-" is accepted as the value and means the key itself, although it starts like an
  // option. Compare "--trace --keys a" in the error table, where the next word is not taken as a
  // value.
  EXPECT_EQ(scriptKeys(parseCommandLine({"--keys", "-"})), typedKeys("-"));
}

TEST(CommandLineTest, UsageErrorsNameWhatWasWrong) {
  struct Case {
    Words arguments;
    std::string error;
  };
  // Messages name the option without its value, so "--bogus=1" reports '--bogus'. Short options do
  // not combine: "-hV" is one unknown option. A value that is missing and one that is empty after
  // "=" get different messages. --book and --output are refused without each other, and
  // "2000-02-30 00:00:00" has the right form but is no real day.
  const Case kCases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-hV"}, "unknown option '-hV'"},
      {{"--keys"}, "option '--keys' needs a value"},
      {{"--trace", "--keys", "a"}, "option '--trace' needs a value"},
      {{"--screen="}, "option '--screen' needs a file name"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--secure=no"}, "option '--secure' takes no value"},
      {{"--log-dir="}, "option '--log-dir' needs a directory"},
      {{"--log-dir"}, "option '--log-dir' needs a value"},
      {{"--keys", "a,Bogus"}, "unknown key token 'Bogus'"},
      {{"--keys-file", "/nonexistent/keys.txt"},
       "cannot read the key file '/nonexistent/keys.txt'"},
      {{"--clock", "2000-02-30 00:00:00"},
       "option '--clock' wants a date and time \"YYYY-MM-DD HH:MM:SS\" from 1980 to 2099, not "
       "'2000-02-30 00:00:00'"},
      {{"--sound", "beeper"},
       "option '--sound' wants auto, alsa, terminal, wav:FILE or none, not 'beeper'"},
      {{"--sound=wav:"},
       "option '--sound' wants auto, alsa, terminal, wav:FILE or none, not 'wav:'"},
      {{"--format", "xml"}, "option '--format' wants text, csv, json or html, not 'xml'"},
      {{"--book", "subject.dat"}, "option '--book' needs '--output DIR'"},
      {{"--output", "site"}, "option '--output' is for '--book'"},
      {{"--book=", "--output", "site"}, "option '--book' needs a file name"},
      {{"--book", "subject.dat", "--output="}, "option '--output' needs a directory"},
  };
  for (const Case& c : kCases) EXPECT_EQ(parseCommandLine(c.arguments).error, c.error) << c.error;
}

TEST(CommandLineTest, TheBookTakesItsSubjectAndDirectory) {
  // The closing "--" has nothing after it and must be accepted without adding a word or an error.
  CommandLine line = parseCommandLine({"--book", "sky/subject.dat", "--output=site", "--"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.bookSubject, "sky/subject.dat");
  EXPECT_EQ(line.outputDirectory, "site");
  // The html format is open to --report as well, without --book or --output.
  EXPECT_EQ(parseCommandLine({"--report", "--format", "html"}).format, "html");
}

TEST(CommandLineTest, ClockValues) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Rows come at both edges of a rule: 1980 and 2099 are the first and last years accepted, and
  // 1900-02-28 is a real day refused for its year alone. February 29 passes in 1996 and fails in
  // 1997. The form is strict too: two digits for the month, a space and not a T, seconds present,
  // and no stray character in place of a digit.
  constexpr Case kCases[] = {
      {"1994-02-01 13:45:00", true},  {"1980-01-01 00:00:00", true},
      {"2099-12-31 23:59:59", true},  {"1996-02-29 12:00:00", true},
      {"1900-02-28 12:00:00", false}, {"2100-01-01 00:00:00", false},
      {"1997-02-29 12:00:00", false}, {"1994-13-01 00:00:00", false},
      {"1994-00-01 00:00:00", false}, {"1994-04-31 00:00:00", false},
      {"1994-02-01 24:00:00", false}, {"1994-02-01 12:60:00", false},
      {"1994-02-01 12:00:60", false}, {"1994-02-01T12:00:00", false},
      {"1994-2-01 12:00:00", false},  {"1994-02-01 12:00", false},
      {"1994-02-01 12:00:0x", false}, {"", false},
  };
  for (const Case& c : kCases) {
    CommandLine line = parseCommandLine({"--clock", c.text});
    EXPECT_EQ(line.error.empty(), c.valid) << c.text;
    // A refused value must leave clockFixed false, so the flag can never be set alongside an
    // error.
    EXPECT_EQ(line.clockFixed, c.valid) << c.text;
  }
}

TEST(CommandLineTest, KeysFromAFile) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "coursh-command-line-keys";
  {
    // The inner scope closes the stream, and so flushes it, before the parser opens the file.
    std::ofstream out(path, std::ios::binary);
    // Commas, line ends with or without a carriage return, and blank lines all separate tokens,
    // and a blank line adds no key. "text:ab" gives two keys and "Down*2" two more, so with Enter
    // and Esc the file holds six.
    out << "text:ab\r\nDown*2\n\nEnter,Esc\n";
  }
  CommandLine line = parseCommandLine({"--keys-file", path.string(), "--keys", "x"});
  // The file is gone before scriptKeys asks for the keys, so the parsed line must hold on to what
  // it needs and cannot go back to the path.
  std::filesystem::remove(path);
  EXPECT_EQ(line.error, "");
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(scriptKeys(line),
            (Keys{characterKey('a'), characterKey('b'), extendedKey(kScanDown),
                  extendedKey(kScanDown), kEnterKey, kEscKey, characterKey('x')}));
}

// A key file is checked whole before anything runs, and then read again a key at a time: an
// unknown token at its very end is a usage error, and a file read through a pipe still runs.
TEST(CommandLineTest, KeyFilesAreCheckedWholeAndReadAgain) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "coursh-long-keys";
  {
    std::ofstream out(path, std::ios::binary);
    // This puts 10,000 bytes of good keys before the misspelled token, so a check of only the
    // start of the file would miss it.
    for (int i = 0; i < 5000; ++i) out << "a\n";
    out << "Entr\n";
  }
  EXPECT_EQ(parseCommandLine({"--keys-file", path.string()}).error, "unknown key token 'Entr'");
  std::filesystem::remove(path);

  const std::string fifo = (std::filesystem::temp_directory_path() / "coursh-keys-fifo").string();
  // A pipe left by an interrupted run would make mkfifo fail because the name exists.
  std::filesystem::remove(fifo);
  // This must stay ahead of the thread: a failed ASSERT returns at once, and destroying a thread
  // that has not been joined ends the whole process.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing waits until someone opens it for reading. The parser does that on
  // the main thread, so writing there first would wait forever.
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    out << "b,Down*2";
  });
  CommandLine line = parseCommandLine({"--keys-file", fifo});
  writer.join();
  std::filesystem::remove(fifo);
  EXPECT_EQ(line.error, "");
  // What is read from a pipe cannot be read again, so these keys show that the check kept them.
  // The input has no final line end, so the end of the data must close the last token.
  EXPECT_EQ(scriptKeys(line),
            (Keys{characterKey('b'), extendedKey(kScanDown), extendedKey(kScanDown)}));
}

TEST(CommandLineTest, TheGradebookOptionsGoWithReport) {
  CommandLine book = parseCommandLine(
      {"--report", "class", "--course=subject.dat", "--table", "answers", "--format", "csv"});
  EXPECT_EQ(book.error, "");
  EXPECT_EQ(book.reportLog, "class");
  EXPECT_EQ(book.course, "subject.dat");
  EXPECT_EQ(book.table, "answers");
  // Each option is refused on its own, and a subject among the words does not stand in for
  // --report.
  EXPECT_EQ(parseCommandLine({"--course", "subject.dat"}).error,
            "option '--course' goes with '--report'");
  EXPECT_EQ(parseCommandLine({"--table", "files", "subject.dat"}).error,
            "option '--table' goes with '--report'");
}

TEST(CommandLineTest, HelpFitsOneScreenAndHelpAllListsEveryOption) {
  const std::string_view help = helpText();
  // At most 22 lines leaves two free on a terminal of 24.
  EXPECT_LE(std::count(help.begin(), help.end(), '\n'), 22);
  for (const char* option : {"--resume", "--plain", "--log-dir DIR", "--secure", "--sound",
                             "-h, --help", "--help-all", "-V, --version", "F10", "Esc"}) {
    EXPECT_NE(help.find(option), std::string_view::npos) << option;
  }
  const std::string_view all = helpAllText();
  for (const char* option : {"--keys SPEC",
                             "--keys-file FILE",
                             "--screen FILE",
                             "--attrs FILE",
                             "--trace FILE",
                             "--clock",
                             "--sound",
                             "--check",
                             "--report [LOG|DIR...]",
                             "--format text|csv|json|html",
                             "--course SUBJECT",
                             "--table NAME",
                             "--book SUBJECT",
                             "--output DIR",
                             "--log-dir DIR",
                             "--resume",
                             "--secure",
                             "--plain",
                             "-h, --help",
                             "--help-all",
                             "-V, --version",
                             "F8",
                             "F9",
                             "F10"}) {
    EXPECT_NE(all.find(option), std::string_view::npos) << option;
  }
  // Every line of both fits a terminal of 80 columns.
  for (std::string_view text : {help, all}) {
    // Steps from one line end to the next. Both texts must end with a line end, which brings start
    // to size() and stops the loop. The length leaves out the line end and counts bytes, so
    // exactly 80 still passes.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      EXPECT_LE(end - start, 80U) << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

}  // namespace
}  // namespace coursh
