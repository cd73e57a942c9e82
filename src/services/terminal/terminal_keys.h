// Turns the bytes a terminal sends for its keys into console keys: one byte for a character key,
// byte 0 and a scan code for an extended key. The sequences of xterm, tmux and the Linux console
// are known; any other sequence is dropped whole, so no stray byte of it reaches a screen.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace coursh {

// Bytes of a sequence that has not ended by then are dropped; holding more would only hide keys.
inline constexpr std::size_t kMaxKeySequence = 32;

// One key taken from the front of the terminal's bytes.
struct DecodedKey {
  std::size_t length = 0;  // bytes it takes, at least 1
  std::string key;         // in console form; empty for a key that is dropped
};

// The key at the front of `bytes` (not empty). Bytes that may still grow into a longer sequence
// (a lone ESC, half a UTF-8 character) give nullopt unless `final` is set: then they are taken as
// they stand, a lone ESC being the Esc key. `utf8` says how characters beyond ASCII arrive.
std::optional<DecodedKey> decodeTerminalKey(std::string_view bytes, bool utf8, bool final);

// The decoding of a stream of bytes that arrive in pieces. A piece may end inside a sequence; the
// bytes are then held until more come or the caller decides that no more will (expire).
class TerminalKeyDecoder {
 public:
  explicit TerminalKeyDecoder(bool utf8) : utf8_(utf8) {}

  void feed(std::string_view bytes);
  // Bytes are held that may begin a longer sequence; after the escape delay call expire().
  bool holding() const { return !held_.empty(); }
  // No more bytes will complete what is held: take it as it stands.
  void expire();
  // The next decoded key, if any.
  std::optional<std::string> nextKey();
  void clear();

 private:
  void decodeHeld(bool final);

  bool utf8_;
  std::string held_;
  std::deque<std::string> keys_;
};

}  // namespace coursh
