// The description-file readers: the stored fixture configuration read whole,
// then small files written per case (readable UTF-8 lines stored as cp1251)
// for line ends, record counting, the key steps, units, icon lists and the
// messages of every problem.
#include <gtest/gtest.h>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/testing/FakeSeams.h"
#include "platform/rtl/testing/TempDir.h"
#include "tavconf/project/ConfigReaders.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include <string>
#include <vector>

namespace {

using rtl::cp1251;

const std::string kFixtures = std::string(TAV_SOURCE_DIR) + "/tests/fixtures/config/";

// Lines in UTF-8, stored as cp1251, each followed by `eol` (the last one only
// with `finalEol`).
std::string Cfg(const std::vector<std::string>& lines, const std::string& eol = "\r\n",
                bool finalEol = true) {
    std::string bytes;
    std::size_t n = 0;
    for (const auto& l : lines) {
        bytes += cp1251(l);
        if (++n < lines.size() || finalEol) bytes += eol;
    }
    return bytes;
}

std::string Text(const char* field) {
    return rtl::Cp1251ToUtf8(field);
}
std::vector<std::string> Utf8(const StringList& list) {
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(rtl::Cp1251ToUtf8(s));
    return out;
}
using Strings = std::vector<std::string>;

class ConfigReadersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        rtl::SetDecimalSeparator('.');
        rtl::SetExeNameForTests("/opt/tav/Channel.exe");
        seams_.AllowUnexpectedBoxes();
    }
    void TearDown() override {
        rtl::SetExeNameForTests("");
        ResetGlobalsForTests();
    }

    std::string Write(const std::string& bytes, const char* name = "test.cfg") {
        return dir_.Write(name, bytes);
    }

    // The tables the physical channel reader needs: one measured object, the
    // special object and the equivalents U and F.
    static void SetUpTables() {
        IzmObjInfo obj;
        obj.OBJ_ID = 20;
        MeasObjectTable = {obj};
        SpecialMeasObject.SIGN = "D";
        SpecialMeasObject.BASE_ED = cp1251("ед.");
        EqvInfo u, f;
        u.SIGN = "U";
        u.BASE_ED = cp1251("В");
        f.SIGN = "F";
        f.BASE_ED = cp1251("Гц");
        EquivTable = {u, f};
    }
    // Reads one physical channel record made of the given lines.
    const TavChannel& OneChannel(const std::vector<std::string>& lines) {
        SetUpTables();
        std::string bytes = Cfg({";% {"});
        bytes += Cfg(lines);
        bytes += Cfg({";% }"});
        ReadPhysChannels(Write(bytes));
        EXPECT_EQ(ChannelTable.size(), 1u);
        if (ChannelTable.empty()) ChannelTable.push_back(ZeroChannel());
        return ChannelTable[0];
    }
    const std::vector<rtl::testing::RecordedBox>& Boxes() const { return seams_.Boxes(); }

    rtl::testing::FakeSeams seams_;
    rtl::testing::TempDir dir_;
};

// ---- the fixture configuration --------------------------------------------

