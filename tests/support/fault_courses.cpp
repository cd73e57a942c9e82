/*
 * Builds a table of tiny courses, most of them with a fault planted in a known place, and writes
 * any one of them to disk as a folder of files. Each row pairs a course's files with the text
 * expected about them and a number, so the files and the text have to be changed together. Small
 * helpers assemble menus, subject files and long runs of lines, and the positions they produce are
 * the ones the expected texts quote. faultCourses() builds the table on its first call and then
 * hands out the same one. writeFaultCourse() takes a row and lays down a default subject.dat
 * first, which a row with its own subject.dat then replaces.
 */
#include "support/fault_courses.h"

#include <fstream>
#include <initializer_list>
#include <string_view>

#include "support/screen_support.h"

namespace coursh::testing {
namespace {

const std::string kMenuHead = crlfLines({"MAIN MENU", "Choose a letter"});
const std::string kSubject = crlfLines({"start menu main.mnu", "menu.notes1", "menu.notes2"});

// A subject file that starts main.mnu, with SETTINGS from its second line on, before the notes.
std::string subjectWith(std::initializer_list<std::string_view> settings) {
  return crlfLines({"start menu main.mnu"}) + crlfLines(settings) +
         crlfLines({"menu.notes1", "menu.notes2"});
}

// The menu main.mnu: its two titles, then labels and action lines.
std::string menuOf(std::initializer_list<std::string_view> entries) {
  return kMenuHead + crlfLines(entries);
}

// Lines PREFIX1 SUFFIX to PREFIXn SUFFIX.
std::string numbered(const std::string& prefix, const std::string& suffix, int count) {
  // Starts empty and stays so when count is 0 or less, since the loop below then does not run.
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes.append(prefix).append(std::to_string(i)).append(suffix + "\r\n");
  return bytes;
}

// `count` entries: labels PREFIX1 to PREFIXn, each with the same action line.
std::string pairs(const std::string& prefix, std::string_view action, int count) {
  // As in numbered(), a count below 1 leaves this empty. The result is a string and not a list of
  // entries, which is why the rows that use it in a menu join it to kMenuHead themselves instead
  // of going through menuOf().
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes.append(prefix).append(std::to_string(i)).append("\r\n" + crlfLines({action}));
  return bytes;
}

std::vector<FaultCourse> makeFaultCourses() {
  // A question of two answers, and a menu that asks it.
  const std::string quiz = crlfLines(
      {"Is the sky blue?", "A. Yes   B. No", "/answer", "Right.", "/answer", "No, look again."});
  // The answer key rows depend on this question having exactly two blocks, which gives it the
  // letters A and B: answer-key-letter names C and expects to be told that the answers are A to B.
  // A third "/answer" block would make that letter valid. The text is kept apart from the file
  // name because answer-key-missing-line writes it a second time as more.qam.
  const CourseFile quizFile{"quiz.qam", quiz};
  // quiz.qam is the only question this menu leads to. answer-key-unreached needs that, since its
  // key also names lost.qam, which no entry opens. A row that needs a second question to be
  // reached writes its own main.mnu, as answer-key-missing-line does.
  const CourseFile quizMenu{"main.mnu", menuOf({"Quiz", "qamc,quiz.qam"})};
  // The first "answer.key" is the setting and the second is the name of the file it points to. A
  // row that starts from this subject also has to list a file answer.key, or it would show the
  // fault of answer-key-not-found instead of its own.
  const std::string keyedSubject = kSubject + crlfLines({"answer.key answer.key"});
  // A menu of one text, for the rows about the subject file's settings.
  const CourseFile readMenu{"main.mnu", menuOf({"Read", "text,intro.txt,x"})};
  // This is the text that readMenu opens. With the two together the course has a menu and a text
  // that draw no finding, so what is reported comes from the row's subject.dat alone.
  // utf8-without-glyph keeps the menu but brings its own intro.txt, because there the fault is in
  // the text.
  const CourseFile readThis{"intro.txt", crlfLines({"Read this first."})};
  return {
      // Menus, jump files, questions and texts, each with a fault of its own.
      {"command-line-end",
       {{"main.mnu",
         "MAIN MENU\x0d\x0a"
         "Choose a letter\x0d\x0aSave the notes\x0d\x0ashellp,echo saved\x0arm notes.txt\x0d\x0a"}},
       "command-line-end/main.mnu:4: warning: a line ends in LF alone: the program reads on to "
       "the next CR LF as one line\n"
       "command-line-end/main.mnu:4: error: the command runs on past a line end (a LF without its "
       "CR): only \"echo saved\" is run\n",
       1},
      {"command-too-long",
       {{"main.mnu", menuOf({"Run a long command",
                             "shellp,echo "
                             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})}},
       "command-too-long/main.mnu:4: error: the command is 135 bytes long, longer than 124\n",
       1},
      {"file-not-found",
       {{"main.mnu", menuOf({"Read the introduction", "text,nothere.txt"})}},
       "file-not-found/main.mnu:4: error: text file \"nothere.txt\" cannot be found\n",
       1},
      {"item-line-short",
       {{"main.mnu", menuOf({"Water", "qamc,water.qam,water.jmp"})},
        {"water.jmp", crlfLines({"Back to the menu", "menu,main.mnu"})},
        {"water.qam", crlfLines({"At what heat does water boil?", "/answer", "Right: 100 degrees.",
                                 "/more", "text,more.txt", "See more.", "/answer", "Wrong."})}},
       "item-line-short/water.qam:5: warning: the item line after \"/more\" holds 2 items, not 3 "
       "(kind, file, extra): the rest are read from the next line, which is not shown\n",
       0},
      {"jump-file-missing",
       {{"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu",
         menuOf({"Read", "text,intro.txt,nothere.jmp", "Quiz", "qamc,quiz.qam,gone.jmp"})},
        {"quiz.qam", crlfLines({"Is the sky blue?", "/answer", "Right.", "/more", "text,more.txt,x",
                                "See more with the arrow"})}},
       "jump-file-missing/main.mnu:4: warning: jump file \"nothere.jmp\" cannot be found\n"
       "jump-file-missing/main.mnu:6: warning: jump file \"gone.jmp\" cannot be found\n",
       0},
      {"jump-label-without-action",
       {{"intro.jmp", crlfLines({"Read it again", "text,intro.txt", "A label and nothing after"})},
        {"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu", menuOf({"Read the introduction", "text,intro.txt,intro.jmp"})}},
       "jump-label-without-action/intro.jmp:3: error: the label has no action line: the jump file "
       "ends here\n",
       1},
      {"jump-too-many-words",
       {{"intro.jmp", pairs("Word ", "text,intro.txt", 16)},
        {"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,intro.jmp"})}},
       "jump-too-many-words/intro.jmp:25: warning: Enter (Ctrl-M) chooses entry M as well: a "
       "learner who presses it opens that entry\n"
       "jump-too-many-words/intro.jmp:31: warning: jump words after the 15th are ignored\n",
       0},
      {"label-too-wide",
       {{"intro.jmp",
         crlfLines({"JJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJ",
                    "text,intro.txt"})},
        {"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu",
         menuOf({"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
                 "text,intro.txt,intro.jmp"})}},
       "label-too-wide/main.mnu:3: warning: the label does not fit beside its letter (76 "
       "characters, at most 75)\n"
       "label-too-wide/intro.jmp:1: warning: the label does not fit beside its letter (77 "
       "characters, at most 76)\n",
       0},
      {"menu-label-without-action",
       {{"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu",
         menuOf({"Read the introduction", "text,intro.txt", "A label and nothing after"})}},
       "menu-label-without-action/main.mnu:5: error: the label has no action line: the menu ends "
       "here\n",
       1},
      {"menu-one-word-action",
       {{"intro.txt", crlfLines({"Read this first."})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,x", "Leave", "quit"})}},
       "menu-one-word-action/main.mnu:6: warning: the action line is the one word \"quit\", which "
       "makes an empty entry: an Action needs a kind and a file (\"quit,x\")\n",
       0},
      {"menu-too-many-entries",
       {{"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu", kMenuHead + pairs("Entry ", "text,intro.txt", 17)}},
       "menu-too-many-entries/main.mnu:27: warning: Enter (Ctrl-M) chooses entry M as well: a "
       "learner who presses it opens that entry\n"
       "menu-too-many-entries/main.mnu:35: warning: menu entries after the 16th are ignored\n",
       0},
      {"menu-without-titles",
       {{"main.mnu", crlfLines({"ONLY ONE TITLE"})}},
       "menu-without-titles/main.mnu:1: error: the menu ends before its second title line\n",
       1},
      {"music-refused",
       {{"main.mnu", menuOf({"Listen", "music,tune.mus"})},
        {"tune.mus", crlfLines({"T120 L4 C D E", "O3 CXD"})}},
       "music-refused/tune.mus:2: error: column 5: the music string is refused from here: "
       "\"XD\"\n",
       1},
      // A terminal plays C5 to C7: a tune in octaves 1 and 2 goes up by two, and the lines that
      // reach past the tune's range have notes moved apart from it.
      {"music-moved-for-terminal",
       {{"main.mnu", menuOf({"Listen", "music,tune.mus"})},
        {"tune.mus", crlfLines({"O1 C E G", "O2 C E G O4 C", "O2 C N1 O0 B"})}},
       "music-moved-for-terminal/tune.mus:1: warning: a terminal plays this music 2 octaves "
       "higher\n"
       "music-moved-for-terminal/tune.mus:2: warning: a terminal plays 1 note of this line in "
       "another octave than the rest of the tune\n"
       "music-moved-for-terminal/tune.mus:3: warning: a terminal plays 2 notes of this line in "
       "another octave than the rest of the tune\n",
       0},
      {"page-after-full-page",
       {{"intro.txt",
         numbered("Line ", " of the first page.", 22) + crlfLines({"/page", "The second page."})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,x"})}},
       "page-after-full-page/intro.txt:23: warning: \"/page\" right after a full page of 22 lines "
       "gives an empty page\n",
       0},
      {"question-item-last",
       {{"main.mnu", menuOf({"Take the quiz", "qamc,quiz.qam,quiz.jmp"})},
        {"quiz.qam", crlfLines({"Is the sky blue?", "A. Yes   B. No", "/answer", "Right.", "/more",
                                "text,more.txt,x"})}},
       "question-item-last/quiz.qam:6: error: the \"/more\" item line is the last line: the "
       "program stops with "
       "\"Input past end of file\"\n",
       1},
      {"question-more-last",
       {{"main.mnu", menuOf({"Take the quiz", "qamc,quiz.qam,quiz.jmp"})},
        {"quiz.qam",
         crlfLines({"Is the sky blue?", "A. Yes   B. No", "/answer", "Right.", "/more"})}},
       "question-more-last/quiz.qam:5: error: \"/more\" is the last line: the program stops with "
       "\"Input past end of file\"\n",
       1},
      {"question-more-then-answer",
       {{"main.mnu", menuOf({"Water", "qamc,water.qam"})},
        {"water.qam", crlfLines({"At what heat does water boil?", "/answer", "Right: 100 degrees.",
                                 "At sea level.", "/more", "/answer", "Wrong."})}},
       "question-more-then-answer/water.qam:5: error: \"/more\" needs an item line of kind, file "
       "and extra and one line more, and the file ends before them: the program stops with "
       "\"Input past end of file\"\n",
       1},
      {"question-phantom-answer",
       {{"main.mnu", menuOf({"Quiz", "qamc,quiz.qam"})},
        {"quiz.qam", crlfLines({"Is the sky blue?", "A. Yes   B. No", "/answer", "Right.",
                                "/answer", "No, look again.", "/answer"})}},
       "question-phantom-answer/quiz.qam:7: warning: no answer follows the last \"/answer\": "
       "letter C is taken too and shows an empty screen\n",
       0},
      {"question-without-answers",
       {{"main.mnu", menuOf({"Take the quiz", "qamc,quiz.qam,quiz.jmp"})},
        {"quiz.qam", crlfLines({"Is the sky blue?", "A. Yes   B. No"})}},
       "question-without-answers/quiz.qam:1: warning: the question has no \"/answer\" line: no "
       "letter can be chosen, and the learner can only leave it with Esc\n",
       0},
      {"shellp-two-blanks",
       {{"main.mnu", menuOf({"The date", "shellp  date"})}},
       "shellp-two-blanks/main.mnu:4: warning: the command is cut from a fixed column of the line "
       "and runs as \" date\", not as \"date\": write the words up to the command with one blank "
       "after each\n",
       0},
      {"text-too-long",
       {{"intro.txt", numbered("line ", "", 218)},
        {"main.mnu", menuOf({"Read", "text,intro.txt"})}},
       "text-too-long/intro.txt:218: warning: text lines after the 217th are not shown\n",
       0},
      {"unknown-kind",
       {{"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu", menuOf({"Read the introduction", "txet,intro.txt"})}},
       "unknown-kind/main.mnu:4: error: unknown kind \"txet\"\n",
       1},
      {"utf8-without-setting",
       {{"intro.txt", crlfLines({"Your R\xc3\xa9sum\xc3\xa9", "Plain lines."})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,x"})}},
       "utf8-without-setting/intro.txt:1: warning: the text looks like UTF-8, which shows as code "
       "page 437 characters; write \"encoding utf-8\" in the subject file to show it as UTF-8\n",
       0},
      // Batch files as the command interpreter takes them.
      {"batch-missing",
       {{"main.mnu", menuOf({"Run", "batch,./gone.sh", "Again", "batch,./gone.sh"})}},
       "batch-missing/main.mnu:4: error: batch file \"./gone.sh\" cannot be found\n"
       "batch-missing/main.mnu:6: error: batch file \"./gone.sh\" cannot be found\n",
       1},
      {"batch-not-executable",
       {{"main.mnu", menuOf({"Run", "batch,./go.sh"})}, {"go.sh", "#!/bin/sh\necho hello\n"}},
       "batch-not-executable/main.mnu:4: error: batch file \"./go.sh\" is not executable: make it "
       "so with \"chmod +x ./go.sh\"\n",
       1},
      {"batch-crlf",
       {{"main.mnu", menuOf({"Run", "batch,./go.sh"})},
        {"go.sh", "#!/bin/sh\necho hello\r\necho again\r\n", true}},
       "batch-crlf/go.sh:2: error: the batch file has CR LF line ends, which the shell does not "
       "take: keep LF line ends in it\n",
       1},
      {"batch-no-interpreter",
       {{"main.mnu", menuOf({"Run", "batch,./go.sh"})},
        {"go.sh", "#!/usr/bin/no-such-shell -e\necho hello\n", true}},
       "batch-no-interpreter/go.sh:1: error: the interpreter \"/usr/bin/no-such-shell\" that the "
       "first line names is not installed\n",
       1},
      {"batch-from-path",
       {{"main.mnu", menuOf({"Run", "batch,go.sh", "The date", "batch,date"})},
        {"go.sh", "#!/bin/sh\necho hello\n", true}},
       "batch-from-path/main.mnu:4: warning: the command \"go.sh\" is looked for on the PATH, not "
       "in the course: write \"./go.sh\" to run the course's file\n",
       0},
      // A key one slip of a finger away is named; other words stay comments.
      {"key-slipped",
       {{"subject.dat",
         crlfLines({"strat menu main.mnu", "start menu main.mnu", "f1flie text a.txt",
                    "usr.dat off", "userr.notes off", "Stars of the north", "Strat and start",
                    "directry ./lesson", "menu.notes1", "menu.notes2"})},
        {"main.mnu", menuOf({"Leave", "quit,x"})}},
       "key-slipped/subject.dat:1: warning: unknown key \"strat\" is ignored; did you mean "
       "\"start\"?\n"
       "key-slipped/subject.dat:3: warning: unknown key \"f1flie\" is ignored; did you mean "
       "\"f1file\"?\n"
       "key-slipped/subject.dat:4: warning: unknown key \"usr.dat\" is ignored; did you mean "
       "\"user.dat\"?\n"
       "key-slipped/subject.dat:5: warning: unknown key \"userr.notes\" is ignored; did you mean "
       "\"user.notes\"?\n"
       "key-slipped/subject.dat:8: warning: unknown key \"directry\" is ignored; did you mean "
       "\"directory\"?\n",
       0},
      // Every character shown as "?", the first five at their lines, then how many more.
      {"question-marks",
       {{"subject.dat", kSubject + crlfLines({"encoding utf-8"})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"\u2713 done", "fine", "\u2713\u2713 twice", "Caf\x82", "\u2713",
                                 "\u2713 and \u2713"})}},
       "question-marks/intro.txt:1: warning: U+2713 has no glyph in code page 437 and shows as "
       "\"?\"\n"
       "question-marks/intro.txt:3: warning: U+2713 has no glyph in code page 437 and shows as "
       "\"?\"\n"
       "question-marks/intro.txt:3: warning: U+2713 has no glyph in code page 437 and shows as "
       "\"?\"\n"
       "question-marks/intro.txt:4: warning: bytes that are not UTF-8 show as \"?\"\n"
       "question-marks/intro.txt:5: warning: U+2713 has no glyph in code page 437 and shows as "
       "\"?\"\n"
       "question-marks/intro.txt:6: warning: 2 more characters from here on show as \"?\"\n",
       0},
      // What the learner is shown against what the author wrote: a block past 22 lines shifts
      // every later answer, and answers past the 15th are never read.
      {"block-too-long",
       {{"main.mnu", menuOf({"Quiz", "qamc,q.qam,x"})},
        {"q.qam",
         crlfLines({"Q?", "/answer"}) + numbered("A", "", 23) + crlfLines({"/answer", "B"})}},
       "block-too-long/q.qam:25: error: answer A holds 23 lines, more than the 22 a screen "
       "shows: from this line on the program reads the next block, so every later letter shows "
       "the block before its own\n"
       "block-too-long/q.qam:27: error: choosing B shows another screen than the block written "
       "for it, as 1 later letter does\n",
       1},
      {"answers-past-o",
       {{"main.mnu", menuOf({"Quiz", "qamc,q.qam,x"})},
        {"q.qam", crlfLines({"Q?", "/answer"}) + numbered("Answer ", "\r\n/answer", 16)}},
       "answers-past-o/q.qam:33: warning: answers after the 15th (O) are never read: a question "
       "has at most 15\n",
       0},
      // The item reader's own count: a quote inside a plain item is a byte of it.
      {"item-with-quote",
       {{"main.mnu", menuOf({"Quiz", "qamc,q.qam,q.jmp"})},
        {"q.jmp", crlfLines({"Back", "menu,main.mnu"})},
        {"q.qam", crlfLines({"Q?", "/answer", "A", "/more", "text,a\"b,c", "/answer", "B"})}},
       "",
       0},
      // Text the learner cannot see.
      {"colour-line-two-digits",
       {{"main.mnu", menuOf({"Read", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"/c10/ THE TITLE", "Hello, learner."})}},
       "colour-line-two-digits/intro.txt:1: warning: \"/c10/\" gives colour 0: a colour line "
       "reads one digit before its \"/\", colours 0 to 9\n"
       "colour-line-two-digits/intro.txt:1: warning: the line shows in the colour of the text's "
       "background: the learner cannot see it\n",
       0},
      {"colour-line-capitals",
       {{"main.mnu", menuOf({"Read", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"/C2/ THE TITLE"})}},
       "colour-line-capitals/intro.txt:1: warning: \"/C2/\" in capitals is no colour line: the "
       "line shows as written, in the text colour; write \"/c\"\n",
       0},
      {"colour-no-number",
       {{"subject.dat", kSubject + crlfLines({"color.text.f abc"})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"Hello, learner."})}},
       "colour-no-number/subject.dat:4: warning: \"color.text.f\" takes a colour number: \"abc\" "
       "is no number and gives colour 0 (black)\n"
       "colour-no-number/subject.dat:4: warning: the texts show in colour 0 on a background of "
       "the same colour: the learner cannot read them\n",
       0},
      {"colour-as-background",
       {{"subject.dat", kSubject + crlfLines({"color.menu.f 19"})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"Hello, learner."})}},
       "colour-as-background/subject.dat:4: warning: colour 19 of \"color.menu.f\" blinks: it "
       "shows as colour 3, blinking\n"
       "colour-as-background/subject.dat:4: warning: the menus' titles and entries show in "
       "colour 3 on a background of the same colour: the learner cannot read them\n",
       0},
      // Lines wider than the screen wrap and push what follows down.
      {"lines-too-wide",
       {{"main.mnu",
         crlfLines({std::string(81, 'T'), ""}) + crlfLines({"Read", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"Hello, learner.", std::string(85, 'w')})}},
       "lines-too-wide/main.mnu:1: warning: the title is 81 columns wide, wider than the "
       "screen's 80: it wraps onto the next row and pushes what follows down\n"
       "lines-too-wide/intro.txt:2: warning: the line is 85 columns wide, wider than the "
       "screen's 80: it wraps onto the next row and pushes what follows down\n",
       0},
      // Enter is Ctrl-M: on a menu of 13 entries or more it chooses entry M.
      {"enter-quits",
       {{"intro.txt", crlfLines({"Hello, learner."})},
        {"main.mnu",
         kMenuHead + pairs("Entry ", "text,intro.txt", 12) + crlfLines({"Quit", "quit,x"})}},
       "enter-quits/main.mnu:27: warning: Enter (Ctrl-M) chooses entry M as well, which ends the "
       "course: a learner who presses it leaves at once\n",
       0},
      {"byte-26-mid-file",
       {{"main.mnu", menuOf({"Read", "text,intro.txt,x"})}, {"intro.txt", "one\r\n\x1atwo\r\n"}},
       "byte-26-mid-file/intro.txt:2: warning: a byte 26 (Ctrl-Z) ends the file here: the 5 "
       "bytes after it are never read\n",
       0},
      {"dospath-without-equals",
       {{"subject.dat", kSubject + crlfLines({"dospath PATH"})},
        {"main.mnu", menuOf({"Read", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"Hello, learner."})}},
       "dospath-without-equals/subject.dat:4: error: \"dospath\" takes NAME=VALUE, and \"path\" "
       "has no \"=\": the program stops here with \"Illegal function call\"\n",
       1},
      // A leading blank makes the kind empty: the entry does nothing, and what it meant is checked.
      {"entry-leading-blank",
       {{"main.mnu", menuOf({"Sky", " menu,sky.mnu"})}},
       "entry-leading-blank/main.mnu:4: error: the action line begins with a blank or a comma, "
       "so its kind is empty and choosing it does nothing: write \"menu,sky.mnu\"\n"
       "entry-leading-blank/main.mnu:4: error: menu file \"sky.mnu\" cannot be found\n",
       1},
      // Where a text chosen in a question's jump words lands.
      {"question-jump-text",
       {{"main.mnu", menuOf({"Quiz", "qamc,q.qam,q.jmp"})},
        {"q.jmp", crlfLines({"Read more", "text,intro.txt,x"})},
        {"intro.txt", crlfLines({"Hello, learner."})},
        {"q.qam", crlfLines({"Q?", "/answer", "A", "/more", "text,more.txt,x", "/answer", "B"})}},
       "question-jump-text/q.jmp:2: warning: the question is asked from a menu, a sequence or a "
       "function key, where this text is shown only when the learner has read a text earlier in "
       "the run; otherwise the box closes and the learner is back where the question was asked: "
       "lead to \"intro.txt\" through a sequence (the text, then a menu)\n",
       0},
      // A UTF-8 course's names are shown in UTF-8, so an editor finds the file.
      {"utf8-names",
       {{"subject.dat", kSubject + crlfLines({"encoding utf-8"})},
        {"main.mnu", menuOf({"P\xc3\xa2te", "text,p\xc3\xa2te.txt,x"})}},
       "utf8-names/main.mnu:4: error: text file \"p\xc3\xa2te.txt\" cannot be found\n",
       1},
      // The answer key names a question as the program opens it, whatever the spelling.
      {"answer-key-spelling",
       {{"subject.dat", kSubject + crlfLines({"answer.key key.txt"})},
        {"key.txt", crlfLines({"c:.\\Q.QAM A"})},
        {"main.mnu", menuOf({"Quiz", "qamc,q.qam,x"})},
        {"q.qam", crlfLines({"Q?", "/answer", "A", "/answer", "B"})}},
       "",
       0},
      // The start line, and the sequence it may open.
      {"start-without-file",
       {{"subject.dat", crlfLines({"start menu", "menu.notes1", "menu.notes2"})}},
       "start-without-file/subject.dat:1: error: the \"start\" line names no file: the program "
       "ends here\n",
       1},
      {"no-start",
       {{"subject.dat", crlfLines({"; a subject without a start line", "user.dat off",
                                   "menu.notes1", "menu.notes2"})}},
       "no-start/subject.dat:1: error: no \"start\" line: the program has nothing to start\n",
       1},
      {"start-not-menu",
       {{"subject.dat", crlfLines({"start text intro.txt", "menu.notes1", "menu.notes2"})},
        {"intro.txt", crlfLines({"Hello, learner."})}},
       "start-not-menu/subject.dat:1: error: the start Action \"text\" is neither a menu nor a "
       "sequence\n",
       1},
      {"sequence-last-not-menu",
       {{"subject.dat", crlfLines({"start sequence tour.seq", "menu.notes1", "menu.notes2"})},
        {"intro.txt", crlfLines({"Hello, learner."})},
        {"tour.seq", crlfLines({"text,intro.txt", "text,intro.txt"})}},
       "sequence-last-not-menu/tour.seq:2: error: the last step \"text\" is neither a menu nor a "
       "sequence\n",
       1},
      {"sequence-empty",
       {{"subject.dat", crlfLines({"start sequence tour.seq", "menu.notes1", "menu.notes2"})},
        {"tour.seq", ""}},
       "sequence-empty/tour.seq:1: error: the sequence is empty\n",
       1},
      {"subject-byte-order-mark",
       {{"subject.dat", "\xef\xbb\xbf" + kSubject}},
       "subject-byte-order-mark/subject.dat:1: warning: the file begins with a byte order mark, "
       "which makes its first line no setting: save the file without one\n"
       "subject-byte-order-mark/subject.dat:1: error: no \"start\" line: the program has nothing "
       "to start\n",
       1},
      // The answer key: read for the gradebook only, checked here.
      {"answer-key-not-found",
       {{"subject.dat", kSubject + crlfLines({"answer.key gone.key"})}, quizMenu, quizFile},
       "answer-key-not-found/subject.dat:4: error: answer key \"gone.key\" cannot be found\n",
       1},
      {"answer-key-unreached",
       {{"subject.dat", keyedSubject},
        {"answer.key", crlfLines({"; the right answers", "quiz.qam A", "lost.qam B"})},
        quizMenu,
        quizFile},
       "answer-key-unreached/answer.key:3: error: the course never reaches the question file "
       "\"lost.qam\"\n",
       1},
      {"answer-key-letter",
       {{"subject.dat", keyedSubject},
        {"answer.key", crlfLines({"quiz.qam C"})},
        quizMenu,
        quizFile},
       "answer-key-letter/answer.key:1: error: \"quiz.qam\" has no answer C (its answers are A "
       "to B)\n",
       1},
      {"answer-key-bad-letter",
       {{"subject.dat", keyedSubject},
        {"answer.key", crlfLines({"quiz.qam A,7"})},
        quizMenu,
        quizFile},
       "answer-key-bad-letter/answer.key:1: error: \"7\" is no answer letter (A to O)\n",
       1},
      {"answer-key-missing-line",
       {{"subject.dat", keyedSubject},
        {"answer.key", crlfLines({"quiz.qam A"})},
        {"main.mnu", menuOf({"Quiz", "qamc,quiz.qam", "Another quiz", "qamc,more.qam"})},
        {"more.qam", quiz},
        quizFile},
       "answer-key-missing-line/answer.key:1: warning: no line for the question file \"more.qam\", "
       "which the course reaches: its answers count as neither right nor wrong\n",
       0},
      // Settings of the subject file that change nothing, or something else than was meant.
      {"key-misspelled",
       {{"subject.dat", subjectWith({"color.menu.fg 3", "menu.note1 F5 - GLOSSARY",
                                     " color.text.f 3", "colour.text.b 1"})},
        {"main.mnu", menuOf({"Read", "text,intro.txt"})},
        {"intro.txt", crlfLines({"Hello, learner."})}},
       "key-misspelled/subject.dat:2: warning: unknown key \"color.menu.fg\" is ignored; did you "
       "mean \"color.menu.f\"?\n"
       "key-misspelled/subject.dat:3: warning: unknown key \"menu.note1\" is ignored; did you mean "
       "\"menu.notes1\"?\n"
       "key-misspelled/subject.dat:4: warning: \"color.text.f\" after a leading blank or comma is "
       "ignored\n"
       "key-misspelled/subject.dat:5: warning: unknown key \"colour.text.b\" is ignored; did you "
       "mean \"color.text.b\"?\n",
       0},
      {"background-wraps",
       {{"subject.dat", subjectWith({"color.menu.b 9"})}, readMenu, readThis},
       "background-wraps/subject.dat:2: warning: colour 9 of \"color.menu.b\" is a background past "
       "7: it shows as colour 1\n",
       0},
      {"switch-misspelled",
       {{"subject.dat", subjectWith({"user.dat of", "user.notes on", "encoding utf8"})},
        readMenu,
        readThis},
       "switch-misspelled/subject.dat:2: warning: \"user.dat\" takes \"on\" or \"off\": \"of\" "
       "changes nothing\n"
       "switch-misspelled/subject.dat:3: warning: \"user.notes\" takes only \"off\": \"on\" "
       "changes nothing\n"
       "switch-misspelled/subject.dat:4: warning: \"encoding\" takes only \"utf-8\": \"utf8\" "
       "changes nothing\n",
       0},
      // "F10- QUIT" names F10, which quits, and not F1.
      {"note-names-unbound-key",
       {{"subject.dat",
         crlfLines({"start menu main.mnu", "menu.notes1 F5 - GLOSSARY", "menu.notes2 F10- QUIT"})},
        readMenu,
        readThis},
       "note-names-unbound-key/subject.dat:2: warning: note line 1 names F5, but coursh gives that "
       "key no use\n",
       0},
      {"bound-key-unnamed",
       {{"subject.dat", subjectWith({"f3file text intro.txt x"})}, readMenu, readThis},
       "bound-key-unnamed/subject.dat:2: warning: F3 is bound, but no note line names it: the "
       "learner is never told\n",
       0},
      {"utf8-without-glyph",
       {{"subject.dat", subjectWith({"encoding utf-8"})},
        readMenu,
        {"intro.txt", crlfLines({"Your R\xc3\xa9sum\xc3\xa9", "Done \u2713", "Caf\x82"})}},
       "utf8-without-glyph/intro.txt:2: warning: U+2713 has no glyph in code page 437 and shows as "
       "\"?\"\n"
       "utf8-without-glyph/intro.txt:3: warning: bytes that are not UTF-8 show as \"?\"\n",
       0},
  };
}

}  // namespace

