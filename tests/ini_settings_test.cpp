// Reading the ini settings (codes, what each step leaves behind on failure)
// and the error boxes of the codes. Fixtures are Windows-1251 ini files with
// CR LF line ends, written into a fresh temporary directory per test.
#include <gtest/gtest.h>

#include "platform/rtl/testing/FakeSeams.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/IniSettings.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The settings live in globals, so the fixture resets them before and after a test. IniPath names
// a file in the fresh directory that does not exist until WriteIni creates it.
class IniSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        // Allocated after the reset, so a test starts with an empty list of its own that it can
        // dereference.
        BmpFileList = std::make_unique<StringList>();
        // mkdtemp overwrites the six X characters in place, which is why the template is a mutable
        // string and is copied into dir_ only after the call.
        std::string tmpl = (fs::temp_directory_path() / "tav_ini_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        IniPath = (dir_ / "tav.ini").string();
    }
    void TearDown() override {
        // Environment variables belong to the whole process; one left set would expand in a later
        // test's paths.
        unsetenv("TAV_ICONS");
        unsetenv("TAV_DIR");
        std::error_code ec;
        // The error_code overload reports a failure through ec instead of throwing out of
        // TearDown.
        fs::remove_all(dir_, ec);
        ResetGlobalsForTests();
    }

    // Lines in readable UTF-8, stored as cp1251 with CR LF.
    void WriteIni(std::initializer_list<std::string> lines) const {
        std::string bytes;
        for (const auto& l : lines)
            bytes += rtl::cp1251(l) + "\r\n";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before ReadIniSettings opens the file. Binary mode leaves CR LF alone, and opening
        // truncates, so a second WriteIni in one test replaces the first file.
        std::ofstream(IniPath, std::ios::binary) << bytes;
    }
    // One byte is enough even for a .bmp: the tests expect a successful read with such files, so
    // reading the settings depends on their existence and not on their contents.
    std::string Touch(const std::string& name) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << "x";
        return path;
    }

    fs::path dir_;
    // Reading the settings never shows a box: any box fails the test.
    rtl::testing::FakeSeams seams_;
};

// The fixture also mixes the case of section and key names and puts blanks around one value, to
// show that neither matters to the result.
TEST_F(IniSettingsTest, ReadsEverySetting) {
    const std::string project = Touch("last.prj");
    const std::string out = Touch("out.inc");
    const std::string a = Touch("a.bmp");
    Touch("b.bmp");
    setenv("TAV_ICONS", dir_.c_str(), 1);
    WriteIni({
        "; settings of the channel link",
        "[System]",
        "LAST_PRG=" + project,
        "EXPORT_FILE = " + out + "  ",
        "[CHANNELS]",
        "CLINK_CFG_DIR=cfg",
        "log_ch_num=16",
        "BMP_FILE1=" + a,
        "BMP_FILE2=%TAV_ICONS%/b.bmp",
        "[SymbolTablePrefix]",
        "Prefix=#ab",
        "[SymbolTable]",
        "a=176",
        "b=x",
        "Cc=0x2A",
        "d=$10",
        "[SymbolTableComments]",
        "N0=градус",
        "N2=star",
        "N3=",
    });
    // An entry from before the read: the size of 4 checked below holds only if the table is
    // replaced, since appending would give 5.
    SpecSymbolTable = {SpecSybol{"old", 1, "old"}};

    EXPECT_EQ(ReadIniSettings(), 1);
    EXPECT_EQ(ProjectPath, project);
    EXPECT_EQ(ExportPath, out);
    EXPECT_EQ(LogChannelCount, 16);
    EXPECT_EQ(*BmpFileList, (StringList{a, (dir_ / "b.bmp").string()}));
    // Only the first character of "#ab" becomes the prefix.
    EXPECT_EQ(SpecSymbolPrefix, "#");
    ASSERT_EQ(SpecSymbolTable.size(), 4u);
    // Codes may be decimal, 0x or $ hexadecimal (0x2A = 2 * 16 + 10 = 42, $10 = 16), and a text
    // that is no number gives 0. Comments go by position: N0 belongs to the first symbol and N2 to
    // the third, while the absent N1 and the empty N3 leave an empty comment.
    const std::tuple<const char*, int, std::string> expected[] = {
        {"a", 176, rtl::cp1251("градус")}, {"b", 0, ""}, {"Cc", 42, "star"}, {"d", 16, ""}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(SpecSymbolTable[k].Symbol, std::get<0>(expected[k]));
        EXPECT_EQ(SpecSymbolTable[k].Code, std::get<1>(expected[k]));
        EXPECT_EQ(SpecSymbolTable[k].Comment, std::get<2>(expected[k]));
    }
}

