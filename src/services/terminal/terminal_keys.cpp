// Table-driven decoding of terminal key sequences into console keys. Each named key has its four
// console forms (plain, Shift, Ctrl, Alt); the sequence tables only say which key a sequence is
// and which modifier it carries. Adding a sequence is one line.
#include "services/terminal/terminal_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "services/base/ascii.h"
#include "services/base/cp437.h"
#include "services/console/keys.h"

namespace coursh {
namespace {

constexpr char kEsc = '\x1b';

// clang-format off
enum class NamedKey : std::uint8_t {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kBackTab,
};

// Scan codes of the named keys after F12: plain, with Shift, with Ctrl, with Alt. The cursor keys
// keep their plain code under Shift, as the console's keyboard gives it; codes that the console
// does not accept (Ctrl-Up, Alt-Left ...) are still produced here and dropped by the console.
constexpr std::array<KeyForms, 11> kCursorKeyForms = {{
    {71, 71, 119, 151},   {72, 72, 141, 152},   {73, 73, 132, 153},  {75, 75, 115, 155},
    {77, 77, 116, 157},   {79, 79, 117, 159},   {80, 80, 145, 160},  {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},   {15, 15, 148, 165},
}};

// clang-format on

static_assert(kFunctionKeyForms.size() + kCursorKeyForms.size() ==
              static_cast<std::size_t>(NamedKey::kBackTab) + 1);

// F1 to F12 come first among the named keys, in the order of the console's own table.
const KeyForms& formsOf(NamedKey name) {
  auto index = static_cast<std::size_t>(name);
  if (index < kFunctionKeyForms.size()) return kFunctionKeyForms[index];
  return kCursorKeyForms[index - kFunctionKeyForms.size()];
}

// The modifier bits of the xterm parameter (parameter minus 1).
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;
constexpr int kMetaBit = 8;

// Alt wins over Ctrl and Ctrl over Shift, as on the console's keyboard.
Key namedKey(NamedKey name, int modifiers) {
  const KeyForms& forms = formsOf(name);
  if ((modifiers & (kAltBit | kMetaBit)) != 0) return extendedKey(forms.alt);
  if ((modifiers & kCtrlBit) != 0) return extendedKey(forms.ctrl);
  if ((modifiers & kShiftBit) != 0) return extendedKey(forms.shift);
  return extendedKey(forms.plain);
}

// clang-format off
// ESC [ NUMBER ~ (xterm, tmux, the Linux console); the Linux console sends Shift-F1 to Shift-F8
// as its F13 to F20.
struct NumberKey {
  int number;
  NamedKey name;
  int modifiers;
};
constexpr NumberKey kNumberKeys[] = {
    {1, NamedKey::kHome, 0},       {2, NamedKey::kIns, 0},        {3, NamedKey::kDel, 0},
    {4, NamedKey::kEnd, 0},        {5, NamedKey::kPgUp, 0},       {6, NamedKey::kPgDn, 0},
    {7, NamedKey::kHome, 0},       {8, NamedKey::kEnd, 0},        {11, NamedKey::kF1, 0},
    {12, NamedKey::kF2, 0},        {13, NamedKey::kF3, 0},        {14, NamedKey::kF4, 0},
    {15, NamedKey::kF5, 0},        {17, NamedKey::kF6, 0},        {18, NamedKey::kF7, 0},
    {19, NamedKey::kF8, 0},        {20, NamedKey::kF9, 0},        {21, NamedKey::kF10, 0},
    {23, NamedKey::kF11, 0},       {24, NamedKey::kF12, 0},       {25, NamedKey::kF1, kShiftBit},
    {26, NamedKey::kF2, kShiftBit}, {28, NamedKey::kF3, kShiftBit}, {29, NamedKey::kF4, kShiftBit},
    {31, NamedKey::kF5, kShiftBit}, {32, NamedKey::kF6, kShiftBit}, {33, NamedKey::kF7, kShiftBit},
    {34, NamedKey::kF8, kShiftBit},
};

// ESC [ LETTER and ESC O LETTER, with the modifier as a parameter when there is one.
struct LetterKey {
  char final;
  NamedKey name;
  int modifiers;
};
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', NamedKey::kUp, 0},   {'B', NamedKey::kDown, 0}, {'C', NamedKey::kRight, 0},
    {'D', NamedKey::kLeft, 0}, {'H', NamedKey::kHome, 0}, {'F', NamedKey::kEnd, 0},
    {'P', NamedKey::kF1, 0},   {'Q', NamedKey::kF2, 0},   {'R', NamedKey::kF3, 0},
    {'S', NamedKey::kF4, 0},   {'Z', NamedKey::kBackTab, kShiftBit},
};
// ESC O: the cursor keys in application mode, F1 to F4, and rxvt's Ctrl with an arrow.
constexpr LetterKey kSs3LetterKeys[] = {
    {'A', NamedKey::kUp, 0},          {'B', NamedKey::kDown, 0},
    {'C', NamedKey::kRight, 0},       {'D', NamedKey::kLeft, 0},
    {'H', NamedKey::kHome, 0},        {'F', NamedKey::kEnd, 0},
    {'P', NamedKey::kF1, 0},          {'Q', NamedKey::kF2, 0},
    {'R', NamedKey::kF3, 0},          {'S', NamedKey::kF4, 0},
    {'a', NamedKey::kUp, kCtrlBit},   {'b', NamedKey::kDown, kCtrlBit},
    {'c', NamedKey::kRight, kCtrlBit}, {'d', NamedKey::kLeft, kCtrlBit},
};
// ESC O in keypad application mode: the keypad's own characters.
constexpr std::string_view kKeypadFinals = "MjklmnopqrstuvwxyX";
constexpr std::string_view kKeypadChars = "\r*+,-./0123456789=";
// ESC [ [ LETTER: the Linux console's F1 to F5.
constexpr std::string_view kLinuxFunctionFinals = "ABCDE";
// clang-format on

// Alt with a character key: the console's scan code of that key, or nothing.
std::optional<Key> altKey(char c) {
  const int scanCode = altScanCode(c);
  if (scanCode == 0) return std::nullopt;
  return extendedKey(scanCode);
}

// A byte on its own: Ctrl with a letter arrives as 1..26 and stays so; the keys that terminals
// send differently from the console are made the console's.
Key byteKey(unsigned char byte) {
  switch (byte) {
    case 0:
      return extendedKey(kScanCtrl2);
    case '\n':
      return kEnterKey;
    case 127:
      return kBackspaceKey;
    default:
      return characterKey(static_cast<char>(byte));
  }
}

// A control sequence after ESC [ or ESC O, split into its parts.
struct Sequence {
  enum class Status { kComplete, kIncomplete, kBroken } status = Status::kIncomplete;
  std::size_t length = 0;  // from the ESC; for kBroken, the bytes before the one that broke it
  char introducer = 0;
  char final = 0;
  int parameters[2] = {0, 0};
  int parameterCount = 0;
  bool linuxFunction = false;
};

Sequence scanSequence(std::string_view bytes) {
  Sequence sequence;
  sequence.introducer = bytes[1];
  std::size_t i = 2;
  if (sequence.introducer == '[' && i < bytes.size() && bytes[i] == '[') {
    sequence.linuxFunction = true;
    ++i;
  }
  std::size_t parameter = 0;
  for (; i < bytes.size() && i < kMaxKeySequence; ++i) {
    char c = bytes[i];
    if (isAsciiDigit(c) && !sequence.linuxFunction) {
      // Only the first two parameters mean anything to a key; the rest are skipped.
      if (parameter < 2) {
        int& value = sequence.parameters[parameter];
        if (value < 1000) value = value * 10 + (c - '0');
        sequence.parameterCount = static_cast<int>(parameter) + 1;
      }
      continue;
    }
    if (c == ';' && !sequence.linuxFunction) {
      ++parameter;
      continue;
    }
    if ((c >= 0x3c && c <= 0x3f) || (c >= 0x20 && c <= 0x2f) || c == ':') continue;
    if (c >= 0x40 && c <= 0x7e) {
      sequence.status = Sequence::Status::kComplete;
      sequence.final = c;
      sequence.length = i + 1;
      return sequence;
    }
    sequence.status = Sequence::Status::kBroken;
    sequence.length = i;
    return sequence;
  }
  if (i >= kMaxKeySequence) {
    sequence.status = Sequence::Status::kBroken;
    sequence.length = i;
  }
  return sequence;
}

// The key of a complete sequence, with `extraModifiers` (Alt for a sequence after a second ESC).
std::optional<Key> sequenceKey(const Sequence& sequence, int extraModifiers) {
  if (sequence.linuxFunction) {
    std::size_t at = kLinuxFunctionFinals.find(sequence.final);
    if (at == std::string_view::npos) return {};
    return namedKey(static_cast<NamedKey>(static_cast<std::size_t>(NamedKey::kF1) + at),
                    extraModifiers);
  }
  // xterm puts the modifier second (ESC [ 1 ; 5 C); an old form of ESC O puts it alone (ESC O 5 P).
  int modifierParameter = sequence.parameterCount >= 2 ? sequence.parameters[1] : 0;
  if (sequence.introducer == 'O' && sequence.parameterCount == 1)
    modifierParameter = sequence.parameters[0];
  int modifiers = extraModifiers | (modifierParameter > 1 ? modifierParameter - 1 : 0);

  if (sequence.introducer == '[') {
    // rxvt ends its Ctrl forms with ^ and its Ctrl-Shift forms with @.
    int finalModifiers = sequence.final == '^'   ? kCtrlBit
                         : sequence.final == '@' ? kCtrlBit | kShiftBit
                                                 : 0;
    if (sequence.final == '~' || finalModifiers != 0) {
      for (const NumberKey& entry : kNumberKeys) {
        if (entry.number == sequence.parameters[0]) {
          return namedKey(entry.name, modifiers | finalModifiers | entry.modifiers);
        }
      }
      return {};
    }
    for (const LetterKey& entry : kCsiLetterKeys) {
      if (entry.final == sequence.final) return namedKey(entry.name, modifiers | entry.modifiers);
    }
    return {};
  }
  for (const LetterKey& entry : kSs3LetterKeys) {
    if (entry.final == sequence.final) return namedKey(entry.name, modifiers | entry.modifiers);
  }
  std::size_t at = kKeypadFinals.find(sequence.final);
  if (at != std::string_view::npos) return characterKey(kKeypadChars[at]);
  return {};
}

bool startsSequence(std::string_view bytes, std::size_t at) {
  return bytes.size() > at + 1 && bytes[at] == kEsc &&
         (bytes[at + 1] == '[' || bytes[at + 1] == 'O');
}

std::optional<DecodedKey> decodeEscape(std::string_view bytes, bool final) {
  const Key esc = characterKey(kEsc);
  if (bytes.size() == 1) {
    if (!final) return std::nullopt;
    return DecodedKey{1, esc};
  }
  char next = bytes[1];
  if (next == '[' || next == 'O') {
    Sequence sequence = scanSequence(bytes);
    switch (sequence.status) {
      case Sequence::Status::kComplete:
        return DecodedKey{sequence.length, sequenceKey(sequence, 0)};
      case Sequence::Status::kBroken:
        return DecodedKey{sequence.length, {}};
      case Sequence::Status::kIncomplete:
        if (!final) return std::nullopt;
        // ESC [ or ESC O alone was Alt with that key; anything longer is half a sequence.
        if (bytes.size() == 2) return DecodedKey{2, altKey(next)};
        return DecodedKey{bytes.size(), {}};
    }
  }
  if (next == kEsc) {
    // ESC ESC [ ... is Alt with a key that sends a sequence (rxvt); otherwise the first ESC
    // was the Esc key on its own.
    if (bytes.size() == 2 || (bytes.size() == 3 && (bytes[2] == '[' || bytes[2] == 'O'))) {
      if (!final) return std::nullopt;
      return DecodedKey{1, esc};
    }
    if (!startsSequence(bytes, 1)) return DecodedKey{1, esc};
    Sequence sequence = scanSequence(bytes.substr(1));
    if (sequence.status == Sequence::Status::kComplete) {
      return DecodedKey{1 + sequence.length, sequenceKey(sequence, kAltBit)};
    }
    if (sequence.status == Sequence::Status::kIncomplete && !final) return std::nullopt;
    return DecodedKey{1, esc};
  }
  if (static_cast<unsigned char>(next) >= 0x80) return DecodedKey{1, esc};
  return DecodedKey{2, altKey(next)};
}

// The number of bytes of the UTF-8 character that `lead` begins; 0 for a byte that begins none.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

// A character beyond ASCII is the byte of code page 437 that shows it, or nothing.
std::optional<DecodedKey> decodeCharacter(std::string_view bytes, bool utf8, bool final) {
  if (!utf8) return DecodedKey{1, {}};
  std::size_t length = utf8Length(static_cast<unsigned char>(bytes[0]));
  if (length == 0) return DecodedKey{1, {}};
  for (std::size_t i = 1; i < length && i < bytes.size(); ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xc0) != 0x80) return DecodedKey{i, {}};
  }
  if (bytes.size() < length) {
    if (!final) return std::nullopt;
    return DecodedKey{bytes.size(), {}};
  }
  std::string_view character = bytes.substr(0, length);
  for (int byte = 128; byte < 256; ++byte) {
    if (cp437Glyph(static_cast<std::uint8_t>(byte)) == character) {
      return DecodedKey{length, characterKey(static_cast<char>(byte))};
    }
  }
  return DecodedKey{length, {}};
}

