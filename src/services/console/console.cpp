// The console: presenting the model and filtering keys.
#include "services/console/console.h"

#include "services/base/trace.h"
#include "services/console/keys.h"

namespace coursh {

Console::Console(ConsoleBackend& backend, Trace* trace) : backend_(backend) {
  // The handlers keep this console's address and the trace pointer, so both must outlive the last
  // bell.
  screen_.setBellHandler([this, trace] {
    backend_.bell();
    if (trace != nullptr) trace->event("beep");
  });
  backend_.setRefusalBell([this] { screen_.beep(); });
}

void Console::present() { backend_.present(screen_); }

std::optional<Key> Console::pollKey() {
  for (;;) {
    std::optional<Key> key = backend_.pollKey(screen_);
    // Empty only when the back end has none: a dropped key leads to another poll.
    if (!key) return key;
    if (key->extended && !isAcceptedScanCode(key->code)) continue;
    ++keysRead_;
    screen_.unpark();
    return key;
  }
}

Key Console::waitKey() {
  for (;;) {
    const Key key = backend_.waitKey(screen_);
    // A dropped key is not counted and leaves the cursor parked; the wait starts over.
    if (key.extended && !isAcceptedScanCode(key.code)) continue;
    ++keysRead_;
    screen_.unpark();
    return key;
  }
}

}  // namespace coursh
