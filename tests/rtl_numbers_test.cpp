// Number <-> text: the formats the system writes and the strict readers.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "platform/rtl/Except.h"
#include "platform/rtl/Numbers.h"

namespace {

using rtl::AnsiString;

// Replaces '.' by the separator under test in an expected text.
std::string WithSep(std::string s, char sep) {
    // Replacing every point is right only because the expected texts use it for nothing but the
    // decimal separator. The string is a copy, so the tables stay unchanged.
    for (char& c : s)
        if (c == '.') c = sep;
    return s;
}

// Each TEST_P runs once with a point and once with a comma. The separator is process-wide, so the
// previous one is saved and put back after each test.
class RtlNumbers : public ::testing::TestWithParam<char> {
  protected:
    void SetUp() override {
        saved_ = rtl::DecimalSeparator();
        rtl::SetDecimalSeparator(GetParam());
    }
    void TearDown() override { rtl::SetDecimalSeparator(saved_); }
    char sep() const { return GetParam(); }

  private:
    char saved_ = '.';
};
// The generated names must consist of letters, digits and underscores, so the separator itself
// cannot serve as one.
INSTANTIATE_TEST_SUITE_P(Separators, RtlNumbers, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? "Point" : "Comma"; });

struct FormatCase {
    double v;
    const char* text;
};

