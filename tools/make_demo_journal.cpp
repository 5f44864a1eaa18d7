// Writes the demo journal examples/demo/sample.jur: a start header with three
// Russian description lines in the device's code page 866 and four variable
// descriptors, then 512 records of 32 bytes, every size consistent.
//   make_demo_journal OUTPUT
// A test rebuilds the file and compares it with the one kept in the tree.
#include "tavutil.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// UTF-8 -> code page 866 for ASCII and the basic Cyrillic letters, the only
// characters the demo texts use.
std::string ToCp866(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 1 == utf8.size()) throw std::runtime_error("unexpected UTF-8");
        const unsigned code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (code >= 0x410 && code <= 0x43F) // А..п
            out += static_cast<char>(code - 0x410 + 0x80);
        else if (code >= 0x440 && code <= 0x44F) // р..я
            out += static_cast<char>(code - 0x440 + 0xE0);
        else
            throw std::runtime_error("letter outside the basic Cyrillic alphabet");
    }
    return out;
}

constexpr uint16_t kRecSize = 32, kRecCount = 512, kHeadSize = 1024;
constexpr uint16_t kBlockCount = (kHeadSize + kRecSize * kRecCount) / 512;

const char* const kLines[] = {
    "Регистратор ТАВ-01, заводской номер 1234",
    "Объект: котельная 2, насосная станция",
    "Период записи 10 минут, 4 канала",
};

// Eight bytes each, kept as the device writes them: a short name, the channel
// number and a type byte.
const char kVars[][TJ_VAR_SIZE] = {
    {'T', '1', 0, 0, 0, 0, 1, 1},
    {'T', '2', 0, 0, 0, 0, 2, 1},
    {'P', '1', 0, 0, 0, 0, 3, 2},
    {'Q', '1', 0, 0, 0, 0, 4, 3},
};

std::vector<uint8_t> MakeJournal() {
    std::vector<uint8_t> file(std::size_t{kBlockCount} * 512);

    JurHeadStart head{};
    head.Magic = TJ_MAGIC;
    head.RecSize = kRecSize;
    head.RecCount = kRecCount;
    head.HeadSize = kHeadSize;
    head.BlockCount = kBlockCount;
    const std::string descr = ToCp866("Регистратор ТАВ-01");
    std::memcpy(head.Descr, descr.data(), descr.size());
    head.PowerOnTime = {2007, 1, 12, 9, 15, 0};
    head.LastPowerOnTime = {2007, 3, 1, 7, 58, 31};
    head.SettingsSavedTime = {2007, 3, 5, 8, 4, 9};
    head.LastRequestTime = {2007, 3, 6, 16, 40, 2};
    head.LineCount = std::size(kLines);
    std::memcpy(file.data(), &head, sizeof head);

    std::size_t pos = sizeof head;
    for (const char* line : kLines) {
        const std::string text = ToCp866(line);
        std::memcpy(&file[pos], text.c_str(), text.size() + 1);
        pos += text.size() + 1;
    }
    file[pos] = std::size(kVars);
    pos += 2; // the byte after the count is reserved
    std::memcpy(&file[pos], kVars, sizeof kVars);

    // Records: a record number in the first 16 bytes, then four float values.
    for (uint32_t r = 0; r < kRecCount; ++r) {
        uint8_t* rec = &file[kHeadSize + std::size_t{r} * kRecSize];
        std::memcpy(rec, &r, sizeof r);
        const float values[4] = {20.0f + float(r % 50) / 10, 65.5f - float(r % 20) / 4, 2.5f,
                                 float(r) * 0.25f};
        std::memcpy(rec + 16, values, sizeof values);
    }
    return file;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_journal OUTPUT\n");
        return 2;
    }
    const std::vector<uint8_t> journal = MakeJournal();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(journal.data(), 1, journal.size(), f) != journal.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_demo_journal: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
