// The unit formula evaluator: values under both decimal separators, the
// minus-sign and error quirks that stored formulas rely on, and the text steps.
#include <gtest/gtest.h>

#include "platform/rtl/Numbers.h"
#include "tavconf/editors/Calctransunit.h"
#include <cmath>
#include <limits>
#include <ostream>

namespace {

// Feeds formulas through the evaluator from a table, then checks the text steps alone.
// SubstituteVariable writes the value into the formula as fixed text with 7 decimals,
// TokenizeFormula splits that text into numbers, operators and brackets, and EvaluateFormula gives
// the resulting number. The text steps follow the global decimal separator, so each test sets it
// through a SeparatorScope before its first call. Err is both the result of a failed formula and
// the start value that some odd formulas calculate on with.
constexpr double Err = -999999.0;

// Holds the global separator for one block. The old value is read in the initializer list, before
// the body overwrites it, and the destructor puts it back on every way out of the block. Nested
// scopes unwind in reverse order, so the outermost one restores the original.
class SeparatorScope {
  public:
    explicit SeparatorScope(char sep) : saved_(rtl::DecimalSeparator()) { rtl::SetDecimalSeparator(sep); }
    ~SeparatorScope() { rtl::SetDecimalSeparator(saved_); }

  private:
    char saved_;
};

// One table row. The why text appears only in a failure message and may be empty.
struct FormulaCase {
    char sep;
    const char* formula;
    double x;
    double expected;
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormulaCase. Without it a row would be printed as raw bytes.
void PrintTo(const FormulaCase& c, std::ostream* os) {
    *os << '"' << c.formula << "\" x=" << c.x << " sep '" << c.sep << "'";
}

class FormulaValues : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaValues, Evaluates) {
    const FormulaCase& c = GetParam();
    SeparatorScope scope(c.sep);
    EXPECT_DOUBLE_EQ(EvaluateFormula(c.formula, "x", c.x), c.expected)
        << "formula \"" << c.formula << "\" x=" << c.x << " sep '" << c.sep << "': " << c.why;
}

// Example: "(x-32)/1.8" with 212 becomes "(212.0000000-32)/1.8". The minus turns into + and -32,
// the bracket gives 180, and 180/1.8 is 100. With "1,8" under the point separator the constant is
// dropped, the division finds no right operand, and 180 remains.
const FormulaCase kCases[] = {
    // Ordinary unit conversions, in both locales.
    {'.', "0*x", 5, 0, "the default formula from the base unit"},
    {'.', "2*x", 5, 10, ""},
    {'.', "(x-32)/1.8", 212, 100, "subtraction becomes + -32"},
    {'.', "x*x", 5, 25, ""},
    {'.', "x-32", -10, -42, ""},
    {',', "0*x", 5, 0, ""},
    {',', "2*x", 5, 10, ""},
    {',', "(x-32)/1,8", 212, 100, "a constant with the locale's comma reads"},
    {',', "x-32", -10, -42, "the substituted value carries a comma and still reads"},
    {',', "x*0,5", 3.25, 1.625, ""},
    {'.', "2+3*x", 4, 14, "* binds before +"},
    {'.', "(2+3)*x", 4, 20, "brackets"},
    {'.', "x/2/2", 8, 2, "/ is left-associative"},
    {'.', "x-1-1", 5, 3, ""},
    {'.', " 2 * ( x + 1 ) ", 2, 6, "blanks around numbers are trimmed"},
    // Quirks kept for stored formulas.
    {'.', "2x", 5, 25, "the value text follows the digit: 25.0000000"},
    {'.', "2-x", -5, -3, "the substituted -- leaves one sign"},
    {'.', "2-x", 0, 0, "-0.0000000 is not below zero: no + and the last number is the result"},
    {'.', "10-(x)", 3, 3, "the - before ( is dropped; 10 plays no part"},
    {'.', "(2)-x", 3, -3, "no + after ): the last number pushed is the result"},
    {'.', "-x", -5, -5, "two signs leave one"},
    {'.', "(x-32)/1,8", 212, 180, "a constant with the other separator is dropped, / never applied"},
    {',', "(x-32)/1.8", 212, 180, "likewise with the separators swapped"},
    {'.', "x", 0.00000004, 0, "the value enters with 7 decimals"},
    {'.', "1/0+x", 5, Err + 5, "division by zero gives -999999 and goes on"},
    {'.', "*x", 5, Err * 5, "a missing left operand is the start value"},
    {'.', "y*2", 5, Err * 2, "a foreign name is dropped"},
    {'.', "x*", 5, 5, "a trailing operator is pushed and never applied"},
    {'.', "x*1E-3", 5, 2, "the '-' ends the piece 1E, which reads as 1: 5*1 + -3"},
    {'.', "x*1e+3", 5, 8, "an exponent without digits counts as 0: 5*1 + 3"},
    {'.', "x*1E3", 5, 5000, ""},
    {'.', "x*.", 5, 0, "a lone separator reads as 0"},
    {',', "x*,", 5, 0, "likewise with the comma"},
    {'.', "x*,", 5, 5, "the other separator alone is dropped"},
    // Failures.
    {'.', "(x", 5, Err, "end marker meets ("},
    {'.', "x)", 5, Err, ") meets the bottom"},
    {'.', "x/0", 5, Err, "division by zero as the last operation"},
    {'.', "", 5, Err, "no token: the start value"},
    {'.', "y", 5, Err, "y dropped, no token left"},
    {'.', "x**", 5, Err, "a reduce with fewer than two values"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormulaValues, ::testing::ValuesIn(kCases));

TEST(Formula, NonFiniteValueGivesErrorValue) {
    SeparatorScope scope('.');
    EXPECT_EQ(EvaluateFormula("2*x", "x", std::numeric_limits<double>::quiet_NaN()), Err);
    EXPECT_EQ(EvaluateFormula("2*x", "x", std::numeric_limits<double>::infinity()), Err);
    // A zero factor does not hide the infinity: the result is the error value, not 0 and not NaN.
    EXPECT_EQ(EvaluateFormula("0*x", "x", -std::numeric_limits<double>::infinity()), Err);
}

TEST(Formula, HugeValueIsSubstitutedWhole) {
    SeparatorScope scope('.');
    EXPECT_DOUBLE_EQ(EvaluateFormula("x*2", "x", 1e300), 2e300);
    // Close to the lowest double. Adding 1 is far below its precision, so the sum equals the value
    // itself.
    EXPECT_DOUBLE_EQ(EvaluateFormula("x+1", "x", -1.7e308), -1.7e308);
    const rtl::AnsiString text = SubstituteVariable("x", "x", 1e300);
    EXPECT_EQ(text.size(), 301u + 8u) << "301 integer digits, the point and 7 decimals";
}

TEST(Formula, SubstitutionAndTokens) {
    SeparatorScope scope('.');
    EXPECT_EQ(SubstituteVariable("(x-32)/1.8", "x", 212), "(212.0000000-32)/1.8");
    EXPECT_EQ(TokenizeFormula("(212.0000000-32)/1.8"),
              (rtl::StringList{"(", "212.0000000", "+", "-32", ")", "/", "1.8"}));
    EXPECT_EQ(SubstituteVariable("x-32", "x", -10), "-10.0000000-32");
    // The leading minus belongs to the first number and gets no +. The second becomes an addition
    // of a negative number: -10 + -32 is -42.
    EXPECT_EQ(TokenizeFormula("-10.0000000-32"), (rtl::StringList{"-10.0000000", "+", "-32"}));
    // Case-sensitive, also inside other letters.
    EXPECT_EQ(SubstituteVariable("X+ax", "x", 1), "X+a1.0000000");
    // The search goes on after the inserted text, which may hold the name.
    EXPECT_EQ(SubstituteVariable("1+1", "1", 1), "1.0000000+1.0000000");
    EXPECT_EQ(TokenizeFormula("2- -0"), (rtl::StringList{"2", "-0"})) << "-0 gets no +";
    EXPECT_EQ(TokenizeFormula("1E-3"), (rtl::StringList{"1E", "+", "-3"}));
    // 1E5E, 1.5.5 and E are all dropped, which leaves just the two operators.
    EXPECT_EQ(TokenizeFormula("1E5E+1.5.5+E"), (rtl::StringList{"+", "+"})) << "pieces that are no numbers";

    SeparatorScope comma(',');
    EXPECT_EQ(SubstituteVariable("x", "x", -2.5), "-2,5000000");
    // Under the comma both x and 1.8 are dropped, so 1,8 is the one number left.
    EXPECT_EQ(TokenizeFormula("x+1.8+1,8"), (rtl::StringList{"+", "+", "1,8"}));
}

} // namespace