TEST_F(ConfigReadersTest, ReadsTheFixtureConfiguration) {
    SensorDBDir = "/db/";
    ASSERT_TRUE(ReadMeasObjects(kFixtures + "TAV_IObj.cfg"));
    ASSERT_TRUE(ReadEquivalents(kFixtures + "TAV_Eqv.cfg"));
    ReadPhysChannels(kFixtures + "TAV_FChn.cfg");
    for (const auto& b : Boxes())
        ADD_FAILURE() << b;

    // Measured objects, sorted by SHOW_ORD; the "D" record is held apart.
    ASSERT_EQ(MeasObjectTable.size(), 2u);
    const IzmObjInfo& t = MeasObjectTable[0];
    const IzmObjInfo& p = MeasObjectTable[1];
    EXPECT_EQ(Text(t.NAME.c_str()), "Температура");
    EXPECT_EQ(t.OBJ_ID, 20);
    EXPECT_EQ(Text(t.BASE_ED.c_str()), "°C");
    EXPECT_EQ(Utf8(t.FRAMES_IN), Strings{"1-3"});
    EXPECT_TRUE(t.ExtEdNames.empty() && t.FRAMES_OUT.empty()); // lists do not carry over
    EXPECT_EQ(t.DB_FILE, "/db/temp.db");
    EXPECT_EQ(Text(p.NAME.c_str()), "Давление");
    EXPECT_EQ(p.SIGN, "P");
    EXPECT_EQ(p.OBJ_ID, 10);
    EXPECT_EQ(p.SHOW_ORD, 2);
    EXPECT_EQ(Utf8(p.ExtEdNames), (Strings{"кПа", "бар"}));
    EXPECT_EQ(p.ToBaseFormulas, (StringList{"x*1000", "x*10"}));
    EXPECT_EQ(p.FromBaseFormulas, (StringList{"x/1000", "x/10"}));
    EXPECT_EQ(p.FRAMES_IN, (StringList{"1-1", "1-2"}));
    EXPECT_EQ(p.FRAMES_OUT, StringList{"2-1"});
    EXPECT_EQ(p.DB_FILE, "/db/pressure.db"); // the comment is cut off
    EXPECT_EQ(Text(SpecialMeasObject.NAME.c_str()), "Дискретный");
    EXPECT_EQ(SpecialMeasObject.OBJ_ID, 99);
    EXPECT_EQ(SpecialMeasObject.FRAMES_IN, (StringList{"3-1", "3-2"}));

    // Equivalents in file order.
    ASSERT_EQ(EquivTable.size(), 3u);
    EXPECT_EQ(EquivTable[0].SIGN, "U");
    EXPECT_EQ(Utf8(EquivTable[1].ExtEdNames), (Strings{"кГц", "МГц"}));
    EXPECT_EQ(EquivTable[1].FromBaseFormulas, (StringList{"x/1000", "x/1000000"}));
    EXPECT_EQ(Text(EquivTable[2].NAME.c_str()), "Сопротивление");
    EXPECT_TRUE(EquivTable[2].ExtEdNames.empty());

    // Physical channels.
    EXPECT_EQ(ReqListLength, 32);
    ASSERT_EQ(ChannelTable.size(), 5u);
    const TavChannel& ui = ChannelTable[0];
    EXPECT_EQ(Text(ui.GR_NAME), "_Ui1");
    EXPECT_EQ(ui.EqvIndex, 0);
    EXPECT_EQ(ui.c_type, CL_TYPE_L);
    EXPECT_EQ(ui.N_GR, 1);
    EXPECT_EQ(ui.MIN, -10.0);
    EXPECT_EQ(ui.MAX, 10.5);
    EXPECT_EQ(ui.FILE_N, 1);
    EXPECT_EQ(ui.FRAME_N, 4);
    EXPECT_EQ(Text(ui.ED_IZM), "В"); // the equivalent's unit, not the ED_IZM line
    EXPECT_EQ(ui.C_ID, 100);
    EXPECT_EQ(ui._ID_RES, 7);
    EXPECT_EQ(ui._N_TABLE, 3);
    EXPECT_EQ(ui.EqvUnitsIndex, 0);
    EXPECT_EQ(ui.MeasObjectId, 20); // first object after sorting
    EXPECT_EQ(ui.Defined, 0);

    const TavChannel& dir = ChannelTable[1];
    EXPECT_EQ(Text(dir.GR_NAME), "U2"); // a direct channel loses its '-'
    EXPECT_EQ(dir.c_type, CL_TYPE_DIR);
    EXPECT_EQ(dir.Defined, 1);
    EXPECT_EQ(dir.ProcessingType, 1);
    EXPECT_EQ(Text(dir.cov_nm), "Напр.^a");
    EXPECT_EQ(Text(dir.cov_ed), "В");
    EXPECT_EQ(Text(dir.cov_rem), "Прямой вход");

    const TavChannel& d = ChannelTable[2];
    EXPECT_EQ(Text(d.GR_NAME), "_DI3");
    EXPECT_EQ(d.EqvIndex, SpecialEqvIndex);
    EXPECT_EQ(d.c_type, CL_TYPE_D_INP);
    EXPECT_EQ(d.MIN, 0.0);
    EXPECT_EQ(d.MAX, 1.0);
    EXPECT_EQ(d.c_Fmax, 1.0);
    EXPECT_EQ(Text(d.ED_IZM), "ед.");

    const TavChannel& x = ChannelTable[3];
    EXPECT_EQ(x.EqvIndex, -1);
    EXPECT_EQ(x.c_type, CL_TYPE_NOT);
    EXPECT_EQ(Text(x.ED_IZM), "шт");
    EXPECT_EQ(x.MIN, -999999.0);

    const TavChannel& fd = ChannelTable[4];
    EXPECT_EQ(Text(fd.GR_NAME), "FddUiO5");
    EXPECT_EQ(fd.FDChoice, 1);
    EXPECT_EQ(fd.InOutChoice, 2);
    EXPECT_EQ(fd.c_type, CL_TYPE_A_OUT);
    EXPECT_EQ(fd.EqvIndex, 0);
}

