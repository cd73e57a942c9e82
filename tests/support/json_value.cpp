// The JSON reader: recursive descent over the grammar of RFC 8259, one function per rule.
#include "support/json_value.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace coursh::testing {
namespace {

// All rules share pos_: each starts at the current byte and leaves pos_ just past what it read,
// and the first mismatch throws out of the whole descent. The text is only viewed, so it must
// outlive the parser; the values hold copies.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  // JSON-text -> ws value ws
  JsonValue document() {
    JsonValue result = value();
    skipBlanks();
    if (pos_ != text_.size()) fail("text after the value");
    return result;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("at byte " + std::to_string(pos_) + ": " + what);
  }

  void skipBlanks() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\n\r").find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
  }

  // The end of the text looks like a NUL byte. No rule accepts a NUL, so both end in a failure,
  // but string() compares pos_ with the size itself to name the missing quote.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  void expect(char c) {
    if (peek() != c) fail(std::string("'") + c + "' expected");
    ++pos_;
  }

  // Moves on only when the whole word matches, so value() can try one word after another. What
  // follows is not looked at: "trueish" reads as true, then document() fails at byte 4.
  bool word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  // value -> object | array | string | number | true | false | null
  JsonValue value() {
    // Only blanks before the value are skipped here; the callers skip those after it.
    skipBlanks();
    JsonValue v;
    char c = peek();
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') {
      v.type = JsonValue::Type::String;
      v.text = string();
      return v;
    }
    if (word("true")) {
      v.type = JsonValue::Type::Boolean;
      v.boolean = true;
      return v;
    }
    if (word("false")) {
      v.type = JsonValue::Type::Boolean;
      return v;
    }
    // A fresh JsonValue is already Null, just as its boolean is already false in the branch above.
    if (word("null")) return v;
    // Whatever starts no other value ends up here, so number() also reports misspelt words and
    // trailing commas: "[1,]" gives "at byte 3: a value expected".
    return number();
  }

  // object -> '{' [ string ':' value { ',' string ':' value } ] '}'
  JsonValue object() {
    JsonValue v;
    v.type = JsonValue::Type::Object;
    expect('{');
    skipBlanks();
    // The empty object is settled before the loop, so that after a comma another member is
    // required and "{\"a\":1,}" fails. array() does the same.
    if (peek() == '}') {
      ++pos_;
      return v;
    }
    for (;;) {
      skipBlanks();
      std::string key = string();
      skipBlanks();
      expect(':');
      // A repeated key is stored again; has() and operator[] stop at the first one.
      v.members.push_back(JsonMember{std::move(key), value()});
      skipBlanks();
      if (peek() == '}') {
        ++pos_;
        return v;
      }
      expect(',');
    }
  }

  // array -> '[' [ value { ',' value } ] ']'
  JsonValue array() {
    JsonValue v;
    v.type = JsonValue::Type::Array;
    expect('[');
    skipBlanks();
    if (peek() == ']') {
      ++pos_;
      return v;
    }
    for (;;) {
      v.items.push_back(value());
      skipBlanks();
      if (peek() == ']') {
        ++pos_;
        return v;
      }
      expect(',');
    }
  }

  // Takes four digits, the highest first: "00e9" gives 0xE9. pos_ moves before the digit is
  // checked, so an error names the byte after the bad one.
  unsigned hex4() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = peek();
      ++pos_;
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail("a hex digit expected");
      }
    }
    return code;
  }

  // The lead byte carries the top bits and each further byte six more: 0xE9 becomes C3 A9.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // string -> '"' { unescaped | '\' escape } '"'
  std::string string() {
    expect('"');
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) fail("the string does not end");
      // Unsigned, because bytes from 0x80 up could be negative as char and would then count as
      // control bytes below. They are copied as they are, without a check that they form UTF-8.
      auto c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return out;
      if (c < 0x20) fail("a raw control byte in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      char e = peek();
      ++pos_;
      switch (e) {
        // clang-format off
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        // clang-format on
        case 'u': {
          unsigned code = hex4();
          if (code >= 0xD800 && code < 0xDC00) {
            if (!word("\\u")) fail("a lone surrogate");
            unsigned low = hex4();
            if (low < 0xDC00 || low >= 0xE000) fail("a lone surrogate");
            // Each half of the pair carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, code);
          break;
        }
        default:
          fail("an unknown escape");
      }
    }
  }

  // number -> [ '-' ] int [ frac ] [ exp ]
  JsonValue number() {
    std::size_t start = pos_;
    auto digits = [&] {
      std::size_t from = pos_;
      while (peek() >= '0' && peek() <= '9') ++pos_;
      return pos_ > from;
    };
    if (peek() == '-') ++pos_;
    // A leading zero stands alone, so "01" reads as 0 and the 1 is left over for the caller to
    // reject.
    if (peek() == '0') {
      ++pos_;
    } else if (!digits()) {
      fail("a value expected");
    }
    if (peek() == '.') {
      ++pos_;
      if (!digits()) fail("digits expected after the point");
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!digits()) fail("digits expected in the exponent");
    }
    JsonValue v;
    v.type = JsonValue::Type::Number;
    // strtod needs a terminated string, which a view does not promise, hence the copy. The scan
    // above has fixed the extent, so forms that only strtod knows, such as hex or "inf", never
    // reach it. A number too large becomes infinity.
    v.number = std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
    return v;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool JsonValue::has(std::string_view key) const {
  for (const auto& member : members) {
    if (member.key == key) return true;
  }
  return false;
}

// Searches the members in order; a value that is no object has none and so throws as well. The
// reference points into this value and lasts only as long as it does.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  for (const auto& member : members) {
    if (member.key == key) return member.value;
  }
  throw std::runtime_error("no member \"" + std::string(key) + "\"");
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  if (index >= items.size()) throw std::runtime_error("no item " + std::to_string(index));
  return items[index];
}

JsonParse parseJson(std::string_view text) {
  JsonParse parse;
  try {
    // Assigned only once the whole document has been read, so a failure leaves value empty and no
    // half-read tree behind.
    parse.value = JsonParser(text).document();
  } catch (const std::runtime_error& error) {
    parse.error = error.what();
  }
  return parse;
}

}  // namespace coursh::testing
