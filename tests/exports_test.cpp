// The configuration loader, the channel text and the exports as a host sees
// them (libtavconf.so through dlopen) on the demo configuration.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/testing/FakeSeams.h"
#include "platform/rtl/testing/TempDir.h"
#include "tavconf.h"
#include "tavconf/api/Dllfunctions.h"
#include "tavconf/project/Globals.h"

namespace {

const std::string kDemo = std::string(TAV_SOURCE_DIR) + "/examples/demo";
// Ends with a separator because file names are appended to it directly and because ConfigDir is
// compared with it as a whole string.
const std::string kDemoConfig = kDemo + "/config/";

// Turns code page 1251 text into UTF-8 so that failure output is readable.
std::string Utf8(const std::string& s) {
    return rtl::Cp1251ToUtf8(s);
}

// Every test starts from the state of a freshly loaded library, with the
// demo's environment variable set.
class Loader : public ::testing::Test {
  protected:
    // The loader takes its input from globals and leaves results in them, so the reset comes
    // first. A SensorDBDir left by another test, for instance, would win over the ini file.
    void SetUp() override {
        ResetGlobalsForTests();
        setenv("TAVDEMO", kDemo.c_str(), 1);
    }
    // The tables are freed before the globals are reset. The executable name and the environment
    // variable belong to the whole process, so they are cleared as well and do not reach the next
    // test.
    void TearDown() override {
        FreeChannelConfig();
        ResetGlobalsForTests();
        unsetenv("TAVDEMO");
        rtl::SetExeNameForTests("");
    }
    // A configuration directory holding copies of the demo's files.
    std::string CopyDemoConfig(const rtl::testing::TempDir& dir, std::initializer_list<const char*> files) {
        for (const char* f : files)
            dir.Write(f, rtl::ReadWholeFile(kDemoConfig + f));
        return dir.Path() + "/";
    }
};

TEST_F(Loader, LoadsTheDemoWithoutAnyBox) {
    // Stands in for the message boxes and records them, so a test can check their number, text,
    // caption and icon after the call.
    rtl::testing::FakeSeams seams;
    IniPath = kDemoConfig + "tavdemo.ini";
    ProjectPath = kDemoConfig + "demo._cl";
    EXPECT_EQ(LoadChannelConfig(), 1);
    EXPECT_TRUE(seams.Boxes().empty()) << ::testing::PrintToString(seams.Boxes());
    EXPECT_EQ(ConfigDir, kDemoConfig);
    EXPECT_EQ(SensorDBDir, kDemoConfig + "datdb/");
    // Three counts must not be confused: the table has 32 channels, the current count is 6, and
    // LogChannelCount is the 40 logical slots asked for by the ini file.
    EXPECT_EQ(ChannelTable.size(), 32u);
    EXPECT_EQ(CurrentChannelCount, 6);
    ASSERT_TRUE(PollOrderList && BmpFileList);
    EXPECT_EQ(BmpFileList->size(), 2u);

    // Freeing empties the tables and drops both lists. The slot count, the sensor directory and
    // the symbol table stay for the next call.
    FreeChannelConfig();
    EXPECT_TRUE(ChannelTable.empty() && MeasObjectTable.empty() && EquivTable.empty());
    EXPECT_FALSE(PollOrderList || BmpFileList);
    // What survives a call.
    EXPECT_EQ(LogChannelCount, 40);
    EXPECT_EQ(SensorDBDir, kDemoConfig + "datdb/");
    EXPECT_FALSE(SpecSymbolTable.empty());
}

TEST_F(Loader, ASensorDirectoryFromAnEarlierCallIsKept) {
    rtl::testing::FakeSeams seams;
    IniPath = kDemoConfig + "tavdemo.ini";
    // The demo ini file has its own CLINK_DATDB_DIR, yet a directory that is already set is not
    // replaced by it.
    SensorDBDir = "/elsewhere/db/";
    EXPECT_EQ(LoadChannelConfig(), 1);
    EXPECT_EQ(SensorDBDir, "/elsewhere/db/");
}

// One way for loading to fail. The three flags choose which description files are copied into the
// temporary directory, so a false flag makes exactly that file missing.
struct FailureCase {
    const char* name;
    const char* ini; // ini text, %CFG% stands for the config directory
    bool objects, equivalents, channels;
    const char* message; // expected box text (UTF-8)
};

// Takes the reset and the environment variable from Loader and adds the parameter.
class LoaderFailure : public Loader, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderFailure, ShowsItsMessageAndFails) {
    const FailureCase& c = GetParam();
    rtl::testing::TempDir dir;
    const std::string cfg = dir.Path() + "/";
    if (c.objects) CopyDemoConfig(dir, {"TAV_IObj.cfg"});
    if (c.equivalents) CopyDemoConfig(dir, {"TAV_Eqv.cfg"});
    if (c.channels) CopyDemoConfig(dir, {"TAV_FChn.cfg"});
    std::string ini = c.ini;
    // Replaces one placeholder per round, searching from the start each time; 5 is the length of
    // the placeholder. The loop ends because the directory put in does not contain the placeholder
    // itself.
    for (size_t at; (at = ini.find("%CFG%")) != std::string::npos;)
        ini.replace(at, 5, cfg);
    IniPath = dir.Write("test.ini", ini);

