// The checker against the program on the screens of a question: wherever --check finds no error
// in a course whose question is the input's bytes, a learner who chooses a letter sees the block
// its author wrote for that letter, the question and answer screens the checker draws are the
// ones the program shows after the keys that reach them, and no row of them is unseen. The
// input's first byte picks the letter.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/course_check.h"
#include "check/drawn_screens.h"
#include "course/line_source.h"
#include "course/question_reader.h"
#include "fuzz_program.h"
#include "fuzz_targets.h"
#include "screens/question_screen.h"
#include "services/console/key_tokens.h"
#include "services/console/screen.h"
#include "startup/start_up.h"

namespace coursh::fuzz {
namespace {

constexpr std::string_view kSubject = "start menu main.mnu\r\nmenu.notes1\r\nmenu.notes2\r\n";
constexpr std::string_view kMenu = "MAIN\r\n\r\nThe quiz\r\nqamc,q.qam,q.jmp\r\n";
constexpr std::string_view kJumps = "Back\r\nmenu,main.mnu\r\n";

bool checkerFindsNoError() {
  const std::vector<std::string> subjects = {"subject.dat"};
  std::ostringstream out;
  std::ostringstream err;
  return runCourseCheck(subjects, out, err) == 0;
}

// The screen after `script`, as the program shows it when the keys run out.
Screen screenAfter(const std::string& script) {
  const KeyScript keys = parseKeyScript(script);
  check(keys.error.empty(), "the keys are understood");
  FuzzProgram fuzz(keys.keys);
  try {
    runProgram(fuzz.program);
  } catch (const ProgramEnd&) {
    // The keys ran out, or the program ended on its own.
  }
  fuzz.program.files.closeAll();
  return fuzz.program.console.screen();
}

// The blocks as their author wrote them: the lines up to each "/answer", "/more" lines and their
// items left out. Only for a file whose item lines hold three items each, as the checker asks.
std::vector<std::vector<std::string>> writtenBlocks(std::string_view file,
                                                    const Question& question) {
  std::vector<std::string> lines;
  MemoryLines source{std::string(file)};
  while (!source.atEnd()) lines.push_back(source.readLine());
  std::vector<bool> skipped(lines.size() + 1, false);
  for (const MoreReading& more : question.mores) {
    for (int n = more.moreLine; n <= more.lastItemLine && n <= std::ssize(lines); ++n) {
      skipped[static_cast<std::size_t>(n)] = true;
    }
  }
  std::vector<std::vector<std::string>> blocks(1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (skipped[i + 1]) continue;
    if (lines[i] == kAnswerEnd) {
      blocks.emplace_back();
      continue;
    }
    blocks.back().push_back(lines[i]);
  }
  return blocks;
}

bool regularMores(const Question& question) {
  for (const MoreReading& more : question.mores) {
    if (more.unfinished || more.itemsSpillOver() || more.itemLineHasMore()) return false;
    if (more.lastItemLine != more.moreLine + 1) return false;
  }
  return true;
}

void checkScreens(std::string_view file, int letter) {
  MemoryLines source{std::string(file)};
  const ReadResult<Question> read = readQuestionFile(source);
  if (!read.ok() || !regularMores(read.content)) return;
  Question question = read.content;
  const CourseLook look;
  Screen asked;
  drawQuestionScreen(asked, question, look);
  check(screenAfter("a").cells() == asked.cells(), "the question screen is the program's");
  check(unseenRows(asked).empty(), "no row of the question screen is unseen");
  if (letter > question.blockCount || letter > kMaxAnswers) return;
  const std::string keys = std::string("a,") + static_cast<char>('a' + letter - 1);
  const Screen shown = screenAfter(keys);
  clearMoreActions(false, question);
  Screen answered;
  drawAnswerScreen(answered, question, letter, look);
  check(shown.cells() == answered.cells(), "the answer screen is the program's");
  // The block written for the letter, drawn the same way.
  const std::vector<std::vector<std::string>> blocks = writtenBlocks(file, read.content);
  Question written = question;
  written.blocks[letter].lines = {};
  const auto at = static_cast<std::size_t>(letter);
  for (std::size_t j = 0; at < blocks.size() && j < blocks[at].size() && j < kBlockLines; ++j) {
    written.blocks[letter].lines[static_cast<int>(j) + 1] = blocks[at][j];
  }
  Screen meant;
  drawAnswerScreen(meant, written, letter, look);
  check(shown.cells() == meant.cells(), "a letter shows the block written for it");
  check(unseenRows(shown).empty(), "no row of the answer screen is unseen");
}

}  // namespace

void fuzzAnswerScreens(std::string_view bytes) {
  if (bytes.empty()) return;
  const int letter = static_cast<unsigned char>(bytes[0]) % kMaxAnswers + 1;
  const std::string_view file = bytes.substr(1);
  const FileBytes course[] = {
      {"subject.dat", kSubject}, {"main.mnu", kMenu}, {"q.jmp", kJumps}, {"q.qam", file}};
  runInDirectory(course, [&](const std::filesystem::path&) {
    if (checkerFindsNoError()) checkScreens(file, letter);
  });
}

}  // namespace coursh::fuzz
