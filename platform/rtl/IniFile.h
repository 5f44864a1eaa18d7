// Read-only ini files with the Windows private-profile rules: section and key
// names ignore case (Latin letters), values are trimmed, lose one pair of
// surrounding quotes ("..." or '...') and are at most 2047 characters, a
// section counts only when it holds a key, keys come in file order (the list
// is cut at 16383 bytes as the profile API does), the first duplicate wins,
// lines that are not key=value are skipped, ';' lines are comments. Also
// works on files that are mostly something else (a [ADC] section inside a
// description file).
#pragma once
#include "platform/rtl/Text.h"
#include <utility>
#include <vector>

namespace rtl {

class IniFile {
  public:
    // Reads the file if it exists; a name without directory is taken from the
    // current directory. A missing or unreadable file is an empty ini.
    explicit IniFile(std::string_view path);
    static IniFile FromBytes(std::string_view bytes);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    AnsiString ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // StrToIntDef of the value ('$' / "0x" hex allowed).
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Key names of a section in file order (first duplicates only).
    StringList ReadSection(std::string_view section) const;

  private:
    IniFile() = default;
    void Parse(std::string_view bytes);
    struct Section {
        AnsiString name;
        std::vector<std::pair<AnsiString, AnsiString>> keys;
    };
    std::vector<Section> sections_;
    const Section* Find(std::string_view section) const;
};

} // namespace rtl
