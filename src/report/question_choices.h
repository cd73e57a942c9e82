// The choices a run made on its questions, each counted once. The log writes an answer record
// every time the answer screen is drawn (a note taken with F8 draws it again), and the trail
// entry of the question each time it is asked; an answer has no time of its own. A choice is
// matched to the asking it answers: answers are written between their question's entry and the
// next, and a trail dump goes out as its 32nd entry is recorded, so an answer written after d
// dumped entries answers an asking at trail place d to d + 31.
#pragma once

#include <string>
#include <vector>

#include "report/activity_log.h"

namespace coursh {

struct RunChoice {
  std::string questionFile;  // as the log names it
  std::string letter;
  LineNumber line = 0;  // the first answer record of the choice
  // The trail entry of the asking it answers; nothing when the log has lost it.
  const LoggedEntry* asking = nullptr;
};

// The run's choices in the order they were made. Records of one letter in a row within one asking
// are one choice; a question asked again and answered with the same letter is a second one. Each
// asking but the run's very last was answered (a question is left only by a choice), which tells
// a drawing again from an asking again.
std::vector<RunChoice> choicesOf(const LoggedRun& run);

}  // namespace coursh
