// The channel and converter include files for the device software.
#include "tavconf/project/IncludeExport.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "tavconf/project/AsmOperands.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/HeaderConstants.h"
#include "tavconf/project/TextRoutines.h"
#include "tavconf_progress.h"

namespace {

// Builds two assembler include files in memory, one with the channel records and one with the
// converter settings and poll order, and then writes them. ExportChannels drives it all: it turns
// ChannelTable into records, fills the remaining slots up to LogChannelCount with empty ones, and
// replaces the files one after the other. The data come from the program-wide tables, flags and
// paths, which must be loaded beforehand. Values pass through helpers that keep each one in a form
// fit for a db or dd line.
constexpr int32_t ValueColumn = 40;
const char* const UnsetValue = "-999999.0000000";

// A value whose integer part needs more than 8 digits at 8 significant
// digits: those digits, zeros up to the point, then 7 zero decimals, so the
// line keeps the fixed form the device's assembler reads. nullopt otherwise.
std::optional<rtl::AnsiString> WideFixedText(double value) {
    // The largest double has 309 digits before the point; with the point and 30 decimals that is
    // 340 characters, so the buffer suffices.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 30);
    if (res.ec != std::errc()) return std::nullopt;
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    // Fewer than 8 integer digits cannot grow past 8 by rounding. Exactly 8 can, so that case goes
    // on.
    if (integer.size() < 8) return std::nullopt;

    std::string digits(integer);
    if (point != std::string_view::npos) digits += text.substr(point + 1);
    // 1234567890 keeps "12345678"; the next digit is 9, so it becomes "12345679", and two zeros
    // restore the length: "1234567900.0000000". The 30 decimals guarantee that a ninth digit
    // exists.
    std::string kept = digits.substr(0, 8);
    std::size_t integerDigits = integer.size();
    if (digits[8] >= '5') { // the magnitude rounds up
        int i = 7;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            // The digits were all nines and are now zeros. 99999999.7 becomes "10000000" with 9
            // integer digits and comes out as "100000000.0000000"; dropping the last zero keeps 8
            // digits.
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++integerDigits;
        }
    }
    // Eight digits without a carry are left to the ordinary formatting in IncludeFloatText.
    if (integerDigits <= 8) return std::nullopt;

    rtl::AnsiString out = value < 0 ? "-" : "";
    out += kept;
    out.append(integerDigits - 8, '0');
    out += ".0000000";
    return out;
}

void AppendValueLine(rtl::AnsiString& out, const char* directive, std::string_view value,
                     std::string_view label) {
    out += directive;
    AppendPadRightSpaces(out, value, ValueColumn);
    out += "  ; ";
    out += label;
    out += "\r\n";
}

rtl::AnsiString ChannelTypeText(uint8_t type) {
    const auto& names = HeaderConstants().ChannelTypeNames;
    // A type outside the table has no name; its number keeps the line intact.
    return type < names.size() ? names[type] : std::to_string(type);
}

// The picture of the device record: the channel's own icon for direct
// channels and undefined ones, else the icon index of IconRef ("N-M").
rtl::AnsiString PictureText(const TavChannel& ch) {
    // The comparison is exact, so CL_TYPE_DIR_OUT does not count as direct here and takes its
    // picture from IconRef when defined.
    if (ChannelTypeText(ch.c_type) == "CL_TYPE_DIR" || ch.Defined == 0)
        return std::to_string(static_cast<unsigned>(ch.FRAME_N));
    const rtl::AnsiString icon = GetFixedText(ch.IconRef);
    const std::size_t dash = icon.find('-');
    // "3-12" gives "12"; a reference without a dash is written whole.
    return dash == rtl::AnsiString::npos ? icon : icon.substr(dash + 1);
}

