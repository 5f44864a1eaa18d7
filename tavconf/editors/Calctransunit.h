// The evaluator of the unit formulas of measured objects and equivalents
// (text in one variable with numbers, + * / and brackets). Used by the sensor
// filter, the sensor database window and the extra-units dialog.
#pragma once
#include "platform/rtl/Text.h"
#include <string_view>

// The value a formula gives when it cannot be evaluated; the same number marks
// an unset value everywhere in the program.
inline constexpr double FormulaErrorValue = -999999.0;

// The value of `formula` with `varName` standing for `value`, or -999999 for
// unbalanced brackets, an empty formula or a value that is not finite. Shows
// nothing. Kept as stored formulas rely on it: a '-' always starts a number
// (a subtraction becomes "+ -number"), a constant reads only when written with
// the locale's decimal separator, text that is not a number is dropped, and a
// division by zero yields -999999 and the formula goes on with it.
double EvaluateFormula(std::string_view formula, std::string_view varName, double value);

// The steps of EvaluateFormula, for tests.
// Every occurrence of varName replaced by the value in fixed notation with 7
// decimals and the locale's separator.
rtl::AnsiString SubstituteVariable(std::string_view formula, std::string_view varName, double value);
// The tokens of a substituted formula: numbers (trimmed) and the operator
// characters ( ) * / +, with "+" inserted before a negative number that
// follows a number.
rtl::StringList TokenizeFormula(std::string_view text);
// True for ( ) * + - /.
bool IsOperatorChar(char c);
