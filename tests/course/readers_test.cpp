// The readers of course/ on lines in memory: the line each part came from, the error at the line
// where the program stops, and the line sources (a channel and memory read alike; a channel is
// closed on every way out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/jump_reader.h"
#include "course/line_source.h"
#include "course/menu_reader.h"
#include "course/question_reader.h"
#include "course/sequence_reader.h"
#include "course/text_pages.h"
#include "program/program_state.h"
#include "services/base/fatal_messages.h"
#include "services/base/program_end.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

TEST(LineSourceTest, NumbersLinesAndTheLineEndsOfItems) {
  // A quoted item may hold a line end: it still ends a line of the file.
  MemoryLines lines(std::string("one\r\ntext,\"a\r\nb\",x\r\nlast"));
  // lineNumber() gives the line the next read starts on, lastLine() the line the latest read ended
  // on, so before the first read they are 1 and 0.
  EXPECT_EQ(lines.lineNumber(), 1);
  EXPECT_EQ(lines.lastLine(), 0);
  EXPECT_EQ(lines.readLine(), "one");
  EXPECT_EQ(lines.readItem(), "text");
  EXPECT_EQ(lines.lastLine(), 2);
  EXPECT_EQ(lines.readItem(), "a\r\nb");
  EXPECT_EQ(lines.lineNumber(), 3);
  EXPECT_EQ(lines.readItem(), "x");
  EXPECT_EQ(lines.lineNumber(), 4);
  EXPECT_EQ(lines.lastLine(), 3);
  EXPECT_EQ(lines.readItem(), "last");
  EXPECT_TRUE(lines.atEnd());
  EXPECT_EQ(lines.lastLine(), 4);

  // An empty line inside the quotes is a line too; an item left open ends on the file's last.
  MemoryLines open(std::string("\"a\r\n\r\nb"));
  EXPECT_EQ(open.readItem(), "a\r\n\r\nb");
  EXPECT_EQ(open.lastLine(), 3);
}

TEST(LineSourceTest, AChannelReadsAsMemoryDoesAndIsClosedOnEveryWayOut) {
  TestProgram test;
  const std::string bytes = "a,b\r\nLF\nalone\r\n\"q\r\n\"\r\nend\x1a hidden";
  test.writeFile("f.txt", bytes);
  {
    ChannelLines channel(test.files, "f.txt", kContentChannel);
    MemoryLines memory(bytes);
    // The reads are the items "a" and "b", a line with a lone LF inside, a quoted item that spans
    // a line end, and the last line with its 1A byte. Five reads reach the end only if the lone LF
    // does not end a line. Channel and memory are compared with each other, not with fixed values,
    // so a change that alters both alike passes here.
    for (bool item : {true, true, false, true, false}) {
      EXPECT_EQ(item ? channel.readItem() : channel.readLine(),
                item ? memory.readItem() : memory.readLine());
      EXPECT_EQ(channel.lineNumber(), memory.lineNumber());
      EXPECT_EQ(channel.lastLine(), memory.lastLine());
    }
    EXPECT_TRUE(channel.atEnd());
    EXPECT_TRUE(memory.atEnd());
  }
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
  try {
    ChannelLines channel(test.files, "f.txt", kContentChannel);
    // The error is thrown while the channel is alive, so stack unwinding has to close it. The
    // catch is empty because only the state of the channel afterwards matters.
    raiseError(kDeviceIoError);
  } catch (const FatalError&) {
  }
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
  // A constructor that throws gets no destructor call, so a failed open must itself leave the
  // channel free.
  EXPECT_THROW(ChannelLines(test.files, "none.txt", kContentChannel), FatalError);
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
}

TEST(CourseReadersTest, MenuEntriesNameTheirLinesAndTheEndThatStopsTheProgram) {
  struct Case {
    std::vector<std::string_view> lines;
    int entries;
    std::optional<ReadError> error;
  };
  const Case kCases[] = {
      {{}, 0, ReadError{kInputPastEndOfFile, 0}},
      {{"Title"}, 0, ReadError{kInputPastEndOfFile, 1}},
      {{"Title", ""}, 0, std::nullopt},
      {{"Title", "", "A", "text,a.txt", "B"}, 1, ReadError{kInputPastEndOfFile, 5}},
      {{"Title", "", "A", "text,a.txt", "B", "x"}, 2, std::nullopt},
  };
  for (const Case& c : kCases) {
    std::string bytes;
    for (std::string_view line : c.lines) bytes += std::string(line) + "\r\n";
    MemoryLines lines(bytes);
    const ReadResult<Menu> read = readMenu(lines);
    EXPECT_EQ(read.content.entryCount, c.entries) << bytes;
    EXPECT_EQ(read.error, c.error) << bytes;
  }
  MemoryLines lines = MemoryLines::ofLines({"T", "", "A", "Text,A.TXT,X", "B", "x"});
  const Menu menu = readMenu(lines).content;
  EXPECT_EQ(menu.entries[1].labelLine, 3);
  // The action text keeps the case of the file, while the parsed action is in lower case. Entries
  // are numbered from 1.
  EXPECT_EQ(menu.entries[1].actionText, "Text,A.TXT,X");
  EXPECT_EQ(menu.entries[1].action, (Action{"text", "a.txt", "x"}));
  EXPECT_EQ(menu.entries[2].labelLine, 5);
  // A line without a comma fills kind, file and extra with the same word.
  EXPECT_EQ(menu.entries[2].action, (Action{"x", "x", "x"}));
}

