// Text -> number conversions over outside bytes, under both decimal
// separators. The first byte picks the separator and the digits of the
// formatters; the rest is the text. Checks that the throwing, the Try and the
// Def readers agree, that a failed Try leaves its output alone, that a value
// read is finite, that the explicit-separator reader agrees with the current
// one, that a text with no separator reads the same under both, and that
// written values read back: FloatToStr (15 digits) to the same 15 digits,
// FormatDecimals to within half its last place, integers exactly.
#include "platform/rtl/Except.h"
#include "platform/rtl/Numbers.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// 15 significant digits of a value near the top of the range round up past
// the largest double, and such a text reads as out of range.
constexpr double kLargestRoundTrip = 1.79769313486231e308;

double ReadBack(const rtl::AnsiString& text) {
    double r = 0;
    Require(rtl::TryStrToFloat(text, r));
    return r;
}

void CheckFloat(std::string_view s, char sep, unsigned digits) {
    rtl::SetDecimalSeparator(sep);
    double v = 1.5;
    const bool ok = rtl::TryStrToFloat(s, v);
    if (!ok) Require(Same(v, 1.5));
    double w = -2.5;
    Require(rtl::TryStrToFloat(s, w, sep) == ok && (ok ? Same(v, w) : Same(w, -2.5)));
    try {
        const double t = rtl::StrToFloat(s);
        Require(ok && Same(t, v));
    } catch (const rtl::EConvertError&) {
        Require(!ok);
    }
    if (!ok) return;
    Require(std::isfinite(v));

    const double a = std::fabs(v);
    if (a <= kLargestRoundTrip) {
        const rtl::AnsiString text = rtl::FloatToStr(v);
        const double r = ReadBack(text);
        // 15 decimal digits survive a trip through a double (normal values).
        if (a >= std::numeric_limits<double>::min()) Require(rtl::FloatToStr(r) == text);
        Require(std::fabs(r - v) <= a * 1e-14 + std::numeric_limits<double>::denorm_min());
    }
    if (a < 1e307) {
        (void)ReadBack(rtl::FloatToStrG(v, int(digits % 20)));
        (void)ReadBack(rtl::FloatToStrFixed(v, int(digits % 20), int(digits / 20 % 20)));
    }
    const int n = int(digits % 24);
    const double r = ReadBack(rtl::FormatDecimals(v, n));
    Require(std::fabs(r - v) <= 0.5 * std::pow(10.0, -n) * (1 + 1e-9) + a * 4e-16);
}

void CheckInt(std::string_view s) {
    int v = 7;
    const bool ok = rtl::TryStrToInt(s, v);
    Require(rtl::StrToIntDef(s, 1) == (ok ? v : 1) && rtl::StrToIntDef(s, 2) == (ok ? v : 2));
    try {
        Require(rtl::StrToInt(s) == v && ok);
    } catch (const rtl::EConvertError&) {
        Require(!ok);
    }
    if (!ok) return;
    Require(rtl::StrToInt(rtl::IntToStr(v)) == v);
    // A decimal integer is also a float text of the same value.
    if (s.find_first_of("$xX") == std::string_view::npos) {
        double f = 0;
        Require(rtl::TryStrToFloat(s, f, ',') && f == v);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 512) return 0;
    const unsigned digits = data[0];
    const std::string_view s(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckFloat(s, '.', digits);
    CheckFloat(s, ',', digits);
    CheckInt(s);
    if (s.find_first_of(".,") == std::string_view::npos) {
        double a = 0, b = 0;
        const bool ra = rtl::TryStrToFloat(s, a, '.');
        Require(rtl::TryStrToFloat(s, b, ',') == ra && (!ra || Same(a, b)));
    }
    return 0;
}
