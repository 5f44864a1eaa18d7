#include "platform/rtl/DateTime.h"

#include <cctype>
#include <cstdlib>

namespace rtl {
namespace {

AnsiString& LongTimeFormat() {
    static AnsiString f = "hh:mm:ss";
    return f;
}
AnsiString& ShortDateFormat() {
    static AnsiString f = "dd.mm.yyyy";
    return f;
}

void AppendNumber(AnsiString& out, int value, int width) {
    AnsiString digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Writes tm in a format of the old platform's letters. "m" right after an
// hour (separators between them allowed) is the minute, else the month.
AnsiString Format(const AnsiString& fmt, const std::tm& tm) {
    AnsiString out;
    bool afterHour = false;
    for (std::size_t i = 0; i < fmt.size();) {
        const char c = fmt[i];
        if (c == '"' || c == '\'') { // quoted text is copied as it stands
            const std::size_t end = fmt.find(c, i + 1);
            const std::size_t stop = end == AnsiString::npos ? fmt.size() : end;
            out.append(fmt, i + 1, stop - i - 1);
            i = stop == fmt.size() ? stop : stop + 1;
            continue;
        }
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lc != 'h' && lc != 'n' && lc != 'm' && lc != 's' && lc != 'd' && lc != 'y') {
            out += c;
            ++i;
            continue;
        }
        std::size_t n = 1;
        while (i + n < fmt.size() && std::tolower(static_cast<unsigned char>(fmt[i + n])) == lc)
            ++n;
        const int width = n >= 2 ? 2 : 1;
        switch (lc) {
        case 'h':
            AppendNumber(out, tm.tm_hour, width);
            break;
        case 'n':
            AppendNumber(out, tm.tm_min, width);
            break;
        case 'm':
            AppendNumber(out, afterHour ? tm.tm_min : tm.tm_mon + 1, width);
            break;
        case 's':
            AppendNumber(out, tm.tm_sec, width);
            break;
        case 'd':
            AppendNumber(out, tm.tm_mday, width);
            break;
        case 'y':
            if (n <= 2)
                AppendNumber(out, (tm.tm_year + 1900) % 100, 2);
            else
                AppendNumber(out, tm.tm_year + 1900, 4);
            break;
        }
        afterHour = lc == 'h';
        i += n;
    }
    return out;
}

std::tm LocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

AnsiString TimeToStr(std::time_t t) {
    return Format(LongTimeFormat(), LocalTime(t));
}
AnsiString DateToStr(std::time_t t) {
    return Format(ShortDateFormat(), LocalTime(t));
}

AnsiString ElapsedToStr(std::chrono::seconds elapsed) {
    const long long s = std::llabs(static_cast<long long>(elapsed.count())) % 86400;
    std::tm tm{};
    tm.tm_hour = static_cast<int>(s / 3600);
    tm.tm_min = static_cast<int>(s / 60 % 60);
    tm.tm_sec = static_cast<int>(s % 60);
    return Format(LongTimeFormat(), tm);
}

void SetLongTimeFormat(const AnsiString& f) {
    LongTimeFormat() = f;
}
void SetShortDateFormat(const AnsiString& f) {
    ShortDateFormat() = f;
}

} // namespace rtl