    rtl::testing::FakeSeams seams;
    seams.Expect("");
    EXPECT_EQ(LoadChannelConfig(), -1);
    // Stops the test here when the number of boxes is wrong, since the next line reads element 0.
    // One box also means that loading ends at the first error.
    ASSERT_EQ(seams.Boxes().size(), 1u);
    EXPECT_EQ(seams.Boxes()[0].text, c.message);
}

// A complete ini text, so in the cases that use it the missing description file is the only reason
// to fail. Both directory keys point to the temporary directory.
const char* const kGoodIni = "[Channels]\r\nCLINK_CFG_DIR=%CFG%\r\nCLINK_DATDB_DIR=%CFG%\r\nLOG_CH_NUM=8\r\n"
                             "[SymbolTablePrefix]\r\nPrefix=^\r\n[SymbolTable]\r\ng=248\r\n"
                             "[SymbolTableComments]\r\nN0=x\r\n";

// The first two cases share a message: a directory made only of blanks counts as missing. The
// three file cases each leave out one file and keep the other two. The last case has all the files
// and fails on a channel count that is not a number. The name field becomes the test name, so it
// must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderFailure,
    ::testing::Values(
        FailureCase{"NoConfigDir", "[Channels]\r\nLOG_CH_NUM=8\r\n", true, true, true,
                    "Не найден путь к файлам настроек 'Канал-Датчик'!"},
        FailureCase{"BlankConfigDir", "[Channels]\r\nCLINK_CFG_DIR=   \r\n", true, true, true,
                    "Не найден путь к файлам настроек 'Канал-Датчик'!"},
        FailureCase{"NoSensorDir", "[Channels]\r\nCLINK_CFG_DIR=%CFG%\r\n", true, true, true,
                    "Не найден путь к БД 'Датчики'!"},
        FailureCase{"NoObjects", kGoodIni, false, true, true, "Не найден файл описания объектов измерения!"},
        FailureCase{"NoEquivalents", kGoodIni, true, false, true, "Не найден файл описания эквивалентов!"},
        FailureCase{"NoChannels", kGoodIni, true, true, false, "Не найден файл конфигурации физ. каналов!"},
        FailureCase{"IniError",
                    "[Channels]\r\nCLINK_CFG_DIR=%CFG%\r\nCLINK_DATDB_DIR=%CFG%\r\nLOG_CH_NUM=many\r\n", true,
                    true, true, "Ошибка при чтении числа логических каналов!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The directory keys are trimmed, closed by a separator, then expanded.
TEST_F(Loader, DirectoryKeysAreTrimmedAndClosedBySeparator) {
    rtl::testing::TempDir dir;
    CopyDemoConfig(dir, {"TAV_IObj.cfg", "TAV_Eqv.cfg", "TAV_FChn.cfg"});
    // The first key has blanks and tabs around it and no closing separator. The second also needs
    // the variable from SetUp: "  %TAVDEMO%/config/datdb  " must end up as the demo directory
    // followed by "/config/datdb/".
    IniPath = dir.Write("test.ini", "[Channels]\r\nCLINK_CFG_DIR= \t" + dir.Path() +
                                        " \t\r\nCLINK_DATDB_DIR=  %TAVDEMO%/config/datdb  \r\n"
                                        "LOG_CH_NUM=8\r\n[SymbolTablePrefix]\r\nPrefix=^\r\n"
                                        "[SymbolTable]\r\ng=248\r\n[SymbolTableComments]\r\nN0=x\r\n");
    rtl::testing::FakeSeams seams;
    EXPECT_EQ(LoadChannelConfig(), 1);
    EXPECT_TRUE(seams.Boxes().empty()) << ::testing::PrintToString(seams.Boxes());
    EXPECT_EQ(ConfigDir, dir.Path() + "/");
    EXPECT_EQ(SensorDBDir, kDemoConfig + "datdb/");
}

TEST_F(Loader, AMissingIniFileFailsAfterTheDescriptions) {
    rtl::testing::FakeSeams seams;
    seams.Expect("Не найден ini-файл!");
    ConfigDir = kDemoConfig; // left by an earlier call
    // With ConfigDir already set, the description files can be found without the ini file. The one
    // box expected is therefore about the ini file and not about a description.
    IniPath = "/no/such/file.ini";
    EXPECT_EQ(LoadChannelConfig(), -1);
}

TEST_F(Loader, AMissingHostNamedChannelFileIsReportedAndCountsAsSuccess) {
    rtl::testing::FakeSeams seams;
    seams.Expect("Не найден файл описания физ каналов /no/such.cfg");
    // The executable name shows up again as the caption of the error box.
    rtl::SetExeNameForTests("/opt/host/tavhost");
    IniPath = kDemoConfig + "tavdemo.ini";
    ProjectPath = kDemoConfig + "demo._cl";
    PhysChannelsPath = "/no/such.cfg";
    // A result of 1 does not prove that channels were loaded. Here the call shows an error box and
    // still returns 1, with an empty table and a current count of 0, so a caller has to look at
    // the table too.
    EXPECT_EQ(LoadChannelConfig(), 1);
    ASSERT_EQ(seams.Boxes().size(), 1u);
    EXPECT_EQ(seams.Boxes()[0].caption, "/opt/host/tavhost");
    EXPECT_EQ(seams.Boxes()[0].icon, rtl::MsgIcon::Error);
    EXPECT_TRUE(ChannelTable.empty());
    EXPECT_EQ(CurrentChannelCount, 0);
}

// The channel text, on tables set up by hand.
class ChannelText : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        // The object is found through its identifier: OBJ_ID 7 here matches MeasObjectId 7 in the
        // channel below, which gives the second line of the text.
        IzmObjInfo pressure;
        pressure.NAME = "Pressure";
        pressure.OBJ_ID = 7;
        MeasObjectTable.push_back(pressure);
        // Twelve table entries against ten logical slots let the tests tell the two upper bounds
        // apart.
        ChannelTable.assign(12, MakeDefaultChannel());
        LogChannelCount = 10;
        // Logical channel 0 is table position 2, because the index is shifted by two. This is why
        // the tests ask for channel 0 and change ChannelTable[2].
        TavChannel& c = ChannelTable[2];
        PutFixedText(c.GR_NAME, "_Ui");
        c.N_GR = 3;
        c.MeasObjectId = 7;
        c.c_Fmin = 4;
        c.c_Fmax = 20;
        PutFixedText(c.ED_IZM, "mA");
        c.c_Lmin = 0;
        c.c_Lmax = 2.5;
        PutFixedText(c.MeasUnitText, "MPa");
        c.c_k0 = 1;
    }
    void TearDown() override {
        // The separator is shared by the whole process and one test switches it to a comma.
        rtl::SetDecimalSeparator('.');
        ResetGlobalsForTests();
    }
};

