#include "tavutil/Fn_jur.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "journal records are read in place as little-endian");

namespace {

constexpr std::size_t kErrTextCap = 48;
struct ErrText {
    char bytes[kErrTextCap]{};
};

// The error texts stay readable in the source and become Windows-1251 bytes at
// compile time. They hold only ASCII and Cyrillic letters; any other
// character, or a text too long for its slot, stops the build.
consteval ErrText ToCp1251(std::string_view utf8) {
    ErrText t{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) != 0xC0 || i + 1 == utf8.size()) throw "only 2-byte UTF-8 letters";
            code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        }
        char out;
        if (code < 0x80)
            out = static_cast<char>(code);
        else if (code >= 0x410 && code <= 0x44F) // А..я
            out = static_cast<char>(code - 0x410 + 0xC0);
        else if (code == 0x401) // Ё
            out = static_cast<char>(0xA8);
        else if (code == 0x451) // ё
            out = static_cast<char>(0xB8);
        else
            throw "character without a Windows-1251 code";
        if (n + 1 >= kErrTextCap) throw "error text too long";
        t.bytes[n++] = out;
    }
    return t;
}

// Indexed by the code negated. The texts are kept as the host has always
// shown them, misspelling of -11 included.
constexpr ErrText kErrTexts[] = {
    ToCp1251("НЕТ ТАКОЙ ОШИБКИ"),
    ToCp1251("ВНУТРЕННЯЯ ОШИБКА"),
    ToCp1251("ОШИБКА ПАРАМЕТРОВ ВЫЗВАННОЙ ФУНКЦИИ"),
    ToCp1251("ОШИБКА РАЗМЕРА БУФЕРА"),
    ToCp1251("Слишком мал размер стартового заголовка"),
    ToCp1251("Это не журнал"),
    ToCp1251("Журнал пуст"),
    ToCp1251("Ошибка даты включения прибора"),
    ToCp1251("Ошибка даты последнего вкл.прибора"),
    ToCp1251("Ошибка даты сохранения настроек"),
    ToCp1251("Ошибка даты последнего запроса данных"),
    ToCp1251("Ошибка в заговоке журнала (размеры)"),
    ToCp1251("Ошибка даты"),
    ToCp1251("Ошибка времени"),
    ToCp1251("Ошибка загрузки строк описания прибора"),
    ToCp1251("Слишком много строк в описании прибора"),
    ToCp1251("Ошибка загрузки описания переменных"),
    ToCp1251("Слишком много переменных в описании"),
    ToCp1251("Число переменных в описании равно 0"),
};
static_assert(std::size(kErrTexts) == 19);

constexpr uint32_t kBlockSize = 512;
constexpr uint8_t kEmptyMark = 0xF6;
constexpr uint16_t kMaxLines = 49;
constexpr std::size_t kMaxLineBytes = TJ_LINE_SLOT_SIZE - 1; // a line with its NUL
constexpr std::size_t kMinLineChars = 17;
constexpr std::size_t kPowerOnYearMonth = offsetof(JurHeadStart, PowerOnTime);

struct Copied {
    std::size_t bytes; // NUL included when one was met
    bool terminated;
};

// Copies src up to and including its first NUL, at most cap bytes and never
// more than the avail bytes that are there.
Copied CopyToNul(char* dst, std::size_t cap, const uint8_t* src, std::size_t avail) {
    const std::size_t limit = std::min(cap, avail);
    for (std::size_t i = 0; i < limit; ++i) {
        dst[i] = static_cast<char>(src[i]);
        if (src[i] == 0) return {i + 1, true};
    }
    return {limit, false};
}

// The rules that tie the header area, the records and the file size together.
bool SizesAreSound(const JurHeadStart& h) {
    const uint32_t headSize = h.HeadSize, blocks = h.BlockCount;
    const uint32_t recSize = h.RecSize, recCount = h.RecCount;
    if (headSize == 0 || headSize % kBlockSize != 0 || headSize < 1024) return false;
    if (headSize / kBlockSize >= blocks) return false;
    if (blocks == 0) return false;
    if (recSize == 0 || recSize % 16 != 0) return false;
    if (recCount == 0 || recCount < 512) return false;
    return recCount * recSize == blocks * kBlockSize - headSize;
}

// The fixed part, checked before anything is unpacked.
int32_t CheckFixedPart(const uint8_t* bytes, const JurHeadStart& h) {
    if (h.Magic != TJ_MAGIC) return TJ_ERR_NOT_JOURNAL;
    if (h.LineCount == kEmptyMark) return TJ_ERR_EMPTY;
    if (h.LineCount == 0) return TJ_ERR_NOT_JOURNAL;
    // An empty journal may carry no stamp at all: its year and month are unset.
    if (bytes[kPowerOnYearMonth] == kEmptyMark && bytes[kPowerOnYearMonth + 1] == kEmptyMark &&
        bytes[kPowerOnYearMonth + 2] == kEmptyMark)
        return TJ_ERR_EMPTY;
    const struct {
        const JurDateTime& stamp;
        int32_t code;
    } stamps[] = {{h.LastRequestTime, TJ_ERR_LAST_REQUEST_TIME},
                  {h.SettingsSavedTime, TJ_ERR_SETTINGS_SAVED_TIME},
                  {h.PowerOnTime, TJ_ERR_POWER_ON_TIME},
                  {h.LastPowerOnTime, TJ_ERR_LAST_POWER_ON_TIME}};
    for (const auto& s : stamps)
        if (tj_ChkDateTime(&s.stamp) != TJ_OK) return s.code;
    return SizesAreSound(h) ? TJ_OK : TJ_ERR_SIZES;
}

