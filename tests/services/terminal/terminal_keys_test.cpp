// The decoding of what terminals send for their keys, on the byte sequences of xterm, tmux and
// the Linux console and on those a terminal's description names: each sequence gives its console
// key, and unknown ones leave nothing behind.
#include "services/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/console/keys.h"
#include "support/key_values.h"

namespace coursh {

// GoogleTest finds this by its name.
void PrintTo(const TerminalKey& key, std::ostream* out) {  // NOLINT(readability-identifier-naming)
  if (key.pasted) *out << "pasted ";
  PrintTo(key.key, out);
}

namespace {

using TerminalKeys = std::vector<TerminalKey>;

TerminalKey ext(int scanCode) { return {extendedKey(scanCode), false}; }
TerminalKey chr(char c) { return {characterKey(c), false}; }
TerminalKey pasted(char c) { return {characterKey(c), true}; }

// Everything the bytes decode to once no more bytes come.
TerminalKeys decodeAll(std::string_view bytes, bool utf8 = true) {
  TerminalKeyDecoder decoder(utf8);
  decoder.feed(bytes);
  decoder.expire();
  TerminalKeys keys;
  while (std::optional<TerminalKey> key = decoder.nextKey()) keys.push_back(*key);
  return keys;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  TerminalKeys keys;
};

const KeyCase kCases[] = {
    // Character keys.
    {"letter", "a", {chr('a')}},
    {"Ctrl-A", "\x01", {chr(1)}},
    {"Ctrl-C is a byte", "\x03", {chr(3)}},
    {"Ctrl-Z", "\x1a", {chr(26)}},
    {"Tab", "\t", {chr(9)}},
    {"Enter as CR", "\r", {chr(13)}},
    {"Enter as LF", "\n", {chr(13)}},
    {"Backspace as DEL", "\x7f", {chr(8)}},
    {"Backspace as BS", "\b", {chr(8)}},
    {"Ctrl-@", std::string(1, '\0'), {ext(3)}},
    {"lone Esc", "\x1b", {chr(27)}},
    {"Esc twice", "\x1b\x1b", {chr(27), chr(27)}},
    {"typed text", "ab?", {chr('a'), chr('b'), chr('?')}},

    // F1 to F12: xterm and tmux, rxvt, the Linux console.
    {"F1 xterm", "\x1bOP", {ext(59)}},
    {"F2 xterm", "\x1bOQ", {ext(60)}},
    {"F3 xterm", "\x1bOR", {ext(61)}},
    {"F4 xterm", "\x1bOS", {ext(62)}},
    {"F1 vt220", "\x1b[11~", {ext(59)}},
    {"F4 vt220", "\x1b[14~", {ext(62)}},
    {"F5", "\x1b[15~", {ext(63)}},
    {"F6", "\x1b[17~", {ext(64)}},
    {"F7", "\x1b[18~", {ext(65)}},
    {"F8", "\x1b[19~", {ext(66)}},
    {"F9", "\x1b[20~", {ext(67)}},
    {"F10", "\x1b[21~", {ext(68)}},
    {"F11", "\x1b[23~", {ext(133)}},
    {"F12", "\x1b[24~", {ext(134)}},
    {"F1 Linux console", "\x1b[[A", {ext(59)}},
    {"F5 Linux console", "\x1b[[E", {ext(63)}},

    // Their Shift, Ctrl and Alt forms.
    {"Shift-F1 xterm", "\x1b[1;2P", {ext(84)}},
    {"Ctrl-F1 xterm", "\x1b[1;5P", {ext(94)}},
    {"Alt-F1 xterm", "\x1b[1;3P", {ext(104)}},
    {"Shift-F4 xterm", "\x1b[1;2S", {ext(87)}},
    {"Shift-F1 old xterm", "\x1bO2P", {ext(84)}},
    {"Ctrl-F2 SS3 with parameters", "\x1bO1;5Q", {ext(95)}},
    {"Shift-F5", "\x1b[15;2~", {ext(88)}},
    {"Ctrl-F8", "\x1b[19;5~", {ext(101)}},
    {"Alt-F10", "\x1b[21;3~", {ext(113)}},
    {"Shift-F11", "\x1b[23;2~", {ext(135)}},
    {"Shift-F12", "\x1b[24;2~", {ext(136)}},
    {"Ctrl-F11", "\x1b[23;5~", {ext(137)}},
    {"Ctrl-F12", "\x1b[24;5~", {ext(138)}},
    {"Alt-F11", "\x1b[23;3~", {ext(139)}},
    {"Alt-F12", "\x1b[24;3~", {ext(140)}},
    {"Ctrl-Alt-F3: Alt wins", "\x1b[1;7R", {ext(106)}},
    {"Ctrl-Shift-F6: Ctrl wins", "\x1b[17;6~", {ext(99)}},
    {"Meta-F9 is Alt", "\x1b[20;9~", {ext(112)}},
    {"Shift-F1 Linux console", "\x1b[25~", {ext(84)}},
    {"Shift-F3 Linux console", "\x1b[28~", {ext(86)}},
    {"Shift-F8 Linux console", "\x1b[34~", {ext(91)}},
    {"Ctrl-F1 rxvt", "\x1b[11^", {ext(94)}},
    {"Alt-F2 after a second ESC", "\x1b\x1bOQ", {ext(105)}},
    {"Alt-F5 after a second ESC", "\x1b\x1b[15~", {ext(108)}},

    // The cursor and editing keys, in both cursor modes.
    {"Up", "\x1b[A", {ext(72)}},
    {"Down", "\x1b[B", {ext(80)}},
    {"Right", "\x1b[C", {ext(77)}},
    {"Left", "\x1b[D", {ext(75)}},
    {"Up application mode", "\x1bOA", {ext(72)}},
    {"Left application mode", "\x1bOD", {ext(75)}},
    {"Home xterm", "\x1b[H", {ext(71)}},
    {"End xterm", "\x1b[F", {ext(79)}},
    {"Home application mode", "\x1bOH", {ext(71)}},
    {"End application mode", "\x1bOF", {ext(79)}},
    {"Home tmux and Linux console", "\x1b[1~", {ext(71)}},
    {"End tmux and Linux console", "\x1b[4~", {ext(79)}},
    {"Home rxvt", "\x1b[7~", {ext(71)}},
    {"End rxvt", "\x1b[8~", {ext(79)}},
    {"Ins", "\x1b[2~", {ext(82)}},
    {"Del", "\x1b[3~", {ext(83)}},
    {"PgUp", "\x1b[5~", {ext(73)}},
    {"PgDn", "\x1b[6~", {ext(81)}},
    {"Shift-Up is Up", "\x1b[1;2A", {ext(72)}},
    {"Shift-Tab", "\x1b[Z", {ext(15)}},

    // Their Ctrl forms, and the forms the console drops later.
    {"Ctrl-Left", "\x1b[1;5D", {ext(115)}},
    {"Ctrl-Right", "\x1b[1;5C", {ext(116)}},
    {"Ctrl-End", "\x1b[1;5F", {ext(117)}},
    {"Ctrl-PgDn", "\x1b[6;5~", {ext(118)}},
    {"Ctrl-Home", "\x1b[1;5H", {ext(119)}},
    {"Ctrl-PgUp", "\x1b[5;5~", {ext(132)}},
    {"Ctrl-End tmux", "\x1b[4;5~", {ext(117)}},
    {"Ctrl-Left rxvt", "\x1bOd", {ext(115)}},
    {"Ctrl-Right rxvt", "\x1bOc", {ext(116)}},
    {"Ctrl-PgUp rxvt", "\x1b[5^", {ext(132)}},
    {"Ctrl-Up", "\x1b[1;5A", {ext(141)}},
    {"Alt-Left", "\x1b[1;3D", {ext(155)}},
    {"Alt-Up after a second ESC", "\x1b\x1b[A", {ext(152)}},

    // Alt with a letter or a digit.
    {"Alt-Q", "\x1bq", {ext(16)}},
    {"Alt-P", "\x1bp", {ext(25)}},
    {"Alt-A", "\033a", {ext(30)}},
    {"Alt-L", "\x1bl", {ext(38)}},
    {"Alt-Z", "\x1bz", {ext(44)}},
    {"Alt-M", "\x1bm", {ext(50)}},
    {"Alt-Shift-X", "\x1bX", {ext(45)}},
    {"Alt-1", "\0331", {ext(120)}},
    {"Alt-9", "\0339", {ext(128)}},
    {"Alt-0", "\0330", {ext(129)}},
    {"Alt-O alone", "\x1bO", {ext(24)}},

    // The keypad in application mode.
    {"keypad Enter", "\x1bOM", {chr(13)}},
    {"keypad 7", "\x1bOw", {chr('7')}},
    {"keypad minus", "\x1bOm", {chr('-')}},

    // Unknown sequences are dropped whole; what follows them is kept.
    {"unknown CSI", "\x1b[99~x", {chr('x')}},
    {"unknown CSI letter", "\x1b[1;5Ex", {chr('x')}},
    {"unknown SS3", "\x1bOzx", {chr('x')}},
    {"unknown Linux console key", "\x1b[[Kx", {chr('x')}},
    {"extra parameters", "\x1b[1;5;9Cx", {ext(116), chr('x')}},
    {"focus report", "\x1b[I", {}},
    {"Alt with punctuation", "\x1b;x", {chr('x')}},
    {"sequence broken by a control byte", "\x1b[1;\x01", {chr(1)}},
    {"half a sequence at the end", "\x1b[1;5", {}},
    {"ESC [ alone is Alt-[, not accepted", "\x1b[", {}},
    {"one sequence after another", "\x1b[A\x1b[B\x1bOP", {ext(72), ext(80), ext(59)}},
    {"over-long sequence",
     "\x1b[" + std::string(40, '1') + "~x",
     {chr('1'), chr('1'), chr('1'), chr('1'), chr('1'), chr('1'), chr('1'), chr('1'), chr('1'),
      chr('1'), chr('~'), chr('x')}},
};

TEST(TerminalKeysTest, DecodesTheSequencesOfTerminals) {
  for (const KeyCase& c : kCases) {
    EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.name;
  }
}

TEST(TerminalKeysTest, HoldsAnUnfinishedSequenceUntilItEndsOrExpires) {
  TerminalKeyDecoder decoder(true);
  decoder.feed("a\x1b");
  EXPECT_EQ(decoder.nextKey(), chr('a'));
  EXPECT_TRUE(decoder.holding());
  EXPECT_EQ(decoder.nextKey(), std::nullopt);
  decoder.feed("[1;");
  EXPECT_TRUE(decoder.holding());
  decoder.feed("5D");
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.nextKey(), ext(115));