// ---- lines and records ----------------------------------------------------

TEST_F(ConfigReadersTest, LineEnds) {
    struct Case {
        const char* what;
        std::string eol;
        bool finalEol;
        std::size_t records;
        bool noRecordBox;
    } cases[] = {
        {"CR LF", "\r\n", true, 2, false},
        {"no final line end", "\r\n", false, 2, false},
        // One single line: its comment starts at the second ";%" and takes the "}".
        {"LF only", "\n", true, 0, false},
        // The character after each CR is lost, so only the first line counts.
        {"CR only", "\r", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGlobalsForTests();
        const std::size_t before = Boxes().size();
        const bool ok = ReadEquivalents(
            Write(Cfg({";% {", ";% SIGN: U", ";% }", ";% {", ";% SIGN: F", ";% }"}, c.eol, c.finalEol)));
        EXPECT_EQ(ok, !c.noRecordBox);
        EXPECT_EQ(EquivTable.size(), c.records);
        EXPECT_EQ(Boxes().size() - before, c.noRecordBox ? 1u : 0u);
    }
}

TEST_F(ConfigReadersTest, RecordMarksAndCounting) {
    // One-line record, a record whose marks share lines with keys, lines
    // outside records, a "}" in a comment and a "}" outside any record: the
    // table holds exactly the records stored.
    ASSERT_TRUE(ReadEquivalents(Write(Cfg({
        ";% { SIGN: Q }",
        ";% SIGN: Z",
        "SIGN: Y",
        ";% { NAME: Ток",
        ";% SIGN: I   ; } in a comment",
        ";% BASE_ED: мА }",
        ";% }",
        // Blanks and tabs around a line do not hide it.
        " \t;% { SIGN: W } \t",
    }))));
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(EquivTable.size(), 3u);
    EXPECT_EQ(EquivTable[0].SIGN, "Q");
    EXPECT_EQ(EquivTable[1].SIGN, "I");
    EXPECT_EQ(Text(EquivTable[1].NAME.c_str()), "Ток");
    EXPECT_EQ(Text(EquivTable[1].BASE_ED.c_str()), "мА }"); // the value runs to the line's end
    EXPECT_EQ(EquivTable[2].SIGN, "W");
}

TEST_F(ConfigReadersTest, ValuesCarryOverListsDoNot) {
    SensorDBDir = "/db/";
    ASSERT_TRUE(ReadMeasObjects(Write(Cfg({
        ";% { NAME: A",
        ";% OBJ_ID: 1",
        ";% SHOW_ORD: 5",
        ";% BASE_ED: m",
        ";% EXT_ED1: cm > x/100 < x*100",
        ";% FRAMES_IN: 1-1",
        ";% DB_FILE: a.db",
        ";% }",
        ";% { NAME: B",
        ";% OBJ_ID: 2",
        ";% }",
        ";% { NAME: Special",
        ";% SIGN: D",
        ";% }",
    }))));
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(MeasObjectTable.size(), 2u);
    const IzmObjInfo& b = MeasObjectTable[1];
    EXPECT_EQ(b.NAME, "B");
    EXPECT_EQ(b.SHOW_ORD, 5);
    EXPECT_EQ(b.BASE_ED, "m");
    EXPECT_EQ(b.DB_FILE, "/db/a.db");
    EXPECT_TRUE(b.ExtEdNames.empty() && b.ToBaseFormulas.empty() && b.FRAMES_IN.empty());
    EXPECT_EQ(MeasObjectTable[0].ExtEdNames, StringList{"cm"});
    EXPECT_EQ(SpecialMeasObject.NAME, "Special");
    EXPECT_EQ(SpecialMeasObject.OBJ_ID, 2);
    EXPECT_EQ(SpecialMeasObject.BASE_ED, "m");
}

TEST_F(ConfigReadersTest, MeasuredObjectsWithAndWithoutTheSpecialRecord) {
    // A value runs to the end of its line, so "}" stands on a line of its own.
    const std::string a = Cfg({";% { NAME: A", ";% SHOW_ORD: 2", ";% }"});
    const std::string b = Cfg({";% { NAME: B", ";% SHOW_ORD: 2", ";% }"});
    const std::string c = Cfg({";% { NAME: C", ";% SHOW_ORD: 1", ";% }"});
    const std::string d = Cfg({";% { NAME: S", ";% SIGN: D", ";% SHOW_ORD: 0", ";% }"});
    auto names = [] {
        std::string s;
        for (const auto& o : MeasObjectTable)
            s += o.NAME;
        return s;
    };

    ASSERT_TRUE(ReadMeasObjects(Write(a + b + c + d)));
    EXPECT_EQ(names(), "CBA");
    EXPECT_TRUE(Boxes().empty());

    // Without a "D" record the last record finds no place: the error box,
    // and the records before it unsorted.
    ASSERT_TRUE(ReadMeasObjects(Write(a + b + c)));
    EXPECT_EQ(names(), "AB");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Ошибка при работе с файлом описания объектов измерения!");
    EXPECT_EQ(Boxes()[0].caption, "Ошибка!");

    // A "}" in a comment adds a place, so then all three fit and are sorted.
    ASSERT_TRUE(ReadMeasObjects(Write(";% NAME: X ; }\r\n" + a + b + c)));
    EXPECT_EQ(names(), "CBA");
    EXPECT_EQ(Boxes().size(), 1u);

    // Two "D" records (the second carries SIGN over): the last one is the
    // special object, and no empty place is left in the table.
    ASSERT_TRUE(ReadMeasObjects(Write(a + d + Cfg({";% { NAME: T", ";% }"}))));
    EXPECT_EQ(names(), "A");
    EXPECT_EQ(SpecialMeasObject.NAME, "T");
}

TEST_F(ConfigReadersTest, FilesWithoutRecords) {
    const std::string none = Cfg({"; nothing here", ";% NAME: A", "  dd 0"});

    EXPECT_FALSE(ReadMeasObjects(Write(none)));
    EXPECT_FALSE(ReadEquivalents(Write(none)));
    SetUpTables();
    ChannelTable = {ZeroChannel(), ZeroChannel()};
    ReadPhysChannels(Write(none));
    EXPECT_EQ(ChannelTable.size(), 2u); // left as it was
    EXPECT_EQ(ReqListLength, 64);

    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0].text, "Файл описания объектов измерения  не содержит ни одной записи!");
    EXPECT_EQ(Boxes()[0].caption, "Ошибка!");
    EXPECT_EQ(Boxes()[1].text, "Файл описания эквивалентов не содержит ни одной записи!");
    EXPECT_EQ(Boxes()[1].caption, "Ошибка!");
    EXPECT_EQ(Boxes()[2].text, "Файл описания физ. каналов  не содержит ни одной записи!");
    EXPECT_EQ(Boxes()[2].caption, "Ошибка");
    for (const auto& box : Boxes()) {
        EXPECT_EQ(box.icon, rtl::MsgIcon::None);
        EXPECT_EQ(box.buttons, rtl::MsgButtons::Ok);
    }
}

