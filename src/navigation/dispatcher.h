// The action dispatcher, the one place that carries out an Action by its kind, and the
// function-key handler that gives F1 to F4, F8, F9 and F10 one meaning on every screen.
#pragma once

namespace coursh {

struct Program;
class Navigator;

void dispatchAction(Program& program);
void handleFunctionKey(Program& program);
// The two above as the Navigator that start-up gives the Program, for the viewers and exits.
const Navigator& dispatcher();

}  // namespace coursh
