// The three description-file readers and the ";%" line machinery they share.
#include "tavconf/project/ConfigReaders.h"

#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "platform/rtl/Text.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include "tavconf/project/TextRoutines.h"
#include <exception>
#include <vector>

namespace {

// ---- messages -------------------------------------------------------------

void Box(const AnsiString& text, const AnsiString& caption, rtl::MsgIcon icon = rtl::MsgIcon::None) {
    rtl::MessageBox(text, caption, rtl::MsgButtons::Ok, icon);
}

// ---- description lines ----------------------------------------------------

struct Description {
    std::vector<AnsiString> lines; // the kept text of every ";%" line, comments cut
    std::size_t records = 0;       // lines holding "}", comments included
};

bool Has(std::string_view line, std::string_view key) {
    return line.find(key) != std::string_view::npos;
}

// Reads a description file into its ";%" lines. Lines end at CR; the
// character after each CR is skipped unread (the LF of a CR LF pair), so a
// file with LF alone is one long line and one with CR alone loses the first
// character of every later line. Raises rtl::Exception for a file that
// cannot be read or is empty.
Description ReadDescription(std::string_view path) {
    AnsiString text = rtl::ReadWholeFile(path);
    if (text.empty()) throw rtl::EReadError("empty description file");
    if (text.back() != '\r') text += '\r';

    Description d;
    const std::string_view all(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = all.find('\r', start); // the text ends in CR
        AnsiString line = rtl::Trim(all.substr(start, cr - start + 1));
        if (line.size() >= 2 && line[0] == ';' && line[1] == '%') {
            // A "}" in the comment still counts toward the table size.
            if (Has(line, "}")) ++d.records;
            const std::size_t comment = line.find(';', 1);
            if (comment != AnsiString::npos) line.resize(comment);
            d.lines.push_back(std::move(line));
        }
        if (cr + 2 >= all.size()) break;
        start = cr + 2;
    }
    return d;
}

// The value of a kept line: the trimmed text after its first ':', or the
// whole trimmed line when it has none.
AnsiString ValueOf(std::string_view line) {
    const std::size_t colon = line.find(':');
    return rtl::Trim(colon == std::string_view::npos ? line : line.substr(colon + 1));
}

int IntValue(std::string_view line) {
    return rtl::StrToInt(ValueOf(line));
}

// Both ',' and '.' read as the decimal point.
double FloatValue(std::string_view line) {
    return rtl::StrToFloat(PointToDecSep(ValueOf(line)));
}

// ---- extra units and icon lists -------------------------------------------

struct ExtraUnitWarnings {
    AnsiString noFormulaText, noFormulaCaption;
    rtl::MsgIcon noFormulaIcon;
    AnsiString noFromBaseText, noFromBaseCaption;
    rtl::MsgIcon noFromBaseIcon;
};

// Reads "EXT_EDn: name > to-base < from-base" when the line holds the next
// unit number of the record (`handled` units so far); units are numbered
// from 1 without gaps, so after a gap no later unit is found.
void ReadExtraUnit(std::string_view line, int& handled, StringList& names, StringList& toBase,
                   StringList& fromBase, const ExtraUnitWarnings& w) {
    if (!Has(line, "EXT_ED" + rtl::IntToStr(handled + 1))) return;
    ++handled;
    const std::size_t gt = line.find('>');
    if (gt == std::string_view::npos) {
        Box(w.noFormulaText, w.noFormulaCaption, w.noFormulaIcon);
        return;
    }
    const std::size_t colon = line.find(':');
    const std::size_t nameStart = colon == std::string_view::npos ? 0 : colon + 1;
    names.push_back(nameStart < gt ? rtl::Trim(line.substr(nameStart, gt - nameStart)) : AnsiString());

    const std::size_t lt = line.find('<');
    if (lt != std::string_view::npos && lt > gt) {
        toBase.push_back(rtl::Trim(line.substr(gt + 1, lt - gt - 1)));
        fromBase.push_back(rtl::Trim(line.substr(lt + 1)));
    } else {
        Box(w.noFromBaseText, w.noFromBaseCaption, w.noFromBaseIcon);
        toBase.push_back(rtl::Trim(line.substr(gt + 1)));
        fromBase.push_back("0*x");
    }
}

// Appends the comma-separated pieces after the first ':' to the list; empty
// pieces are kept, and an empty value gives one empty entry.
void ReadIconList(std::string_view line, StringList& list) {
    const AnsiString text = AnsiString(line) + ',';
    const std::size_t colon = text.find(':');
    std::size_t start = colon == AnsiString::npos ? 0 : colon + 1;
    for (std::size_t comma = text.find(',', start); comma != AnsiString::npos;
         comma = text.find(',', start)) {
        list.push_back(rtl::Trim(std::string_view(text).substr(start, comma - start)));
        start = comma + 1;
    }
}

ExtraUnitWarnings MeasObjectWarnings() {
    return ExtraUnitWarnings{
        rtl::cp1251("Дополнительная еденица измерения для объекта измерения\r должна иметь формулу для "
                    "перевода ее в базовую"),
        rtl::cp1251("Внимание"),
        rtl::MsgIcon::None,
        rtl::cp1251("Не указана формула перевода для доп. единицы (из базовой) объекта измерения!\r Формула "
                    "по умолчанию: y = 0*x "),
        rtl::ApplicationTitle(),
        rtl::MsgIcon::Warning,
    };
}

ExtraUnitWarnings EquivalentWarnings() {
    return ExtraUnitWarnings{
        rtl::cp1251("Дополнительная единица измерения для эквивалента\r должна иметь формулу для перевода ее "
                    "в базовую и обратно!"),
        rtl::ApplicationTitle(),
        rtl::MsgIcon::Warning,
        rtl::cp1251(
            "Не указана формула перевода для доп. единицы эквивалента!\r Формула по умолчанию: y = 0*x "),
        rtl::ApplicationTitle(),
        rtl::MsgIcon::Warning,
    };
}

// ---- physical channels ----------------------------------------------------

constexpr std::size_t GrNameLength = sizeof(TavChannel::GR_NAME) - 1;

// The group name of a physical channel: the "_" prefix rule, the decoded
// equivalent, type and choices, and the "Fd" normalisation of the F/D pair.
void ReadGroupName(TavChannel& ch, const AnsiString& value) {
    AnsiString working = value;
    if (working.empty() || (working[0] != 's' && working[0] != 'S' && working[0] != '_' && working[0] != '-'))
        working.insert(0, 1, '_');
    // Cut to the field here, so that what is decoded is what is stored.
    if (working.size() > GrNameLength) working.resize(GrNameLength);
    PutFixedText(ch.GR_NAME, working);
    ch.EqvIndex = EquivIndexOfName(working);
    ch.c_type = static_cast<uint8_t>(ChannelTypeOfName(working));
    if (ch.c_type == CL_TYPE_DIR) {
        ch.Defined = 1;
        PutFixedText(ch.GR_NAME, std::string_view(working).substr(1));
    }
    if (rtl::Pos("fd", working) > 0 || rtl::Pos("FD", working) > 0) {
        working.replace(0, 2, "Fd");
        PutFixedText(ch.GR_NAME, working);
        ch.EqvIndex = EquivIndexOfName(working);
        ch.c_type = static_cast<uint8_t>(ChannelTypeOfName(working));
    }
    ch.InOutChoice = static_cast<uint8_t>(InOutChoiceOfName(working));
    ch.FDChoice = static_cast<uint8_t>(FDChoiceOfName(working));
}

// A description text cut to `limit` visible characters, a special symbol
// (the prefix and the character after it) counting as one.
AnsiString CutVisible(std::string_view value, int limit) {
    const bool hasPrefix = !SpecSymbolPrefix.empty();
    const char prefix = hasPrefix ? SpecSymbolPrefix[0] : '\0';
    std::size_t i = 0;
    for (int visible = 0; i < value.size() && visible < limit; ++visible)
        i += (hasPrefix && value[i] == prefix && i + 1 < value.size()) ? 2 : 1;
    return AnsiString(value.substr(0, i));
}

} // namespace

