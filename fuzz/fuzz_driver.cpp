// The libFuzzer entry point of one target; the fuzz build compiles it once per target, naming
// the target in COURSH_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_targets.h"

namespace {

const coursh::fuzz::FuzzTarget& theTarget() {
  static const coursh::fuzz::FuzzTarget* target = coursh::fuzz::fuzzTargetNamed(COURSH_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", COURSH_FUZZ_TARGET);
    std::abort();
  }
  return *target;
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  theTarget().run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
