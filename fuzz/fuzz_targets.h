// The fuzz targets: one entry point per input format, each taking arbitrary bytes. libFuzzer
// drives them in the fuzz build, and the test suite feeds them every kept case of fuzz/.
// An entry point returns normally for any input; a fault shows as a crash or a failed check.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace coursh::fuzz {

struct FuzzTarget {
  std::string_view name;
  void (*run)(std::string_view bytes);
};

// Every target, by the name of its directories under fuzz/corpus and fuzz/regressions.
std::span<const FuzzTarget> fuzzTargets();
// The target of that name, or null.
const FuzzTarget* fuzzTargetNamed(std::string_view name);

// A property every input must keep; aborts (a finding for the fuzzer) when it does not hold.
void check(bool condition, const char* what);

}  // namespace coursh::fuzz
