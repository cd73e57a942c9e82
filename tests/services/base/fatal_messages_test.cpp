// The fatal messages table: each message keeps the address the display has always shown with it.
#include "services/base/fatal_messages.h"

#include <gtest/gtest.h>

#include <set>

namespace coursh {
namespace {

TEST(FatalMessagesTest, EachMessageHasItsOwnAddress) {
  struct Case {
    std::string_view text;
    std::uint16_t address;
  };
  const Case kCases[] = {
      {kIllegalFunctionCall, 0x0010}, {kFileNotFound, 0x0060}, {kDiskFull, 0x00A0},
      {kPathFileAccessError, 0x0110}, {kPathNotFound, 0x0120}, {"no such message", 0x0130},
  };
  for (const Case& c : kCases) EXPECT_EQ(fatalMessageFor(c.text).address, c.address) << c.text;
  EXPECT_EQ(fatalMessageFor("no such message").text, kUnprintableError);

  std::set<std::uint16_t> addresses;
  for (const FatalMessage& message : kFatalMessages) addresses.insert(message.address);
  EXPECT_EQ(addresses.size(), kFatalMessages.size());
}

}  // namespace
}  // namespace coursh
