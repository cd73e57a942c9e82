// The subject file: every key, the order of lines, and the lines that end the program.
#include "startup/subject_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "program/program_state.h"
#include "support/failure_of.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// Reads a subject file of the given text from the test directory.
void readSubject(TestProgram& test, const std::string& text) {
  test.writeFile("SUBJECT.DAT", text);
  // The call is made bare, so a text that ends the program or fails must not go through this
  // helper: the tests of those lines write the file themselves and read it under runUntilEnd or
  // failureOf.
  readSubjectFile(test.program);
}

TEST(SubjectFileTest, TenLineExample) {
  TestProgram test;
  // Line order matters here: "color.menu.b 1" stands before "monochrome" and is lost to it, while
  // "color.text.f 14" stands after it and holds. The second line is parted by blanks and the third
  // by commas, and both bind alike.
  readSubject(test,
              "start menu MAIN.MNU\r\n"
              "F1FILE menu help.mnu\r\n"
              "f2file,menu,main.mnu\r\n"
              "f3file shellp edit notes.txt\r\n"
              "menu.notes3 F3 - EDIT YOUR NOTES\r\n"
              "user.dat off\r\n"
              "directory c:\\course\r\n"
              "color.menu.b 1\r\n"
              "monochrome\r\n"
              "color.text.f 14\r\n");
  const ProgramState& state = test.program.state;
  EXPECT_EQ(state.currentAction, (Action{"menu", "main.mnu", ""}));
  // The key number less one is the index, so F1FILE fills entry 0 and f3file entry 2.
  EXPECT_EQ(state.functionKeyBindings[0], (Action{"menu", "help.mnu", ""}));
  EXPECT_EQ(state.functionKeyBindings[1], (Action{"menu", "main.mnu", ""}));
  // A shellp binding keeps the whole rest of the line as its file, the blank before "edit"
  // included. Its extra is notes.txt, although that does not end in .jmp as the extra of a start
  // line must.
  EXPECT_EQ(state.functionKeyBindings[2], (Action{"shellp", " edit notes.txt", "notes.txt"}));
  EXPECT_EQ(state.functionKeyBindings[3], Action{});
  // Binding F1 leaves its note alone: only a menu.notes line changes a note, so this is still the
  // text from before the reading.
  EXPECT_EQ(state.menuNotes[0], "F1 - PROGRAM HELP MENU");
  EXPECT_EQ(state.menuNotes[2], "F3 - EDIT YOUR NOTES");
  EXPECT_FALSE(state.activityLogOn);
  EXPECT_TRUE(state.notesLogOn);
  // The directory is split after the colon and only noted as a target; reading the file does not
  // itself move the program there.
  EXPECT_EQ(state.targetDrive, "c:");
  EXPECT_EQ(state.targetDirectory, "\\course");
  EXPECT_EQ(state.colors.menuBackground, 0);
  EXPECT_EQ(state.colors.menuForeground, 7);
  // Monochrome is not one grey for everything: the menu notes and the quit window get bright
  // white, 15, where the menu text gets 7.
  EXPECT_EQ(state.colors.menuNotesForeground, 15);
  EXPECT_EQ(state.colors.textForeground, 14);
  EXPECT_EQ(state.colors.quitForeground, 15);
  // The comments window has no key and keeps its colours.
  EXPECT_EQ(state.colors.commentsForeground, 3);
  // The reader has to close its channel before it returns.
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
}

struct SettingCase {
  const char* name;
  const char* lines;
  // Judges the state once all the lines are read, so a case can check what a later line did to an
  // earlier one.
  std::function<bool(const ProgramState&)> holds;
};