bool ReadMeasObjects(std::string_view path) {
    try {
        const Description d = ReadDescription(path);
        if (d.records == 0) {
            Box(rtl::cp1251("Файл описания объектов измерения  не содержит ни одной записи!"),
                rtl::cp1251("Ошибка!"));
            return false;
        }
        // The special object is held apart, so the table has one place less
        // than there are records; a file without a "D" record overruns it.
        const std::size_t capacity = d.records - 1;
        MeasObjectTable.clear();
        const ExtraUnitWarnings warnings = MeasObjectWarnings();

        // Texts and numbers carry over from one record to the next.
        IzmObjInfo rec;
        bool open = false;
        int units = 0;
        for (const AnsiString& line : d.lines) {
            if (Has(line, "{")) {
                open = true;
                rec.ExtEdNames.clear();
                rec.ToBaseFormulas.clear();
                rec.FromBaseFormulas.clear();
                rec.FRAMES_IN.clear();
                rec.FRAMES_OUT.clear();
            }
            if (!open) continue;
            if (Has(line, "NAME")) rec.NAME = ValueOf(line);
            if (Has(line, "SIGN")) rec.SIGN = ValueOf(line);
            if (Has(line, "OBJ_ID")) rec.OBJ_ID = IntValue(line);
            if (Has(line, "SHOW_ORD")) rec.SHOW_ORD = IntValue(line);
            if (Has(line, "BASE_ED")) rec.BASE_ED = ValueOf(line);
            ReadExtraUnit(line, units, rec.ExtEdNames, rec.ToBaseFormulas, rec.FromBaseFormulas, warnings);
            if (Has(line, "FRAMES_IN")) ReadIconList(line, rec.FRAMES_IN);
            if (Has(line, "FRAMES_OUT")) ReadIconList(line, rec.FRAMES_OUT);
            if (Has(line, "DB_FILE")) rec.DB_FILE = SensorDBDir + ValueOf(line);
            if (Has(line, "}")) {
                if (rec.SIGN == "D") {
                    SpecialMeasObject = rec;
                } else {
                    if (MeasObjectTable.size() >= capacity)
                        throw rtl::ERangeError("no table position for the measured object");
                    MeasObjectTable.push_back(rec);
                }
                units = 0;
                open = false;
            }
        }
        SortMeasObjects();
    } catch (const std::exception&) {
        Box(rtl::cp1251("Ошибка при работе с файлом описания объектов измерения!"), rtl::cp1251("Ошибка!"));
    }
    return true;
}

