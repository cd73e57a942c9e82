// The ways out of each kind of file, written once: which Action an entry, a jump word, a sequence
// step or a function key carries out, and which file the Right arrow opens from a text or an
// answer. The screens follow them; the checker and the course book list them with the same rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "course/action.h"
#include "course/jump_reader.h"
#include "course/menu_reader.h"
#include "course/question_reader.h"
#include "course/sequence_reader.h"

namespace coursh {

// The jump-file name of a text that has no jump words.
inline constexpr std::string_view kNoJumpWords = "x";

// Whether a jump-file name names jump words: not empty and not "x".
bool namesJumpWords(std::string_view jumpFile);

// Whether a text offers its jump words (the prompt on row 25, the Right arrow): inside a sequence
// or a question (`guided`) the text reader only pages.
bool textOffersJumpWords(std::string_view jumpFile, bool guided);

// Whether any answer of a question offers more information once the choice has cleared the
// kinds that lead nowhere (clearMoreActions); the Right arrow then opens the question's jump file,
// never the "/more" Action's own file, of which only the kind counts.
bool questionOffersMore(const Question& question, bool sequenceRunning);

struct WayOut {
  // How the learner takes it: "entry B", "jump word A", "step 3".
  std::string how;
  Action action;
  // The label the learner reads beside the letter; empty for steps.
  std::string label;
  // The line of the file that holds the Action.
  int line = 0;
};

// Entries 1 to entryCount with their letters; an empty entry ("x", or a one-word action line)
// leads nowhere and is left out.
std::vector<WayOut> waysOutOf(const Menu& menu);
std::vector<WayOut> waysOutOf(const JumpBox& box);
std::vector<WayOut> waysOutOf(const Sequence& sequence);

}  // namespace coursh