// ---- errors ----------------------------------------------------------------

TEST_F(ConfigReadersTest, ReadErrorsKeepTheRecordsBefore) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t kept;
    } cases[] = {
        {"missing file", "", 0},
        {"empty file", "", 0},
        {"bad integer", ";% { GR_NAME: U1 }\r\n;% { GR_NAME: U2\r\n;% N_GR: x1 }\r\n", 1},
        {"bad number", ";% { GR_NAME: U1\r\n;% MIN: 1..5 }\r\n", 0},
        // The value holds "MIN", so the line is read as a MIN number too.
        {"value with a key's name", ";% { GR_NAME: U1 }\r\n;% { GR_NAME: UMIN }\r\n", 1},
        // MIN lines above the group name of a special channel are still parsed.
        {"MIN above a special name", ";% { MIN: ?\r\n;% GR_NAME: D1 }\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUpTables();
        ChannelTable.clear();
        const std::size_t before = Boxes().size();
        const std::string path =
            std::string(c.what) == "missing file" ? dir_.File("none.cfg") : Write(c.bytes);
        ReadPhysChannels(path);
        EXPECT_EQ(ChannelTable.size(), c.kept);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().text, "Ошибка при работе с файлом физ. каналов!");
        EXPECT_EQ(Boxes().back().caption, "Ошибка!");
        EXPECT_EQ(ReqListLength, 64);
    }

    // The poll list length is taken before the records fail.
    ReadPhysChannels(Write("[ADC]\r\nReqListLength=8\r\n;% { MIN: x }\r\n"));
    EXPECT_EQ(ReqListLength, 8);

    // An empty measured-object table leaves no default for a channel.
    MeasObjectTable.clear();
    ReadPhysChannels(Write(";% { GR_NAME: U1 }\r\n"));
    EXPECT_TRUE(ChannelTable.empty());
    EXPECT_EQ(Boxes().back().text, "Ошибка при работе с файлом физ. каналов!");
}

