// The screens' way back to the dispatcher: a viewer or an exit that carries out an Action or a
// function key asks the Navigator its Program holds, so it never includes the navigation/ code
// that implements both. Start-up sets the Navigator before the first screen.
#pragma once

namespace coursh {

struct Action;
struct Program;

class Navigator {
 public:
  virtual ~Navigator() = default;

  // Carries out `action` by its kind.
  virtual void dispatchAction(Program& program, const Action& action) const = 0;
  // Gives the extended key in `lastKey` its meaning on every screen (F1 to F4, F8, F9, F10).
  virtual void handleFunctionKey(Program& program) const = 0;
};

}  // namespace coursh