// The db and dd lines lay the data down one after another, so their order and sizes are the
// record's layout: adding, dropping or moving a line shifts the fields after it.
void AppendChannelRecord(rtl::AnsiString& out, std::size_t number, const TavChannel& ch) {
    out += ";-- #";
    out += std::to_string(number);
    out += " -- ";
    out += GetFixedText(ch.GR_NAME);
    out += std::to_string(ch.N_GR);
    out += " --------------\r\n";

    AppendValueLine(out, "db ", std::to_string(ch._ID_RES), "cov_p_idres");
    AppendValueLine(out, "db ", std::to_string(ch._N_TABLE), "cov_p_idtbl");
    AppendValueLine(out, "db ", PictureText(ch), "cov_p_idpic");
    AppendValueLine(out, "db ", MakeAsmStringOperand(GetFixedText(ch.cov_nm), 9), "cov_nm");
    AppendValueLine(out, "db ", MakeAsmStringOperand(GetFixedText(ch.cov_ed), 5), "cov_ed");
    AppendValueLine(out, "db ", MakeAsmStringOperand(GetFixedText(ch.cov_rem), 20), "cov_rem");
    // The flags and the type are written as symbols, not numbers, so the source that includes this
    // file has to define them.
    AppendValueLine(out, "db ", ch.Defined != 0 ? "CFLAG_LINK or CFLAG_WORK or CFLAG_POWER" : "0", "c_flag");
    AppendValueLine(out, "db ", ChannelTypeText(ch.c_type), "c_type");
    AppendValueLine(out, "db ", std::to_string(ch.C_ID), "c_id");
    AppendValueLine(out, "db ", "0", "c_tp_get");
    AppendValueLine(out, "db ", "0", "c_ext");
    AppendValueLine(out, "db ", "0", "c_status");
    AppendValueLine(out, "db ", "5 dup(0)", "c_xx");
    AppendValueLine(out, "db ", "0", "c_tpval_vi");
    AppendValueLine(out, "dd ", "0", "c_Lcur");
    AppendValueLine(out, "dd ", "0", "c_FCur");
    AppendValueLine(out, "dd ", IncludeFloatText(ch.c_Lmin), "c_Lmin");
    AppendValueLine(out, "dd ", IncludeFloatText(ch.c_Lmax), "c_Lmax");
    AppendValueLine(out, "dd ", IncludeFloatText(ch.c_Fmin), "c_Fmin");
    AppendValueLine(out, "dd ", IncludeFloatText(ch.c_Fmax), "c_Fmax");
    AppendValueLine(out, "dd ", IncludeFloatText(ch.c_k0), "c_k0");
    for (const char* label : {"c_k1", "c_k2", "c_k3"})
        AppendValueLine(out, "dd ", "0", label);
    for (const char* label :
         {"c_val0", "c_val1", "c_val2", "c_val3", "c_val4", "c_val5", "c_val6", "c_val7", "c_val8"})
        AppendValueLine(out, "dd ", "0", label);
}

// Stands in for a slot that has no channel: 128 zero bytes under a heading with the slot number.
void AppendEmptyRecord(rtl::AnsiString& out, int32_t slot, const rtl::AnsiString& comment) {
    out += ";---";
    out += std::to_string(slot);
    out += "------------------------\r\n";
    AppendValueLine(out, "db ", "128 dup(0)", comment);
}

