// The identity of a file the program opens, as the path lookup spells names: "\" and "/" are one
// separator, a leading drive ("c:") is dropped, "." parts and doubled separators say nothing, and
// letter case does not count. Two names with the same key open the same file of a course, so the
// answer key, the checker, the book and the gradebook match names by it.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

// "c:.\\Phases.QAM", "./phases.qam" and "phases.qam" all give "phases.qam".
std::string courseKeyOf(std::string_view name);

}  // namespace coursh
