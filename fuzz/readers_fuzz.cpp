// The readers of the course files over any bytes, fed from memory: each part a reader gives
// back names the line it came from, and that line holds what the part says; a read past the end
// is the only error, at the file's last line. The first byte of an input is kept for the
// moves of the text paging (the corpora's first byte once chose the keys of a screen).
#include <string>
#include <string_view>
#include <vector>

#include "course/jump_reader.h"
#include "course/line_source.h"
#include "course/menu_reader.h"
#include "course/music_reader.h"
#include "course/question_reader.h"
#include "course/sequence_reader.h"
#include "course/subject_reader.h"
#include "course/text_pages.h"
#include "fuzz_targets.h"
#include "services/base/fatal_messages.h"

namespace coursh::fuzz {
namespace {

std::string_view fileOf(std::string_view bytes) { return bytes.empty() ? bytes : bytes.substr(1); }

std::vector<std::string> linesOf(std::string_view bytes) {
  MemoryLines source{std::string(bytes)};
  std::vector<std::string> lines;
  while (!source.atEnd()) lines.push_back(source.readLine());
  return lines;
}

// The text of line `n` (from 1), or a text no line can hold when there is no such line.
const std::string& lineAt(const std::vector<std::string>& lines, int n) {
  static const std::string kNoLine = "\x1a no line";
  if (n < 1 || n > static_cast<int>(lines.size())) return kNoLine;
  return lines[static_cast<std::size_t>(n - 1)];
}

void checkError(const std::optional<ReadError>& error, const std::vector<std::string>& lines) {
  if (!error) return;
  check(error->message == kInputPastEndOfFile, "a reader fails only past the end of the file");
  check(error->line == static_cast<int>(lines.size()), "a read past the end is at the last line");
}

template <typename Entries>
void checkEntries(const Entries& entries, int count, const std::vector<std::string>& lines) {
  for (int i = 1; i <= count; ++i) {
    check(lineAt(lines, entries[i].labelLine) == entries[i].label, "a label is its line");
    check(lineAt(lines, entries[i].labelLine + 1) == entries[i].actionText,
          "an action line follows its label");
  }
}

}  // namespace

void fuzzMenu(std::string_view bytes) {
  const std::string_view file = fileOf(bytes);
  const std::vector<std::string> lines = linesOf(file);
  MemoryLines source{std::string(file)};
  const ReadResult<Menu> read = readMenu(source);
  checkError(read.error, lines);
  const Menu& menu = read.content;
  check(menu.entryCount >= 0 && menu.entryCount <= kMaxMenuEntries, "at most 16 entries");
  check(read.error || lines.size() >= 2, "a menu without its titles fails");
  checkEntries(menu.entries, menu.entryCount, lines);
  for (int i = 1; i <= menu.entryCount; ++i) {
    check(menu.entries[i].labelLine == 2 * i + 1, "entries follow the two titles in pairs");
  }
}

void fuzzJump(std::string_view bytes) {
  const std::string_view file = fileOf(bytes);
  const std::vector<std::string> lines = linesOf(file);
  MemoryLines source{std::string(file)};
  const ReadResult<JumpBox> read = readJumpFile(source);
  checkError(read.error, lines);
  const JumpBox& box = read.content;
  check(box.entryCount >= 0 && box.entryCount <= kMaxJumpEntries, "at most 15 jump words");
  checkEntries(box.entries, box.entryCount, lines);
}

void fuzzSequence(std::string_view bytes) {
  const std::string_view file = fileOf(bytes);
  const std::vector<std::string> lines = linesOf(file);
  MemoryLines source{std::string(file)};
  const ReadResult<Sequence> read = readSequenceFile(source);
  check(read.ok(), "a sequence always reads");
  const Sequence& sequence = read.content;
  check(sequence.stepCount == std::min<int>(static_cast<int>(lines.size()), kMaxSequenceSteps),
        "one step a line, at most 64");
  for (int i = 1; i <= sequence.stepCount; ++i) {
    check(sequence.stepLines[i] == lines[static_cast<std::size_t>(i - 1)], "step N is line N");
  }
}

void fuzzQuestion(std::string_view bytes) {
  const std::string_view file = fileOf(bytes);
  const std::vector<std::string> lines = linesOf(file);
  MemoryLines source{std::string(file)};
  const ReadResult<Question> read = readQuestionFile(source);
  // The error is named at the "/more" being read or after it, not always at the last line.
  if (read.error) {
    check(read.error->message == kInputPastEndOfFile,
          "a reader fails only past the end of the file");
    check(!read.content.mores.empty() && read.error->line >= read.content.mores.back().moreLine,
          "a question fails only while it reads a \"/more\"");
  }
  const Question& question = read.content;
  check(question.blockCount >= 0 && question.blockCount <= kBlocksRead, "blocks 0 to 16");
  int restOfItemLine = 0;
  for (const MoreReading& more : question.mores) {
    // The rest of an item line of more than three items is read as a line of its own.
    check(more.moreLine == restOfItemLine || lineAt(lines, more.moreLine) == kMoreLine,
          "a \"/more\" is its line");
    restOfItemLine = more.itemLineHasMore() ? more.lineAfterItems : 0;
    // On the next line, or on the same when "/more" ends the file or is cut off at its length.
    check(more.firstItemLine == more.moreLine + 1 ||
              (more.firstItemLine == more.moreLine && (more.unfinished || more.lastItemLine > 0)),
          "the items follow their \"/more\"");
    check(more.unfinished || more.lastItemLine >= more.firstItemLine,
          "the items are read from the lines after it");
    check(more.unfinished == (&more == &question.mores.back() && !read.ok()),
          "only the last \"/more\" read may be cut off");
  }
}

void fuzzSubject(std::string_view bytes) {
  const std::string_view file = fileOf(bytes);
  const std::vector<std::string> lines = linesOf(file);
  MemoryLines source{std::string(file)};
  const ReadResult<std::vector<SubjectLine>> read = readSubjectLines(source);
  check(read.ok() && read.content.size() == lines.size(), "every line of a subject is read");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    check(read.content[i].line == static_cast<int>(i + 1), "lines are numbered from 1");
    check(read.content[i].split.rawLine == lines[i], "each line is split as written");
  }
}