TEST_F(ChannelText, HasNineLinesJoinedByLineFeeds) {
    AnsiString text;
    ASSERT_TRUE(LogicalChannelText(0, text));
    // The group name and its number are joined without a gap, "_Ui" and 3 giving "_Ui3". There is
    // no line feed after the last value, so nine lines have eight line feeds.
    EXPECT_EQ(text, "_Ui3\nPressure\n4\n20\nmA\n0\n2.5\nMPa\n1");
}

TEST_F(ChannelText, IndexBoundsFollowTheLogicalChannelCount) {
    AnsiString text = "stale";
    EXPECT_TRUE(LogicalChannelText(7, text)); // table position 9, the last accepted
    EXPECT_FALSE(LogicalChannelText(8, text));
    // A refused index also clears the output, so the earlier text cannot be taken for a result.
    EXPECT_EQ(text, "");
    // Index -3 is table position -1, before the start of the table.
    EXPECT_FALSE(LogicalChannelText(-3, text));
    LogChannelCount = 40; // more slots than channels: the table bounds too
    // Index 9 is position 11, the last of the twelve entries; index 10 would be position 12, which
    // 40 slots would allow but the table does not have.
    EXPECT_TRUE(LogicalChannelText(9, text));
    EXPECT_FALSE(LogicalChannelText(10, text));
    LogChannelCount = INT32_MIN; // any LOG_CH_NUM the ini holds: no slot at all
    EXPECT_FALSE(LogicalChannelText(0, text));
    // Both values at the lowest 32-bit number: the bounds check must refuse them without being
    // misled by arithmetic at the edge of the range.
    EXPECT_FALSE(LogicalChannelText(INT32_MIN, text));
}

