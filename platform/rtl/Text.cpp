#include "platform/rtl/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace rtl {
namespace {

// Unicode code points of the Windows-1251 bytes 0x80..0xBF. 0x98 has no
// character in the code page; it maps onto U+0098 so that every byte
// survives a round trip through UTF-8.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// Unicode code points of the DOS code page 866, bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0, // F8
};

// Code point of a cp1251 byte; 0xC0..0xFF are А..я in order.
constexpr char32_t Cp1251ToUnicode(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return char32_t(0x0410 + (b - 0xC0));
    return kCp1251High[b - 0x80];
}

// cp1251 byte of a code point; -1 when the code page lacks the character.
constexpr int UnicodeToCp1251(char32_t cp) {
    if (cp < 0x80) return int(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
    for (std::size_t i = 0; i < kCp1251High.size(); ++i)
        if (kCp1251High[i] == cp) return int(0x80 + i);
    return -1;
}

// CharToOem table: a cp1251 byte goes to the cp866 byte of the same
// character, or to '?' when cp866 has no such character.
constexpr std::array<unsigned char, 128> MakeAnsiToOemTable() {
    std::array<unsigned char, 128> t{};
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(b));
        unsigned char out = '?';
        for (std::size_t i = 0; i < kCp866High.size(); ++i)
            if (kCp866High[i] == cp) {
                out = static_cast<unsigned char>(0x80 + i);
                break;
            }
        t[b - 0x80] = out;
    }
    return t;
}
constexpr auto kAnsiToOem = MakeAnsiToOemTable();
static_assert(kAnsiToOem[0xC0 - 0x80] == 0x80, "А");
static_assert(kAnsiToOem[0xFF - 0x80] == 0xEF, "я");
static_assert(kAnsiToOem[0xA8 - 0x80] == 0xF0, "Ё");

// One UTF-8 sequence starting at s[i]: its code point and length, or
// length 0 when the bytes there are not well-formed UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
struct Decoded {
    char32_t cp;
    std::size_t len;
};
Decoded DecodeUtf8(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return {b0, 1};
    std::size_t len;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else
        return {0, 0};
    if (s.size() - i < len) return {0, 0};
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, len};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else { // every cp1251 character lies in the basic plane
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr unsigned char FoldLatin(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

} // namespace

AnsiString cp1251(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

AnsiString Utf8ToCp1251(std::string_view utf8) {
    AnsiString out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeUtf8(utf8, i);
        if (d.len == 0) { // a stray byte stands for one unknown character
            out += '?';
            ++i;
            continue;
        }
        const int b = UnicodeToCp1251(d.cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        i += d.len;
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() * 2);
    for (const char c : ansi)
        AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const Decoded d = DecodeUtf8(s, i);
        if (d.len == 0) return false;
        i += d.len;
    }
    return true;
}

unsigned char AnsiToOemChar(unsigned char c) {
    return c < 0x80 ? c : kAnsiToOem[c - 0x80];
}

AnsiString AnsiToOem(std::string_view ansi) {
    AnsiString out(ansi);
    for (char& c : out)
        c = static_cast<char>(AnsiToOemChar(static_cast<unsigned char>(c)));
    return out;
}

AnsiString Trim(std::string_view s) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return AnsiString(s.substr(b, e - b));
}

AnsiString UpperLatin(std::string_view s) {
    AnsiString out(s);
    for (char& c : out)
        c = static_cast<char>(FoldLatin(static_cast<unsigned char>(c)));
    return out;
}

int CompareTextLatin(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = FoldLatin(static_cast<unsigned char>(a[i]));
        const int cb = FoldLatin(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameTextLatin(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareTextLatin(a, b) == 0;
}

int Pos(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    const std::size_t p = s.find(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int PosLatin(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    return Pos(UpperLatin(sub), UpperLatin(s));
}

int IndexOf(const StringList& list, std::string_view s) {
    const auto it = std::find(list.begin(), list.end(), s);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace rtl