TEST_P(RtlNumbers, GeneralWithEightDigits) {
    // The notation is chosen after rounding to 8 significant digits. 99999999.5 becomes 100000000,
    // which has 9 digits, and so is written "1E8". Fixed notation also starts at 0.0001, and
    // smaller values get an exponent. Trailing zeros and the sign of zero are dropped.
    const FormatCase cases[] = {
        {0, "0"},
        {20, "20"},
        {0.5, "0.5"},
        {-999999, "-999999"},
        {1.23456789, "1.2345679"},
        {0.00001, "1E-5"},
        {0.000015, "1.5E-5"},
        {2.5e9, "2.5E9"},
        {-0.0, "0"},
        {0.0001, "0.0001"},
        {0.0000999999999, "0.0001"}, // rounds up into fixed notation
        {99999999, "99999999"},
        {99999999.5, "1E8"},
        {123456789, "1.2345679E8"},
        {1.5e-7, "1.5E-7"},
        {-2.5e-12, "-2.5E-12"},
        {12345678.9, "12345679"},
        {0.1, "0.1"},
        {1e100, "1E100"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(rtl::FloatToStrG(c.v, 8), WithSep(c.text, sep())) << c.v;
}

TEST_P(RtlNumbers, GeneralWithFifteenDigits) {
    // 1e15 needs 16 digits and so gets an exponent, while fifteen nines still fit. Rounding to 15
    // digits also removes the binary remainder of 0.1 + 0.2. 5e-324 is stored as the smallest
    // double, whose digits appear here.
    const FormatCase cases[] = {
        {0.1, "0.1"},
        {1e20, "1E20"},
        {1e-5, "1E-5"},
        {0.0001, "0.0001"},
        {1.5e-7, "1.5E-7"},
        {1e15, "1E15"},
        {999999999999999, "999999999999999"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {-123.456, "-123.456"},
        {4, "4"},
        {-999999, "-999999"},
        {5e-324, "4.94065645841247E-324"},
        {DBL_MAX, "1.79769313486232E308"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(rtl::FloatToStr(c.v), WithSep(c.text, sep())) << c.v;
}

TEST_P(RtlNumbers, FixedWithPrecisionEightAndSevenDigits) {
    // Rounds to 8 significant digits first and then fills up to 7 decimals: 123.456789 becomes
    // 123.45679 and then "123.4567900". A negative value loses its sign only if it rounds to zero,
    // as -0.00000004 does and -0.00000006 does not.
    const FormatCase cases[] = {
        {0.0, "0.0000000"},
        {2.5, "2.5000000"},
        {123.456789, "123.4567900"},
        {-0.00000004, "0.0000000"},
        {-999999.0, "-999999.0000000"},
        {-0.00000006, "-0.0000001"},
        {1e-5, "0.0000100"},
        {12345678.9, "12345679.0000000"},
        {99999999.5, "1E8"},
        {123456789, "1.2345679E8"}, // more than 8 integer digits: general format
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(rtl::FloatToStrFixed(c.v, 8, 7), WithSep(c.text, sep())) << c.v;
}

TEST_P(RtlNumbers, ExactDecimals) {
    struct Case {
        double v;
        int n;
        const char* text;
    };
    // There is no limit on significant digits here, unlike the fixed format above, so
    // 1234567890.125 keeps all of its digits. With 0 decimals the separator is left out too.
    const Case cases[] = {
        {2.5, 7, "2.5000000"},
        {-1.25, 7, "-1.2500000"},
        {0, 7, "0.0000000"},
        {1e-8, 7, "0.0000000"},
        {-1e-8, 7, "0.0000000"},
        {1234567890.125, 7, "1234567890.1250000"},
        {static_cast<float>(1e-5), 8, "0.00001000"},
        {static_cast<float>(0.1), 8, "0.10000000"},
        {2.5, 0, "3"},
        {1e22, 2, "10000000000000000000000.00"},
        // Half away from zero on the exact value: 0.125 is a true tie, 2.675 lies below 2.675.
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.675, 2, "2.67"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::FormatDecimals(c.v, c.n), WithSep(c.text, sep())) << c.v;
}

TEST_P(RtlNumbers, NonFiniteValuesHaveFixedTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    // The plus turns each lambda into a plain function pointer. Without it the four would have
    // different types and could not share one list.
    for (const auto& write :
         {+[](double v) { return rtl::FloatToStr(v); }, +[](double v) { return rtl::FloatToStrG(v, 8); },
          +[](double v) { return rtl::FloatToStrFixed(v, 8, 7); },
          +[](double v) { return rtl::FormatDecimals(v, 7); }}) {
        // These texts contain no separator, so they are the same under both parameters.
        EXPECT_EQ(write(std::nan("")), "NAN");
        EXPECT_EQ(write(inf), "INF");
        EXPECT_EQ(write(-inf), "-INF");
    }
}

TEST_P(RtlNumbers, StrToFloatAccepts) {
    struct Case {
        const char* text;
        double v;
    };
    // Blanks around the number are allowed, and digits may be missing on one side of the
    // separator. A value too small for a double becomes 0, whereas one too large is refused in the
    // next test.
    const Case cases[] = {
        {"1", 1},
        {" 1.5 ", 1.5},
        {"-2.5", -2.5},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"1.5e+2", 150},
        {"-0.25E1", -2.5},
        {"00012.50", 12.5},
        {"1E-400", 0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"2.2250738585072014E-308", 2.2250738585072014e-308},
        {"1.7976931348623157e308", DBL_MAX},
    };
    for (const Case& c : cases) {
        const std::string text = WithSep(c.text, sep());
        EXPECT_EQ(rtl::StrToFloat(text), c.v) << text;
        // Starts at a value that no case expects, so a reader that returns true without storing a
        // result is noticed.
        double out = -1;
        EXPECT_TRUE(rtl::TryStrToFloat(text, out));
        EXPECT_EQ(out, c.v);
    }
    // Needs signbit, because -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(rtl::StrToFloat("-0")));
}

TEST_P(RtlNumbers, StrToFloatRejects) {
    // The separator not in force: "1,5" must fail under the point and "1.5" under the comma.
    const char other = sep() == '.' ? ',' : '.';
    const std::string cases[] = {
        "",
        " ",
        "abc",
        "nan",
        "NaN",
        "inf",
        "-inf",
        "INF",
        "infinity",
        "0x1p3",
        "0x10",
        "$10",
        "1e",
        "1e+",
        "e5",
        "-",
        "+",
        "+-1",
        "--1",
        "1 2",
        "1e400",
        "-1e400",
        "1.5x",
        "1e5.5",
        WithSep("1.2.3", sep()),
        WithSep(".", sep()),
        std::string("1") + other + "5",
        "1'000",
    };
    for (const std::string& text : cases) {
        EXPECT_THROW(rtl::StrToFloat(text), rtl::EConvertError) << '"' << text << '"';
        double out = 7;
        EXPECT_FALSE(rtl::TryStrToFloat(text, out)) << '"' << text << '"';
        // A failed attempt leaves the caller's variable as it was.
        EXPECT_EQ(out, 7);
    }
}

TEST_P(RtlNumbers, SeventeenDigitsReadBackExactly) {
    // 17 significant digits identify a double exactly. With the 15 of `FloatToStr`, 1.0 / 3 would
    // read back as a different value.
    for (double v : {0.1, -2.5e-7, 123456.789, 1e300, 4.9e-324, DBL_MAX, 1.0 / 3})
        EXPECT_EQ(rtl::StrToFloat(rtl::FloatToStrG(v, 17)), v) << rtl::FloatToStrG(v, 17);
}

TEST(RtlNumberParsing, ConversionErrorNamesTheText) {
    try {
        // The leading blank shows that the message quotes the text as it was passed, before
        // trimming.
        rtl::StrToFloat(" 1x");
        // Without this the test would pass silently if nothing were thrown.
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "' 1x' is not a valid floating point value");
    }
    try {
        rtl::StrToInt("zz");
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'zz' is not a valid integer value");
    }
}

TEST(RtlNumberParsing, ExplicitSeparatorIgnoresTheLocale) {
    const char saved = rtl::DecimalSeparator();
    // The global separator is set to the opposite of the one passed below, so each of the two
    // checks would turn out the other way if the argument were ignored.
    rtl::SetDecimalSeparator(',');
    double v = 0;
    EXPECT_TRUE(rtl::TryStrToFloat("1.5e-3", v, '.'));
    EXPECT_EQ(v, 1.5e-3);
    EXPECT_FALSE(rtl::TryStrToFloat("1,5", v, '.'));
    rtl::SetDecimalSeparator(saved);
}

TEST(RtlNumberParsing, StrToIntAccepts) {
    struct Case {
        const char* text;
        int v;
    };
    // Hex values may use all 32 bits and are read as two's complement, so $FFFFFFFF is -1 and
    // 0x80000000 is INT_MIN. Decimal texts have to lie in the signed range. A sign goes before the
    // prefix: -$10 is -16.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {" -7 ", -7},
        {"+5", 5},
        {"007", 7},
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$FFFFFFFF", -1},
        {"0x80000000", INT_MIN},
        {"$7fffffff", INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::StrToInt(c.text), c.v) << c.text;
        // No case has the value 99, so falling back to the default would show.
        EXPECT_EQ(rtl::StrToIntDef(c.text, 99), c.v) << c.text;
    }
}

TEST(RtlNumberParsing, StrToIntRejects) {
    // Includes the nearest values outside the range: one past INT_MAX and INT_MIN in decimal, and
    // $100000000, which needs a 33rd bit. A sign after the hex prefix is refused, as is a prefix
    // without digits.
    for (const char* text :
         {"", " ", "abc", "1.5", "1e3", "2147483648", "-2147483649", "$", "0x", "$100000000", "1 2", "x1F",
          "0x-1", "$-1", "12a", "--1", "+", "0x1G", "99999999999999999999"}) {
        EXPECT_THROW(rtl::StrToInt(text), rtl::EConvertError) << '"' << text << '"';
        EXPECT_EQ(rtl::StrToIntDef(text, 99), 99) << '"' << text << '"';
        int out = 5;
        EXPECT_FALSE(rtl::TryStrToInt(text, out));
        EXPECT_EQ(out, 5);
    }
}

TEST(RtlNumberParsing, IntToStr) {
    EXPECT_EQ(rtl::IntToStr(0), "0");
    EXPECT_EQ(rtl::IntToStr(-1), "-1");
    // The magnitude of this value does not fit a long long, so a writer that negates first would
    // overflow.
    EXPECT_EQ(rtl::IntToStr(LLONG_MIN), "-9223372036854775808");
}

// The exact-decimals writer agrees with the C library's "%.*f" over many
// magnitudes and decimal counts.
TEST(RtlNumberFormats, ExactDecimalsAgreeWithPrintf) {
    const char saved = rtl::DecimalSeparator();
    // snprintf writes a point in the C locale, so the writer has to use one too for the texts to
    // be comparable.
    rtl::SetDecimalSeparator('.');
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937_64 rng(20240315);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 22);
    std::uniform_int_distribution<int> decimals(0, 9);
    char buf[512];
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const int n = decimals(rng);
        // Exact ties are left out: there the C library rounds to even.
        std::snprintf(buf, sizeof buf, "%.*f", n + 80, v);
        const std::string exact = buf;
        // The digits after the n-th decimal. For 0.125 and n = 2 the exact text is "0.12500..."
        // and the tail "500...".
        const std::string tail = exact.substr(exact.find('.') + 1 + static_cast<std::size_t>(n));
        // A 5 followed only by zeros is a tie, where the two differ by design: for 0.125 printf
        // gives 0.12 and the writer 0.13.
        if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos) continue;
        std::snprintf(buf, sizeof buf, "%.*f", n, v);
        std::string expected = buf;
        // The C library keeps the sign of a negative value that rounds to zero.
        if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
            expected.erase(0, 1);
        ASSERT_EQ(rtl::FormatDecimals(v, n), expected) << v << " with " << n;
    }
    rtl::SetDecimalSeparator(saved);
}

TEST(RtlNumberFormats, SeparatorOfALocaleName) {
    struct Case {
        const char* name;
        char sep;
    };
    // The territory decides, not the language: de_DE gives a comma and de_CH a point. An encoding
    // after '.' or a modifier after '@' does not matter, and names without a territory, such as
    // "C" or an empty one, give a point.
    const Case cases[] = {
        {"ru_RU.UTF-8", ','}, {"ru_RU.CP1251", ','}, {"de_DE@euro", ','}, {"fr_FR", ','},
        {"uk_UA.UTF-8", ','}, {"en_US.UTF-8", '.'},  {"en_GB", '.'},      {"C", '.'},
        {"C.UTF-8", '.'},     {"POSIX", '.'},        {"", '.'},           {"de_CH.UTF-8", '.'},
        {"ja_JP.UTF-8", '.'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::DecimalSeparatorForLocale(c.name), c.sep) << c.name;
}

} // namespace
