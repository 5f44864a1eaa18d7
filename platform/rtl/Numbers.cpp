#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <system_error>

#include "platform/rtl/Except.h"

namespace rtl {
namespace {

// ---- decimal separator -----------------------------------------------------

// The separator the user's locale gives. The locale object is made apart
// from the process locale, which stays as it is. Where the locale's data is
// not installed, the language of its name decides.
char SeparatorFromEnvironment() {
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, loc);
        const char c = (radix && radix[0] && !radix[1]) ? radix[0] : '\0';
        freelocale(loc);
        if (c) return c;
    }
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return DecimalSeparatorForLocale(v);
    }
    return '.';
}

char& SeparatorSlot() {
    static char sep = SeparatorFromEnvironment();
    return sep;
}
// Read when the library is loaded, not at the first conversion.
[[maybe_unused]] const bool kSeparatorRead = (SeparatorSlot(), true);

// ---- rounding ----------------------------------------------------------------

// A finite value rounded to decimal digits: |v| = 0.d1d2d3... * 10^exp.
// `digits` has no trailing zeros and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp = 0;
};

constexpr int kUnlimited = 1 << 20;
// A double's exact decimal expansion has at most 767 significant digits.
constexpr int kExactPrecision = 780;

// Significant digits of `a` (> 0) with `precision` digits after the first,
// correctly rounded by std::to_chars; `exp` in the 0.ddd form.
void ScientificDigits(double a, int precision, std::string& digits, int& exp) {
    std::array<char, kExactPrecision + 32> buf;
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific, precision);
    const std::string_view text(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    const std::size_t e = text.find('e');
    digits.assign(1, text[0]);
    if (e > 2) digits.append(text.substr(2, e - 2));
    int x = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), x);
    exp = x + 1;
}

// Rounds v to `sig` significant digits and at most `maxDecimals` decimals,
// a next digit of 5 or more (of the exact binary value) rounding the
// magnitude up.
Decimal RoundDecimal(double v, int sig, int maxDecimals) {
    Decimal d;
    d.negative = std::signbit(v);
    const double a = std::fabs(v);
    if (a == 0.0) return d;

    std::string digits;
    int exp = 0;
    int precision = 40;
    ScientificDigits(a, precision, digits, exp);
    const int keep = std::min(sig, exp + maxDecimals);
    if (keep < 0) return d; // below half a unit of the last place kept
    if (keep + 20 > precision + 1) {
        precision = std::min(keep + 20, kExactPrecision);
        ScientificDigits(a, precision, digits, exp);
    }

    // Decide on the digits after the cut; only a tail that reads exactly
    // "5000..." can hide a value on either side, and the exact expansion
    // settles it.
    const auto roundsUp = [&](const std::string& ds) {
        const std::size_t k = static_cast<std::size_t>(keep);
        if (k >= ds.size() || ds[k] < '5') return false;
        if (ds[k] > '5') return true;
        return std::any_of(ds.begin() + static_cast<std::ptrdiff_t>(k) + 1, ds.end(),
                           [](char c) { return c != '0'; });
    };
    bool up = roundsUp(digits);
    const std::size_t k = static_cast<std::size_t>(keep);
    if (!up && k < digits.size() && digits[k] == '5' && precision < kExactPrecision) {
        std::string exact;
        int exactExp = 0;
        ScientificDigits(a, kExactPrecision, exact, exactExp);
        up = roundsUp(exact) || (exact.size() > k && exact[k] == '5'); // a true tie goes away from zero
    }

    digits.resize(std::min(k, digits.size()));
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++exp;
        } else {
            ++digits[i - 1];
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (!digits.empty()) {
        d.digits = std::move(digits);
        d.exp = exp;
    }
    return d;
}

AnsiString NonFinite(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Fixed notation with exactly `decimals` decimals; a zero has no sign.
AnsiString WriteFixed(const Decimal& d, int decimals, char sep) {
    AnsiString out;
    if (d.negative && !d.digits.empty()) out += '-';
    const int n = static_cast<int>(d.digits.size());
    const auto digitAt = [&](int i) {
        return (i >= 0 && i < n) ? d.digits[static_cast<std::size_t>(i)] : '0';
    };
    if (d.exp <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exp; ++i)
            out += digitAt(i);
    }
    if (decimals > 0) {
        out += sep;
        for (int j = 0; j < decimals; ++j)
            out += digitAt(d.exp + j);
    }
    return out;
}

