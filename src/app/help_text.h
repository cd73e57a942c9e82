// What `coursh --help` and `coursh --help-all` print: the learner's options and keys on one
// screen, and every option, the author's and the teacher's too.
#pragma once

#include <string_view>

namespace coursh {

// At most 22 lines, so that it fits one screen above the shell's prompt.
std::string_view helpText();
std::string_view helpAllText();

}  // namespace coursh
