// The installation of the terminal's signal handlers: an ending signal the program was started with
// ignored (nohup) stays ignored, the others are the program's, and the uninstallation gives every
// one back as it was, the signal mask included.
#include "services/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace coursh {
namespace {

using Handler = void (*)(int);

Handler handlerOf(int number) {
  struct sigaction now {};
  sigaction(number, nullptr, &now);
  return now.sa_handler;
}

void setHandler(int number, Handler handler) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  sigaction(number, &action, nullptr);
}

TEST(TerminalSignalsTest, AnIgnoredEndingSignalStaysIgnoredAndEveryOneComesBack) {
  setHandler(SIGHUP, SIG_IGN);
  setHandler(SIGTERM, SIG_DFL);
  setHandler(SIGRTMIN, SIG_IGN);
  const Handler crashBefore = handlerOf(SIGSEGV);
  sigset_t maskBefore;
  pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);
  {
    TerminalSignals signals;
    ASSERT_TRUE(signals.install(true));
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(handlerOf(SIGRTMIN), SIG_IGN);
    EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
    EXPECT_NE(handlerOf(SIGTERM), SIG_IGN);
    EXPECT_NE(handlerOf(SIGSEGV), crashBefore);
    sigset_t maskInstalled;
    pthread_sigmask(SIG_SETMASK, nullptr, &maskInstalled);
    EXPECT_EQ(sigismember(&maskInstalled, SIGTERM), sigismember(&maskBefore, SIGTERM));
    EXPECT_EQ(sigismember(&maskInstalled, SIGHUP), sigismember(&maskBefore, SIGHUP));
  }
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(handlerOf(SIGRTMIN), SIG_IGN);
  EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGSEGV), crashBefore);
  setHandler(SIGHUP, SIG_DFL);
  setHandler(SIGRTMIN, SIG_DFL);
}

}  // namespace
}  // namespace coursh
