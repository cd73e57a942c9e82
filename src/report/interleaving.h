// Runs that share one log at the same moment: two learners' runs open at once in a shared folder,
// or one learner's two. Their records mix, and a run read back holds what follows the end of
// another (its final dump): the report names such a run rather than give its figures as one.
#pragma once

#include "report/activity_log.h"

namespace coursh {

// The run holds records after its final dump, or a second final dump.
bool runsInterleave(const LoggedRun& run);

}  // namespace coursh
