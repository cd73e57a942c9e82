// No byte of a content file or a log reaches a terminal raw: a text holding terminal escape
// sequences changes nothing on the screen but its own cells, and --check and --report print the
// control bytes of the files they read escaped.
#include <gtest/gtest.h>

#include <string>

#include "faults/course_files.h"
#include "services/console/screen.h"
#include "support/coursh_process.h"
#include "support/test_program.h"
#include "viewers/text_reader.h"

namespace coursh::testing {
namespace {

// Sequences that would clear a terminal, move its cursor, set its title and colours, leave its
// alternate screen and reset it; C1 controls among them. No byte of it is one of the console's
// own control bytes, so each must land in a cell of its own.
const std::string kEscapes =
    "A\x1b[2J\x1b[H\x1b]0;title\x1b\\B\x9b"
    "31m\x1b[?1049l\x7f\x1b"
    "c\x84\x8d\x90\x01\x02\x0e\x1b[6n!";

// The screen of the text reader after showing `text` and no key.
Screen screenOf(const std::string& text) {
  TestProgram test;
  test.writeFile("a.txt", text);
  test.runUntilEnd([](Program& program) { runTextReader(program, "a.txt", "x"); });
  return test.console.screen();
}

TEST(TerminalSafetyTest, ATextOfEscapeSequencesChangesOnlyItsOwnCells) {
  const Screen shown = screenOf("Line before\r\n" + kEscapes + "\r\nLine after\r\n");
  const Screen plain =
      screenOf("Line before\r\n" + std::string(kEscapes.size(), 'x') + "\r\nLine after\r\n");
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
      const Cell& cell = shown.cell(row, column);
      const bool own = row == 2 && column <= static_cast<int>(kEscapes.size());
      if (!own) {
        EXPECT_EQ(cell, plain.cell(row, column));
        continue;
      }
      EXPECT_EQ(cell.byte,
                static_cast<std::uint8_t>(kEscapes[static_cast<std::size_t>(column - 1)]));
      EXPECT_EQ(cell.attribute, plain.cell(row, column).attribute);
    }
  }
}

// Every byte below 32 and DEL, but for the line end, comes out as an escape.
void expectNoControlBytes(const std::string& output) {
  for (char c : output) {
    unsigned char byte = static_cast<unsigned char>(c);
    EXPECT_TRUE((byte >= 32 && byte != 127) || c == '\n') << "byte " << int{byte} << " in\n"
                                                          << output;
  }
}

TEST(TerminalSafetyTest, CheckAndReportPrintControlBytesEscaped) {
  CourseDirectory course;
  course.write("subject.dat", "start menu main.mnu\r\nf1file te\x1b]0;x\x07xt a.txt\r\n");
  course.write("main.mnu",
               "MAIN \x1b[2J\r\n\r\nA \x1b[31m label\r\ntext,a\x1b[H.txt\r\n"
               "More\r\nq\x9b"
               "1m,b.txt\r\n");
  course.write("USER.DAT", kActivityStart + "/begin dump/\r\n" + std::string(56, '-') +
                               "\r\n02-01-1994    13:45:00      \x1b[2J.txt      text\x1b]0;x\x07"
                               "          \r\n/end dump/\r\n");
  const ProcessResult check = course.run("exec \"$COURSH\" --check subject.dat");
  EXPECT_EQ(check.status, 1) << check.out << check.err;
  EXPECT_NE(check.out.find("\\x1b"), std::string::npos) << check.out;
  expectNoControlBytes(check.out);
  expectNoControlBytes(check.err);
  for (const char* format : {"text", "csv", "json"}) {
    SCOPED_TRACE(format);
    const ProcessResult report =
        course.run(std::string("exec \"$COURSH\" --report USER.DAT --format ") + format);
    EXPECT_EQ(report.status, 0) << report.err;
    expectNoControlBytes(report.out);
    expectNoControlBytes(report.err);
  }
}

}  // namespace
}  // namespace coursh::testing
