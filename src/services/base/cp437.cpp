// The code page 437 glyphs: one Unicode code point per byte, encoded to UTF-8 at compile time,
// and a printable ASCII stand-in per byte for terminals that cannot show UTF-8. The control bytes
// 1 to 31 and 127 have glyphs of their own; byte 0 shows as a blank.
#include "services/base/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace coursh {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kCodePoints = {
    // 00-0F     ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 10-1F ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 20-7E are ASCII itself
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    // 78-7F x y z { | } ~ ⌂
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 80-8F Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 90-9F É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // A0-AF á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // B0-BF ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // C0-CF └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // D0-DF ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // E0-EF α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // F0-FF ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ and the no-break space
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// What an ASCII terminal shows instead: the nearest letter, a line drawing made of - | +, a shade
// as #, and the ASCII range itself.
constexpr std::string_view kAsciiStandIns =
    " oov+++*#o#mfdd*"  // 00-0F
    "><|!PS_|^v><L-^v"  // 10-1F
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"   // 80-8F
    "EaAooouuyOUcLYPf"   // 90-9F
    "aiounNao?--%%!<>"   // A0-AF
    "###|++++++|+++++"   // B0-BF
    "++++-++++++++=++"   // C0-CF
    "+++++++++++#####"   // D0-DF
    "aBGpSsutFTOd8fen"   // E0-EF
    "=+><||/~o..vn2# ";  // F0-FF
static_assert(kAsciiStandIns.size() == 256);

struct Utf8Glyph {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
};

constexpr Utf8Glyph encode(char32_t point) {
  Utf8Glyph glyph;
  auto put = [&glyph](std::uint32_t byte) { glyph.bytes[glyph.size++] = static_cast<char>(byte); };
  std::uint32_t value = point;
  if (value < 0x80) {
    put(value);
  } else if (value < 0x800) {
    put(0xC0 | (value >> 6));
    put(0x80 | (value & 0x3F));
  } else {
    put(0xE0 | (value >> 12));
    put(0x80 | ((value >> 6) & 0x3F));
    put(0x80 | (value & 0x3F));
  }
  return glyph;
}

constexpr std::array<Utf8Glyph, 256> kGlyphs = [] {
  std::array<Utf8Glyph, 256> glyphs{};
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = encode(kCodePoints[i]);
  return glyphs;
}();

struct GlyphByte {
  char32_t point;
  std::uint8_t byte;
};

// Every glyph outside ASCII with its byte, in the order of the code points, to be searched. The
// glyphs of the control bytes are there; the blank of byte 0 is not (a blank is byte 32).
constexpr std::size_t kAsciiEnd = 0x80;
constexpr auto kBytesByGlyph = [] {
  std::array<GlyphByte, 256> table{};
  std::size_t count = 0;
  for (std::size_t byte = 1; byte < table.size(); ++byte) {
    if (kCodePoints[byte] < kAsciiEnd) continue;
    table[count++] = {kCodePoints[byte], static_cast<std::uint8_t>(byte)};
  }
  std::sort(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(count),
            [](const GlyphByte& a, const GlyphByte& b) { return a.point < b.point; });
  return std::pair{table, count};
}();

}  // namespace

std::optional<std::uint8_t> cp437ByteOf(char32_t point) {
  if (point < kAsciiEnd) return static_cast<std::uint8_t>(point);
  const auto& [table, count] = kBytesByGlyph;
  const auto end = table.begin() + static_cast<std::ptrdiff_t>(count);
  const auto found =
      std::lower_bound(table.begin(), end, point,
                       [](const GlyphByte& glyph, char32_t p) { return glyph.point < p; });
  if (found == end || found->point != point) return std::nullopt;
  return found->byte;
}

std::string_view cp437Glyph(std::uint8_t byte) {
  const Utf8Glyph& glyph = kGlyphs[byte];
  return {glyph.bytes.data(), glyph.size};
}

char cp437Ascii(std::uint8_t byte) { return kAsciiStandIns[byte]; }

std::string_view cp437AsciiGlyph(std::uint8_t byte) { return kAsciiStandIns.substr(byte, 1); }

}  // namespace coursh
