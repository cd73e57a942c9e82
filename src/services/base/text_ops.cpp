// Text operations and the number reader. Numbers are read in decimal digits and rounded exactly,
// so that halves go to the even neighbour whatever the digits; no locale is ever consulted.
#include "services/base/text_ops.h"

#include <cstddef>
#include <string>

#include "services/base/ascii.h"
#include "services/base/program_end.h"

namespace coursh {
namespace {

constexpr int kSmallestNumber = -32768;
constexpr int kLargestNumber = 32767;
// Powers of ten beyond this are far outside the range; exponents are capped here while read.
constexpr long long kExponentCap = 1'000'000;
// A magnitude of 10^kLargestPointPosition or more always overflows (0.d... x 10^6 >= 100000).
constexpr long long kLargestPointPosition = 5;
// Radix numbers stop growing here; anything that large overflows anyway.
constexpr long long kRadixCap = 1'000'000;

bool isIgnoredInNumber(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int checkedNumber(long long value) {
  if (value < kSmallestNumber || value > kLargestNumber) raiseError(kOverflow);
  return static_cast<int>(value);
}

// The value of a digit in the radix, or -1.
int digitValue(char c, int radix) {
  int value = -1;
  if (isAsciiDigit(c)) value = c - '0';
  char upper = upperLetter(c);
  if (upper >= 'A' && upper <= 'F') value = upper - 'A' + 10;
  return value < radix ? value : -1;
}

// hexadecimal -> "&H" digits ; octal -> "&O" digits | "&" digits
int radixNumber(std::string_view text) {
  std::size_t at = 1;
  int radix = 8;
  if (at < text.size() && upperLetter(text[at]) == 'H') {
    radix = 16;
    ++at;
  } else if (at < text.size() && upperLetter(text[at]) == 'O') {
    ++at;
  } else if (at >= text.size() || !isAsciiDigit(text[at])) {
    return 0;
  }
  long long value = 0;
  for (; at < text.size() && digitValue(text[at], radix) >= 0; ++at) {
    if (value < kRadixCap) value = value * radix + digitValue(text[at], radix);
  }
  return checkedNumber(value);
}

// decimal -> [sign] digits [ "." digits ] [ ("E" | "D") [sign] digits ]
int decimalNumber(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::string digits;
  long long pointPosition = 0;
  for (; at < text.size() && isAsciiDigit(text[at]); ++at) {
    digits += text[at];
    ++pointPosition;
  }
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && isAsciiDigit(text[at]); ++at) digits += text[at];
  }
  if (at < text.size() && (upperLetter(text[at]) == 'E' || upperLetter(text[at]) == 'D')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      negativeExponent = text[at++] == '-';
    }
    long long exponent = 0;
    for (; at < text.size() && isAsciiDigit(text[at]); ++at) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[at] - '0');
    }
    pointPosition += negativeExponent ? -exponent : exponent;
  }

  // The value is 0.digits x 10^pointPosition once leading zeros are gone.
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  pointPosition -= static_cast<long long>(first);
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  if (pointPosition > kLargestPointPosition) raiseError(kOverflow);
  if (pointPosition < 0) return 0;  // below 0.1

  std::size_t wholeDigits = static_cast<std::size_t>(pointPosition);
  long long whole = 0;
  for (std::size_t i = 0; i < wholeDigits; ++i) {
    whole = whole * 10 + (i < digits.size() ? digits[i] - '0' : 0);
  }
  if (wholeDigits < digits.size()) {
    char firstFraction = digits[wholeDigits];
    bool moreFraction = wholeDigits + 1 < digits.size();  // trailing zeros are gone
    bool roundUp =
        firstFraction > '5' || (firstFraction == '5' && (moreFraction || whole % 2 == 1));
    if (roundUp) ++whole;
  }
  return checkedNumber(negative ? -whole : whole);
}

void refuse() { raiseError(kIllegalFunctionCall); }

}  // namespace

int numberFromText(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (!isIgnoredInNumber(c)) compact += c;
  }
  if (!compact.empty() && compact[0] == '&') return radixNumber(compact);
  return decimalNumber(compact);
}

std::string lowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lowerLetter(c);
  return result;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperLetter(c);
  return result;
}

std::string midText(std::string_view text, int start, int count) {
  if (start < 1 || count < 0) refuse();
  std::size_t from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return {};
  return std::string(text.substr(from, static_cast<std::size_t>(count)));
}

std::string midText(std::string_view text, int start) {
  if (start < 1) refuse();
  std::size_t from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return {};
  return std::string(text.substr(from));
}

}  // namespace coursh