TEST_F(ConfigReadersTest, ErrorBoxesOfTheOtherTwoFiles) {
    ResetGlobalsForTests();
    ASSERT_TRUE(ReadEquivalents(Write(Cfg({";% { SIGN: U }", ";% { NAME: X", ";% SIGN:", ";% }"}))));
    EXPECT_EQ(EquivTable.size(), 1u);
    ASSERT_TRUE(
        ReadMeasObjects(Write(Cfg({";% { NAME: A", ";% SHOW_ORD: 9", ";% }", ";% { NAME: B", ";% SHOW_ORD: 1",
                                   ";% }", ";% { OBJ_ID: 1x", ";% }", ";% { SIGN: D", ";% }"}))));
    ASSERT_EQ(MeasObjectTable.size(), 2u);
    EXPECT_EQ(MeasObjectTable[0].NAME, "A"); // not sorted after the error

    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].kind, rtl::MsgKind::ShowMessage);
    EXPECT_EQ(Boxes()[0].text, "Ошибка при работе с файлом описания эквивалентов!");
    EXPECT_EQ(Boxes()[0].caption, "Channel");
    EXPECT_EQ(Boxes()[1].kind, rtl::MsgKind::MessageBox);
    EXPECT_EQ(Boxes()[1].text, "Ошибка при работе с файлом описания объектов измерения!");
    EXPECT_EQ(Boxes()[1].icon, rtl::MsgIcon::None);
}