TEST(CourseReadersTest, JumpWordsPastTheFifteenthAreReadAndNotKept) {
  std::string bytes;
  for (int i = 1; i <= 17; ++i) bytes += "W" + std::to_string(i) + "\r\nmenu,m.mnu\r\n";
  MemoryLines lines(bytes);
  const ReadResult<JumpBox> read = readJumpFile(lines);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.content.entryCount, kMaxJumpEntries);
  EXPECT_EQ(read.content.entries[15].labelLine, 29);
  // The 16th is read, the 17th never: its missing action line would not stop the program.
  EXPECT_EQ(lines.lineNumber(), 33);
}

TEST(CourseReadersTest, QuestionMoreReadingsAndWhereTheFileCutsThemOff) {
  MemoryLines whole = MemoryLines::ofLines(
      {"Q", "/answer", "A", "/more", "text,a.txt", "x", "stands in", "/answer"});
  const ReadResult<Question> read = readQuestionFile(whole);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.content.mores.size(), 1U);
  const MoreReading more = read.content.mores[0];
  EXPECT_EQ(more.moreLine, 4);
  EXPECT_EQ(more.firstItemLine, 5);
  EXPECT_EQ(more.lastItemLine, 6);
  EXPECT_EQ(read.content.blocks[1].moreAction, (Action{"text", "a.txt", "x"}));
  // The line after the items takes the place of "/more" in the block, as its second line after
  // "A".
  EXPECT_EQ(read.content.blocks[1].lines[2], "stands in");
  EXPECT_EQ(read.content.blockCount, 2);

  MemoryLines cut = MemoryLines::ofLines({"Q", "/answer", "A", "/more", "text,a.txt,x"});
  const ReadResult<Question> stopped = readQuestionFile(cut);
  EXPECT_EQ(stopped.error, (ReadError{kInputPastEndOfFile, 5}));
  ASSERT_EQ(stopped.content.mores.size(), 1U);
  EXPECT_TRUE(stopped.content.mores[0].unfinished);
}

TEST(CourseReadersTest, SequenceStepsAreTheirLines) {
  MemoryLines lines = MemoryLines::ofLines({"Text,A.TXT", "menu,m.mnu,x,y"});
  const Sequence sequence = readSequenceFile(lines).content;
  EXPECT_EQ(sequence.stepCount, 2);
  EXPECT_EQ(sequence.steps[1], (Action{"text", "a.txt", ""}));
  // A fourth item is dropped, and a missing third one, as in step 1, is left empty.
  EXPECT_EQ(sequence.steps[2], (Action{"menu", "m.mnu", "x"}));
  EXPECT_EQ(sequence.stepLines[1], "Text,A.TXT");
}

TEST(CourseReadersTest, TextPagesStopAtPageBreaksAndColourLinesColourThemselves) {
  MemoryLines lines = MemoryLines::ofLines({"one", "/page", "two"});
  TextPage page = readTextFile(lines).content;
  // Three lines were given and two are added after them, the last being the bottom line.
  EXPECT_EQ(page.lineCount, 5);
  EXPECT_EQ(page.textLines.back(), kBottomLine);
  EXPECT_EQ(pageStopRow(page), 2);
  // turnPage() gets only the page and the key, so the stop row has to be stored in the page first.
  // Page down then moves topLine from 0 to 2, past the "/page" line.
  page.stopRow = pageStopRow(page);
  turnPage(page, PageTurn::PageDown);
  EXPECT_EQ(page.topLine, 2);
  // PgUp goes back a page, or to the "/page" line above.
  turnPage(page, PageTurn::PageUp);
  EXPECT_EQ(page.topLine, 0);
  page.topLine = 3;
  turnPage(page, PageTurn::PageUp);
  EXPECT_EQ(page.topLine, 2);
  EXPECT_EQ(colourLineForeground("/c1//"), 0);
  // With a slash in fifth place the first digit is not the result: "/c12/" gives 2 and "/c1//"
  // gives 0. A line without a colour gives nullopt, which callers must keep apart from colour 0.
  EXPECT_EQ(colourLineForeground("/c12/"), 2);
  EXPECT_EQ(colourLineForeground("/c4/ text"), 4);
  EXPECT_EQ(colourLineForeground("/c"), std::nullopt);
  EXPECT_EQ(colourLineForeground("plain"), std::nullopt);
}

TEST(CourseReadersTest, ActionKindsAreNamedOnceAndComparedAsWritten) {
  for (const ActionKindName& name : kActionKindNames) {
    EXPECT_EQ(actionKindOf(name.text), name.kind);
    EXPECT_EQ(kindText(name.kind), name.text);
  }
  // The comparison is case-sensitive, so text has to be put in lower case, as the readers do,
  // before its kind is looked up.
  EXPECT_EQ(actionKindOf("TEXT"), ActionKind::Other);
  EXPECT_EQ(actionKindOf(""), ActionKind::Other);
  EXPECT_EQ(makeAction(ActionKind::Question, "q.qam").kind, "qamc");
}

}  // namespace
}  // namespace coursh::testing