void fuzzMusicFile(std::string_view bytes) {
  const std::string_view file = fileOf(bytes);
  const std::vector<std::string> lines = linesOf(file);
  MemoryLines source{std::string(file)};
  const ReadResult<std::vector<std::string>> read = readMusicFile(source);
  check(read.ok(), "a music file always reads");
  const std::size_t kept = std::min(lines.size(), static_cast<std::size_t>(kMaxMusicLines));
  check(read.content ==
            std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(kept)),
        "the first 255 lines are the music");
}

// The text held, and paging by the moves the first byte spells, two bits a move.
void fuzzText(std::string_view bytes) {
  const std::string_view file = fileOf(bytes);
  const std::vector<std::string> lines = linesOf(file);
  MemoryLines source{std::string(file)};
  ReadResult<TextPage> read = readTextFile(source);
  check(read.ok(), "a text always reads");
  TextPage& page = read.content;
  const int held = std::min(static_cast<int>(lines.size()), kMaxTextLines);
  check(page.lineCount == held + 2, "the text, an empty line and the bottom line");
  check(page.textLines.size() == static_cast<std::size_t>(page.lineCount) + 1,
        "lines 0 to lineCount");
  for (int n = 1; n <= held; ++n) {
    check(page.textLines[static_cast<std::size_t>(n)] == lines[static_cast<std::size_t>(n - 1)],
          "line N of the text is line N of the file");
  }
  constexpr PageTurn kTurns[] = {PageTurn::PageDown, PageTurn::PageUp, PageTurn::End,
                                 PageTurn::Home,     PageTurn::LineUp, PageTurn::LineDown};
  unsigned moves = bytes.empty() ? 0U : static_cast<unsigned char>(bytes[0]);
  for (int step = 0; step < 24; ++step) {
    page.stopRow = pageStopRow(page);
    check(page.stopRow >= 1 && page.stopRow <= kPageRows, "a page stops within its rows");
    turnPage(page, kTurns[(moves + static_cast<unsigned>(step)) % std::size(kTurns)]);
    moves = moves * 5 + 3;
    check(page.topLine >= 0 && page.topLine <= page.lineCount, "the top line stays in the text");
  }
}

}  // namespace coursh::fuzz
