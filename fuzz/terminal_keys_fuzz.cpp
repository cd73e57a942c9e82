// The decoder of the terminal's key bytes over any bytes: every key it gives is a byte or a scan
// code, each decoding takes at least one byte and no more than there are, and bytes that arrive
// in pieces give the same keys as the same bytes in one piece, pasted text included.
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "services/console/keys.h"
#include "services/terminal/terminal_keys.h"

namespace coursh::fuzz {
namespace {

void checkKey(const Key& key) {
  check(key.code >= 0 && key.code <= 255, "a key is a byte or a scan code");
}

std::vector<TerminalKey> drain(TerminalKeyDecoder& decoder) {
  std::vector<TerminalKey> keys;
  while (std::optional<TerminalKey> key = decoder.nextKey()) {
    checkKey(key->key);
    keys.push_back(*key);
  }
  return keys;
}

// The keys of `bytes` fed in pieces whose lengths the bytes themselves choose.
std::vector<TerminalKey> keysInPieces(std::string_view bytes, bool utf8) {
  TerminalKeyDecoder decoder(utf8);
  std::vector<TerminalKey> keys;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t piece = 1 + static_cast<unsigned char>(bytes[at]) % 7;
    decoder.feed(bytes.substr(at, piece));
    at += piece;
    for (const TerminalKey& key : drain(decoder)) keys.push_back(key);
  }
  decoder.expire();
  for (const TerminalKey& key : drain(decoder)) keys.push_back(key);
  return keys;
}

}  // namespace

void fuzzTerminalKeys(std::string_view bytes) {
  for (bool utf8 : {true, false}) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
      std::optional<DecodedKey> decoded = decodeTerminalKey(rest, utf8, true);
      check(decoded.has_value(), "a final decoding always gives a key");
      check(decoded->length >= 1 && decoded->length <= rest.size(), "a key takes its own bytes");
      if (decoded->key) checkKey(*decoded->key);
      rest.remove_prefix(decoded->length);
    }
    TerminalKeyDecoder whole(utf8);
    whole.feed(bytes);
    whole.expire();
    check(drain(whole) == keysInPieces(bytes, utf8), "pieces decode as the whole");
  }
}

}  // namespace coursh::fuzz
