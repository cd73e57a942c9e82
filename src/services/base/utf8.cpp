// The UTF-8 decoder: a lead byte gives the length of the sequence and the least value that
// length may carry, so an overlong form is refused like any other bad sequence.
#include "services/base/utf8.h"

#include <array>
#include <cstdint>

namespace coursh {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

struct LeadByte {
  std::uint8_t mask;
  std::uint8_t pattern;
  std::size_t continuations;
  char32_t least;
};

constexpr std::array<LeadByte, 3> kLeadBytes = {{
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
}};

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t nextUtf8(std::string_view text, std::size_t& at) {
  const auto first = static_cast<std::uint8_t>(text[at++]);
  if (first < 0x80) return first;
  for (const LeadByte& lead : kLeadBytes) {
    if ((first & lead.mask) != lead.pattern) continue;
    char32_t point = first & static_cast<std::uint8_t>(~lead.mask);
    for (std::size_t i = 0; i < lead.continuations; ++i) {
      if (at == text.size()) return kNotUtf8;
      const auto next = static_cast<std::uint8_t>(text[at]);
      if (!isContinuation(next)) return kNotUtf8;
      ++at;
      point = (point << 6) | (next & 0x3F);
    }
    if (point < lead.least || point > kLastCodePoint) return kNotUtf8;
    if (point >= kFirstSurrogate && point <= kLastSurrogate) return kNotUtf8;
    return point;
  }
  return kNotUtf8;
}

bool looksLikeUtf8(std::string_view text) {
  bool wide = false;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t point = nextUtf8(text, at);
    if (point == kNotUtf8) return false;
    if (point >= 0x80) wide = true;
  }
  return wide;
}

}  // namespace coursh
