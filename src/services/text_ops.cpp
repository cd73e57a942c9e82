// Placeholder until this service is built.
#include "services/text_ops.h"

namespace coursh {

// Answers without working on the text: numbers come out as 0, charText as an empty text, and
// folding or cutting returns a copy of the whole input.
int numberFromText(std::string_view) { return 0; }
std::string lowerCase(std::string_view text) { return std::string(text); }
std::string upperCase(std::string_view text) { return std::string(text); }
std::string midText(std::string_view text, int, int) { return std::string(text); }
std::string midText(std::string_view text, int) { return std::string(text); }
// The count is ignored: leftText("abc", 1) returns "abc".
std::string leftText(std::string_view text, int) { return std::string(text); }
std::string rightText(std::string_view text, int) { return std::string(text); }
int charCode(std::string_view) { return 0; }
std::string charText(int) { return {}; }

}  // namespace coursh