// Returns the one shared table, in the order in which the rows are written, and never a copy. The
// rows are built from kMenuHead and kSubject, which are constructed when this file's globals are
// initialised, so the first call belongs after that point, for example in a running test and not
// in the initialiser of another file's global.
const std::vector<FaultCourse>& faultCourses() {
  // A static local is built when control first reaches it, and the language makes other threads
  // wait while that happens, so makeFaultCourses() runs once however many tests ask. Being const,
  // the table cannot be altered by one test in a way that another would notice.
  static const std::vector<FaultCourse> courses = makeFaultCourses();
  // The reference, and references to single rows, stay good until static objects are destroyed at
  // exit, so a caller may keep a row without copying it.
  return courses;
}

// Creates the course as a folder inside `directory`, named as the row's text names it:
// "unknown-kind/main.mnu:4" is a path relative to `directory`. Files that are already there under
// the same names are replaced and others are left alone, so a fresh directory gives exactly the
// files of the row. The filesystem calls throw std::filesystem::filesystem_error when they fail.
void writeFaultCourse(const std::filesystem::path& directory, const FaultCourse& course) {
  // The folder's name is the first member of the row, so two rows with the same name would write
  // into the same folder and mix their files.
  const std::filesystem::path folder = directory / course.course;
  // Parents that do not exist yet are made too, and a folder that already exists is no error. This
  // has to come before the first write, because opening an output file does not create the folder
  // it is in.
  std::filesystem::create_directories(folder);
  // Both the default subject file and the files of the row go through this, so they are written in
  // the same way. The name is joined to the course folder and no deeper folder is made for it; the
  // names in the table are all plain file names.
  const auto write = [&](const char* name, std::string_view bytes) {
    // Binary mode keeps the bytes as the table gives them. On a system that translates line ends,
    // text mode would change a lone LF, and rows such as command-line-end and batch-crlf are about
    // just that difference. Opening the file empties it first, which lets a later write under the
    // same name replace the whole content. The stream is local, so the file is flushed and closed
    // when the lambda returns, before its permissions are changed.
    std::ofstream out(folder / name, std::ios::binary);
    // The length comes from the view, as a view need not end in a zero byte. An empty view writes
    // nothing, but the file has been created by then: sequence-empty needs a tour.seq that is
    // there with no bytes in it. The cast is needed to go from the unsigned size to the signed
    // count that write() takes.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  // Has to stay ahead of the loop. A row that lists its own subject.dat, such as no-start,
  // overwrites this one; written afterwards, the default would wipe out the settings under test
  // and give the course a start line again.
  write("subject.dat", kSubject);
  // The files are written in the order in which the row lists them, so if a name were listed
  // twice, the later one would remain.
  for (const CourseFile& file : course.files) {
    // The content goes in before any permission is touched, since the file has to exist for the
    // call below to change it.
    write(file.name, file.bytes);
    // A newly created file has no execute permission on a POSIX system, so skipping the step is
    // enough to leave it off. batch-not-executable depends on this: its go.sh does not set the
    // flag, and the expected text says that the file is not executable. The rows batch-crlf,
    // batch-no-interpreter and batch-from-path do set it, so that their findings are about
    // something else.
    if (!file.executable) continue;
    // The add option keeps the read and write permissions that the file was created with. Without
    // it the call would replace the whole set, leaving the owner with execute alone and a script
    // that an ordinary user could not read. Execute for the owner is enough for a process of the
    // same user that wrote the course.
    std::filesystem::permissions(folder / file.name, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
}

}  // namespace coursh::testing
