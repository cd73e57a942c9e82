// Reading UTF-8 one character at a time, for the courses whose subject file says their text is
// UTF-8. Only well-formed sequences count: no overlong forms, no surrogates, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

namespace coursh {

// What nextUtf8 gives for bytes that are not UTF-8.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
// The byte order mark that some editors put at the start of a file; it shows as nothing.
inline constexpr char32_t kByteOrderMark = 0xFEFF;

// The character that starts at `at`, which moves past it. A sequence that breaks off gives
// kNotUtf8 once, and `at` moves past the bytes read up to the break.
char32_t nextUtf8(std::string_view text, std::size_t& at);

// Text with at least one character of two bytes or more, and nothing that is not UTF-8.
bool looksLikeUtf8(std::string_view text);

}  // namespace coursh
