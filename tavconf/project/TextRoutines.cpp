// Text routines shared by both halves of tavconf.
#include "tavconf/project/TextRoutines.h"

#include "platform/rtl/Env.h"
#include "platform/rtl/Numbers.h"
#include "tavconf/project/Globals.h"

rtl::AnsiString DecSepToPoint(std::string_view text) {
    const char sep = rtl::DecimalSeparator();
    rtl::AnsiString s(text);
    for (char& c : s)
        if (c == sep) c = '.';
    return s;
}

rtl::AnsiString PointToDecSep(std::string_view text) {
    const char sep = rtl::DecimalSeparator();
    rtl::AnsiString s(text);
    for (char& c : s)
        if (c == ',' || c == '.') c = sep;
    return s;
}

rtl::AnsiString AppendPointZero(std::string_view text) {
    rtl::AnsiString s(text);
    if (s.find('.') == rtl::AnsiString::npos) s += ".0";
    return s;
}

char FilterNumericKey(char key, std::string_view text, int32_t caret, int32_t decimals, bool leading) {
    const long long length = static_cast<long long>(text.size());
    const std::size_t dot = text.find('.');
    const long long point = dot == std::string_view::npos ? 0 : static_cast<long long>(dot) + 1;

    if (key >= '0' && key <= '9') {
        // Refused only once more than `decimals` characters follow the point
        // and the caret stands after it: a seventh decimal still goes in.
        if (point > 0 && length - point > decimals && caret >= point) return 0;
        return key;
    }
    if (key == '.' || key == ',') {
        // A point must not leave more than `decimals` characters after it.
        if (point > 0 || length == 0 || length - caret > decimals) return 0;
        return '.';
    }
    if (key == '\b') return key;
    if (!leading && key != '-') return 0;
    return caret == 0 ? key : 0;
}

rtl::AnsiString ExpandEnvVars(std::string_view text) {
    rtl::AnsiString s(text);
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '%') {
            const std::size_t close = s.find('%', i + 1);
            if (close != rtl::AnsiString::npos && close > i + 1) {
                const auto value = rtl::GetEnv(std::string_view(s).substr(i + 1, close - i - 1));
                if (value && !value->empty()) {
                    s.replace(i, close - i + 1, *value);
                    // Scanning resumes after the value, so a value that names
                    // its own variable cannot make the expansion run forever.
                    i += value->size();
                    continue;
                }
            }
        }
        ++i;
    }
    return s;
}

int32_t VisibleTextLength(std::string_view text) {
    if (SpecSymbolPrefix.empty()) return static_cast<int32_t>(text.size());
    const char prefix = SpecSymbolPrefix[0];
    int32_t n = 0;
    for (char c : text)
        if (c != prefix) ++n;
    return n;
}
