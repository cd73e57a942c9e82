// The ways out of the files. A letter is "A" for entry 1; a sequence step is named by its number,
// which is also its line.
#include "course/ways_out.h"

namespace coursh {
namespace {

// Entries count from 1, hence the 1 taken off: entry 3 gives 'A' + 2, "C".
std::string letterOf(int entry) { return std::string(1, static_cast<char>('A' + entry - 1)); }

}  // namespace

bool namesJumpWords(std::string_view jumpFile) {
  return !jumpFile.empty() && jumpFile != kNoJumpWords;
}

bool textOffersJumpWords(std::string_view jumpFile, bool guided) {
  return !guided && namesJumpWords(jumpFile);
}

bool questionOffersMore(const Question& question, bool sequenceRunning) {
  // The clearing works on a copy, so the caller's question keeps its actions.
  Question chosen = question;
  clearMoreActions(sequenceRunning, chosen);
  // Every answer place is looked at, not only those the question fills; one whose kind is empty
  // does not count.
  for (int answer = 1; answer <= kMaxAnswers; ++answer) {
    if (!chosen.blocks[answer].moreAction.kind.empty()) return true;
  }
  return false;
}

std::vector<WayOut> waysOutOf(const Menu& menu) {
  std::vector<WayOut> ways;
  for (int e = 1; e <= menu.entryCount; ++e) {
    const MenuEntry& entry = menu.entries[e];
    // The letter follows the entry's number, not its place in the list: with entry 1 empty, the
    // first way out is still "entry B".
    if (entry.action.kind == kEmptyEntry) continue;
    ways.push_back({"entry " + letterOf(e), entry.action, entry.label, entry.labelLine + 1});
  }
  return ways;
}

std::vector<WayOut> waysOutOf(const JumpBox& box) {
  std::vector<WayOut> ways;
  // Unlike the menu, no entry is skipped here, whatever its kind.
  for (int e = 1; e <= box.entryCount; ++e) {
    const JumpEntry& entry = box.entries[e];
    ways.push_back({"jump word " + letterOf(e), entry.action, entry.label, entry.labelLine + 1});
  }
  return ways;
}

std::vector<WayOut> waysOutOf(const Sequence& sequence) {
  std::vector<WayOut> ways;
  for (int s = 1; s <= sequence.stepCount; ++s) {
    ways.push_back({"step " + std::to_string(s), sequence.steps[s], {}, s});
  }
  return ways;
}

}  // namespace coursh