// xterm's bracketed paste: what comes between these was pasted, not typed.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// How many bytes at the end of `bytes` may be the start of the paste's end, still to come whole.
std::size_t partOfPasteEnd(std::string_view bytes) {
  for (std::size_t length = std::min(bytes.size(), kPasteEnd.size() - 1); length > 0; --length) {
    if (kPasteEnd.starts_with(bytes.substr(bytes.size() - length))) return length;
  }
  return 0;
}

// A byte of pasted text as the key that types it: line ends (CR, LF or CR LF) are Enter.
std::optional<Key> pastedByte(unsigned char byte, bool afterCarriageReturn) {
  if (byte == '\r') return kEnterKey;
  if (byte == '\n') {
    if (afterCarriageReturn) return std::nullopt;
    return kEnterKey;
  }
  if (byte == '\t' || (byte >= 32 && byte < 127)) return characterKey(static_cast<char>(byte));
  return std::nullopt;
}

// The key capabilities of terminfo that name a key of the console. kf13 to kf60 are the function
// keys with Shift, Ctrl, Ctrl and Shift, and Alt, twelve each, as xterm and the Linux console
// number them; the modified cursor keys of xterm are read by the tables above.
struct DescribedKey {
  std::string_view capability;
  NamedKey name;
  int modifiers;
};
// clang-format off
constexpr DescribedKey kDescribedKeys[] = {
    {"kcuu1", NamedKey::kUp, 0},     {"kcud1", NamedKey::kDown, 0},   {"kcub1", NamedKey::kLeft, 0},
    {"kcuf1", NamedKey::kRight, 0},  {"khome", NamedKey::kHome, 0},   {"kend", NamedKey::kEnd, 0},
    {"kpp", NamedKey::kPgUp, 0},     {"knp", NamedKey::kPgDn, 0},     {"kich1", NamedKey::kIns, 0},
    {"kdch1", NamedKey::kDel, 0},    {"kcbt", NamedKey::kBackTab, kShiftBit},
};
// clang-format on
constexpr int kFunctionKeys = 12;
// The modifiers of kf1 and up, a block of twelve each.
constexpr int kFunctionKeyBlocks[] = {0, kShiftBit, kCtrlBit, kCtrlBit | kShiftBit, kAltBit};

