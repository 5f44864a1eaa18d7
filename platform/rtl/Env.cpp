#include "platform/rtl/Env.h"

#include <cstdlib>
#include <string>

extern char** environ;

namespace rtl {
namespace {

// Texts reach the process as UTF-8; bytes that are not UTF-8 are taken as
// they stand (they are then most likely cp1251 already).
AnsiString FromEnvironment(std::string_view value) {
    return IsValidUtf8(value) ? Utf8ToCp1251(value) : AnsiString(value);
}

} // namespace

std::optional<AnsiString> GetEnv(std::string_view name) {
    if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos)
        return std::nullopt;
    const std::string native = Cp1251ToUtf8(name);
    if (const char* v = std::getenv(native.c_str())) return FromEnvironment(v);
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        const std::size_t eq = entry.find('=');
        if (eq != std::string_view::npos && SameTextLatin(entry.substr(0, eq), native))
            return FromEnvironment(entry.substr(eq + 1));
    }
    return std::nullopt;
}

} // namespace rtl
