// The text reader: one text of at most 217 lines held with an empty line and the bottom line after
// it, drawn 22 lines a page from topLine + 1 and drawn again from scratch after every key. Paging
// keys only move topLine; function keys, the Right arrow and jump words may restart or end it.
#include "viewers/text_reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "course/text_pages.h"
#include "course/ways_out.h"
#include "logs/log_records.h"
#include "logs/trail.h"
#include "program/course_file.h"
#include "program/program_state.h"
#include "screens/text_screen.h"
#include "services/console/keys.h"
#include "viewers/course_look_of.h"
#include "viewers/jump_words.h"

namespace coursh {
namespace {

// F8 copies the line above the screen and the twelve below it.
constexpr int kNotesCopyLines = 13;

static_assert(kBottomLine.size() == 77);

// What the reader does after a key.
enum class Next { Redraw, Restart, End };

// The text being read: the reader's own, so that a text read inside it (from a question's jump
// words) leaves it as it was.
struct Text {
  std::string file;
  std::string jumpFile;
  TextPage page;
};

// Inside a sequence or a question the reader only pages, takes notes and ends.
bool isGuided(const ProgramState& state) { return state.sequenceRunning || state.questionRunning; }

void loadText(Program& program, Text& text) {
  text.page = loadCourseFile(program, text.file, readTextFile);
}

void startText(Program& program, Text& text) {
  ProgramState& state = program.state;
  state.textFile = text.file;
  state.textJumpFile = text.jumpFile;
  state.currentAction = {};
  recordTrail(program, makeAction(ActionKind::Text, text.file, text.jumpFile));
  state.textReaderFlag = true;
  loadText(program, text);
  text.page.topLine = 0;
}

void drawPage(Program& program, Text& text) {
  const ProgramState& state = program.state;
  const TextLook look =
      textLookOf(courseLookOf(state), textOffersJumpWords(text.jumpFile, isGuided(state)));
  drawTextPage(program.console.screen(), text.page, look);
  // The terminal's cursor waits on the prompt, or at the top of the page where there is none.
  if (look.prompt) {
    program.console.parkCursor(kTextPromptRow, 1);
    return;
  }
  program.console.parkCursor(1, 1);
}

// The paging keys; every other key leaves the page where it is.
struct PagingKey {
  int code;
  PageTurn turn;
};

constexpr PagingKey kPagingKeys[] = {
    {kScanPgDn, PageTurn::PageDown}, {kScanPgUp, PageTurn::PageUp}, {kScanHome, PageTurn::Home},
    {kScanEnd, PageTurn::End},       {kScanUp, PageTurn::LineUp},   {kScanDown, PageTurn::LineDown},
};

void turnPageByKey(TextPage& page, int code) {
  for (const PagingKey& key : kPagingKeys) {
    if (key.code == code) return turnPage(page, key.turn);
  }
}

// F8: the header, the lines from topLine on between two rules, the comments, the closing rule.
void copyToNotes(Program& program, const Text& text) {
  const TextPage& page = text.page;
  beginNote(program);
  writeTextNoteHeader(program, text.file);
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
Next changeOver(Text& text, const Action& action) {
  text.file = action.file;
  text.jumpFile = action.extra;
  return Next::Restart;
}

// A binding of another kind is carried out here, as the jump-word box carries out its entries:
// the screens that called the reader only redraw when it ends, so a command, a question or music
// handed back to them would never run. A menu or a sequence still ends the reader, for its caller.
Next followBinding(Program& program, Text& text) {
  ProgramState& state = program.state;
  program.navigator->handleFunctionKey(program);
  const Action& action = state.currentAction;
  if (action.kind.empty()) return Next::Redraw;
  if (action.is(ActionKind::Text)) return changeOver(text, action);
  if (action.is(ActionKind::Menu) || action.is(ActionKind::Sequence)) return Next::End;
  program.navigator->dispatchAction(program, action);
  if (action.is(ActionKind::Text)) return changeOver(text, action);
  if (action.is(ActionKind::Menu) || action.is(ActionKind::Sequence)) return Next::End;
  return Next::Redraw;
}

Next openJumpWords(Program& program, Text& text) {
  ProgramState& state = program.state;
  if (!namesJumpWords(text.jumpFile)) return Next::Redraw;
  runJumpWords(program, text.jumpFile);
  const Action& action = state.currentAction;
  if (action.is(ActionKind::Text)) return changeOver(text, action);
  if (action.is(ActionKind::Sequence) || action.is(ActionKind::Menu)) {
    state.textReaderFlag = false;
    return Next::End;
  }
  // Empty after Esc, or an Action the box has already carried out.
  return Next::Redraw;
}

Next handleExtendedKey(Program& program, Text& text, int code) {
  ProgramState& state = program.state;
  turnPageByKey(text.page, code);
  if (code == kScanF8 && state.notesLogOn) {
    copyToNotes(program, text);
    return Next::Redraw;
  }
  if (isGuided(state)) return Next::Redraw;
  switch (code) {
    case kScanF1:
    case kScanF2:
    case kScanF3:
    case kScanF4:
      return followBinding(program, text);
    case kScanF9:
    case kScanF10:
      program.navigator->handleFunctionKey(program);
      return Next::Redraw;
    case kScanRight:
      return openJumpWords(program, text);
    default:
      return Next::Redraw;
  }
}

Next handleKey(Program& program, Text& text) {
  ProgramState& state = program.state;
  state.lastKey = program.console.waitKey();
  const int code = state.lastKey.code;
  if (state.lastKey.extended) return handleExtendedKey(program, text, code);
  if (code == kKeyEsc) return Next::End;
  if (code == kKeyEnter) turnPage(text.page, PageTurn::PageDown);
  return Next::Redraw;
}

}  // namespace

void runTextReader(Program& program, const std::string& file, const std::string& jumpFile) {
  Text text{file, jumpFile, {}};
  for (;;) {
    startText(program, text);
    Next next = Next::Redraw;
    while (next == Next::Redraw) {
      drawPage(program, text);
      next = handleKey(program, text);
    }
    if (next == Next::End) return;
  }
}

}  // namespace coursh
