// The resume point: the menu this learner last saw of a course, kept as its action line
// ("menu,FILE,EXTRA") in the file "resume" of the learner's state directory for the course,
// whether the logs are shared or not, so that --resume can start there.
#pragma once

namespace coursh {

struct Program;

// At every reading of a menu: menuFile and menuExtra become the resume point. A state directory
// that cannot take it is no failure of the course: the point is simply not kept.
void keepResumePoint(Program& program);

// With --resume: the menu of the resume point becomes currentAction when that menu file still
// exists; otherwise the subject's start Action stays.
void takeResumePoint(Program& program);

}  // namespace coursh
