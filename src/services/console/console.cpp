// The console: presenting the model and filtering keys.
#include "services/console/console.h"

#include "services/base/trace.h"
#include "services/console/keys.h"

namespace coursh {

Console::Console(ConsoleBackend& backend, Trace* trace) : backend_(backend) {
  screen_.setBellHandler([this, trace] {
    backend_.bell();
    if (trace != nullptr) trace->event("beep");
  });
  backend_.setRefusalBell([this] { screen_.beep(); });
}

void Console::present() { backend_.present(screen_); }

std::string Console::pollKey() {
  for (;;) {
    std::string key = backend_.pollKey(screen_);
    if (key.empty()) return key;
    if (isExtendedKey(key) && !isAcceptedScanCode(keyCodeOf(key))) continue;
    ++keysRead_;
    screen_.unpark();
    return key;
  }
}

std::string Console::waitKey() {
  for (;;) {
    std::string key = backend_.waitKey(screen_);
    if (isExtendedKey(key) && !isAcceptedScanCode(keyCodeOf(key))) continue;
    ++keysRead_;
    screen_.unpark();
    return key;
  }
}

}  // namespace coursh
