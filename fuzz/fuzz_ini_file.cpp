// The ini reader over outside bytes. Section and key names to look up are
// taken from the input's own "[name]" and "name=" lines, so that the lookups
// hit what the parser stored. Checks the reader's rules: a section exists
// exactly when it lists keys, keys are unique ignoring Latin case, the key
// list fits its buffer, values fit theirs, and lookups ignore Latin case.
#include "platform/rtl/IniFile.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

constexpr std::size_t kMaxValue = 2047;
constexpr std::size_t kKeyListBytes = 16383;
constexpr int kMaxQueries = 64;
constexpr std::size_t kKeysChecked = 32;

void CheckSection(const rtl::IniFile& ini, std::string_view section) {
    const rtl::StringList keys = ini.ReadSection(section);
    Require(ini.SectionExists(section) == !keys.empty());
    const rtl::AnsiString upper = rtl::UpperLatin(section);
    Require(ini.SectionExists(upper) == !keys.empty());
    Require(ini.ReadSection(upper) == keys);

    std::size_t used = 0;
    std::unordered_set<rtl::AnsiString> seen;
    for (const rtl::AnsiString& k : keys) {
        used += k.size() + 1;
        Require(!k.empty() && used <= kKeyListBytes && seen.insert(rtl::UpperLatin(k)).second);
    }
    // Below this the list is whole; at the limit its last name may be cut.
    const bool whole = used < kKeyListBytes - 1;
    const std::size_t checked = std::min(keys.size() - (whole || keys.empty() ? 0 : 1), kKeysChecked);
    for (std::size_t i = 0; i < checked; ++i) {
        const rtl::AnsiString& k = keys[i];
        const rtl::AnsiString v = ini.ReadString(section, k, "a");
        Require(v.size() <= kMaxValue && v.find('\n') == rtl::AnsiString::npos);
        Require(ini.ReadString(section, k, "b") == v);
        Require(ini.ReadString(upper, rtl::UpperLatin(k), "c") == v);
        Require(ini.ValueExists(section, k));
        (void)ini.ReadInteger(section, k, -1);
    }
}

// A key named in the input reads its stored value whatever the default, or,
// not stored, the default cut to a value's size.
void CheckKey(const rtl::IniFile& ini, std::string_view section, std::string_view key) {
    const rtl::AnsiString x(key.size() * 3 + 1, 'x'), y(key.size() * 3 + 1, 'y');
    const rtl::AnsiString vx = ini.ReadString(section, key, x), vy = ini.ReadString(section, key, y);
    if (vx == vy)
        Require(vx.size() <= kMaxValue);
    else
        Require(vx == x.substr(0, kMaxValue) && vy == y.substr(0, kMaxValue) &&
                ini.ReadInteger(section, key, 12345) == 12345);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rtl::IniFile ini = rtl::IniFile::FromBytes(bytes);

    std::string_view rest = bytes, section;
    int queries = 0;
    while (!rest.empty() && queries < kMaxQueries) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        const rtl::AnsiString t = rtl::Trim(line);
        if (t.empty()) continue;
        const std::size_t close = t.find(']');
        if (t[0] == '[' && close != rtl::AnsiString::npos) {
            section = line.substr(line.find('[') + 1);
            section = section.substr(0, section.find(']'));
            CheckSection(ini, rtl::Trim(section));
            ++queries;
        } else if (const std::size_t eq = t.find('='); eq != rtl::AnsiString::npos) {
            CheckKey(ini, rtl::Trim(section), rtl::Trim(std::string_view(t).substr(0, eq)));
            ++queries;
        }
    }
    return 0;
}
