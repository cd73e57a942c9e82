// The resume point: the menu this learner last saw of a course, kept as its action line
// ("menu,FILE,EXTRA") beside the course's real path in the learner's one file
// $XDG_STATE_HOME/coursh/resume (the 100 courses seen last), so that --resume can start there.
#pragma once

namespace coursh {

struct Program;

// At every reading of a menu: menuFile and menuExtra become the resume point, the file written
// only when that changes it. A state directory that cannot take it, or is not the learner's
// own, is no failure of the course: the point is simply not kept.
void keepResumePoint(Program& program);

// Reads the course's resume point (resumeLine); with --resume its menu becomes currentAction when
// that menu file still exists and lies inside the course's directory, links resolved; otherwise
// the subject's start Action stays.
void takeResumePoint(Program& program);

}  // namespace coursh
