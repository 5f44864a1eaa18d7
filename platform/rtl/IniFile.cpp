#include "platform/rtl/IniFile.h"

#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"

namespace rtl {
namespace {

constexpr std::size_t kMaxValue = 2047;      // the 2048-byte value buffer, NUL included
constexpr std::size_t kKeyListBytes = 16383; // names and their NULs, before the final NUL

// One pair of matching quotes around a value is not part of it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(std::string_view path) {
    if (!FileExists(path)) return;
    try {
        Parse(ReadWholeFile(path));
    } catch (const Exception&) {
        sections_.clear(); // an unreadable file reads as an empty one
    }
}

IniFile IniFile::FromBytes(std::string_view bytes) {
    IniFile ini;
    ini.Parse(bytes);
    return ini;
}

void IniFile::Parse(std::string_view bytes) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current = kNone;
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        const std::string_view raw = bytes.substr(0, nl);
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);

        const AnsiString line = Trim(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) continue; // not a section line
            const AnsiString name = Trim(std::string_view(line).substr(1, close - 1));
            // A later [name] of the same section adds to the first one.
            current = 0;
            while (current < sections_.size() && !SameTextLatin(sections_[current].name, name))
                ++current;
            if (current == sections_.size()) sections_.push_back(Section{name, {}});
            continue;
        }
        if (current == kNone) continue; // keys before the first section belong nowhere
        Section& sec = sections_[current];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        AnsiString key = Trim(std::string_view(line).substr(0, eq));
        if (key.empty()) continue;
        bool known = false;
        for (const auto& kv : sec.keys)
            if (SameTextLatin(kv.first, key)) {
                known = true;
                break;
            }
        if (known) continue; // the first of duplicate keys wins
        const AnsiString value = Trim(std::string_view(line).substr(eq + 1));
        const std::string_view v = Unquote(value);
        sec.keys.emplace_back(std::move(key), AnsiString(v.substr(0, kMaxValue)));
    }
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
    for (const auto& s : sections_)
        if (SameTextLatin(s.name, section)) return &s;
    return nullptr;
}

bool IniFile::SectionExists(std::string_view section) const {
    const Section* s = Find(section);
    return s && !s->keys.empty();
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    for (const auto& k : ReadSection(section))
        if (SameTextLatin(k, key)) return true;
    return false;
}

AnsiString IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    if (const Section* s = Find(section))
        for (const auto& kv : s->keys)
            if (SameTextLatin(kv.first, key)) return kv.second;
    return AnsiString(def.substr(0, kMaxValue));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    return StrToIntDef(ReadString(section, key, ""), def);
}

StringList IniFile::ReadSection(std::string_view section) const {
    StringList names;
    const Section* s = Find(section);
    if (!s) return names;
    // The names come in one buffer; a name that does not fit whole is cut,
    // and nothing after it is listed.
    std::size_t used = 0;
    for (const auto& kv : s->keys) {
        const std::size_t need = kv.first.size() + 1;
        if (used + need <= kKeyListBytes) {
            names.push_back(kv.first);
            used += need;
            continue;
        }
        if (kKeyListBytes - 1 > used) names.push_back(kv.first.substr(0, kKeyListBytes - 1 - used));
        break;
    }
    return names;
}

} // namespace rtl
