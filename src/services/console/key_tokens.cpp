// The key tokens of a key script, turned into the console's keys. Names are matched without
// regard to case ("enter", "F8", "ctrl-pgdn"); a single character stands for itself, case and all.
#include "services/console/key_tokens.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "services/base/ascii.h"
#include "services/base/text_ops.h"
#include "services/console/keys.h"

namespace coursh {
namespace {

// More repeats than any screen needs; the limit keeps a typo from eating the memory.
constexpr long kMaxRepeat = 100000;
constexpr std::string_view kTextPrefix = "text:";
// The carriage return counts as a blank because tokens split at the newline alone, which leaves it
// at the end of every line of a CRLF file.
constexpr std::string_view kBlanks = " \t\r";

struct NamedKey {
  std::string_view name;
  Key key;
};

// Names must be in lower case, since keysOfToken compares them with the lowered token. "comma" and
// "space" need names because a bare comma separates tokens and a bare blank is trimmed away.
constexpr std::array<NamedKey, 23> kNamedKeys = {{
    {"comma", characterKey(',')},
    {"space", characterKey(' ')},
    {"enter", kEnterKey},
    {"esc", kEscKey},
    {"tab", kTabKey},
    {"backspace", kBackspaceKey},
    {"up", extendedKey(kScanUp)},
    {"down", extendedKey(kScanDown)},
    {"left", extendedKey(kScanLeft)},
    {"right", extendedKey(kScanRight)},
    {"home", extendedKey(kScanHome)},
    {"end", extendedKey(kScanEnd)},
    {"pgup", extendedKey(kScanPgUp)},
    {"pgdn", extendedKey(kScanPgDn)},
    {"ins", extendedKey(kScanIns)},
    {"del", extendedKey(kScanDel)},
    {"shift-tab", extendedKey(kScanShiftTab)},
    {"ctrl-left", extendedKey(kScanCtrlLeft)},
    {"ctrl-right", extendedKey(kScanCtrlRight)},
    {"ctrl-end", extendedKey(kScanCtrlEnd)},
    {"ctrl-pgdn", extendedKey(kScanCtrlPgDn)},
    {"ctrl-home", extendedKey(kScanCtrlHome)},
    {"ctrl-pgup", extendedKey(kScanCtrlPgUp)},
}};

std::string_view trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// "f1" to "f12", perhaps after "shift-", "ctrl-" or "alt-".
std::optional<Key> functionKey(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kModifiers = {"", "shift-", "ctrl-", "alt-"};
  // Counts down so that the empty modifier, which matches every name, is tried last; tried first,
  // it would refuse "shift-f1".
  for (std::size_t modifier = kModifiers.size(); modifier-- > 0;) {
    if (!name.starts_with(kModifiers[modifier])) continue;
    std::string_view number = name.substr(kModifiers[modifier].size());
    // One or two digits with no leading zero: "f0" and "f01" are refused, so key - 1 below never
    // falls under zero.
    if (number.size() < 2 || number.size() > 3 || number[0] != 'f' || number[1] == '0') {
      return std::nullopt;
    }
    std::size_t key = 0;
    for (char digit : number.substr(1)) {
      if (!isAsciiDigit(digit)) return std::nullopt;
      key = key * 10 + static_cast<std::size_t>(digit - '0');
    }
    if (key > kFunctionKeyForms.size()) return std::nullopt;
    const KeyForms& codes = kFunctionKeyForms[key - 1];
    // In the order of kModifiers: "shift-f1" has modifier 1 and key 1, which gives scan code 84.
    const std::array<int, 4> byModifier = {codes.plain, codes.shift, codes.ctrl, codes.alt};
    return extendedKey(byModifier[modifier]);
  }
  return std::nullopt;
}

// One token without its repeat count: the keys it stands for, or nothing when it is unknown.
std::optional<std::vector<Key>> keysOfToken(std::string_view token) {
  using Keys = std::vector<Key>;
  // Taken before the name is lowered, so "A" stays a capital.
  if (token.size() == 1) return Keys{characterKey(token[0])};
  std::string name = lowerCase(token);
  if (name.starts_with(kTextPrefix)) {
    Keys keys;
    // Copied from the token, not the lowered name, to keep the case of the text. "text:" alone is
    // a known token with no keys.
    for (char byte : token.substr(kTextPrefix.size())) keys.push_back(characterKey(byte));
    return keys;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return Keys{key.key};
  }
  if (std::optional<Key> key = functionKey(name)) return Keys{*key};
  if (name.size() == 6 && name.starts_with("ctrl-") && name[5] >= 'a' && name[5] <= 'z') {
    // "ctrl-c" gives character 3.
    return Keys{characterKey(static_cast<char>(name[5] - 'a' + 1))};
  }
  // Alt with a letter or a digit; the keyboard's "-" and "=" have no token.
  if (name.size() == 5 && name.starts_with("alt-") &&
      (isAsciiLetter(name[4]) || isAsciiDigit(name[4]))) {
    // "alt-x" gives 45, as X is second in the row that starts at 44.
    return Keys{extendedKey(altScanCode(name[4]))};
  }
  return std::nullopt;
}

// "TOKEN*N": the count, when the token ends in a star and digits after something to repeat.
struct Repeat {
  std::string_view token;
  long count = 1;
};
// Returns nothing only when the count is over the limit. A token without a count comes back whole
// with count 1: "up*3" gives "up" and 3, while "up*" stays whole and is then unknown to
// keysOfToken.
std::optional<Repeat> splitRepeat(std::string_view token) {
  std::size_t star = token.rfind('*');
  if (star == std::string_view::npos || star == 0 || star + 1 == token.size()) return Repeat{token};
  std::string_view digits = token.substr(star + 1);
  if (!std::all_of(digits.begin(), digits.end(), isAsciiDigit)) {
    return Repeat{token};
  }
  long count = 0;
  for (char digit : digits) {
    count = count * 10 + (digit - '0');
    // Tested after each digit, so a long run of digits cannot overflow the count.
    if (count > kMaxRepeat) return std::nullopt;
  }
  return Repeat{token.substr(0, star), count};
}

// One token of the script: the keys it stands for and how often, or the error that names it.
struct TokenKeys {
  std::vector<Key> keys;
  long count = 0;
  std::string error;
};

TokenKeys keysOfScriptToken(std::string_view token) {
  TokenKeys result;
  std::optional<Repeat> repeat = splitRepeat(token);
  if (!repeat) {
    result.error = "key token '" + std::string(token) + "' repeats more than " +
                   std::to_string(kMaxRepeat) + " times";
    return result;
  }
  std::optional<std::vector<Key>> keys = keysOfToken(repeat->token);
  if (!keys) {
    result.error = "unknown key token '" + std::string(token) + "'";
    return result;
  }
  result.keys = std::move(*keys);
  result.count = repeat->count;
  return result;
}

}  // namespace

std::shared_ptr<KeyScriptSource> KeyScriptSource::ofText(std::string text) {
  return std::make_shared<KeyScriptSource>(std::move(text));
}

std::shared_ptr<KeyScriptSource> KeyScriptSource::ofFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  struct stat info {};
  if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
    // The source now owns the open file and closes it in its destructor.
    return std::make_shared<KeyScriptSource>(file);
  }
  std::string bytes;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes += static_cast<char>(c);
  std::fclose(file);
  return ofText(std::move(bytes));
}