TEST_F(IniSettingsTest, ResultCodes) {
    Touch("a.bmp");
    // The three sections after [Channels] that a successful read needs, in
    // pairs; `drop` leaves one pair out.
    const std::string tail[] = {"[SymbolTablePrefix]",   "Prefix=^", "[SymbolTable]", "a=1",
                                "[SymbolTableComments]", "N0=c"};
    // i / 2 is the number of the pair, so drop 0 omits the prefix section, 1 the symbol table and
    // 2 the comments. The default -1 equals no pair number and keeps all six lines.
    auto with = [&](std::initializer_list<std::string> head, int drop = -1) {
        std::vector<std::string> v(head);
        for (int i = 0; i < 6; ++i)
            if (i / 2 != drop) v.push_back(tail[i]);
        return v;
    };
    // A valid channel count is a whole number from 0 to 65535, a leading plus allowed. The rows
    // also fix the order of the checks: a bad bitmap is reported only after a good count, and the
    // prefix is looked at before the symbol table.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {with({"[Channels]", "LOG_CH_NUM=16"}), 1},
        {with({"[Channels]", "LOG_CH_NUM=0"}), 1},
        {with({"[Channels]", "LOG_CH_NUM=65535"}), 1},
        {with({"[Channels]", "LOG_CH_NUM=+7"}), 1},
        {with({"[System]", "LAST_PRG=x"}), -5},
        {with({"[Channels]", "[System]", "LAST_PRG=x"}), -5}, // a section without keys is missing
        {with({"[Channels]", "CLINK_CFG_DIR=c"}), -1},
        {with({"[Channels]", "LOG_CH_NUM="}), -1},
        {with({"[Channels]", "LOG_CH_NUM=12abc"}), -1},
        {with({"[Channels]", "LOG_CH_NUM=1.5"}), -1},
        {with({"[Channels]", "LOG_CH_NUM=-1"}), -1},
        {with({"[Channels]", "LOG_CH_NUM=65536"}), -1},
        {with({"[Channels]", "LOG_CH_NUM=99999999999"}), -1},
        {with({"[Channels]", "LOG_CH_NUM=4", "BMP_FILE1=" + (dir_ / "none.bmp").string()}), -2},
        {with({"[Channels]", "LOG_CH_NUM=4"}, 0), -3},
        {with({"[Channels]", "LOG_CH_NUM=4", "[SymbolTablePrefix]"}, 0), -3},
        {with({"[Channels]", "LOG_CH_NUM=4", "[SymbolTablePrefix]", "Prefix="}, 0), -3},
        {with({"[Channels]", "LOG_CH_NUM=4"}, 1), -4},
        {with({"[Channels]", "LOG_CH_NUM=4"}, 2), -4},
        {with({"[Channels]", "LOG_CH_NUM=4", "[SymbolTableComments]"}, 2), -4},
    };
    for (const auto& [lines, code] : cases) {
        std::string shown;
        for (const auto& l : lines)
            shown += l + " | ";
        SCOPED_TRACE(shown);
        // SetUp runs once for the whole table, so each row repeats the preparation; otherwise it
        // would start from the globals that the row before it left.
        ResetGlobalsForTests();
        BmpFileList = std::make_unique<StringList>();
        IniPath = (dir_ / "tav.ini").string();
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        std::ofstream(IniPath, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(ReadIniSettings(), code);
    }
}

TEST_F(IniSettingsTest, BadChannelCountKeepsTheOldCount) {
    for (const char* value : {"", "12abc", "70000", "-3"}) {
        SCOPED_TRACE(value);
        // Set again for each value, so a count overwritten by an earlier value cannot hide behind
        // the next one.
        LogChannelCount = 7;
        WriteIni({"[Channels]", "CLINK_CFG_DIR=c", std::string("LOG_CH_NUM=") + value});
        EXPECT_EQ(ReadIniSettings(), -1);
        EXPECT_EQ(LogChannelCount, 7);
    }
}

