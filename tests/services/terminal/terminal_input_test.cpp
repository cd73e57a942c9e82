// Reading a terminal's keys from its input, here a pipe: what has come is decoded without
// waiting, a wait returns with what comes, and the end of the input is noticed. ESCDELAY's value
// becomes the escape delay, within bounds.
#include "services/terminal/terminal_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "services/console/keys.h"
#include "support/key_values.h"

namespace coursh {
namespace {

class KeyReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds), 0);
    reader.emplace(fds[0], true, kDefaultEscapeDelay);
  }
  void TearDown() override {
    close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  Keys keys() {
    Keys all;
    while (std::optional<TerminalKey> key = reader->nextKey()) all.push_back(key->key);
    return all;
  }
  int fds[2] = {-1, -1};
  std::optional<KeyReader> reader;
};

TEST_F(KeyReaderTest, DecodesWhatHasComeAndNoticesTheEnd) {
  reader->readWaiting();
  EXPECT_TRUE(keys().empty());
  type("a\x1b[A");
  reader->readWaiting();
  EXPECT_EQ(keys(), (Keys{characterKey('a'), extendedKey(kScanUp)}));

  type("b");
  reader->wait(-1);
  EXPECT_EQ(keys(), typedKeys("b"));
  EXPECT_FALSE(reader->inputGone());

  close(fds[1]);
  fds[1] = -1;
  reader->wait(-1);
  EXPECT_TRUE(reader->inputGone());
}

TEST(EscapeDelayTest, FromTheValueOfEscdelay) {
  struct Case {
    const char* value;
    long milliseconds;
  };
  const Case cases[] = {
      {"", 25}, {"0", 0}, {"100", 100}, {"x", 25}, {"-5", 25}, {"10 ", 25}, {"99999999999", 10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeDelayFrom(c.value).count(), c.milliseconds) << c.value;
  }
}

}  // namespace
}  // namespace coursh
