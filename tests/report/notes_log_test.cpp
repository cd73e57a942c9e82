// Reading the notes log back: every screen's layout of a note, notes cut short by the end of the
// log, a banner or another learner's note, lines that fit no note, and the notes that the
// program's own screens write, read back whole.
#include "report/notes_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/coursh_process.h"
#include "support/log_bytes.h"
#include "support/report_support.h"

namespace coursh::testing {
namespace {

using Lines = std::vector<std::string>;

// One run holds a note from each of six screens, and each layout differs: the menu and text notes
// close with a rule of '<', the text note carries a page between two rules, the jump note has no
// rule at all, and the last two have neither file nor time. The reader has to tell from the layout
// where one note stops and the next begins.
TEST(NotesLogTest, ReadsTheLayoutOfEveryScreensNote) {
  std::string bytes =
      notesBanner("13:45:00", "subject.dat") + noteHeader("MENU.FILE$ = ", "main.mnu", "13:46:00") +
      notesRule('-') + commentLines({"too dark", "", "really"}) + notesRule('<') +
      noteHeader("TEXT.FILE$ = ", "moon.txt", "13:47:00") + notesRule('-') + "\r\n  The Moon\r\n" +
      notesRule('-') + commentLines({"nice"}) + notesRule('<') +
      noteHeader("JUMP.FILE$ = ", "moon.jmp", "13:48:00") + commentLines({"which one?"}) +
      noteHeader("QAMC.FILE$ = ", "phases.qam", "13:49:00") + notesRule('-') + commentLines({}) +
      "SHELLOUT SCREEN\r\n" + commentLines({"ls"}) + "QUIT SCREEN\r\n" + commentLines({"bye"});
  NotesRead read = readNotesLog(bytes);
  // The events spell the order of the reader's calls: b where a run begins, n for a note, e where
  // the run ends. A line that fits nothing would show as a u between them.
  EXPECT_EQ(read.events, "bnnnnnne");
  EXPECT_TRUE(read.unreadable.empty());
  ASSERT_EQ(read.runs.size(), 1u);
  const NotesRun& run = read.runs[0];
  EXPECT_EQ(run.number, 1u);
  EXPECT_EQ(run.line, 1);
  EXPECT_EQ(run.subjectFile, "subject.dat");
  ASSERT_TRUE(run.hasStart);
  EXPECT_EQ(run.start.time, "13:45:00");
  EXPECT_EQ(run.notes, 6u);

  struct Expected {
    NoteScreen screen;
    const char* file;
    const char* time;  // empty: the screen writes none
    Lines page;
    const char* firstTyped;
  };
  const Expected kNotes[] = {
      {NoteScreen::Menu, "main.mnu", "13:46:00", {}, "too dark"},
      {NoteScreen::Text, "moon.txt", "13:47:00", {"", "  The Moon"}, "nice"},
      {NoteScreen::Jump, "moon.jmp", "13:48:00", {}, "which one?"},
      {NoteScreen::Question, "phases.qam", "13:49:00", {}, ""},
      {NoteScreen::Shellout, "", "", {}, "ls"},
      {NoteScreen::Quit, "", "", {}, "bye"},
  };
  ASSERT_EQ(read.notes.size(), std::size(kNotes));
  for (std::size_t i = 0; i < std::size(kNotes); ++i) {
    const LoggedNote& note = read.notes[i];
    const Expected& expected = kNotes[i];
    EXPECT_EQ(note.screen, expected.screen) << i;
    EXPECT_EQ(note.file, expected.file) << i;
    // An empty expected time stands for a note without a stamp, so the flag must be false and the
    // time read back must be empty too.
    EXPECT_EQ(note.hasStamp, *expected.time != '\0') << i;
    EXPECT_EQ(note.stamp.time, expected.time) << i;
    EXPECT_EQ(note.page, expected.page) << i;
    // The whole window counts, blank lines included, so a note with one typed line, or with none,
    // still has kNoteCommentLines of them. The assertion also guards the index into the comments
    // below.
    ASSERT_EQ(note.comments.size(), kNoteCommentLines) << i;
    EXPECT_EQ(note.comments[0], expected.firstTyped) << i;
    EXPECT_TRUE(note.complete) << i;
  }
  EXPECT_EQ(read.notes[0].line, 5);
  EXPECT_EQ(read.notes[0].comments[2], "really");
}

// A note that is cut short must still be reported, marked incomplete, with the comment lines it
// got before the cut.
TEST(NotesLogTest, KeepsWhatANoteCutShortHolds) {
  const std::string header = noteHeader("JUMP.FILE$ = ", "moon.jmp", "13:48:00");
  struct Case {
    const char* what;
    std::string bytes;
    std::string events;
    std::size_t typed;  // in the first note
  };
  // In the first two cases the n comes before the e, so an open note is handed over before its run
  // is closed. In the third, the second header closes the first note after "mine"; "mine again"
  // then comes after a complete note and belongs to none, hence the u. The menu note has all its
  // comment lines and is incomplete only for want of the '<' rule. In the text note "a" and "b"
  // are page lines, so nothing counts as typed.
  const Case kCases[] = {
      {"the log ends in the comments window", header + "half\r\nway\r\n", "bne", 2},
      {"the next run starts while the window was open",
       header + "half\r\n" + notesBanner("14:00:00", "subject.dat") + header + commentLines({}),
       "bnebne", 1},
      {"another learner's note comes between the lines",
       header + "mine\r\n" + header + commentLines({"theirs"}) + "mine again\r\n", "bnnue", 1},
      {"a menu note without its closing rule",
       noteHeader("MENU.FILE$ = ", "main.mnu", "13:46:00") + notesRule('-') + commentLines({}) +
           header + commentLines({}),
       "bnne", kNoteCommentLines},
      {"a text note whose page never ends",
       noteHeader("TEXT.FILE$ = ", "moon.txt", "13:47:00") + notesRule('-') + "a\r\nb\r\n", "bne",
       0},
  };
  for (const Case& c : kCases) {
    // The banner in front puts each case in a proper run; without it the events would begin with
    // the run numbered 0.
    NotesRead read = readNotesLog(notesBanner("13:45:00", "subject.dat") + c.bytes);
    EXPECT_EQ(read.events, c.events) << c.what;
    ASSERT_FALSE(read.notes.empty()) << c.what;
    EXPECT_FALSE(read.notes[0].complete) << c.what;
    EXPECT_EQ(read.notes[0].comments.size(), c.typed) << c.what;
  }
}

// Lines can fail to fit in three places: before any banner, between notes, and inside a banner
// that breaks off. Each one is counted in the run that is open at that moment.
TEST(NotesLogTest, CountsTheLinesThatFitNoNoteInTheirRun) {
  std::string bytes = "junk\r\n" + notesBanner("13:45:00", "subject.dat") + "stray\r\n" +
                      "QUIT SCREEN\r\n" + commentLines({"bye"}) + "after\r\nmore\r\n" +
                      notesRule('>') + "not the title\r\n" + "QUIT SCREEN\r\n" + commentLines({});
  NotesRead read = readNotesLog(bytes);
  // The line before the first banner makes a run of its own, numbered 0; a banner cut short
  // begins its run with what it has.
  EXPECT_EQ(read.events, "buebunuuebune");
  EXPECT_EQ(read.unreadable, (std::vector<LineNumber>{1, 6, 19, 20, 22}));
  ASSERT_EQ(read.runs.size(), 3u);
  EXPECT_EQ(read.runs[0].number, 0u);
  EXPECT_EQ(read.runs[1].unreadable, (std::vector<LineRange>{{6, 6}, {19, 20}}));
  EXPECT_EQ(read.runs[2].number, 2u);
  EXPECT_EQ(read.runs[2].subjectFile, "");
  EXPECT_FALSE(read.runs[2].hasStart);
  EXPECT_EQ(read.notes.size(), 2u);
}

TEST(NotesLogTest, ReadsBackTheNotesOfEveryScreenOfTheProgram) {
  CourseDirectory course;
  std::filesystem::copy(
      std::string(COURSH_FIXTURES) + "/../../examples/demo", course.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // A notes log that came with the copied files would put its own runs in front of this one and
  // break the check for a single run.
  std::filesystem::remove(course.path() + "/U-NOTES.DAT");
  // A note on the main menu, in a text, in its jump-word box, on a question, on the screen
  // before the command interpreter and on the quit screen.
  const ProcessResult run = course.run(
      "exec \"$COURSH\" " +
      headlessOptions("F8,text:menu note,Enter*11,a,F8,text:page note,Enter,text:second,"
                      "Enter*10,Right,F8,text:the box,Enter*11,Esc,Esc,d,F8,text:quiz,Enter*11,b,"
                      "Esc,F9,F8,text:shell,Enter*11,n,F10,F8,text:leaving,Enter*11,y") +
      " subject.dat >/dev/null");
  ASSERT_EQ(run.status, 0) << run.err;
  NotesRead read = readNotesLog(course.read("U-NOTES.DAT"));
  EXPECT_EQ(read.events, "bnnnnnne");
  EXPECT_TRUE(read.unreadable.empty());
  ASSERT_EQ(read.runs.size(), 1u);
  EXPECT_EQ(read.runs[0].subjectFile, "subject.dat");
  const std::pair<NoteScreen, const char*> kWritten[] = {
      {NoteScreen::Menu, "menu note"}, {NoteScreen::Text, "page note"},
      {NoteScreen::Jump, "the box"},   {NoteScreen::Question, "quiz"},
      {NoteScreen::Shellout, "shell"}, {NoteScreen::Quit, "leaving"},
  };
  ASSERT_EQ(read.notes.size(), std::size(kWritten));
  for (std::size_t i = 0; i < std::size(kWritten); ++i) {
    const LoggedNote& note = read.notes[i];
    EXPECT_EQ(note.screen, kWritten[i].first) << i;
    EXPECT_TRUE(note.complete) << i;
    // Each note in the key script gets eleven presses of Enter in all, enough to fill its window.
    // With fewer, the keys meant for the next screen would go into the note instead.
    ASSERT_EQ(note.comments.size(), kNoteCommentLines) << i;
    EXPECT_EQ(note.comments[0], kWritten[i].second) << i;
  }
  EXPECT_EQ(read.notes[1].file, "welcome.txt");
  // This note has one Enter after "page note" and ten after "second", so the second text lands on
  // the second line of the window.
  EXPECT_EQ(read.notes[1].comments[1], "second");
  EXPECT_EQ(read.notes[1].page.size(), kNotePageLines);
  EXPECT_EQ(read.notes[2].file, "welcome.jmp");
  EXPECT_EQ(read.notes[3].stamp.date, "02-01-1994");
}

}  // namespace
}  // namespace coursh::testing