TEST_F(IniSettingsTest, BitmapListEndsAtTheFirstGapAndKeepsWhatCameBefore) {
    const std::string a = Touch("a.bmp");
    const std::string c = Touch("c.bmp");
    // BMP_FILE2 is missing, so the numbering stops there and c.bmp stays out of the list although
    // the file exists. A gap is the end of the list, not an error.
    WriteIni({"[Channels]", "LOG_CH_NUM=16", "BMP_FILE1=" + a, "BMP_FILE3=" + c, "[SymbolTablePrefix]",
              "Prefix=^", "[SymbolTable]", "a=1", "[SymbolTableComments]", "N0=c"});
    EXPECT_EQ(ReadIniSettings(), 1);
    EXPECT_EQ(*BmpFileList, StringList{a});

    // Emptied so that what the list holds afterwards comes from the second read alone.
    BmpFileList->clear();
    WriteIni({"[Channels]", "LOG_CH_NUM=16", "BMP_FILE1=" + a, "BMP_FILE2=" + c, "BMP_FILE3=" + a + ".gone"});
    EXPECT_EQ(ReadIniSettings(), -2);
    EXPECT_EQ(*BmpFileList, (StringList{a, c}));
    // The count is stored before the bitmaps are looked at, so it survives the -2.
    EXPECT_EQ(LogChannelCount, 16);
}

TEST_F(IniSettingsTest, BitmapPathIsExpandedBeforeItsTest) {
    const std::string a = Touch("a.bmp");
    WriteIni({"[Channels]", "LOG_CH_NUM=1", "BMP_FILE1=%TAV_ICONS%/a.bmp", "[SymbolTablePrefix]", "Prefix=^",
              "[SymbolTable]", "a=1", "[SymbolTableComments]", "N0=c"});
    setenv("TAV_ICONS", dir_.c_str(), 1);
    EXPECT_EQ(ReadIniSettings(), 1);
    EXPECT_EQ(*BmpFileList, StringList{a});

    // The ini file is the same as before; without the variable the path names no existing file,
    // and the entry that worked now gives -2.
    unsetenv("TAV_ICONS");
    BmpFileList->clear();
    EXPECT_EQ(ReadIniSettings(), -2);
    EXPECT_TRUE(BmpFileList->empty());
}

TEST_F(IniSettingsTest, PrefixAndSymbolTableOnFailure) {
    const std::vector<SpecSybol> earlier = {SpecSybol{"z", 5, "zeta"}};
    SpecSymbolTable = earlier;

    // Prefix present but empty: -3, prefix and table kept.
    WriteIni({"[Channels]", "LOG_CH_NUM=1", "[SymbolTablePrefix]", "Prefix=", "[SymbolTable]", "a=1",
              "[SymbolTableComments]", "N0=c"});
    EXPECT_EQ(ReadIniSettings(), -3);
    // "^" is the prefix in force after the reset; the empty value did not replace it.
    EXPECT_EQ(SpecSymbolPrefix, "^");
    ASSERT_EQ(SpecSymbolTable.size(), 1u);
    EXPECT_EQ(SpecSymbolTable[0].Symbol, "z");

    // No [SymbolTableComments]: -4 with the new prefix already set, table kept.
    WriteIni({"[Channels]", "LOG_CH_NUM=1", "[SymbolTablePrefix]", "Prefix=~", "[SymbolTable]", "a=1"});
    EXPECT_EQ(ReadIniSettings(), -4);
    EXPECT_EQ(SpecSymbolPrefix, "~");
    ASSERT_EQ(SpecSymbolTable.size(), 1u);
    EXPECT_EQ(SpecSymbolTable[0].Symbol, "z");

    // A prefix section without the Prefix key keeps the current prefix.
    WriteIni({"[Channels]", "LOG_CH_NUM=1", "[SymbolTablePrefix]", "Other=#", "[SymbolTable]", "q=2",
              "[SymbolTableComments]", "N1=unused"});
    // The prefix expected next is the "~" left by the failed read above, so these three reads
    // depend on their order. N1 has no second symbol to belong to and is ignored.
    EXPECT_EQ(ReadIniSettings(), 1);
    EXPECT_EQ(SpecSymbolPrefix, "~");
    ASSERT_EQ(SpecSymbolTable.size(), 1u);
    EXPECT_EQ(SpecSymbolTable[0].Symbol, "q");
    EXPECT_EQ(SpecSymbolTable[0].Code, 2);
    EXPECT_EQ(SpecSymbolTable[0].Comment, "");
}

