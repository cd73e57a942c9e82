// The console on the headless back end: keys in script order, extended keys filtered as the key
// poll filters them, bells counted, and the end of the script ending the program.
#include "services/console/console.h"

#include <gtest/gtest.h>

#include "services/base/program_end.h"
#include "services/console/headless_backend.h"
#include "services/console/keys.h"
#include "support/key_values.h"

namespace coursh {
namespace {

// The dropped codes sit beside the ends of the accepted ranges, such as 2 and 4 around 3 or 141
// after 140, so a bound that is off by one shows here.
TEST(KeysTest, AcceptedScanCodes) {
  constexpr int kAccepted[] = {3,  15, 16, 25, 30, 38, 44,  50,  59,  68,  71,
                               73, 75, 77, 79, 83, 84, 113, 114, 132, 133, 140};
  constexpr int kDropped[] = {0, 1, 2, 4, 14, 26, 29, 39, 43, 51, 58, 69, 70, 74, 76, 78, 141, 255};
  for (int code : kAccepted) EXPECT_TRUE(isAcceptedScanCode(code)) << code;
  for (int code : kDropped) EXPECT_FALSE(isAcceptedScanCode(code)) << code;
}

// Four keys are read for three results: the poll that meets Ctrl-Up consumes it and goes on to
// Enter in the same call.
TEST(ConsoleTest, PollKeyPassesCharactersAndAcceptedKeysAndDropsTheRest) {
  const int kCtrlUp = 141;
  HeadlessBackend backend(
      {characterKey('a'), extendedKey(kScanF8), extendedKey(kCtrlUp), kEnterKey});
  Console console(backend);
  EXPECT_EQ(console.pollKey(), characterKey('a'));
  EXPECT_EQ(console.pollKey(), extendedKey(66));
  EXPECT_EQ(console.pollKey(), kEnterKey) << "Ctrl-Up is taken and dropped";
  EXPECT_EQ(console.pollKey(), std::nullopt);
  EXPECT_EQ(backend.keysRead(), 4);
}

// The dropped key is still taken from the queue, so it cannot come back on a later poll.
TEST(ConsoleTest, OnlyADroppedKeyLeftPollsAsNoKey) {
  HeadlessBackend backend({extendedKey(0)});
  Console console(backend);
  EXPECT_EQ(console.pollKey(), std::nullopt);
  EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST(ConsoleTest, WaitingWhenTheKeysAreUsedUpEndsTheProgramNormally) {
  HeadlessBackend backend(typedKeys("x"));
  Console console(backend);
  EXPECT_EQ(console.waitKey(), characterKey('x'));
  // The first wait used up the script, so the second has to throw; FAIL is reached if it returns
  // instead.
  try {
    console.waitKey();
    FAIL() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(end.lastWords.empty());
  }
}

// Added keys go behind those given to the constructor and replace none of them.
TEST(ConsoleTest, KeysAddedLaterComeAfterTheFirst) {
  HeadlessBackend backend(typedKeys("1"));
  backend.addKeys(typedKeys("23"));
  Console console(backend);
  EXPECT_EQ(backend.keysLeft(), 3u);
  std::string typed;
  for (int i = 0; i < 3; ++i) typed += characterOf(console.waitKey());
  EXPECT_EQ(typed, "123");
}

TEST(ConsoleTest, BellsReachTheBackEnd) {
  HeadlessBackend backend;
  Console console(backend);
  console.beep();
  // Both bell bytes ring and take no column, so "a" and "b" end up side by side. With the beep
  // before them that makes three.
  console.writeText("a\ab\a");
  EXPECT_EQ(backend.bells(), 3);
  EXPECT_EQ(console.screen().rowBytes(1).substr(0, 3), "ab ");
}

TEST(ConsoleTest, RestorePrintsTheLastWordsOnStandardError) {
  HeadlessBackend backend;
  ::testing::internal::CaptureStderr();
  // Empty last words print nothing, not even a line end, so the captured text holds the second
  // call's line alone.
  backend.restore("");
  backend.restore("Illegal function call");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Illegal function call\n");
}

}  // namespace
}  // namespace coursh