// ---- physical channel keys --------------------------------------------------

TEST_F(ConfigReadersTest, GroupNameSteps) {
    struct Case {
        const char* value;
        const char* stored;
        int eqv, type, defined, inOut, fd;
    } cases[] = {
        {"Ui1", "_Ui1", 0, CL_TYPE_L, 0, 0, 0},
        {"sUi1", "sUi1", 0, CL_TYPE_L, 0, 0, 0},
        {"_Ui1", "_Ui1", 0, CL_TYPE_L, 0, 0, 0},
        {"fd1", "Fdd1", 1, CL_TYPE_L, 0, 0, 1},
        {"FD1", "FdD1", SpecialEqvIndex, CL_TYPE_D_INP, 0, 0, 1},
        {"-UIo1", "UIo1", 0, CL_TYPE_DIR, 1, 1, 0},
        {"UiO1", "_UiO1", 0, CL_TYPE_A_OUT, 0, 2, 0},
        {"", "_", -1, CL_TYPE_NOT, 0, 0, 0},
        // Cut to the field after the prefix; what is decoded is what is stored.
        {"X2345678901234567U", "_X234567890123456", -1, CL_TYPE_NOT, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const TavChannel& ch = OneChannel({std::string(";% GR_NAME: ") + c.value});
        EXPECT_EQ(Text(ch.GR_NAME), c.stored);
        EXPECT_EQ(ch.EqvIndex, c.eqv);
        EXPECT_EQ(ch.c_type, c.type);
        EXPECT_EQ(ch.Defined, c.defined);
        EXPECT_EQ(ch.InOutChoice, c.inOut);
        EXPECT_EQ(ch.FDChoice, c.fd);
    }
}

TEST_F(ConfigReadersTest, SpecialChannelHasFixedRangeAndUnit) {
    const TavChannel& ch = OneChannel(
        {";% MIN: 3", ";% ED_IZM: mA", ";% GR_NAME: DO1", ";% MIN: 5", ";% MAX: 9", ";% ED_IZM: V"});
    EXPECT_EQ(ch.c_type, CL_TYPE_D_OUT);
    EXPECT_EQ(ch.MIN, 0.0);
    EXPECT_EQ(ch.MAX, 1.0);
    EXPECT_EQ(ch.c_Fmin, 0.0);
    EXPECT_EQ(ch.c_Fmax, 1.0);
    EXPECT_EQ(ch.c_k0, 0.0);
    EXPECT_EQ(Text(ch.ED_IZM), "ед.");
}

TEST_F(ConfigReadersTest, UnitTextAndNumbers) {
    // A channel without an equivalent keeps its own unit, cut to the field.
    EXPECT_EQ(Text(OneChannel({";% GR_NAME: X1", ";% ED_IZM: милливольты"}).ED_IZM), "милливоль");
    // The equivalent's unit wins over an ED_IZM line above or below.
    EXPECT_EQ(Text(OneChannel({";% ED_IZM: mA", ";% GR_NAME: U1", ";% ED_IZM: mA"}).ED_IZM), "В");
    // Once taken from an equivalent, the unit stays for the rest of the record.
    EXPECT_EQ(Text(OneChannel({";% GR_NAME: U1", ";% GR_NAME: X1", ";% ED_IZM: mA"}).ED_IZM), "В");

    const TavChannel& ch = OneChannel({";% FILE_N: 257", ";% FRAME_N: -1", ";% N_GR: -4", ";% C_ID: 12"});
    EXPECT_EQ(ch.FILE_N, 1); // low 8 bits
    EXPECT_EQ(ch.FRAME_N, 255);
    EXPECT_EQ(ch.N_GR, -4);
    EXPECT_EQ(ch.C_ID, 12);

    for (char sep : {'.', ','}) {
        SCOPED_TRACE(sep);
        rtl::SetDecimalSeparator(sep);
        const TavChannel& r = OneChannel({";% MIN: 1,5", ";% MAX: 1.5"});
        EXPECT_EQ(r.MIN, 1.5);
        EXPECT_EQ(r.MAX, 1.5);
    }
}

TEST_F(ConfigReadersTest, DescriptionKeysOnlyBelowTheNameOfADirectChannel) {
    const TavChannel& above = OneChannel({";% COV_NM: early", ";% GR_NAME: -U1", ";% COV_ED: mV"});
    EXPECT_EQ(Text(above.cov_nm), "");
    EXPECT_EQ(Text(above.cov_ed), "mV");
    EXPECT_EQ(OneChannel({";% GR_NAME: U1", ";% COV_NM: x"}).cov_nm[0], '\0');
}

TEST_F(ConfigReadersTest, DescriptionTextsAreCutToTheirVisibleLength) {
    struct Case {
        const char* prefix;
        const char* key;
        const char* value;
        const char* kept;
    } cases[] = {
        {"^", "COV_ED", "^a^bcdefg", "^a^bcde"},
        {"^", "COV_ED", "abcdefg^x^y", "abcde"},         // symbols past the cut do not widen it
        {"^", "COV_ED", "^a^b^c^d^e^f^g", "^a^b^c^d^e"}, // never past the field
        {"^", "COV_NM", "Температура1", "Температу"},
        {"^", "COV_REM", "123456789012345678901234", "12345678901234567890"},
        {"#", "COV_ED", "#a^bcdefg", "#a^bcd"},
        {"^", "COV_ED", "abcd^", "abcd^"}, // a last lone prefix is one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SpecSymbolPrefix = c.prefix;
        const TavChannel& ch = OneChannel({";% GR_NAME: -U1", std::string(";% ") + c.key + ": " + c.value});
        const std::string key = c.key;
        const char* field = key == "COV_NM" ? ch.cov_nm : key == "COV_ED" ? ch.cov_ed : ch.cov_rem;
        EXPECT_EQ(Text(field), c.kept);
    }
}

TEST_F(ConfigReadersTest, PollListLength) {
    struct Case {
        const char* what;
        std::string head;
        int length;
    } cases[] = {
        {"given", "[ADC]\r\nReqListLength=16\r\n", 16},
        {"no [ADC] section", "", 64},
        {"not an integer", "[adc]\r\nreqlistlength=many\r\n", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUpTables();
        ReadPhysChannels(Write(c.head + ";% { GR_NAME: U1 }\r\n"));
        EXPECT_EQ(ReqListLength, c.length);
        EXPECT_EQ(ChannelTable.size(), 1u);
    }
}

// ---- extra units and icon lists ---------------------------------------------

TEST_F(ConfigReadersTest, ExtraUnitsAndTheirWarnings) {
    struct Kind {
        const char* what;
        std::string noFormula, noFormulaCaption;
        rtl::MsgIcon noFormulaIcon;
        std::string noFromBase;
    } kinds[] = {
        {"measured objects",
         "Дополнительная еденица измерения для объекта измерения\r должна иметь формулу для перевода ее в "
         "базовую",
         "Внимание", rtl::MsgIcon::None,
         "Не указана формула перевода для доп. единицы (из базовой) объекта измерения!\r Формула по "
         "умолчанию: y = 0*x "},
        {"equivalents",
         "Дополнительная единица измерения для эквивалента\r должна иметь формулу для перевода ее в базовую "
         "и обратно!",
         "Channel", rtl::MsgIcon::Warning,
         "Не указана формула перевода для доп. единицы эквивалента!\r Формула по умолчанию: y = 0*x "},
    };
    // EXT_ED1 has no formula (a warning, nothing added, but the number
    // advances); EXT_ED2 has no formula from the base unit; EXT_ED3 has '<'
    // before '>' (the name then runs up to '>'); EXT_ED5 follows a gap and is not found; the next record
    // numbers from 1 again.
    const std::string file = Cfg({
        ";% { NAME: A",
        ";% SIGN: D",
        ";% EXT_ED1: mA",
        ";% EXT_ED2: mA > x*1000",
        ";% EXT_ED3: kA < x > x/1000",
        ";% EXT_ED5: uA > x < x",
        ";% }",
        ";% { SIGN: E",
        ";% EXT_ED1: mA > x*1000 < x/1000",
        ";% }",
    });
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        ResetGlobalsForTests();
        const std::size_t before = Boxes().size();
        const bool objects = std::string(k.what) == "measured objects";
        if (objects)
            ASSERT_TRUE(ReadMeasObjects(Write(file)));
        else
            ASSERT_TRUE(ReadEquivalents(Write(file)));
        const StringList& names = objects ? SpecialMeasObject.ExtEdNames : EquivTable.at(0).ExtEdNames;
        const StringList& to = objects ? SpecialMeasObject.ToBaseFormulas : EquivTable.at(0).ToBaseFormulas;
        const StringList& from =
            objects ? SpecialMeasObject.FromBaseFormulas : EquivTable.at(0).FromBaseFormulas;
        EXPECT_EQ(names, (StringList{"mA", "kA < x"}));
        EXPECT_EQ(to, (StringList{"x*1000", "x/1000"}));
        EXPECT_EQ(from, (StringList{"0*x", "0*x"}));
        const EqvInfo* second = objects ? nullptr : &EquivTable.at(1);
        const IzmObjInfo* secondObj = objects ? &MeasObjectTable.at(0) : nullptr;
        EXPECT_EQ(second ? second->FromBaseFormulas : secondObj->FromBaseFormulas, StringList{"x/1000"});
        EXPECT_EQ(second ? second->NAME : secondObj->NAME, "A"); // the name carries over, in both files

        ASSERT_EQ(Boxes().size() - before, 3u);
        const auto& noFormula = Boxes()[before];
        EXPECT_EQ(noFormula.text, k.noFormula);
        EXPECT_EQ(noFormula.caption, k.noFormulaCaption);
        EXPECT_EQ(noFormula.icon, k.noFormulaIcon);
        for (std::size_t i = before + 1; i < before + 3; ++i) {
            EXPECT_EQ(Boxes()[i].text, k.noFromBase);
            EXPECT_EQ(Boxes()[i].caption, "Channel");
            EXPECT_EQ(Boxes()[i].icon, rtl::MsgIcon::Warning);
        }
    }
}

TEST_F(ConfigReadersTest, IconLists) {
    struct Case {
        std::vector<std::string> lines;
        StringList in;
    } cases[] = {
        {{";% FRAMES_IN: 1-1, 1-2"}, {"1-1", "1-2"}},
        {{";% FRAMES_IN: 1-1,,1-2"}, {"1-1", "", "1-2"}},
        {{";% FRAMES_IN: 1-1,"}, {"1-1", ""}},
        {{";% FRAMES_IN:"}, {""}},
        {{";% FRAMES_IN: 1-1", ";% FRAMES_IN: 2-5 ; 9-9"}, {"1-1", "2-5"}},
        {{";% FRAMES_IN: 1-1", ";% { FRAMES_IN: 2-2"}, {"2-2"}}, // every "{" starts new lists
    };
    for (const auto& c : cases) {
        ResetGlobalsForTests();
        std::string bytes = Cfg({";% {", ";% SIGN: D"}) + Cfg(c.lines) + Cfg({";% FRAMES_OUT: 4-4", ";% }"});
        ASSERT_TRUE(ReadMeasObjects(Write(bytes)));
        EXPECT_EQ(SpecialMeasObject.FRAMES_IN, c.in) << c.lines.front();
        EXPECT_EQ(SpecialMeasObject.FRAMES_OUT, StringList{"4-4"});
    }
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