bool ReadEquivalents(std::string_view path) {
    try {
        const Description d = ReadDescription(path);
        if (d.records == 0) {
            Box(rtl::cp1251("Файл описания эквивалентов не содержит ни одной записи!"),
                rtl::cp1251("Ошибка!"));
            return false;
        }
        EquivTable.clear();
        const ExtraUnitWarnings warnings = EquivalentWarnings();

        EqvInfo rec;
        bool open = false;
        int units = 0;
        for (const AnsiString& line : d.lines) {
            if (Has(line, "{")) {
                open = true;
                rec.ExtEdNames.clear();
                rec.ToBaseFormulas.clear();
                rec.FromBaseFormulas.clear();
            }
            if (!open) continue;
            if (Has(line, "NAME")) rec.NAME = ValueOf(line);
            if (Has(line, "SIGN")) {
                const AnsiString sign = ValueOf(line);
                if (sign.empty()) throw rtl::EConvertError("empty SIGN");
                rec.SIGN = sign.substr(0, 1);
            }
            if (Has(line, "BASE_ED")) rec.BASE_ED = ValueOf(line);
            ReadExtraUnit(line, units, rec.ExtEdNames, rec.ToBaseFormulas, rec.FromBaseFormulas, warnings);
            if (Has(line, "}")) {
                EquivTable.push_back(rec);
                units = 0;
                open = false;
            }
        }
    } catch (const std::exception&) {
        rtl::MessageRequest request;
        request.kind = rtl::MsgKind::ShowMessage;
        request.text = rtl::cp1251("Ошибка при работе с файлом описания эквивалентов!");
        request.caption = rtl::ApplicationTitle();
        rtl::ShowMessageBox(request);
    }
    return true;
}

