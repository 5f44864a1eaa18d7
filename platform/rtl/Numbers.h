// Number <-> text conversions, independent of the process locale. The
// decimal separator is the user's, read once from the environment
// (LC_ALL / LC_NUMERIC / LANG) at load; tests set it.
#pragma once
#include "platform/rtl/Text.h"
#include <string_view>

namespace rtl {

char DecimalSeparator();
void SetDecimalSeparator(char c);
// The separator a locale name such as "ru_RU.UTF-8" stands for, judged by
// its language (and country): ',' for ru, de, fr, ...; '.' otherwise. Used
// at load when the locale's own data is not installed.
char DecimalSeparatorForLocale(std::string_view localeName);

// Every writer rounds half away from zero on the exact binary value, writes
// a zero without sign, and writes "NAN", "INF", "-INF" for values that are
// not finite.

// General format, 15 significant digits (FloatToStr): 0.1 -> "0.1",
// 1e20 -> "1E20", 1e-5 -> "1E-5"; fixed notation while the decimal exponent
// is in -4..14, trailing zeros dropped; the separator is DecimalSeparator().
AnsiString FloatToStr(double v);
// General format with `digits` significant digits; scientific notation when
// |v| < 1E-4 (v != 0) or the integer part needs more than `digits` digits:
// 0.00001 -> "1E-5", 2.5e9 -> "2.5E9" (digits 8).
AnsiString FloatToStrG(double v, int digits);
// Fixed format with `precision` significant digits and `digits` decimals
// (FloatToStrF(v, ffFixed, precision, digits)); falls back to the general
// format when the integer part has more than `precision` digits.
AnsiString FloatToStrFixed(double v, int precision, int digits);
// Exactly `decimals` decimals, rounded half away from zero ("%.*f").
AnsiString FormatDecimals(double v, int decimals);

// Strict text -> float: blanks around, a sign, digits with at most one
// DecimalSeparator(), an optional exponent. Anything else (also "nan",
// "inf", '.' when the separator is ',') raises EConvertError.
double StrToFloat(std::string_view s);
// False (and `out` untouched) where StrToFloat raises.
bool TryStrToFloat(std::string_view s, double& out);
// The same with an explicit decimal separator instead of DecimalSeparator().
bool TryStrToFloat(std::string_view s, double& out, char separator);
// Decimal, or hex written "$1F" / "0x1F"; blanks around; raises EConvertError.
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& out);
AnsiString IntToStr(long long v);

} // namespace rtl