// The key a capability names, if it is one of the console's.
std::optional<Key> keyOfCapability(std::string_view name) {
  if (name.starts_with("kf") && name.size() > 2 && isAsciiDigit(name[2])) {
    int number = 0;
    for (char digit : name.substr(2)) {
      if (!isAsciiDigit(digit)) return std::nullopt;
      number = number * 10 + (digit - '0');
    }
    const int block = (number - 1) / kFunctionKeys;
    if (number < 1 || block >= static_cast<int>(std::size(kFunctionKeyBlocks))) return std::nullopt;
    return namedKey(static_cast<NamedKey>((number - 1) % kFunctionKeys),
                    kFunctionKeyBlocks[static_cast<std::size_t>(block)]);
  }
  for (const DescribedKey& described : kDescribedKeys) {
    if (described.capability == name) return namedKey(described.name, described.modifiers);
  }
  return std::nullopt;
}

}  // namespace

std::vector<KeySequence> describedKeys(const std::vector<KeyCapability>& capabilities) {
  std::vector<KeySequence> keys;
  for (const KeyCapability& capability : capabilities) {
    if (capability.bytes.size() < 2 || capability.bytes[0] != kEsc) continue;
    if (std::optional<Key> key = keyOfCapability(capability.name)) {
      keys.push_back({std::string(capability.bytes), *key});
    }
  }
  return keys;
}

