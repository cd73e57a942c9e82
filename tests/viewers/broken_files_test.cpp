// A text, jump or question file that is missing or ends early stops the whole program with its
// message, and every record written before, still in the channels' buffers, reaches the logs.
#include <gtest/gtest.h>

#include <string>

#include "startup/start_up.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

TEST(BrokenFilesTest, StopWithTheirMessageAndKeepEveryRecord) {
  struct Case {
    const char* name;
    const char* keys;
    const char* message;
  };
  const Case kCases[] = {
      {"a missing text", "A", "File not found"},
      {"a missing jump file", "B,Right", "File not found"},
      {"a jump file ending after a label", "C,Right", "Input past end of file"},
      {"a missing question", "D", "File not found"},
      {"a question ending after /more", "E", "Input past end of file"},
      {"a question's missing jump file", "F,A,Right", "File not found"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A note on the menu first, so that the notes log has records waiting in its buffer.
    TestProgram test(keys(std::string("F8,text:before it breaks,Enter*11,") + c.keys));
    test.writeFile("SUBJECT.DAT", crlfLines({"Broken files", "start menu main.mnu"}));
    test.writeFile(
        "MAIN.MNU",
        crlfLines({"MAIN", "", "Missing text", "text,none.txt", "Missing jump file",
                   "text,a.txt,none.jmp", "Short jump file", "text,a.txt,short.jmp",
                   "Missing question", "qamc,none.qam", "Short question", "qamc,short.qam",
                   "Question without its jump file", "qamc,q.qam,none.jmp"}));
    test.writeFile("A.TXT", "A text\r\n");
    test.writeFile("SHORT.JMP", crlfLines({"One", "menu,main.mnu", "Two"}));
    test.writeFile("SHORT.QAM", crlfLines({"Q", "/answer", "A", "/more"}));
    test.writeFile("Q.QAM", crlfLines({"Q", "/answer", "/more", "text,a.txt,x", "A", "/answer"}));
    int status = -1;
    EXPECT_TRUE(test.runUntilEnd(runProgram, &status));
    EXPECT_EQ(status, 1);
    EXPECT_NE(test.screen().find(c.message), std::string::npos) << test.screen();

    EXPECT_EQ(test.readFile("USER.DAT").rfind("starting      02-01-1994    13:45:00\r\nmenu", 0),
              0u);
    const std::string notes = test.readFile("U-NOTES.DAT");
    const std::string tail = "MENU.FILE$ = main.mnu       START: 02-01-1994 13:45:00\r\n" +
                             std::string(80, '-') + "\r\nbefore it breaks\r\n";
    EXPECT_NE(notes.find(tail), std::string::npos) << notes;
    EXPECT_EQ(notes.substr(notes.size() - 82), std::string(80, '<') + "\r\n");
  }
}

}  // namespace
}  // namespace coursh::testing
