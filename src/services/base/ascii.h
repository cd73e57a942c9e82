// The letters and digits of ASCII, which are all that names, keys, numbers and music strings know.
// Unlike <cctype> these never consult the locale (the terminal back end sets its character type),
// so a byte of 128 or above is never a letter and never changes case.
#pragma once

namespace coursh {

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Only a to z change.
constexpr char upperLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Only A to Z change.
constexpr char lowerLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace coursh