const SettingCase kCases[] = {
    {"capitals", "START MENU MAIN.MNU\r\n",
     [](const ProgramState& s) {
       return s.currentAction == Action{"menu", "main.mnu", ""};
     }},
    {"start extra jmp", "start menu main.mnu notes.jmp\r\n",
     [](const ProgramState& s) { return s.currentAction.extra == "notes.jmp"; }},
    {"start extra not jmp", "start menu main.mnu notes.txt\r\n",
     [](const ProgramState& s) { return s.currentAction.extra.empty(); }},
    {"second start keeps extra", "start menu a.mnu a.jmp\r\nstart sequence b.seq b.txt\r\n",
     [](const ProgramState& s) {
       // The kind and file of the second line replace the first, but b.txt is not a .jmp file and
       // so is not taken as the extra. Nothing clears the old one either, which leaves a.jmp
       // beside b.seq.
       return s.currentAction == Action{"sequence", "b.seq", "a.jmp"};
     }},
    {"second start replaces extra", "start menu a.mnu a.jmp\r\nstart menu b.mnu b.jmp\r\n",
     [](const ProgramState& s) {
       return s.currentAction == Action{"menu", "b.mnu", "b.jmp"};
     }},
    {"f2 only", "f2file menu help.mnu\r\n",
     [](const ProgramState& s) {
       // The neighbours are checked too: a binding touches its own key only, and a key without a
       // line stays an empty Action.
       return s.functionKeyBindings[1] == Action{"menu", "help.mnu", ""} &&
              s.functionKeyBindings[3] == Action{} && s.functionKeyBindings[0] == Action{};
     }},
    {"f4file binds F4", "F4FILE text help.txt help.jmp\r\n",
     [](const ProgramState& s) {
       return s.functionKeyBindings[3] == Action{"text", "help.txt", "help.jmp"};
     }},
    {"binding without kind", "f1file\r\n",
     [](const ProgramState& s) { return s.functionKeyBindings[0] == Action{}; }},
    {"binding without file", "f1file shell\r\n",
     [](const ProgramState& s) {
       // A binding may lack its file and still keeps its kind, unlike a start line, where the
       // missing file ends the program.
       return s.functionKeyBindings[0] == Action{"shell", "", ""};
     }},
    {"binding keeps extra", "f1file text a.txt a.jmp\r\nf1file text b.txt\r\n",
     [](const ProgramState& s) {
       // As with a second start line, an extra that is not given again survives from the earlier
       // binding.
       return s.functionKeyBindings[0] == Action{"text", "b.txt", "a.jmp"};
     }},
    {"user.dat on again", "user.dat off\r\nuser.dat on\r\n",
     [](const ProgramState& s) { return s.activityLogOn; }},
    {"user.dat other value", "user.dat off\r\nuser.dat yes\r\n",
     [](const ProgramState& s) { return !s.activityLogOn; }},
    {"user.notes cannot come back", "user.notes off\r\nuser.notes on\r\n",
     [](const ProgramState& s) { return !s.notesLogOn; }},
    {"colour halves", "color.menu.b 1.5\r\ncolor.menu.f 2.5\r\ncolor.menu.n x\r\n",
     [](const ProgramState& s) {
       // Halves round to the even neighbour, so 1.5 and 2.5 both give 2, and a value that is no
       // number counts as 0.
       return s.colors.menuBackground == 2 && s.colors.menuForeground == 2 &&
              s.colors.menuNotesForeground == 0;
     }},
    {"every colour key",
     "color.menu.j 1\r\ncolor.text.b 2\r\ncolor.text.j 3\r\ncolor.jump.f 4\r\n"
     "color.jump.b 5\r\ncolor.jump.m 6\r\ncolor.qamc.f 7\r\ncolor.qamc.b 8\r\ncolor.quit.f 9\r\n"
     "color.quit.b 10\r\ncolor.shel.f 11\r\ncolor.shel.b 12\r\n",
     [](const ProgramState& s) {
       // Each key gets a different number from 1 to 12, so two keys that were swapped would show.
       // The four keys left out, color.menu.b, .f and .n and color.text.f, have their own cases.
       const ColorScheme& c = s.colors;
       return c.menuJumpForeground == 1 && c.textBackground == 2 && c.textPromptForeground == 3 &&
              c.jumpForeground == 4 && c.jumpBackground == 5 && c.jumpMessageForeground == 6 &&
              c.questionForeground == 7 && c.questionBackground == 8 && c.quitForeground == 9 &&
              c.quitBackground == 10 && c.shellForeground == 11 && c.shellBackground == 12;
     }},
    {"colour after monochrome", "monochrome\r\ncolor.text.f 14\r\n",
     [](const ProgramState& s) {
       // Monochrome sets the colours at the moment its line is read and is no lasting mode, so a
       // colour line below it still counts.
       return s.colors.textForeground == 14 && s.colors.menuForeground == 7;
     }},
    {"monochrome after colour", "color.text.f 14\r\nmonochrome\r\n",
     [](const ProgramState& s) { return s.colors.textForeground == 7; }},
    {"directory with drive, then without", "directory d:\\course\r\ndirectory \\other\r\n",
     [](const ProgramState& s) { return s.targetDrive == "d:" && s.targetDirectory == "\\other"; }},
    {"relative directory", "directory lessons/one\r\n",
     [](const ProgramState& s) {
       return s.targetDrive.empty() && s.targetDirectory == "lessons/one";
     }},
    {"note keeps its case", "menu.notes1 F5 - GLOSSARY\r\nmenu.notes4\r\n",
     [](const ProgramState& s) {
       // A note keeps its capitals, although files and kinds are put into lower case. A menu.notes
       // line without text empties its note, and a note without a line keeps its default.
       return s.menuNotes[0] == "F5 - GLOSSARY" && s.menuNotes[1] == "F2 - SUBJECT MAIN MENU" &&
              s.menuNotes[3].empty();
     }},
    {"comments and blank-led lines",
     "this is a comment\r\n start menu x.mnu\r\n,start menu y.mnu\r\n\r\n",
     [](const ProgramState& s) { return s.currentAction == Action{}; }},
};

