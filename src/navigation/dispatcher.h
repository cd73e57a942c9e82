// The action dispatcher, the one place that carries out an Action by its kind, and the
// function-key handler that gives F1 to F4, F8, F9 and F10 one meaning on every screen.
#pragma once

namespace coursh {

struct Action;
struct Program;
class Navigator;

// Carries out `action` by its kind; currentAction holds, on return, what the viewer left there.
void dispatchAction(Program& program, const Action& action);
// The Esc request: a step back to the menu before, except inside a sequence or a question.
void dispatchStepBack(Program& program);
void handleFunctionKey(Program& program);
// The two above as the Navigator that start-up gives the Program, for the viewers and exits.
const Navigator& dispatcher();

}  // namespace coursh
