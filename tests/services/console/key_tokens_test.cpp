// The key tokens of a key script and the keys they stand for.
#include "services/console/key_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/console/keys.h"
#include "support/key_values.h"

namespace coursh {
namespace {

Key ext(int scanCode) { return extendedKey(scanCode); }
// The parameter is an int so that control codes such as 27 can be written as numbers in the
// tables.
Key chr(int byte) { return characterKey(static_cast<char>(byte)); }

TEST(KeyTokensTest, EachTokenGivesItsKey) {
  struct Case {
    const char* token;
    Key key;
  };
  // Names match in either case ("Enter", "ENTER", "f10"), but a single character keeps its own
  // case. Ctrl with a letter gives the letter's place in the alphabet, so Ctrl-Z is 26. F1 to F10
  // have consecutive scan codes from 59, 84 with Shift, 94 with Ctrl and 104 with Alt, so F8 is 59
  // + 7 = 66; F11 and F12 lie outside those runs. Comma and space need names because they separate
  // or surround tokens in a script.
  const Case kCases[] = {
      {"a", chr('a')},         {"B", chr('B')},          {"?", chr('?')},
      {"-", chr('-')},         {"*", chr('*')},          {"comma", chr(',')},
      {"space", chr(' ')},     {"Enter", chr('\r')},     {"ENTER", chr('\r')},
      {"Esc", chr(27)},        {"Tab", chr('\t')},       {"Backspace", chr(8)},
      {"Up", ext(72)},         {"Down", ext(80)},        {"Left", ext(75)},
      {"Right", ext(77)},      {"Home", ext(71)},        {"End", ext(79)},
      {"PgUp", ext(73)},       {"PgDn", ext(81)},        {"Ins", ext(82)},
      {"Del", ext(83)},        {"F1", ext(59)},          {"F8", ext(66)},
      {"f10", ext(68)},        {"F11", ext(133)},        {"F12", ext(134)},
      {"Shift-F1", ext(84)},   {"Shift-F10", ext(93)},   {"Ctrl-F1", ext(94)},
      {"Ctrl-F10", ext(103)},  {"Alt-F1", ext(104)},     {"Alt-F10", ext(113)},
      {"Shift-F11", ext(135)}, {"Shift-F12", ext(136)},  {"Ctrl-F11", ext(137)},
      {"Ctrl-F12", ext(138)},  {"Alt-F11", ext(139)},    {"Alt-F12", ext(140)},
      {"Ctrl-Left", ext(115)}, {"Ctrl-Right", ext(116)}, {"Ctrl-End", ext(117)},
      {"Ctrl-PgDn", ext(118)}, {"Ctrl-Home", ext(119)},  {"Ctrl-PgUp", ext(132)},
      {"Ctrl-A", chr(1)},      {"ctrl-c", chr(3)},       {"Ctrl-Z", chr(26)},
      {"Alt-Q", ext(16)},      {"Alt-P", ext(25)},       {"Alt-A", ext(30)},
      {"Alt-L", ext(38)},      {"Alt-Z", ext(44)},       {"Alt-M", ext(50)},
      {"alt-x", ext(45)},      {"Alt-1", ext(120)},      {"Alt-0", ext(129)},
      {"Shift-Tab", ext(15)},
  };
  for (const Case& c : kCases) {
    KeyScript script = parseKeyScript(c.token);
    EXPECT_EQ(script.error, "") << c.token;
    // The whole list is compared, so a token that gave an extra key would fail as well.
    EXPECT_EQ(script.keys, Keys{c.key}) << c.token;
  }
}

TEST(KeyTokensTest, ScriptsOfSeveralTokens) {
  struct Case {
    const char* tokens;
    Keys keys;
  };
  // Commas and line ends separate tokens, empty tokens are skipped, and blanks around a token are
  // trimmed, though those inside a text stay. A repeat count covers the whole token: "text:ab*2"
  // types abab, and "x*0" types nothing. In "**2" the first star is the key and the second starts
  // the count.
  const Case kCases[] = {
      {"", {}},
      {",,\n,", {}},
      {"a,b", {chr('a'), chr('b')}},
      {" a , Enter ", {chr('a'), chr('\r')}},
      {"F8\ntext:hi there\r\nEnter",
       {ext(66), chr('h'), chr('i'), chr(' '), chr('t'), chr('h'), chr('e'), chr('r'), chr('e'),
        chr('\r')}},
      {"Down*3", {ext(80), ext(80), ext(80)}},
      {"text:ab*2,x*0", {chr('a'), chr('b'), chr('a'), chr('b')}},
      {"**2", {chr('*'), chr('*')}},
      {"text:", {}},
      {"TEXT:Ab", {chr('A'), chr('b')}},
  };
  for (const Case& c : kCases) {
    KeyScript script = parseKeyScript(c.tokens);
    EXPECT_EQ(script.error, "") << c.tokens;
    EXPECT_EQ(script.keys, c.keys) << c.tokens;
  }
}

TEST(KeyTokensTest, AnUnknownTokenIsNamed) {
  struct Case {
    const char* tokens;
    const char* error;
  };
  // The message quotes the whole token with its repeat count, as in 'Entr*2', so it can be found
  // in the script. A star needs both a token before it and a count after it, hence "a*" and "*3"
  // are unknown. A count above 100000 gets a message of its own, since the token itself is well
  // formed.
  const Case kCases[] = {
      {"a,Foo,b", "unknown key token 'Foo'"},
      {"F13", "unknown key token 'F13'"},
      {"Shift-F0", "unknown key token 'Shift-F0'"},
      {"Ctrl-1", "unknown key token 'Ctrl-1'"},
      {"Alt-!", "unknown key token 'Alt-!'"},
      {"Entr*2", "unknown key token 'Entr*2'"},
      {"a*", "unknown key token 'a*'"},
      {"*3", "unknown key token '*3'"},
      {"é", "unknown key token 'é'"},
      {"a*1000001", "key token 'a*1000001' repeats more than 100000 times"},
  };
  for (const Case& c : kCases) EXPECT_EQ(parseKeyScript(c.tokens).error, c.error) << c.tokens;
}

}  // namespace
}  // namespace coursh