TEST_F(ChannelText, NumbersHaveEightSignificantDigitsAndAPoint) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"},
                 {20, "20"},
                 {0.5, "0.5"},
                 {-999999, "-999999"},
                 {1.23456789, "1.2345679"},
                 {0.00001, "1E-5"},
                 {0.000015, "1.5E-5"},
                 {2.5e9, "2.5E9"}};
    // The text must be the same under both separators, since a host reads it with a point whatever
    // the user's setting is.
    for (char sep : {'.', ','}) {
        rtl::SetDecimalSeparator(sep);
        for (const auto& c : cases) {
            ChannelTable[2].c_k0 = c.value;
            AnsiString text;
            ASSERT_TRUE(LogicalChannelText(0, text));
            // c_k0 is the last line of the text, so everything after the last line feed is the
            // number under test.
            EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.text) << c.value << " with '" << sep << "'";
        }
    }
}

TEST_F(ChannelText, AnUnknownMeasuredObjectGivesAnEmptySecondLine) {
    ChannelTable[2].MeasObjectId = 99;
    AnsiString text;
    ASSERT_TRUE(LogicalChannelText(0, text));
    // The second line stays in place although it is empty, so the later values keep their line
    // numbers. Six characters cover "_Ui3" and the two line feeds.
    EXPECT_EQ(text.substr(0, 6), "_Ui3\n\n");
}

TEST(HostBuffer, IsNeverWrittenPastItsSize) {
    // Sixteen extra marks after the official size reveal any write beyond it.
    std::string buffer(TAV_LCHSTRING_BUFSIZE + 16, '#');
    CopyToHostBuffer(std::string(5000, 'x'), buffer.data());
    // The terminator takes the last byte of the buffer, so at most TAV_LCHSTRING_BUFSIZE - 1
    // characters of the text are kept.
    EXPECT_EQ(buffer.find('\0'), size_t(TAV_LCHSTRING_BUFSIZE - 1));
    EXPECT_EQ(buffer.substr(TAV_LCHSTRING_BUFSIZE), std::string(16, '#'));
}

