// Environment and process facts.
#pragma once
#include "platform/rtl/Text.h"
#include <optional>

namespace rtl {

// The variable's value as cp1251 text: the exact name first, then a name that
// matches ignoring the case of ASCII letters (Windows matches names so).
std::optional<AnsiString> GetEnv(std::string_view name);

} // namespace rtl
