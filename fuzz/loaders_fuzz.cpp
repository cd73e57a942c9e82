// The loaders of the subject's files, each driven through the real operation on a headless
// Program with the fuzzer's bytes as the file and a few keys chosen by the first byte.
#include <array>
#include <string_view>

#include "fuzz_program.h"
#include "fuzz_targets.h"
#include "navigation/menu_screen.h"
#include "navigation/sequence_runner.h"
#include "program/program_state.h"
#include "startup/subject_file.h"
#include "viewers/music_player.h"
#include "viewers/question.h"
#include "viewers/text_reader.h"

namespace coursh::fuzz {
namespace {

// Keys that lead a menu through its entries, back and to its notes; no key reaches the
// quit screen, which would change the directory of the whole process.
constexpr std::array<std::string_view, 6> kMenuKeys = {
    "", "a,b,c", "Esc,?,Enter", "F8,text:note,Enter,Enter*10", "p,Ctrl-A,F1,F2", "b*3,Esc*3"};

constexpr std::array<std::string_view, 6> kTextKeys = {"",
                                                       "PgDn,PgDn,End,Up,Home,Down*30,PgUp,Esc",
                                                       "Right,a,Esc",
                                                       "F8,text:note,Enter*11,Esc",
                                                       "Enter*30,Esc",
                                                       "End,Down,Down,PgDn,F1,Esc"};

constexpr std::array<std::string_view, 6> kJumpKeys = {
    "Right,a",     "Right,b,Esc,Esc",  "Right,F8,text:note,Enter*11,Esc,Esc",
    "Right,o,Esc", "Right,Ctrl-B,Esc", "Right,Esc,Right,c,PgDn,Esc"};

constexpr std::array<std::string_view, 6> kQuestionKeys = {
    "a",       "b,Right,a,Esc", "F8,text:note,Enter*11,a,Esc", "o,Right,b,Esc", "Ctrl-C,q,Esc",
    "c,F8,Esc"};

}  // namespace

void fuzzText(std::string_view bytes) {
  KeyedInput input = takeKeyScript(bytes, kTextKeys);
  runOnProgram(input.keys, "page.txt", input.rest, [](Program& program) {
    program.state.textFile = "page.txt";
    program.state.textJumpFile = "x";
    runTextReader(program);
  });
}

// The box is opened from a text that names the fuzzer's file as its jump words.
void fuzzJump(std::string_view bytes) {
  KeyedInput input = takeKeyScript(bytes, kJumpKeys);
  runOnProgram(input.keys, "words.jmp", input.rest, [](Program& program) {
    program.files.openForAppending("page.txt", kContentChannel);
    program.files.writeItem(kContentChannel, "A page with jump words", Separator::LineEnd);
    program.files.closeChannel(kContentChannel);
    program.state.textFile = "page.txt";
    program.state.textJumpFile = "words.jmp";
    runTextReader(program);
  });
}

void fuzzQuestion(std::string_view bytes) {
  KeyedInput input = takeKeyScript(bytes, kQuestionKeys);
  runOnProgram(input.keys, "quiz.qam", input.rest, [](Program& program) {
    program.state.questionFile = "quiz.qam";
    program.state.questionJumpFile = "quiz.qam";
    runQuestion(program);
  });
}

void fuzzSubject(std::string_view bytes) {
  runOnProgram({}, "subject.dat", bytes, [](Program& program) {
    program.state.subjectFile = "subject.dat";
    readSubjectFile(program);
    // Settings that are only numbers are checked when they are used.
    program.console.setColors(program.state.colors.menuForeground,
                              program.state.colors.menuBackground);
  });
}

void fuzzMenu(std::string_view bytes) {
  KeyedInput input = takeKeyScript(bytes, kMenuKeys);
  runOnProgram(input.keys, "menu.mnu", input.rest, [](Program& program) {
    program.state.menuFile = "menu.mnu";
    runMenuScreen(program);
  });
}

void fuzzSequence(std::string_view bytes) {
  runOnProgram({}, "steps.seq", bytes, [](Program& program) {
    program.state.sequenceFile = "steps.seq";
    runSequence(program);
  });
}

void fuzzMusicFile(std::string_view bytes) {
  runOnProgram(
      {}, "tune.mus", bytes,
      [](Program& program) {
        program.state.musicFile = "tune.mus";
        playMusicFile(program);
      },
      Sound::Recorded);
}

}  // namespace coursh::fuzz
