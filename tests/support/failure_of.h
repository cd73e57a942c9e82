// The failure an operation raises, for the tests that expect one: they compare its message.
#pragma once

#include <functional>
#include <string>

#include "services/base/program_end.h"

namespace coursh::testing {

// The message of the FatalError that `operation` raises, or "" when it raises none; anything else
// it throws (ProgramEnd included) passes on.
inline std::string failureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const FatalError& error) {
    return error.message;
  }
  return {};
}

}  // namespace coursh::testing
