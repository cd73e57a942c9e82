// The console the screens write to: the screen model plus a back end that shows it and supplies
// keys. Every key passes the console's own filter, so both back ends deliver the same keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/console/console_backend.h"
#include "services/console/keys.h"
#include "services/console/screen.h"

namespace coursh {

class Trace;

class Console {
 public:
  // Bells go to the back end, and to the trace when there is one.
  explicit Console(ConsoleBackend& backend, Trace* trace = nullptr);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  ConsoleBackend& backend() { return backend_; }

  void clearScreen() { screen_.clearScreen(); }
  void setColors(int foreground, int background) { screen_.setColors(foreground, background); }
  void setForeground(int foreground) { screen_.setForeground(foreground); }
  void moveCursor(int row, int column) { screen_.moveCursor(row, column); }
  void writeText(std::string_view text) { screen_.writeText(text); }
  void writeLine(std::string_view text) { screen_.writeLine(text); }
  void beep() { screen_.beep(); }
  // Where the terminal shows its cursor while this screen waits (see Screen::parkCursor).
  void parkCursor(int row, int column) { screen_.parkCursor(row, column); }
  // Typed-line entry begins or ends, for the back end.
  void setTypedLineEntry(bool on) { backend_.setTypedLineEntry(on); }
  // A wait that reads no key begins or ends, and a stop that came during it (ConsoleBackend's).
  void setKeysUnread(bool on) { backend_.setKeysUnread(on); }
  void attendStop() { backend_.attendStop(screen_); }

  // A key if one is waiting; dropped extended keys never come out.
  std::optional<Key> pollKey();
  // Blocks until a key arrives; the screen is presented first.
  Key waitKey();
  // How many keys pollKey and waitKey have handed out so far.
  std::uint64_t keysRead() const { return keysRead_; }
  void present();

 private:
  ConsoleBackend& backend_;
  Screen screen_;
  std::uint64_t keysRead_ = 0;
};

}  // namespace coursh