// libtavconf.so as a host loads it.
class Library : public ::testing::Test {
  protected:
    void SetUp() override {
        // The environment variable lets the library be taken from another directory than the one
        // fixed at build time.
        const char* bin = std::getenv("TAV_BIN_DIR");
        const std::string path = std::string(bin ? bin : TAV_BINARY_DIR "/bin") + "/libtavconf.so";
        // RTLD_NOW resolves function references at once, so an unresolved symbol fails here and
        // not in the middle of a test. RTLD_LOCAL keeps the library's names out of the global
        // scope; the tests reach them through dlsym.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        setenv("TAVDEMO", kDemo.c_str(), 1);
        // A batch host without a display: boxes go to standard error and the
        // progress window neither shows nor sleeps.
        unsetenv("QT_QPA_PLATFORM");
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, and then there is no handle
        // to close.
        if (handle_) dlclose(handle_);
        unsetenv("TAVDEMO");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Instantiated with the declared type of an export, so the pointer has the header's signature.
    // A missing name records a failure but still returns null, so callers assert the pointer
    // before calling through it.
    template <class F> F* Export(const char* name) {
        void* p = dlsym(handle_, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F*>(p);
    }
    void* handle_ = nullptr;
};

TEST_F(Library, ChannelTextThroughTheExportedName) {
    auto* get = Export<decltype(_ChCfgGetLChString)>("_ChCfgGetLChString");
    ASSERT_TRUE(get);
    const std::string ini = kDemoConfig + "tavdemo.ini", project = kDemoConfig + "demo._cl";
    char out[TAV_LCHSTRING_BUFSIZE];
    ASSERT_EQ(get(project.c_str(), ini.c_str(), nullptr, 0, out), 1);
    const std::string text = out;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8) << Utf8(text);
    EXPECT_EQ(get(project.c_str(), ini.c_str(), "", 38, out), 0); // beyond LOG_CH_NUM 40 - 3
    // A refused call leaves an empty string in place of the text from the call before.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(get(project.c_str(), ini.c_str(), "", 0, nullptr), 0);
}

// A batch host: the main window cannot open, yet its database directory is
// stored and the later calls load with it, without CLINK_DATDB_DIR.
TEST_F(Library, LaterCallsKeepTheDatabaseDirectoryOfTheMainWindowCall) {
    // With a display the main window would really open and the result -1 expected below would not
    // come.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display would open the window";
    auto* get = Export<decltype(_ChCfgGetLChString)>("_ChCfgGetLChString");
    auto* mainForm = Export<decltype(_ChCfgMainForm)>("_ChCfgMainForm");
    ASSERT_TRUE(get && mainForm);
    rtl::testing::TempDir dir;
    std::string iniText = rtl::ReadWholeFile(kDemoConfig + "tavdemo.ini");
    const size_t key = iniText.find("CLINK_DATDB_DIR=");
    ASSERT_NE(key, std::string::npos);
    // Removes the whole line including its line feed. If the key stood on an unterminated last
    // line, npos + 1 would wrap to 0 and the count would become so large that erase cuts to the
    // end of the text.
    iniText.erase(key, iniText.find('\n', key) + 1 - key);
    const std::string ini = dir.Write("nodb.ini", iniText), project = kDemoConfig + "demo._cl";
    char out[TAV_LCHSTRING_BUFSIZE];
    // Without the key the call can only fail while the library holds no directory. The library's
    // state may outlive dlclose, so a success here means the starting condition is not met and the
    // test is skipped.
    if (get(project.c_str(), ini.c_str(), nullptr, 0, out) != 0)
        GTEST_SKIP() << "the library kept a database directory from an earlier test";

    const std::string db = kDemoConfig + "datdb";
    EXPECT_EQ(mainForm(project.c_str(), ini.c_str(), "", "", db.c_str(), nullptr), -1);
    std::string texts[2];
    // Two calls show that the stored directory is not used up by the first one.
    for (std::string& text : texts) {
        EXPECT_EQ(get(project.c_str(), ini.c_str(), nullptr, 0, out), 1);
        text = out;
    }
    // The unchanged ini file names the same directory, so its text is the reference for both
    // earlier results.
    ASSERT_EQ(get(project.c_str(), (kDemoConfig + "tavdemo.ini").c_str(), nullptr, 0, out), 1);
    EXPECT_EQ(texts[0], out) << Utf8(texts[0]);
    EXPECT_EQ(texts[1], out);
}

TEST_F(Library, ExportWritesBothIncludeFiles) {
    auto* exportFiles = Export<decltype(_ChCfgExport)>("_ChCfgExport");
    ASSERT_TRUE(exportFiles);
    rtl::testing::TempDir dir;
    const std::string ini = kDemoConfig + "tavdemo.ini", project = kDemoConfig + "demo._cl";
    const std::string channels = dir.File("chanels.dat"), adc = dir.File("_ADC_SPC.dat");
    ASSERT_EQ(exportFiles(project.c_str(), ini.c_str(), channels.c_str(), adc.c_str(), nullptr), 1);
    const std::string ch = rtl::ReadWholeFile(channels);
    const std::string ad = rtl::ReadWholeFile(adc);
    // 32 channel records in table order, then empty records up to the 40 slots.
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        // Goes on after the end of each match, so overlapping matches are not counted twice.
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
            ++n;
        return n;
    };
    EXPECT_EQ(count(ch, ";-- #"), 32u);
    // 32 channels and 8 empty records make up the 40 slots.
    EXPECT_EQ(count(ch, "128 dup(0)"), 8u);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // file begins with channel 0.
    EXPECT_EQ(ch.rfind(";-- #0 -- _Ui1 ", 0), 0u) << ch.substr(0, 80);
    EXPECT_NE(ch.find(";-- #31 -- "), std::string::npos);
    // Equal counts mean that every line feed has a carriage return before it.
    EXPECT_EQ(count(ch, "\r\n"), count(ch, "\n"));
    // The converter settings and the poll order of the demo project.
    for (const char* line :
         {"adc_isZero db 1  ; ", "adc_p_maxNUM db 8  ; ", "adc_p_isdb db 1  ; ",
          "adc_p_data      db 3  ;       1\r\n", "      db 6  ;       6\r\n", "      db 0  ;       8"})
        EXPECT_NE(ad.find(line), std::string::npos) << line;
    // The exported names are the whole interface.
    EXPECT_TRUE(Export<void*>("_zMainForm"));
}

} // namespace