rtl::AnsiString ConverterText() {
    // The literals are UTF-8 and go through cp1251 to the OEM code page, so any comment text added
    // here has to pass through this helper as well.
    const auto oem = [](std::string_view utf8) { return AnsiToOemText(rtl::cp1251(utf8)); };
    const char* const rule = ";---------------------------\r\n";
    rtl::AnsiString out;
    out += rule;
    out += "adc_isZero db ";
    out += AdcZeroCorrection != 0 ? "1" : "0";
    out += "  ; " + oem("1 = Задание на коррекцию 0") + "\r\n";
    out += "adc_p_maxNUM db " + std::to_string(ReqListLength);
    out += "  ; " + oem("Макс. число элементов для задания приоритетов") + "\r\n";
    out += rule;
    out += "adc_p_isdb db ";
    out += UsePriorityTable != 0 ? "1" : "0";
    out += "  ; " + oem("0 = Не использовать таблицу приоритетов") + "\r\n";
    out += "adc_p_num db 0  ; " + oem("Действительное число приоритетов") + "\r\n";
    out += "adc_p_id db 0  ; " + oem("Текущий индекс канала в табл. приоритетов") + "\r\n";
    out += oem("    ; номера каналов >0") + "\r\n";
    // The first poll line continues this label.
    out += "adc_p_data";
    if (PollOrderList) {
        std::size_t k = 0;
        // Entries are copied as they stand and numbered from 1. An entry "5" in first place
        // completes the label as "adc_p_data      db 5  ;       1"; later entries start lines of
        // their own.
        for (const rtl::AnsiString& entry : *PollOrderList)
            out += "      db " + entry + "  ;       " + std::to_string(++k) + "\r\n";
    }
    return out;
}

// The whole text through a temporary file, so that a failure (an empty path
// included) leaves the earlier file as it was.
bool WriteIncludeFile(const rtl::AnsiString& path, const rtl::AnsiString& text) {
    // Exceptions end here and become false, which lets ExportChannels show a message naming the
    // file that failed.
    try {
        rtl::WriteFileAtomic(path, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

rtl::AnsiString IncludeFloatText(double value) {
    // Infinities and NaN have no digits to write, so they are caught before either formatting path
    // and become the unset value.
    if (!std::isfinite(value)) return UnsetValue;
    if (auto wide = WideFixedText(value)) return *wide;
    return AppendPointZero(DecSepToPoint(rtl::FloatToStrFixed(value, 8, 7)));
}

int32_t ExportChannels() {
    const std::size_t count = ChannelTable.size();
    Progress::InitNonStopProgress(rtl::cp1251("Конфигуратор: экспорт логических каналов..."),
                                  static_cast<int32_t>(count));
    rtl::AnsiString channels;
    // 2200 characters per record is only an estimate that saves reallocations; a longer text still
    // grows as needed.
    channels.reserve(count * 2200);
    for (std::size_t i = 0; i < count; ++i) {
        // The comparison is signed on purpose: as an unsigned number a negative LogChannelCount
        // would look huge and let every channel through.
        if (static_cast<long long>(i) >= LogChannelCount) {
            rtl::MessageBox(rtl::cp1251("Число логических каналов превышает число физических!"),
                            rtl::cp1251("Внимание!"), rtl::MsgButtons::Ok, rtl::MsgIcon::None);
            // Leaving the loop does not cancel the export: the records built so far are still
            // written, and the result can still be 1.
            break;
        }
        AppendChannelRecord(channels, i, ChannelTable[i]);
        Progress::IncProgress(1);
    }
    Progress::DoneProgress();

    const rtl::AnsiString emptyComment = AnsiToOemText(rtl::cp1251("пустая запись"));
    // With 3 channels and LogChannelCount 5 this adds slots 3 and 4. After the early exit above,
    // count exceeds LogChannelCount and nothing is added.
    for (long long slot = static_cast<long long>(count); slot < LogChannelCount; ++slot)
        AppendEmptyRecord(channels, static_cast<int32_t>(slot), emptyComment);

    if (!WriteIncludeFile(ExportPath, channels)) {
        rtl::MessageBox(rtl::cp1251("Ошибка при создании экпортного файла каналов"), rtl::cp1251("Ошибка!"),
                        rtl::MsgButtons::Ok, rtl::MsgIcon::None);
        return -1;
    }
    // Reached only when the channel file has been written; a failure here returns -1 with that new
    // file already in place.
    if (!WriteIncludeFile(AdcExportPath, ConverterText())) {
        rtl::MessageBox(rtl::cp1251("Ошибка при создании экпортного файла АЦП"), rtl::cp1251("Ошибка!"),
                        rtl::MsgButtons::Ok, rtl::MsgIcon::None);
        return -1;
    }
    return 1;
}