KeyScriptSource::~KeyScriptSource() {
  if (file_ != nullptr) std::fclose(file_);
}

int KeyScriptSource::get() {
  if (file_ != nullptr) return std::fgetc(file_);
  if (at_ >= text_.size()) return EOF;
  // The cast keeps byte 255 from turning negative and passing for EOF where char is signed.
  return static_cast<unsigned char>(text_[at_++]);
}

void KeyScriptSource::rewind() {
  // This also clears the end-of-file mark left by a full read.
  if (file_ != nullptr) std::rewind(file_);
  at_ = 0;
}

KeyScriptReader::KeyScriptReader(std::shared_ptr<KeyScriptSource> in) : in_(std::move(in)) {}

// The next token that is not blank; false at the end of the script.
bool KeyScriptReader::readToken(std::string& token) {
  if (!in_) return false;
  // Blank tokens are skipped, so "a,,b" gives two tokens. A last token that ends at EOF is still
  // returned; the next call meets EOF again and returns false.
  for (int c = 0; c != EOF;) {
    std::string raw;
    for (c = in_->get(); c != EOF && c != ',' && c != '\n'; c = in_->get()) {
      raw += static_cast<char>(c);
    }
    token = std::string(trimmed(raw));
    if (!token.empty()) return true;
  }
  return false;
}

bool KeyScriptReader::next(Key& key) {
  // repeatsLeft_ includes the pass being handed out. For "up*2" it starts at 2, drops to 1 when
  // the keys start over, and at 1 the next token is read. A count of 0 or a token without keys
  // goes round the loop again, so the index below is always in range.
  while (at_ >= tokenKeys_.size() || repeatsLeft_ == 0) {
    if (repeatsLeft_ > 1 && !tokenKeys_.empty()) {
      --repeatsLeft_;
      at_ = 0;
      break;
    }
    std::string token;
    // An error is final: later calls return false without reading on. The end of the script also
    // returns false, so only error() tells the two apart.
    if (!error_.empty() || !readToken(token)) return false;
    TokenKeys read = keysOfScriptToken(token);
    if (!read.error.empty()) {
      error_ = read.error;
      return false;
    }
    tokenKeys_ = std::move(read.keys);
    repeatsLeft_ = read.count;
    at_ = 0;
  }
  key = tokenKeys_[at_++];
  return true;
}

std::string checkKeyScript(const std::shared_ptr<KeyScriptSource>& in) {
  KeyScriptReader reader(in);
  Key key;
  while (reader.next(key)) {
  }
  // Readers share the position kept in the source, so without this the next reader would start
  // where this one stopped. It is done after an error too, and needs a source that is not null.
  in->rewind();
  return reader.error();
}

KeyScript parseKeyScript(std::string_view tokens) {
  KeyScript script;
  KeyScriptReader reader(KeyScriptSource::ofText(std::string(tokens)));
  Key key;
  while (reader.next(key)) script.keys.push_back(key);
  script.error = reader.error();
  // All or nothing: "a,foo,b" returns the error for "foo" and no keys, not even the "a" already
  // read.
  if (!script.error.empty()) script.keys.clear();
  return script;
}

}  // namespace coursh