  decoder.feed("\x1b");
  decoder.expire();
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.nextKey(), chr(27));

  // ESC ESC waits: a sequence may follow and make it Alt with that key.
  decoder.feed("\x1b\x1b");
  EXPECT_EQ(decoder.nextKey(), std::nullopt);
  decoder.feed("[");
  EXPECT_EQ(decoder.nextKey(), std::nullopt);
  decoder.feed("B");
  EXPECT_EQ(decoder.nextKey(), ext(160));

  // Half a UTF-8 character waits for the rest.
  decoder.feed("\xc3");
  EXPECT_TRUE(decoder.holding());
  decoder.feed("\xa9");
  EXPECT_FALSE(decoder.holding());

  decoder.feed("\x1b[");
  decoder.clear();
  EXPECT_FALSE(decoder.holding());
  decoder.feed("b");
  EXPECT_EQ(decoder.nextKey(), chr('b'));
}

// A terminal whose description names sequences of its own: they are read first, held while they
// may still grow, and what is not one of them is read as before. The capabilities are those of
// terminfo: kf13 is Shift with F1, kf25 Ctrl with F1, kf49 Alt with F1.
TEST(TerminalKeysTest, ReadsTheSequencesTheDescriptionNames) {
  // kdch1 is no escape sequence (Backspace stays as it is), kmous no key of the console, and
  // kf64 lies past the forms of the function keys.
  const std::vector<KeyCapability> capabilities = {
      {"kf1", "\x1b[[A"}, {"kf13", "\x1bXs1"}, {"kf25", "\x1bXc1"}, {"kf49", "\x1bXa1"},
      {"kf64", "\x1bXz"}, {"kcuu1", "\x1bOA"}, {"kdch1", "\x7f"},   {"kmous", "\x1b[M"},
  };
  std::vector<KeySequence> described = describedKeys(capabilities);
  EXPECT_EQ(described.size(), 5U);
  auto decode = [&](std::string_view bytes) {
    TerminalKeyDecoder decoder(true, described);
    decoder.feed(bytes);
    decoder.expire();
    TerminalKeys keys;
    while (std::optional<TerminalKey> key = decoder.nextKey()) keys.push_back(*key);
    return keys;
  };
  const KeyCase kDescribedCases[] = {
      {"F1", "\x1b[[A", {ext(59)}},
      {"Shift-F1", "\x1bXs1", {ext(84)}},
      {"Ctrl-F1", "\x1bXc1", {ext(94)}},
      {"Alt-F1", "\x1bXa1", {ext(104)}},
      {"Up", "\x1bOA", {ext(72)}},
      {"Ctrl-Home as xterm sends it", "\x1b[1;5H", {ext(119)}},
      {"Backspace", "\x7f", {chr(8)}},
      {"the usual sequences still", "\x1b[B\x1b[21~", {ext(80), ext(68)}},
      {"half of one, then no more: the usual reading", "\x1bX", {ext(45)}},
  };
  for (const KeyCase& c : kDescribedCases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;

  // Held while it may grow into one, and taken whole once the rest comes.
  TerminalKeyDecoder decoder(true, described);
  decoder.feed("\x1bX");
  EXPECT_TRUE(decoder.holding());
  decoder.feed("s");
  EXPECT_TRUE(decoder.holding());
  decoder.feed("1a");
  EXPECT_EQ(decoder.nextKey(), ext(84));
  EXPECT_EQ(decoder.nextKey(), chr('a'));
}

TEST(TerminalKeysTest, MapsCharactersToTheirCodePageByte) {
  struct CharacterCase {
    std::string bytes;
    TerminalKeys keys;
  };
  const CharacterCase cases[] = {
      {"\xc3\xa9", {chr('\x82')}},               // é
      {"\xc3\x87", {chr('\x80')}},               // Ç
      {"\xe2\x96\x91", {chr('\xb0')}},           // light shade
      {"\xc3\x9f", {chr('\xe1')}},               // ß
      {"\u20aca", {chr('a')}},                   // € has no byte
      {"\U0001F600a", {chr('a')}},               // nor has an emoji
      {std::string("\xc3") + "a", {chr('a')}},   // a broken character
      {std::string("\xff") + "a", {chr('a')}},   // no character at all
      {std::string("\xa9") + "a", {chr('a')}},   // a lone continuation byte
      {"\x1b\xc3\xa9", {chr(27), chr('\x82')}},  // Esc, then é
  };
  for (const CharacterCase& c : cases) {
    EXPECT_EQ(decodeAll(c.bytes), c.keys) << testing::PrintToString(c.bytes);
  }
  // Where the locale is not UTF-8 the encoding is unknown and such bytes are dropped.
  EXPECT_EQ(decodeAll(std::string("\xe9") + "a", false), TerminalKeys{chr('a')});
}

TEST(TerminalKeysTest, PastedTextIsMarkedAndKeepsOnlyText) {
  const std::string start = "\x1b[200~";
  const std::string end = "\x1b[201~";
  const KeyCase cases[] = {
      {"text, then a typed key", start + "ab" + end + "c", {pasted('a'), pasted('b'), chr('c')}},
      {"line ends are Enter, CR LF once",
       start + "a\r\nb\nc\rd" + end,
       {pasted('a'), pasted('\r'), pasted('b'), pasted('\r'), pasted('c'), pasted('\r'),
        pasted('d')}},
      {"Tab stays", start + "\t" + end, {pasted('\t')}},
      {"control bytes and a lone ESC are dropped",
       start + "a\x03\x1a\x7f\x1b" + "b" + end,
       {pasted('a'), pasted('b')}},
      {"a sequence inside is text", start + "\x1bOP" + end, {pasted('O'), pasted('P')}},
      {"characters beyond ASCII", start + "\xc3\xa9" + end, {pasted('\x82')}},
      {"an empty paste", start + end + "x", {chr('x')}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.name;
  }

  // The end may come in pieces; until it does the paste goes on.
  TerminalKeyDecoder decoder(true);
  decoder.feed(start + "a\x1b[2");
  EXPECT_TRUE(decoder.pasting());
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.nextKey(), pasted('a'));
  EXPECT_EQ(decoder.nextKey(), std::nullopt);
  decoder.feed("01~b");
  EXPECT_FALSE(decoder.pasting());
  std::optional<TerminalKey> typed = decoder.nextKey();
  ASSERT_TRUE(typed.has_value());
  EXPECT_EQ(typed->key, characterKey('b'));
  EXPECT_FALSE(typed->pasted);

  // A paste the terminal never ends is ended by the caller; what comes next is typed.
  decoder.feed(start + "x");
  decoder.endPaste();
  decoder.feed("y");
  EXPECT_TRUE(decoder.nextKey()->pasted);
  EXPECT_FALSE(decoder.nextKey()->pasted);
}

TEST(TerminalKeysTest, APasteKeepsAtMostItsLimit) {
  TerminalKeyDecoder decoder(true);
  decoder.feed("\x1b[200~" + std::string(kMaxPastedKeys + 10, 'a') + "\x1b[201~z");
  std::size_t pasted = 0;
  std::optional<TerminalKey> key;
  while ((key = decoder.nextKey()) && key->pasted) ++pasted;
  EXPECT_EQ(pasted, kMaxPastedKeys);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->key, characterKey('z'));
}

}  // namespace
}  // namespace coursh
