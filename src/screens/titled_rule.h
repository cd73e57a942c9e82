// The title rows of the boxes that the viewers draw over a screen: the title between a rule of
// "<" and a rule of ">", the three of them across the whole width of the screen.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

// A title of even length stands in the middle, with as many "<" before it as ">" after it.
std::string titledRule(std::string_view title);

}  // namespace coursh