std::optional<DecodedKey> decodeTerminalKey(std::string_view bytes, bool utf8, bool final) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (lead == static_cast<unsigned char>(kEsc)) return decodeEscape(bytes, final);
  if (lead >= 0x80) return decodeCharacter(bytes, utf8, final);
  return DecodedKey{1, byteKey(lead)};
}

void TerminalKeyDecoder::feed(std::string_view bytes) {
  held_ += bytes;
  decodeHeld(false);
}

void TerminalKeyDecoder::expire() { decodeHeld(true); }

void TerminalKeyDecoder::endPaste() {
  if (!pasting_) return;
  pasting_ = false;
  decodeHeld(false);
}

std::optional<TerminalKey> TerminalKeyDecoder::nextKey() {
  if (keys_.empty()) return std::nullopt;
  const TerminalKey key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalKeyDecoder::clear() {
  held_.clear();
  keys_.clear();
  pasting_ = false;
}

void TerminalKeyDecoder::decodeHeld(bool final) {
  std::size_t used = 0;
  while (used < held_.size()) {
    std::string_view rest = std::string_view(held_).substr(used);
    if (pasting_) {
      std::size_t taken = takePasted(rest);
      if (taken == 0) break;
      used += taken;
      continue;
    }
    if (rest.starts_with(kPasteStart)) {
      pasting_ = true;
      pastedKeys_ = 0;
      afterCarriageReturn_ = false;
      used += kPasteStart.size();
      continue;
    }
    std::optional<DecodedKey> decoded = describedKey(rest, final);
    if (!decoded) break;
    if (decoded->length == 0) decoded = decodeTerminalKey(rest, utf8_, final);
    if (!decoded) break;
    if (decoded->key) keys_.push_back({*decoded->key, false});
    used += decoded->length;
  }
  held_.erase(0, used);
}

std::optional<DecodedKey> TerminalKeyDecoder::describedKey(std::string_view bytes,
                                                           bool final) const {
  DecodedKey found;
  if (bytes[0] != kEsc) return found;
  bool mayGrow = false;
  for (const KeySequence& sequence : described_) {
    if (bytes.starts_with(sequence.bytes) && sequence.bytes.size() > found.length) {
      found = {sequence.bytes.size(), sequence.key};
    } else if (sequence.bytes.size() > bytes.size() && sequence.bytes.starts_with(bytes)) {
      mayGrow = true;
    }
  }
  // Held while it may still become a longer sequence; once no more come, the other tables read it.
  if (mayGrow && !final) return std::nullopt;
  return found;
}

std::size_t TerminalKeyDecoder::takePasted(std::string_view bytes) {
  std::size_t end = bytes.find(kPasteEnd);
  const bool ends = end != std::string_view::npos;
  if (!ends) end = bytes.size() - partOfPasteEnd(bytes);
  std::size_t at = 0;
  while (at < end) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x80) {
      std::optional<DecodedKey> decoded = decodeCharacter(bytes.substr(at, end - at), utf8_, ends);
      if (!decoded) break;  // half a character: the rest is still to come
      addPasted(decoded->key);
      at += decoded->length;
      continue;
    }
    addPasted(pastedByte(byte, afterCarriageReturn_));
    afterCarriageReturn_ = byte == '\r';
    ++at;
  }
  if (ends && at == end) {
    pasting_ = false;
    return end + kPasteEnd.size();
  }
  return at;
}

void TerminalKeyDecoder::addPasted(std::optional<Key> key) {
  if (!key || pastedKeys_ >= kMaxPastedKeys) return;
  ++pastedKeys_;
  keys_.push_back({*key, true});
}

}  // namespace coursh