TEST_F(IniSettingsTest, SystemPathsReplaceTheHostsOnlyWhenTheFileExists) {
    ProjectPath = "host.prj";
    ExportPath = ">3";
    const std::string out = Touch("out.inc");
    setenv("TAV_DIR", dir_.c_str(), 1);

    // [System] is read before the [Channels] test, so it counts even on -5.
    WriteIni({"[System]", "LAST_PRG=" + (dir_ / "missing.prj").string(), "EXPORT_FILE=" + out});
    EXPECT_EQ(ReadIniSettings(), -5);
    // missing.prj does not exist, so the host's path stays, while the export path on the other
    // line is judged separately and replaced.
    EXPECT_EQ(ProjectPath, "host.prj");
    EXPECT_EQ(ExportPath, out);

    // The existence test looks at the value as written, before expansion.
    ExportPath = ">3";
    WriteIni({"[System]", "EXPORT_FILE=%TAV_DIR%/out.inc"});
    EXPECT_EQ(ReadIniSettings(), -5);
    // Expanded, the value would name the existing out.inc; taken literally, %TAV_DIR%/out.inc is
    // no file, so the host's value stays.
    EXPECT_EQ(ExportPath, ">3");
}

TEST_F(IniSettingsTest, DefaultExportFileIsLookedForInTheCurrentDirectory) {
    // The current directory is shared by the whole process, so it is put back at the end, before
    // TearDown deletes the directory it points to.
    const fs::path saved = fs::current_path();
    fs::current_path(dir_);
    ExportPath = ">3";
    WriteIni({"[System]", "LAST_PRG="});
    EXPECT_EQ(ReadIniSettings(), -5);
    EXPECT_EQ(ExportPath, ">3");

    // Touch writes into dir_, which is now the current directory, so the relative default name
    // finds the file. The ini file has no EXPORT_FILE key.
    Touch("_channels.dat");
    EXPECT_EQ(ReadIniSettings(), -5);
    EXPECT_EQ(ExportPath, "_channels.dat");
    fs::current_path(saved);
}

TEST(ShowIniError, TextAndCaptionOfEveryCode) {
    struct Case {
        int code;
        const char* text;
        const char* caption;
    };
    // Texts are compared in full, blanks included. 0 and -6 stand for values outside the known
    // failures and get the same box as -5.
    const Case cases[] = {
        {-1, "Ошибка при чтении числа логических каналов!", "Ошибка в ini-файле!"},
        {-2, "Ошибка при  чтении имен bmp-файлов !", "Ошибка в ini-файле!"},
        {-3, "Ошибка в ini-файле!", "Ошибка при определении спец. префикса !"},
        {-4, "Ошибка при чтении таблицы спец. сиволов !", "Ошибка в ini-файле!"},
        {-5, "Неизвестная ошибка! Обратитесь к разработчику!", "Ошибка!"},
        {0, "Неизвестная ошибка! Обратитесь к разработчику!", "Ошибка!"},
        {-6, "Неизвестная ошибка! Обратитесь к разработчику!", "Ошибка!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A new recorder per row keeps Boxes() at this row's single box. The box has to be
        // announced with Expect before ShowIniError runs, because an unannounced one fails the
        // test.
        rtl::testing::FakeSeams seams;
        seams.Expect(c.text);
        ShowIniError(c.code);
        ASSERT_EQ(seams.Boxes().size(), 1u);
        const auto& box = seams.Boxes()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.buttons, rtl::MsgButtons::Ok);
        EXPECT_EQ(box.icon, rtl::MsgIcon::Error);
    }
}

} // namespace
