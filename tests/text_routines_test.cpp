// The shared text routines: decimal separator moves, the numeric key filter,
// environment references and the visible length of description texts.
#include <gtest/gtest.h>

#include "platform/rtl/Numbers.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/TextRoutines.h"
#include <cstdlib>

namespace {

class SeparatorTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = rtl::DecimalSeparator(); }
    void TearDown() override { rtl::SetDecimalSeparator(saved_); }
    char saved_ = '.';
};

TEST_F(SeparatorTest, BothDirectionsUnderBothSeparators) {
    struct Case {
        char sep;
        const char* text;
        const char* toPoint;
        const char* toSep;
    };
    const Case cases[] = {
        {',', "2,5", "2.5", "2,5"},    {',', "2.5", "2.5", "2,5"}, {',', "1,2.3,", "1.2.3.", "1,2,3,"},
        {'.', "2,5", "2,5", "2.5"},    {'.', "2.5", "2.5", "2.5"}, {',', "", "", ""},
        {',', "-1E5", "-1E5", "-1E5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("sep '") + c.sep + "' text " + c.text);
        rtl::SetDecimalSeparator(c.sep);
        EXPECT_EQ(DecSepToPoint(c.text), c.toPoint);
        EXPECT_EQ(PointToDecSep(c.text), c.toSep);
    }
}

TEST(TextRoutines, AppendPointZeroLooksForAPointOnly) {
    EXPECT_EQ(AppendPointZero("12"), "12.0");
    EXPECT_EQ(AppendPointZero("12.5"), "12.5");
    EXPECT_EQ(AppendPointZero("1E-5"), "1E-5.0");
    EXPECT_EQ(AppendPointZero("2,5"), "2,5.0");
}

TEST(TextRoutines, FilterNumericKey) {
    struct Case {
        char key;
        const char* text;
        int32_t caret;
        bool leading;
        char expected;
    };
    const Case cases[] = {
        // Digits: refused only after the point once more than 6 decimals stand.
        {'5', "1.123456", 8, false, '5'},
        {'5', "1.1234567", 9, false, 0},
        {'5', "1.1234567", 2, false, 0},
        {'5', "1.1234567", 1, false, '5'},
        {'5', "1.1234567", 0, false, '5'},
        {'0', "", 0, false, '0'},
        {'9', "12,1234567", 10, false, '9'}, // a ',' is not a point
        // Point and comma.
        {',', "12", 2, false, '.'},
        {'.', "12", 2, false, '.'},
        {'.', "1.5", 3, false, 0},
        {',', "1.5", 1, false, 0},
        {'.', "", 0, false, 0},
        {'.', "1234567", 0, false, 0}, // seven characters would follow it
        {'.', "1234567", 1, false, '.'},
        {'.', "1234567", 6, false, '.'}, // caret at 6 is no reason to refuse
        {',', "1,5", 3, false, '.'},
        // Backspace always passes.
        {'\b', "1.1234567", 9, false, '\b'},
        {'\b', "", 0, false, '\b'},
        // Anything else: '-' (or, with the leading flag, any key) only first.
        {'-', "12", 0, false, '-'},
        {'-', "12", 2, false, 0},
        {'-', "12", 2, true, 0},
        {'a', "12", 0, false, 0},
        {'a', "12", 0, true, 'a'},
        {'a', "12", 1, true, 0},
        {'>', "", 0, true, '>'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("key ") + std::to_string(int(c.key)) + " text '" + c.text + "' caret " +
                     std::to_string(c.caret) + (c.leading ? " leading" : ""));
        EXPECT_EQ(int(FilterNumericKey(c.key, c.text, c.caret, 6, c.leading)), int(c.expected));
    }
}

class ExpandEnvVarsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TAV_CFGROOT", "C:\\dev", 1);
        setenv("TAV_A", "1", 1);
        setenv("TAV_B", "2", 1);
        setenv("TAV_SELF", "<%TAV_SELF%>", 1);
        setenv("TAV_INNER", "%TAV_A%", 1);
        setenv("TAV_EMPTY", "", 1);
        unsetenv("TAV_NOSUCHVAR");
    }
    void TearDown() override {
        for (const char* n :
             {"TAV_CFGROOT", "TAV_A", "TAV_B", "TAV_SELF", "TAV_INNER", "TAV_EMPTY", "TAV_LONG"})
            unsetenv(n);
    }
};

TEST_F(ExpandEnvVarsTest, References) {
    const std::pair<const char*, const char*> cases[] = {
        {"%TAV_CFGROOT%\\cfg", "C:\\dev\\cfg"},
        {"D:\\%TAV_CFGROOT%\\x", "D:\\C:\\dev\\x"},
        {"%tav_cfgroot%", "C:\\dev"}, // names match without regard to case
        {"%TAV_NOSUCHVAR%\\x", "%TAV_NOSUCHVAR%\\x"},
        {"%TAV_EMPTY%x", "%TAV_EMPTY%x"},
        {"50%", "50%"},
        {"%%", "%%"},
        {"%%TAV_A%", "%1"},
        {"", ""},
        // Scanning goes on right after a value: a reference right behind a
        // short value is expanded too, one inside a value is not.
        {"%TAV_A%%TAV_B%", "12"},
        {"%TAV_A%-%TAV_B%-%TAV_A%", "1-2-1"},
        {"%TAV_INNER%", "%TAV_A%"},
        {"%TAV_SELF%", "<%TAV_SELF%>"},
        // An unset name leaves its '%' in place, and the next '%' can open a reference.
        {"%TAV_NOSUCHVAR%TAV_A%", "%TAV_NOSUCHVAR1"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ExpandEnvVars(text), expected);
    }
}

TEST_F(ExpandEnvVarsTest, LongValueIsTakenWhole) {
    const std::string value(5000, 'v');
    setenv("TAV_LONG", value.c_str(), 1);
    EXPECT_EQ(ExpandEnvVars("[%TAV_LONG%]"), "[" + value + "]");
}

TEST(TextRoutines, VisibleTextLength) {
    ResetGlobalsForTests();
    EXPECT_EQ(VisibleTextLength("ab^c"), 3);
    EXPECT_EQ(VisibleTextLength("^^"), 0);
    EXPECT_EQ(VisibleTextLength(""), 0);
    SpecSymbolPrefix = "#";
    EXPECT_EQ(VisibleTextLength("ab^c"), 4);
    EXPECT_EQ(VisibleTextLength("#a#b"), 2);
    ResetGlobalsForTests();
}

} // namespace
