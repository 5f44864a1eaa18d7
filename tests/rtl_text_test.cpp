// Windows-1251 text: code pages, trimming, Latin-only case folding.
#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

#include "platform/rtl/Text.h"

namespace {

using rtl::AnsiString;

// Converts one byte with iconv; nullopt-like empty result when iconv has no
// character for it.
std::string IconvByte(const char* to, const char* from, unsigned char b) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv lacks " << from << " -> " << to;
        return {};
    }
    char in[1] = {static_cast<char>(b)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    return std::string(out, static_cast<std::size_t>(op - out));
}

TEST(RtlCodePages, AnsiToOemMatchesIconvForEveryByte) {
    int exact = 0;
    for (int b = 0; b < 256; ++b) {
        const std::string oem = IconvByte("CP866", "CP1251", static_cast<unsigned char>(b));
        const unsigned char expected = oem.size() == 1 ? static_cast<unsigned char>(oem[0]) : '?';
        EXPECT_EQ(rtl::AnsiToOemChar(static_cast<unsigned char>(b)), expected) << "byte " << b;
        exact += oem.size() == 1 && b >= 0x80;
    }
    // All 66 letters and the few signs the two pages share map exactly.
    EXPECT_EQ(exact, 64 + 2 + 4 + 2 + 5);
}

TEST(RtlCodePages, AnsiToOemKeepsLengthAndAscii) {
    const AnsiString s = rtl::cp1251("Ab;1 Привет ёЁ №«»");
    const AnsiString oem = rtl::AnsiToOem(s);
    ASSERT_EQ(oem.size(), s.size());
    EXPECT_EQ(oem.substr(0, 5), "Ab;1 ");
    EXPECT_EQ(oem, "Ab;1 \x8F\xE0\xA8\xA2\xA5\xE2 \xF1\xF0 \xFC??");
}

TEST(RtlCodePages, Cp1251ToUtf8MatchesIconvForEveryByte) {
    for (int b = 1; b < 256; ++b) {
        const std::string expected = IconvByte("UTF-8", "CP1251", static_cast<unsigned char>(b));
        const std::string got = rtl::Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
        if (expected.empty()) {
            // 0x98 has no character; it travels as U+0098 so it survives.
            EXPECT_EQ(b, 0x98);
            EXPECT_EQ(got, "\xC2\x98");
        } else {
            EXPECT_EQ(got, expected) << "byte " << b;
        }
    }
}

TEST(RtlCodePages, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(rtl::Utf8ToCp1251(rtl::Cp1251ToUtf8(all)), all);
}

TEST(RtlCodePages, Utf8ToCp1251ReplacesWhatCp1251Lacks) {
    struct Case {
        std::string utf8;
        std::string ansi;
    };
    const Case cases[] = {
        {"Ошибка!", "\xCE\xF8\xE8\xE1\xEA\xE0!"},
        {"ё Ё № €", "\xB8 \xA8 \xB9 \x88"},
        {"日本", "??"},            // no such characters
        {"\xF0\x9F\x98\x80", "?"}, // a character outside the basic plane
        {"a\xFF"
         "b",
         "a?b"},                 // a stray byte
        {"\xC0\xAF", "??"},      // an overlong '/': two bad bytes
        {"\xED\xA0\x80", "???"}, // a surrogate
        {"\xD0", "?"},           // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::Utf8ToCp1251(c.utf8), c.ansi) << c.utf8;
    EXPECT_TRUE(rtl::IsValidUtf8("Привет, world"));
    EXPECT_FALSE(rtl::IsValidUtf8("\xCF\xF0\xE8"));
}

TEST(RtlText, TrimRemovesBlanksAndControlsOnly) {
    EXPECT_EQ(rtl::Trim(" \t\r\n ab c\x01\x1F "), "ab c");
    EXPECT_EQ(rtl::Trim("   "), "");
    EXPECT_EQ(rtl::Trim(""), "");
    // Bytes above 0x7F are characters, not blanks (0xA0 is cp1251's no-break space).
    EXPECT_EQ(rtl::Trim("\xA0x\xFF"), "\xA0x\xFF");
}

TEST(RtlText, CaseFoldingTouchesOnlyLatinLetters) {
    EXPECT_EQ(rtl::UpperLatin(rtl::cp1251("abcXYZ абв ё")), rtl::cp1251("ABCXYZ абв ё"));
    EXPECT_TRUE(rtl::SameTextLatin("Channels", "CHANNELS"));
    EXPECT_FALSE(rtl::SameTextLatin(rtl::cp1251("Ёж"), rtl::cp1251("ёж")));
    EXPECT_FALSE(rtl::SameTextLatin("ab", "abc"));

    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABD", -1},
        {"ABC", "abc", 0},
        {"a", "ab", -1},
        {"b", "A", 1},
        {"_", "a", 1},                           // letters fold to upper case, so '_' (0x5F) sorts after them
        {rtl::cp1251("а"), rtl::cp1251("Я"), 1}, // unsigned bytes: 0xE0 > 0xDF
        {"z", rtl::cp1251("а"), -1},
    };
    for (const Case& c : cases) {
        const int r = rtl::CompareTextLatin(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(RtlText, PositionsCountFromOne) {
    EXPECT_EQ(rtl::Pos("c", "abc"), 3);
    EXPECT_EQ(rtl::Pos("ab", "xabab"), 2);
    EXPECT_EQ(rtl::Pos("B", "abc"), 0);
    EXPECT_EQ(rtl::Pos("", "abc"), 0);
    EXPECT_EQ(rtl::PosLatin("B", "abc"), 2);
    EXPECT_EQ(rtl::PosLatin(rtl::cp1251("Ы"), rtl::cp1251("aы")), 0);
    const rtl::StringList list = {"one", "Two", "two"};
    EXPECT_EQ(rtl::IndexOf(list, "two"), 2);
    EXPECT_EQ(rtl::IndexOf(list, "three"), -1);
}

} // namespace
