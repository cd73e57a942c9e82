// What a console back end provides: it presents the screen model and supplies keys. The terminal
// back end (terminfo), the plain back end (plain lines for screen readers) and the headless back
// end (scripted keys) are its implementations.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "services/console/keys.h"

namespace coursh {

class Screen;

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Shows the grid and the cursor as they are now.
  virtual void present(const Screen& screen) = 0;
  // The next key, blocking until there is one. A headless back end whose keys have run out ends
  // the program (throws ProgramEnd).
  virtual Key waitKey(const Screen& screen) = 0;
  // A key if one is waiting; never blocks.
  virtual std::optional<Key> pollKey(const Screen& screen) = 0;
  // Drops every key typed so far.
  virtual void discardKeys() = 0;
  virtual void bell() = 0;
  // Writes a control that the terminal plays as sound (its Play Sound control), whole, between
  // frames; from any thread. A back end without a terminal of its own to paint, and a terminal
  // handed back for now, drop it.
  virtual void playSound(std::string_view /*control*/) {}
  // Hands the terminal back in its normal mode (for a command), and takes it again afterwards.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Leaves the terminal for good; `lastWords`, when there are any, are printed on standard error
  // afterwards, as a line of their own.
  virtual void restore(std::string_view lastWords) = 0;
  // The number of the signal that ended the program, or 0 when none did.
  virtual int endSignal() const { return 0; }
  // Whether a person sits at this console (the fatal error display waits for a key only then).
  virtual bool interactive() const = 0;
  // Typed-line entry begins or ends: there Ctrl-Z is a character and pasted text is typed.
  virtual void setTypedLineEntry(bool /*on*/) {}
  // A wait that reads no key (a tune played in the foreground) begins or ends: Ctrl-Z suspends
  // there too, where it would suspend at a key wait, and the keys typed meanwhile are kept.
  virtual void setKeysUnread(bool /*on*/) {}
  // Acts on a stop that came while no key was waited for, from within such a wait: the program
  // is suspended with the terminal handed back and `screen` shown whole again once continued.
  // Throws nothing; an ending signal is left for what ends the wait.
  virtual void attendStop(const Screen& /*screen*/) {}
  // Whether a stop has come that nothing has acted on yet; from the program's thread.
  virtual bool stopPending() const { return false; }

  // How the back end rings for a key it refuses itself (one that arrives while the screen cannot
  // be seen): the console's own bell, heard and traced like any other.
  void setRefusalBell(std::function<void()> ring) { refusalBell_ = std::move(ring); }

 protected:
  void ringForRefusedKey() {
    if (refusalBell_) return refusalBell_();
    bell();
  }

 private:
  std::function<void()> refusalBell_;
};

}  // namespace coursh
