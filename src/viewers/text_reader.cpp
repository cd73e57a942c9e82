// The text reader: one text of at most 217 lines held with an empty line and the bottom line after
// it, drawn 22 lines a page from topLine + 1 and drawn again from scratch after every key. Paging
// keys only move topLine; function keys, the Right arrow and jump words may restart or end it.
#include "viewers/text_reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "logs/log_records.h"
#include "logs/trail.h"
#include "program/author_text.h"
#include "program/program_state.h"
#include "services/base/ascii.h"
#include "services/console/keys.h"
#include "viewers/jump_words.h"

namespace coursh {
namespace {

constexpr int kPromptRow = 25;
// F8 copies the line above the screen and the twelve below it.
constexpr int kNotesCopyLines = 13;

constexpr std::string_view kColourPrefix = "/c";
constexpr std::string_view kNoJumpWords = "x";
constexpr std::string_view kBottomLine =
    " ----------------bottom of file - press 'ESC' to exit text reader------------";
static_assert(kBottomLine.size() == 77);
constexpr std::string_view kJumpPrompt = "PRESS --> FOR CURRENT JUMP WORDS";

struct TextPage {
  // Lines 0 to lineCount; line 0 is always empty.
  std::vector<std::string> textLines;
  int lineCount = 0;
  // Lines above the screen.
  int topLine = 0;
  // The row at which drawing stopped; the step of page-down.
  int stopRow = kPageRows;
};

// What the reader does after a key.
enum class Next { Redraw, Restart, End };

bool hasJumpWords(const ProgramState& state) {
  return !state.textJumpFile.empty() && state.textJumpFile != kNoJumpWords;
}

// Inside a sequence or a question the reader only pages, takes notes and ends.
bool isGuided(const ProgramState& state) { return state.sequenceRunning || state.questionRunning; }

// The 218th line of a long file is read and then stands for the empty line; nothing after it
// is read.
void loadText(Program& program, TextPage& page) {
  TextFiles& files = program.files;
  page.textLines.assign(1, std::string());
  files.openForReading(program.state.textFile, kContentChannel);
  int p = 1;
  while (!files.atEndOfFile(kContentChannel)) {
    std::string line = files.readLine(kContentChannel);
    if (p > kMaxTextLines) break;
    page.textLines.push_back(std::move(line));
    ++p;
  }
  page.textLines.emplace_back();
  page.textLines.emplace_back(kBottomLine);
  page.lineCount = p + 1;
  files.closeChannel(kContentChannel);
}

void startText(Program& program, TextPage& page) {
  ProgramState& state = program.state;
  state.currentAction = {};
  state.trailAction = {"text", state.textFile, state.textJumpFile};
  recordTrail(program);
  state.textReaderFlag = true;
  loadText(program, page);
  page.topLine = 0;
}

int digitValue(char c) { return isAsciiDigit(c) ? c - '0' : 0; }

// "/cN/" colours its own line N; the two tests are independent, so "/c1//" ends in colour 0 and
// "/c12/" in colour 2.
void applyColourLine(Console& console, std::string_view line) {
  if (line.size() >= 4 && line[3] == '/') console.setForeground(digitValue(line[2]));
  if (line.size() >= 5 && line[4] == '/') console.setForeground(digitValue(line[3]));
}

void drawPage(Program& program, TextPage& page) {
  const ProgramState& state = program.state;
  const ColorScheme& colors = state.colors;
  Console& console = program.console;
  console.setColors(colors.textForeground, colors.textBackground);
  console.clearScreen();
  page.stopRow = kPageRows;
  for (int r = 1; r <= kPageRows; ++r) {
    const int n = page.topLine + r;
    if (n > page.lineCount) {
      page.stopRow = r;
      break;
    }
    const std::string& line = page.textLines[static_cast<std::size_t>(n)];
    if (line == kPageBreak) {
      page.stopRow = r;
      break;
    }
    if (line.starts_with(kColourPrefix) && !state.noColor) applyColourLine(console, line);
    writeAuthorLine(program, line);
    console.setForeground(colors.textForeground);
  }
  // The terminal's cursor waits on the prompt, or at the top of the page where there is none.
  if (hasJumpWords(state) && !isGuided(state)) {
    console.moveCursor(kPromptRow, 1);
    console.setForeground(colors.textPromptForeground);
    console.writeText(kJumpPrompt);
    console.parkCursor(kPromptRow, 1);
    return;
  }
  console.parkCursor(1, 1);
}

// The paging rules in their order; a rule that continues as End or PgUp hands the key on to the
// rules after it, so PgDn past the end shows what End shows.
void turnPage(TextPage& page, int code) {
  if (code == kScanPgDn) {
    page.topLine += page.stopRow;
    if (page.topLine >= page.lineCount) code = kScanEnd;
  }
  if (code == kScanHome) page.topLine = 0;
  if (code == kScanEnd) {
    page.topLine = page.lineCount;
    code = kScanPgUp;
  }
  if (code == kScanUp) page.topLine = std::max(page.topLine - 1, 0);
  if (code == kScanDown) {
    ++page.topLine;
    // Strictly greater: one Down may leave only the empty area below the bottom line.
    if (page.topLine > page.lineCount) code = kScanPgUp;
  }
  if (code == kScanPgUp) {
    for (int step = 0; step < kPageRows; ++step) {
      --page.topLine;
      if (page.topLine <= 0) {
        page.topLine = 0;
        break;
      }
      if (page.textLines[static_cast<std::size_t>(page.topLine)] == kPageBreak) break;
    }
  }
}

// F8: the header, the lines from topLine on between two rules, the comments, the closing rule.
void copyToNotes(Program& program, const TextPage& page) {
  beginNote(program);
  writeTextNoteHeader(program);
  writeNotesRule(program, '-');
  const int last = std::min(page.topLine + kNotesCopyLines - 1, page.lineCount);
  for (int n = page.topLine; n <= last; ++n) {
    writeNotesLine(program, page.textLines[static_cast<std::size_t>(n)]);
  }
  writeNotesRule(program, '-');
  program.navigator->handleFunctionKey(program);
  writeNotesRule(program, '<');
  endNote(program);
}

// A text Action changes the reader over to that text.
Next changeOver(ProgramState& state) {
  state.textFile = state.currentAction.file;
  state.textJumpFile = state.currentAction.extra;
  return Next::Restart;
}

// A binding of another kind is carried out here, as the jump-word box carries out its entries:
// the screens that called the reader only redraw when it ends, so a command, a question or music
// handed back to them would never run. A menu or a sequence still ends the reader, for its caller.
Next followBinding(Program& program) {
  ProgramState& state = program.state;
  program.navigator->handleFunctionKey(program);
  const std::string& kind = state.currentAction.kind;
  if (kind.empty()) return Next::Redraw;
  if (kind == "text") return changeOver(state);
  if (kind == "menu" || kind == "sequence") return Next::End;
  program.navigator->dispatchAction(program);
  if (kind == "text") return changeOver(state);
  if (kind == "menu" || kind == "sequence") return Next::End;
  return Next::Redraw;
}

Next openJumpWords(Program& program) {
  ProgramState& state = program.state;
  if (!hasJumpWords(state)) return Next::Redraw;
  state.jumpFile = state.textJumpFile;
  runJumpWords(program);
  const std::string& kind = state.currentAction.kind;
  if (kind == "text") return changeOver(state);
  if (kind == "sequence" || kind == "menu") {
    state.textReaderFlag = false;
    return Next::End;
  }
  // Empty after Esc, or an Action the box has already carried out.
  return Next::Redraw;
}

Next handleExtendedKey(Program& program, TextPage& page, int code) {
  ProgramState& state = program.state;
  turnPage(page, code);
  if (code == kScanF8 && state.notesLogOn) {
    copyToNotes(program, page);
    return Next::Redraw;
  }
  if (isGuided(state)) return Next::Redraw;
  switch (code) {
    case kScanF1:
    case kScanF2:
    case kScanF3:
    case kScanF4:
      return followBinding(program);
    case kScanF9:
    case kScanF10:
      program.navigator->handleFunctionKey(program);
      return Next::Redraw;
    case kScanRight:
      return openJumpWords(program);
    default:
      return Next::Redraw;
  }
}

Next handleKey(Program& program, TextPage& page) {
  ProgramState& state = program.state;
  state.lastKey = program.console.waitKey();
  const int code = state.lastKey.code;
  if (state.lastKey.extended) return handleExtendedKey(program, page, code);
  if (code == kKeyEsc) return Next::End;
  if (code == kKeyEnter) turnPage(page, kScanPgDn);
  return Next::Redraw;
}

}  // namespace

void runTextReader(Program& program) {
  TextPage page;
  for (;;) {
    startText(program, page);
    Next next = Next::Redraw;
    while (next == Next::Redraw) {
      drawPage(program, page);
      next = handleKey(program, page);
    }
    if (next == Next::End) return;
  }
}

}  // namespace coursh
