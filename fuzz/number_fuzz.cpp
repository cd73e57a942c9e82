// numberFromText over any text: a value in range or "Overflow", and blanks, tabs, CR and LF
// anywhere change nothing, since the reader ignores them wherever they stand.
#include <optional>
#include <string>

#include "fuzz_targets.h"
#include "services/base/program_end.h"
#include "services/base/text_ops.h"

namespace coursh::fuzz {
namespace {

// The value, or nothing for an overflow; every other failure escapes.
std::optional<int> numberOrOverflow(std::string_view text) {
  try {
    return numberFromText(text);
  } catch (const FatalError& error) {
    check(error.message == kOverflow, "the number reader fails only with Overflow");
    return std::nullopt;
  }
}

}  // namespace

void fuzzNumber(std::string_view bytes) {
  std::optional<int> value = numberOrOverflow(bytes);
  if (value) check(*value >= -32768 && *value <= 32767, "the number is in range");
  std::string packed;
  for (char c : bytes) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') packed += c;
  }
  check(numberOrOverflow(packed) == value, "blanks anywhere are ignored");
}

}  // namespace coursh::fuzz
