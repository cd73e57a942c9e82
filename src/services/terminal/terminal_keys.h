// Turns the bytes a terminal sends for its keys into console keys: a character key with its byte,
// an extended key with its scan code. The sequences that the terminal's description names for its
// keys come first; then the sequences of xterm, tmux, rxvt and the Linux console with xterm's
// modifier forms; any other sequence is dropped whole, so no stray byte of it reaches a screen.
// Text the terminal brackets as pasted comes out as keys marked pasted, for the back end to judge.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/console/keys.h"

namespace coursh {

// Bytes of a sequence that has not ended by then are dropped; holding more would only hide keys.
inline constexpr std::size_t kMaxKeySequence = 32;
// A paste keeps no more keys than this, more than a comments window takes; the rest is dropped.
inline constexpr std::size_t kMaxPastedKeys = 4096;

// A key, and whether it was pasted rather than typed.
struct TerminalKey {
  Key key;
  bool pasted = false;
  bool operator==(const TerminalKey&) const = default;
};

// The bytes a key of this terminal sends, as its description says.
struct KeySequence {
  std::string bytes;
  Key key;
};

// A key capability of terminfo by its name ("kf1", "kcuu1"), and its bytes.
struct KeyCapability {
  std::string_view name;
  std::string_view bytes;
};

// The sequences of the keys of the console among `capabilities` (kf1 to kf12 and their Shift,
// Ctrl, Ctrl-Shift and Alt forms kf13 to kf60, the cursor and editing keys, kcbt); those that are
// not an escape sequence are left out.
std::vector<KeySequence> describedKeys(const std::vector<KeyCapability>& capabilities);

// One key taken from the front of the terminal's bytes.
struct DecodedKey {
  std::size_t length = 0;  // bytes it takes, at least 1
  std::optional<Key> key;  // none for a key that is dropped
};

// The key at the front of `bytes` (not empty). Bytes that may still grow into a longer sequence
// (a lone ESC, half a UTF-8 character) give nullopt unless `final` is set: then they are taken as
// they stand, a lone ESC being the Esc key. `utf8` says how characters beyond ASCII arrive.
std::optional<DecodedKey> decodeTerminalKey(std::string_view bytes, bool utf8, bool final);

// The decoding of a stream of bytes that arrive in pieces. A piece may end inside a sequence; the
// bytes are then held until more come or the caller decides that no more will (expire). Between
// the start and the end of a bracketed paste the bytes are text: printable characters, Tab, and
// each line end as Enter; other control bytes are dropped.
class TerminalKeyDecoder {
 public:
  explicit TerminalKeyDecoder(bool utf8, std::vector<KeySequence> described = {})
      : utf8_(utf8), described_(std::move(described)) {}

  void feed(std::string_view bytes);
  // Bytes are held that may begin a longer sequence; after the escape delay call expire().
  bool holding() const { return !pasting_ && !held_.empty(); }
  // No more bytes will complete what is held: take it as it stands.
  void expire();
  // Inside a paste whose end has not come yet.
  bool pasting() const { return pasting_; }
  // The terminal will not end the paste (its input went quiet): what follows is typed again.
  void endPaste();
  // A decoded key is waiting.
  bool ready() const { return !keys_.empty(); }
  // The next decoded key, if any.
  std::optional<TerminalKey> nextKey();
  void clear();

 private:
  void decodeHeld(bool final);
  // The described key at the front of `bytes`: its length and key; length 0 for none, and
  // nullopt while `bytes` may still grow into one.
  std::optional<DecodedKey> describedKey(std::string_view bytes, bool final) const;
  // Takes pasted text from the front of `bytes`; returns how many bytes it used.
  std::size_t takePasted(std::string_view bytes);
  void addPasted(std::optional<Key> key);

  bool utf8_;
  std::vector<KeySequence> described_;
  std::string held_;
  std::deque<TerminalKey> keys_;
  bool pasting_ = false;
  std::size_t pastedKeys_ = 0;
  bool afterCarriageReturn_ = false;
};

}  // namespace coursh