TEST(SubjectFileTest, Settings) {
  for (const SettingCase& c : kCases) {
    // A new program for every case, since settings such as the extra or the colours would
    // otherwise carry over into the next one.
    TestProgram test;
    readSubject(test, c.lines);
    EXPECT_TRUE(c.holds(test.program.state)) << c.name;
  }
}

TEST(SubjectFileTest, DospathSetsTheEnvironment) {
  TestProgram test;
  readSubject(test, "DOSPATH COURSE=C:\\LESSONS\r\n");
  const std::vector<std::string>& environment = test.system.environment();
  // The entry is stored with both its name and its value in lower case, so COURSE=C:\LESSONS is
  // looked for as course=c:\lessons.
  EXPECT_NE(std::find(environment.begin(), environment.end(), "course=c:\\lessons"),
            environment.end());
}

// NO_COLOR, set and not empty, acts as a "monochrome" line after every line: no colour line undoes
// it, and the comments window turns grey on black. Set but empty, it is as if it were not set.
TEST(SubjectFileTest, NoColorIsMonochromeAfterEveryLine) {
  for (const std::string value : {"1", ""}) {
    TestProgram test;
    // The entry must be in place before the file is read, as the reading is what applies it.
    test.system.setEnvironmentEntry("NO_COLOR=" + value);
    readSubject(test, "monochrome\r\ncolor.text.f 14\r\ncolor.menu.b 1\r\n");
    const ProgramState& state = test.program.state;
    const bool noColor = !value.empty();
    // With the empty value the colour lines below "monochrome" win, giving 14 and 1; with "1" they
    // are overruled and the text is back at 7 on 0.
    EXPECT_EQ(state.colors.textForeground, noColor ? 7 : 14) << value;
    EXPECT_EQ(state.colors.menuBackground, noColor ? 0 : 1) << value;
    // The comments window stays at 3 under the "monochrome" line alone; only NO_COLOR reaches it.
    EXPECT_EQ(state.colors.commentsForeground, noColor ? 7 : 3) << value;
    EXPECT_EQ(state.colors.commentsBackground, 0) << value;
    EXPECT_EQ(state.noColor, noColor) << value;
  }
}

TEST(SubjectFileTest, StartWithoutFileEndsAtOnce) {
  TestProgram test;
  test.writeFile("SUBJECT.DAT", "user.dat off\r\nstart menu\r\nuser.notes off\r\n");
  // The program ends from inside the reader, at the second line, so the call does not come back in
  // the normal way and runUntilEnd reports the end.
  EXPECT_TRUE(test.runUntilEnd(readSubjectFile));
  // The lines before it were applied, the ones after it never were.
  EXPECT_FALSE(test.program.state.activityLogOn);
  // Still on, because "user.notes off" stands below the line that ended the reading.
  EXPECT_TRUE(test.program.state.notesLogOn);
}

TEST(SubjectFileTest, ColourBeyondSixteenBitsOverflows) {
  TestProgram test;
  test.writeFile("SUBJECT.DAT", "color.menu.b 40000\r\n");
  // Colours are read as signed 16-bit numbers, whose highest value is 32767, so 40000 fails with
  // the error message instead of wrapping round or being cut to fit.
  EXPECT_EQ(failureOf([&] { readSubjectFile(test.program); }), "Overflow");
}

}  // namespace
}  // namespace coursh::testing