void ReadPhysChannels(std::string_view path) {
    // Set before the records are read, so also when reading then fails.
    ReqListLength = rtl::IniFile(path).ReadInteger("ADC", "ReqListLength", 64);
    try {
        const Description d = ReadDescription(path);
        if (d.records == 0) {
            Box(rtl::cp1251("Файл описания физ. каналов  не содержит ни одной записи!"),
                rtl::cp1251("Ошибка"));
            return;
        }
        ChannelTable.clear();

        TavChannel ch = MakeDefaultChannel();
        bool open = false;
        bool unitTaken = false; // ED_IZM came from the equivalent or the special object
        // Every step reads the record as it stands at this line: the COV keys
        // count only below a GR_NAME line that made the channel direct.
        for (const AnsiString& line : d.lines) {
            if (Has(line, "{")) open = true;
            if (!open) continue;
            if (Has(line, "GR_NAME")) ReadGroupName(ch, ValueOf(line));
            if (Has(line, "N_GR")) ch.N_GR = IntValue(line);
            if (ch.EqvIndex == SpecialEqvIndex) {
                ch.MIN = 0.0;
                ch.MAX = 1.0;
                ch.c_Fmin = 0.0;
                ch.c_Fmax = 1.0;
            } else {
                if (Has(line, "MIN")) ch.MIN = FloatValue(line);
                if (Has(line, "MAX")) ch.MAX = FloatValue(line);
            }
            if (Has(line, "FILE_N")) ch.FILE_N = static_cast<uint8_t>(IntValue(line));
            if (Has(line, "FRAME_N")) ch.FRAME_N = static_cast<uint8_t>(IntValue(line));
            if (!unitTaken && Has(line, "ED_IZM")) PutFixedText(ch.ED_IZM, ValueOf(line));
            if (Has(line, "C_ID")) ch.C_ID = IntValue(line);
            if (Has(line, "_ID_RES")) ch._ID_RES = IntValue(line);
            if (Has(line, "_N_TABLE")) ch._N_TABLE = IntValue(line);
            if (ch.c_type == CL_TYPE_DIR) {
                if (Has(line, "COV_NM")) PutFixedText(ch.cov_nm, CutVisible(ValueOf(line), 9));
                if (Has(line, "COV_ED")) PutFixedText(ch.cov_ed, CutVisible(ValueOf(line), 5));
                if (Has(line, "COV_REM")) PutFixedText(ch.cov_rem, CutVisible(ValueOf(line), 20));
            }
            ch.EqvUnitsIndex = 0;
            if (ch.EqvIndex >= 0 && static_cast<std::size_t>(ch.EqvIndex) < EquivTable.size()) {
                PutFixedText(ch.ED_IZM, EquivTable[static_cast<std::size_t>(ch.EqvIndex)].BASE_ED);
                unitTaken = true;
            } else if (ch.EqvIndex == SpecialEqvIndex) {
                PutFixedText(ch.ED_IZM, SpecialMeasObject.BASE_ED);
                unitTaken = true;
            }
            if (Has(line, "}")) {
                if (ch.c_type == CL_TYPE_DIR) ch.ProcessingType = 1;
                ChannelTable.push_back(ch);
                ch = MakeDefaultChannel();
                unitTaken = false;
                open = false;
            }
        }
    } catch (const std::exception&) {
        Box(rtl::cp1251("Ошибка при работе с файлом физ. каналов!"), rtl::cp1251("Ошибка!"));
    }
}