// The general format: the shortest text of the rounded digits, scientific
// when the integer part would need more than `precision` digits or the
// magnitude is below 0.0001.
AnsiString WriteGeneral(const Decimal& d, int precision, char sep) {
    if (d.digits.empty()) return "0";
    AnsiString out;
    if (d.negative) out += '-';
    const int n = static_cast<int>(d.digits.size());
    if (d.exp > precision || d.exp < -3) {
        out += d.digits[0];
        if (n > 1) {
            out += sep;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += IntToStr(d.exp - 1);
        return out;
    }
    if (d.exp <= 0) {
        out += '0';
        out += sep;
        out.append(static_cast<std::size_t>(-d.exp), '0');
        out += d.digits;
        return out;
    }
    for (int i = 0; i < d.exp; ++i)
        out += i < n ? d.digits[static_cast<std::size_t>(i)] : '0';
    if (n > d.exp) {
        out += sep;
        out.append(d.digits, static_cast<std::size_t>(d.exp));
    }
    return out;
}

int ClampPrecision(int p) {
    return std::clamp(p, 1, 18);
}

// ---- parsing -----------------------------------------------------------------

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Strict reading: [sign] digits [sep digits] [e|E [sign] digits], at least
// one mantissa digit, blanks only around. The text is rewritten into the
// form std::from_chars reads ('.' as point, no '+').
bool ParseFloat(std::string_view text, char sep, double& out) {
    const std::string_view s = TrimBlanks(text);
    std::size_t i = 0;
    std::string norm;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') norm += '-';
        ++i;
    }
    int mantissaDigits = 0;
    int magnitude = 0; // decimal exponent of the first nonzero digit + 1
    bool seenNonzero = false;
    int leadingFractionZeros = 0;
    while (i < s.size() && IsDigit(s[i])) {
        if (s[i] != '0') seenNonzero = true;
        if (seenNonzero) ++magnitude;
        norm += s[i++];
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == sep) {
        if (mantissaDigits == 0) norm += '0';
        norm += '.';
        ++i;
        int fractionDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            if (!seenNonzero && s[i] == '0') ++leadingFractionZeros;
            if (s[i] != '0') seenNonzero = true;
            norm += s[i++];
            ++fractionDigits;
        }
        if (fractionDigits == 0) norm += '0';
        mantissaDigits += fractionDigits;
    }
    if (mantissaDigits == 0) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        norm += 'e';
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negExp = s[i] == '-';
            if (negExp) norm += '-';
            ++i;
        }
        int expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            exponent = std::min<long long>(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
            norm += s[i++];
            ++expDigits;
        }
        if (expDigits == 0) return false;
        if (negExp) exponent = -exponent;
    }
    if (i != s.size()) return false;

    double v = 0;
    const auto r = std::from_chars(norm.data(), norm.data() + norm.size(), v, std::chars_format::general);
    if (r.ptr != norm.data() + norm.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        const long long mag = (magnitude > 0 ? magnitude : -leadingFractionZeros) + exponent;
        if (mag > 0) return false;       // beyond the range of a double
        v = norm[0] == '-' ? -0.0 : 0.0; // below the smallest double: zero
    } else if (r.ec != std::errc()) {
        return false;
    }
    out = v;
    return true;
}

bool ParseInt(std::string_view text, int& out) {
    const std::string_view s = TrimBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (s.size() - i >= 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == s.size()) return false;
    unsigned long long value = 0;
    // Hex reads a 32-bit pattern ($FFFFFFFF is -1); decimal must fit an int.
    const unsigned long long limit = base == 16 ? 0xFFFFFFFFULL : (negative ? 2147483648ULL : 2147483647ULL);
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > limit) return false;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    out = static_cast<int>(bits);
    return true;
}

} // namespace

char DecimalSeparatorForLocale(std::string_view name) {
    const std::size_t end = name.find_first_of(".@");
    const std::string_view base = name.substr(0, end);
    const std::size_t us = base.find('_');
    const std::string_view lang = base.substr(0, us);
    const std::string_view territory =
        us == std::string_view::npos ? std::string_view() : base.substr(us + 1);
    // Languages whose usual decimal separator is the comma.
    static constexpr std::string_view kComma[] = {
        "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr", "gl",
        "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no",
        "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tg", "tr", "tt", "uk", "uz", "vi"};
    if (std::find(std::begin(kComma), std::end(kComma), lang) == std::end(kComma)) return '.';
    // Countries where these languages write a point.
    if ((lang == "de" || lang == "it") && territory == "CH") return '.';
    if (lang == "es" && (territory == "MX" || territory == "US")) return '.';
    return ',';
}

char DecimalSeparator() {
    return SeparatorSlot();
}
void SetDecimalSeparator(char c) {
    SeparatorSlot() = c;
}

AnsiString FloatToStr(double v) {
    return FloatToStrG(v, 15);
}

AnsiString FloatToStrG(double v, int digits) {
    if (!std::isfinite(v)) return NonFinite(v);
    const int p = ClampPrecision(digits);
    return WriteGeneral(RoundDecimal(v, p, kUnlimited), p, DecimalSeparator());
}

AnsiString FloatToStrFixed(double v, int precision, int digits) {
    if (!std::isfinite(v)) return NonFinite(v);
    const int p = ClampPrecision(precision);
    const int n = std::clamp(digits, 0, 18);
    const Decimal d = RoundDecimal(v, p, n);
    if (d.exp > p) return FloatToStrG(v, p);
    return WriteFixed(d, n, DecimalSeparator());
}

AnsiString FormatDecimals(double v, int decimals) {
    if (!std::isfinite(v)) return NonFinite(v);
    const int n = std::clamp(decimals, 0, 400);
    return WriteFixed(RoundDecimal(v, kUnlimited, n), n, DecimalSeparator());
}

double StrToFloat(std::string_view s) {
    double v = 0;
    if (!ParseFloat(s, DecimalSeparator(), v))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

bool TryStrToFloat(std::string_view s, double& out) {
    return ParseFloat(s, DecimalSeparator(), out);
}
bool TryStrToFloat(std::string_view s, double& out, char separator) {
    return ParseFloat(s, separator, out);
}

int StrToInt(std::string_view s) {
    int v = 0;
    if (!ParseInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    int v = 0;
    return ParseInt(s, v) ? v : def;
}

bool TryStrToInt(std::string_view s, int& out) {
    return ParseInt(s, out);
}

AnsiString IntToStr(long long v) {
    std::array<char, 24> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return AnsiString(buf.data(), r.ptr);
}

} // namespace rtl
