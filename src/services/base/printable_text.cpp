// Escaping for the reports of the author tools. Every byte that reaches standard output from a
// log or a content file passes through here.
#include "services/base/printable_text.h"

#include <array>
#include <cstdint>

#include "services/base/cp437.h"
#include "services/base/utf8.h"

namespace coursh {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned char kDelete = 127;
// The characters below these take the byte forms (ASCII) and the escapes (C1 controls).
constexpr char32_t kFirstUtf8Point = 0x80;
constexpr char32_t kPastC1Controls = 0xA0;

bool isControl(unsigned char byte) { return byte < 32 || byte == kDelete; }

void appendHexEscape(std::string& out, std::string_view prefix, unsigned char byte) {
  out += prefix;
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

void appendGlyph(std::string& out, unsigned char byte) {
  if (byte < 128) {
    out += static_cast<char>(byte);
    return;
  }
  out += cp437Glyph(static_cast<std::uint8_t>(byte));
}

// Bytes from 32 to 126 stand as they are in every form, and are copied a run at a time.
bool standsAsItIs(unsigned char byte) { return byte >= 32 && byte < kDelete; }

// The bytes that stand as they are inside a JSON string: a table, as most strings are all of them.
constexpr std::array<bool, 256> kJsonPlain = [] {
  std::array<bool, 256> plain{};
  for (unsigned byte = 32; byte < kDelete; ++byte) plain[byte] = byte != '"' && byte != '\\';
  return plain;
}();

// The first characters that make a spreadsheet take a cell for a formula, whatever follows.
constexpr std::string_view kFormulaLeads = "=+-@\t\r";

}  // namespace

void appendPrintableText(std::string& out, std::string_view bytes) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (standsAsItIs(byte)) continue;
    out.append(bytes.substr(run, i - run));
    run = i + 1;
    if (isControl(byte)) {
      appendHexEscape(out, "\\x", byte);
    } else {
      appendGlyph(out, byte);
    }
  }
  out.append(bytes.substr(run));
}

std::string printableText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  appendPrintableText(out, bytes);
  return out;
}

std::string printableName(std::string_view bytes, bool utf8) {
  if (!utf8) return printableText(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t start = at;
    const char32_t point = nextUtf8(bytes, at);
    if (point == kNotUtf8 || point < kFirstUtf8Point) {
      appendPrintableText(out, bytes.substr(start, at - start));
      continue;
    }
    // C1 controls are escaped as the C0 ones are.
    if (point < kPastC1Controls) {
      for (std::size_t i = start; i < at; ++i) {
        appendHexEscape(out, "\\x", static_cast<unsigned char>(bytes[i]));
      }
      continue;
    }
    out.append(bytes.substr(start, at - start));
  }
  return out;
}

std::string csvNameField(std::string_view bytes) {
  std::string out;
  appendCsvFieldOfPrintable(out, printableName(bytes, true));
  return out;
}

void appendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (kJsonPlain[byte]) continue;
    out.append(bytes.substr(run, i - run));
    run = i + 1;
    switch (byte) {
      // clang-format off
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // clang-format on
      default:
        if (isControl(byte)) {
          appendHexEscape(out, "\\u00", byte);
        } else {
          appendGlyph(out, byte);
        }
    }
  }
  out.append(bytes.substr(run));
  out += '"';
}

std::string jsonString(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  appendJsonString(out, bytes);
  return out;
}

std::string csvField(std::string_view bytes) { return csvFieldOfPrintable(printableText(bytes)); }

std::string csvFieldOfPrintable(std::string_view printable) {
  std::string out;
  appendCsvFieldOfPrintable(out, printable);
  return out;
}

void appendCsvField(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    if (!standsAsItIs(static_cast<unsigned char>(c))) {
      appendCsvFieldOfPrintable(out, printableText(bytes));
      return;
    }
  }
  appendCsvFieldOfPrintable(out, bytes);
}

void appendCsvFieldOfPrintable(std::string& out, std::string_view printable) {
  if (printable.empty()) return;
  // A learner's note "=HYPERLINK(...)" must reach the teacher's spreadsheet as the text it is.
  const bool formula = kFormulaLeads.find(printable.front()) != std::string_view::npos;
  bool quote = (!formula && printable.front() == ' ') || printable.back() == ' ';
  for (std::size_t i = 0; i < printable.size() && !quote; ++i) {
    quote = printable[i] == ',' || printable[i] == '"' || printable[i] == '\n';
  }
  if (quote) out += '"';
  if (formula) out += '\'';
  if (!quote) {
    out.append(printable);
    return;
  }
  std::size_t run = 0;
  for (std::size_t quoteAt = printable.find('"'); quoteAt != std::string_view::npos;
       quoteAt = printable.find('"', quoteAt + 1)) {
    out.append(printable.substr(run, quoteAt + 1 - run));
    run = quoteAt;
  }
  out.append(printable.substr(run));
  out += '"';
}

std::size_t printableWidth(std::string_view printable) {
  std::size_t width = 0;
  for (char c : printable) {
    // Continuation bytes of UTF-8 (10xxxxxx) add no character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace coursh
