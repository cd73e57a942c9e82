// The whole run of the coursh command: options, back ends, the program, and the way out.
#pragma once

namespace coursh {

int runCoursh(int argc, char** argv);

}  // namespace coursh
