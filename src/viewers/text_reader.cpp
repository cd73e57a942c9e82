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

// Inside a sequence or a question the reader only pages, takes notes and ends.
bool isGuided(const ProgramState& state) { return state.sequenceRunning || state.questionRunning; }

void loadText(Program& program, TextPage& page) {
  ChannelLines lines(program.files, program.state.textFile, kContentChannel);
  page = readTextFile(lines).content;
}

void startText(Program& program, TextPage& page) {
  ProgramState& state = program.state;
  state.currentAction = {};
  state.trailAction = makeAction(ActionKind::Text, state.textFile, state.textJumpFile);
  recordTrail(program);
  state.textReaderFlag = true;
  loadText(program, page);
  page.topLine = 0;
}

void drawPage(Program& program, TextPage& page) {
  const ProgramState& state = program.state;
  const TextLook look =
      textLookOf(courseLookOf(state), textOffersJumpWords(state.textJumpFile, isGuided(state)));
  drawTextPage(program.console.screen(), page, look);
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
  const Action& action = state.currentAction;
  if (action.kind.empty()) return Next::Redraw;
  if (action.is(ActionKind::Text)) return changeOver(state);
  if (action.is(ActionKind::Menu) || action.is(ActionKind::Sequence)) return Next::End;
  program.navigator->dispatchAction(program);
  if (action.is(ActionKind::Text)) return changeOver(state);
  if (action.is(ActionKind::Menu) || action.is(ActionKind::Sequence)) return Next::End;
  return Next::Redraw;
}

Next openJumpWords(Program& program) {
  ProgramState& state = program.state;
  if (!namesJumpWords(state.textJumpFile)) return Next::Redraw;
  state.jumpFile = state.textJumpFile;
  runJumpWords(program);
  const Action& action = state.currentAction;
  if (action.is(ActionKind::Text)) return changeOver(state);
  if (action.is(ActionKind::Sequence) || action.is(ActionKind::Menu)) {
    state.textReaderFlag = false;
    return Next::End;
  }
  // Empty after Esc, or an Action the box has already carried out.
  return Next::Redraw;
}

Next handleExtendedKey(Program& program, TextPage& page, int code) {
  ProgramState& state = program.state;
  turnPageByKey(page, code);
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
  if (code == kKeyEnter) turnPage(page, PageTurn::PageDown);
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