void UnpackFixedPart(const uint8_t* bytes, uint32_t count, const JurHeadStart& h, JurHeadInfo& info) {
    info.Stage = 1;
    // The 32-byte description may lack its NUL; the stamp bytes after it then
    // follow up to the first zero, as far as the bytes given reach.
    const std::size_t descr = offsetof(JurHeadStart, Descr);
    CopyToNul(info.Descr, sizeof info.Descr, bytes + descr, count - descr);
    info.PowerOnTime = h.PowerOnTime;
    info.LastPowerOnTime = h.LastPowerOnTime;
    info.SettingsSavedTime = h.SettingsSavedTime;
    info.LastRequestTime = h.LastRequestTime;
    info.HeadSize = h.HeadSize;
    info.FileSize = uint32_t{h.BlockCount} * kBlockSize;
    info.DataSize = info.FileSize - info.HeadSize;
    info.RecCount = h.RecCount;
    info.RecSize = h.RecSize;
    info.ValuesPerRec = static_cast<uint16_t>((h.RecSize - 16u) / 4u);
    info.LineCount = h.LineCount;
}

void WriteSummary(JurHeadInfo& info) {
    const JurDateTime& t = info.SettingsSavedTime;
    // Line 0 may run to 62 characters, more than the field leaves it: the text
    // is cut to 63 characters and the NUL, never written past the field.
    char full[128];
    std::snprintf(full, sizeof full, "%s, %02u.%02u.%04u, %02u:%02u:%02u", info.Lines[0], unsigned{t.Day},
                  unsigned{t.Month}, unsigned{t.Year}, unsigned{t.Hour}, unsigned{t.Minute},
                  unsigned{t.Second});
    std::memcpy(info.Summary, full, std::min(std::strlen(full), sizeof info.Summary - 1));
}

// The description lines and the variable table of a whole header area.
int32_t UnpackHeaderArea(const uint8_t* bytes, uint32_t count, JurHeadInfo& info) {
    if (info.LineCount > kMaxLines) return TJ_ERR_LINES;
    std::size_t pos = TJ_HEAD_FIXED_SIZE;
    for (uint16_t i = 0; i < info.LineCount; ++i) {
        const Copied line = CopyToNul(info.Lines[i], kMaxLineBytes, bytes + pos, count - pos);
        pos += line.bytes;
        if (!line.terminated || line.bytes - 1 < kMinLineChars) return TJ_ERR_LINES;
    }
    info.Stage = 2;
    WriteSummary(info);

    if (pos >= count) return TJ_ERR_VARS;
    const uint8_t varCount = bytes[pos];
    info.VarCountRead = varCount;
    if (varCount == 0) return TJ_ERR_NO_VARS;
    const std::size_t table = pos + 2, tableBytes = std::size_t{varCount} * TJ_VAR_SIZE;
    if (table > count || count - table < tableBytes) return TJ_ERR_VARS;
    info.VarCount = varCount;
    std::memcpy(info.Vars, bytes + table, tableBytes);
    info.Stage = 3;
    return TJ_OK;
}

} // namespace

int32_t tj_ChkDateTime(const JurDateTime* stamp) {
    if (stamp->Year < 1996 || stamp->Year > 3500 || stamp->Month < 1 || stamp->Month > 12) return TJ_ERR_DATE;
    if (stamp->Day < 1 || stamp->Day > 31 || stamp->Hour > 23 || stamp->Minute > 59 || stamp->Second > 59)
        return TJ_ERR_TIME;
    return TJ_OK;
}

const char* tj_Err2str(int32_t code) {
    // Negated in 64 bits: INT32_MIN has no 32-bit negation.
    const int64_t index = -int64_t{code};
    return kErrTexts[index < 0 || index >= int64_t(std::size(kErrTexts)) ? 0 : index].bytes;
}

int32_t tj_ChkHeadStart(const void* head, uint32_t count, JurHeadInfo* info) {
    if (info) std::memset(info, 0, sizeof *info);
    if (!head || count == 0) return TJ_ERR_PARAMS;
    if (count < TJ_HEAD_FIXED_SIZE) return TJ_ERR_HEAD_TOO_SHORT;
    const auto* bytes = static_cast<const uint8_t*>(head);
    JurHeadStart h;
    std::memcpy(&h, bytes, sizeof h);
    if (const int32_t rc = CheckFixedPart(bytes, h); rc != TJ_OK) return rc;
    if (!info) return TJ_OK;

    UnpackFixedPart(bytes, count, h, *info);
    if (count < info->HeadSize) return TJ_OK; // the host passes the whole area next
    return UnpackHeaderArea(bytes, count, *info);
}

TAV_STDCALL int32_t _tj_ChkHeadStart(const void* head, uint32_t count, JurHeadInfo* info) {
    return tj_ChkHeadStart(head, count, info);
}
TAV_STDCALL const char* _tj_Err2str(int32_t code) {
    return tj_Err2str(code);
}
