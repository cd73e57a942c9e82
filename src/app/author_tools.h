// The author's and the teacher's tools, --check and --report, as a program of their own: a
// learner's run never maps their code. `coursh --check` and `coursh --report` start it.
#pragma once

namespace coursh {

// The whole run of the tools program, with the command line coursh was given.
int runAuthorTools(int argc, char** argv);

// The tools program beside this one (a build tree) or where it is installed from here, to be
// started in place of coursh; returns only when it cannot be, with the exit status to use.
int startAuthorTools(char** argv);

}  // namespace coursh
