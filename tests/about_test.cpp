// The about-box loader: tavlink present, missing, without its entry, and the
// real tavlink.DLL stand-in.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Library.h"
#include "platform/rtl/testing/TempDir.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf/mainwindow/Load_dll.h"

using rtl::AnsiString;
using rtl::cp1251;
namespace T = ui::testing;

namespace {

// RTLD_NOLOAD makes dlopen return a handle only for a library that is already in the process, so
// the probe itself never loads one. A hit still adds a reference, and dlclose gives it back;
// otherwise the probe would keep the library loaded and spoil later checks.
bool LoadedFrom(const std::string& dir) {
    void* h = ::dlopen((dir + "/tavlink.DLL").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) ::dlclose(h);
    return h != nullptr;
}

// The loader's state lives in Load_dll globals that outlast a test, so both SetUp and TearDown
// clear it. The log sits in a directory belonging to the test's own fixture object.
class About : public ::testing::Test {
  protected:
    T::Environment env{96, std::make_shared<T::FixedMetrics>()};
    T::ModalScript script;
    rtl::testing::TempDir tmp;
    // Nothing is written here, so a library search in it finds no tavlink.DLL.
    rtl::testing::TempDir emptyDir;
    std::string exe;

    void SetUp() override {
        Load_dll::LibHandle = nullptr;
        Load_dll::DLL1ErrorCode = 0;
        Load_dll::_tv_about = nullptr;
        // The host executable, dated 4 March 2021.
        exe = tmp.Write("tavhost", "");
        std::tm day{};
        // tm_year counts from 1900 and tm_mon from 0, so 2 is March. With tm_isdst at -1, mktime
        // works out daylight saving itself.
        day.tm_year = 2021 - 1900;
        day.tm_mon = 2;
        day.tm_mday = 4;
        day.tm_hour = 12;
        day.tm_isdst = -1;
        const std::time_t t = std::mktime(&day);
        const utimbuf times{t, t};
        ASSERT_EQ(::utime(exe.c_str(), &times), 0);
        rtl::SetExeNameForTests(exe);
        rtl::SetShortDateFormat("dd.mm.yyyy");
        ::setenv("TAV_FAKE_TAVLINK_LOG", tmp.File("about.log").c_str(), 1);
    }
    void TearDown() override {
        // Close before clearing the handle: the missing-library test ends with tavlink still
        // loaded, and a lost handle would leave it in the process for the tests that follow.
        if (Load_dll::LibHandle) ::dlclose(Load_dll::LibHandle);
        Load_dll::LibHandle = nullptr;
        Load_dll::DLL1ErrorCode = 0;
        Load_dll::_tv_about = nullptr;
        rtl::SetLibrarySearchDirForTests("");
        rtl::SetExeNameForTests("");
        ::unsetenv("TAV_FAKE_TAVLINK_LOG");
    }

    // The texts the fake tavlink was called with, four per call.
    std::vector<std::string> CalledWith() const {
        // If the log does not exist, the first getline fails and the list is empty, which is how
        // the tests see that tavlink was not called.
        std::vector<std::string> lines;
        std::ifstream in(tmp.File("about.log"), std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Unlike the version text passed to tavlink, the one in this box carries no date.
    static AnsiString AboutBoxText() {
        return cp1251("Конфигуратор для ОС TAVOS.\r\nВерсия 2.1\r\n") + MakeAboutTexts().authorLine;
    }
    void ExpectAboutTextBox(const T::BoxRecord& box) const {
        EXPECT_EQ(box.kind, rtl::MsgKind::MessageBox);
        EXPECT_EQ(box.text, AboutBoxText());
        EXPECT_EQ(box.caption, cp1251("О программе"));
        EXPECT_EQ(box.buttons, rtl::MsgButtons::Ok);
        EXPECT_EQ(box.icon, rtl::MsgIcon::None);
    }
};

} // namespace

TEST_F(About, TavlinkGetsTheFourTextsAtEveryCommandAndIsFreedAfterIt) {
    rtl::SetLibrarySearchDirForTests(FAKE_TAVLINK_DIR);
    const AnsiString author = MakeAboutTexts().authorLine;
    // An empty author line would still match itself in the comparison below and prove nothing.
    ASSERT_FALSE(author.empty());
    // The third text takes its date from the executable's file time set in SetUp, written in the
    // dd.mm.yyyy format.
    const std::vector<std::string> oneCall = {"tavhost", cp1251("Конфигуратор для ОС TAVOS"),
                                              cp1251("Версия 2.1 от 04.03.2021"), author};

    ShowAboutBox();
    EXPECT_EQ(CalledWith(), oneCall);
    EXPECT_FALSE(LoadedFrom(FAKE_TAVLINK_DIR));
    EXPECT_EQ(Load_dll::LibHandle, nullptr);
    ShowAboutBox();
    // The log grows with each call: two calls of four texts give 8 lines.
    EXPECT_EQ(CalledWith().size(), 8u) << "loaded and called again";
    EXPECT_FALSE(LoadedFrom(FAKE_TAVLINK_DIR));
    EXPECT_EQ(Load_dll::DLL1ErrorCode, 0);
    EXPECT_TRUE(script.Boxes().empty()) << "tavconf shows no box of its own";
}

TEST_F(About, MissingTavlinkShowsThePathThenTheAboutTextForAsLongAsTavconfStaysLoaded) {
    rtl::SetLibrarySearchDirForTests(emptyDir.Path());
    ASSERT_EQ(rtl::LoadLibrary("tavlink.DLL"), nullptr) << "a tavlink.DLL on the loader's search path";
    // Six answers: two boxes for each of the two failed loads, one for the call after tavlink
    // turns up, and one for the direct call of the fallback.
    script.Box(rtl::IdOk).Box(rtl::IdOk).Box(rtl::IdOk).Box(rtl::IdOk).Box(rtl::IdOk).Box(rtl::IdOk);

    ShowAboutBox();
    ShowAboutBox(); // still missing: the path again
    ASSERT_EQ(script.Boxes().size(), 4u);
    // Boxes come in pairs, path then about text: 0 and 1 from the first call, 2 and 3 from the
    // second.
    for (int i : {0, 2}) {
        const T::BoxRecord& path = script.Boxes()[std::size_t(i)];
        EXPECT_EQ(path.kind, rtl::MsgKind::ShowMessage);
        EXPECT_EQ(path.text, exe);
        EXPECT_EQ(path.buttons, rtl::MsgButtons::Ok);
        ExpectAboutTextBox(script.Boxes()[std::size_t(i) + 1]);
    }
    EXPECT_EQ(Load_dll::DLL1ErrorCode, 1);

    // tavlink has turned up: it is loaded but neither called nor freed.
    rtl::SetLibrarySearchDirForTests(FAKE_TAVLINK_DIR);
    ShowAboutBox();
    ASSERT_EQ(script.Boxes().size(), 5u);
    ExpectAboutTextBox(script.Boxes()[4]);
    EXPECT_TRUE(CalledWith().empty());
    EXPECT_NE(Load_dll::LibHandle, nullptr);
    EXPECT_TRUE(LoadedFrom(FAKE_TAVLINK_DIR));

    // The entry left behind is the fallback, whatever it is given.
    ASSERT_NE(Load_dll::_tv_about, nullptr);
    Load_dll::_tv_about("x", nullptr, "", "y");
    ASSERT_EQ(script.Boxes().size(), 6u);
    EXPECT_EQ(script.Boxes()[5].kind, rtl::MsgKind::ShowMessage);
    EXPECT_EQ(script.Boxes()[5].text,
              cp1251("Вызываемая функция недоступна, т.к. библиотека \rtavlink.DLL не была подключена!"));
    EXPECT_TRUE(CalledWith().empty());
}

TEST_F(About, TavlinkWithoutTheEntryGetsTavconfsOwnBoxAndCountsAsNoFailure) {
    rtl::SetLibrarySearchDirForTests(FAKE_TAVLINK_NOENTRY_DIR);
    script.Box(rtl::IdOk);
    ShowAboutBox();
    ASSERT_EQ(script.Boxes().size(), 1u);
    ExpectAboutTextBox(script.Boxes()[0]);
    // The code stays 0, so the next command can use a complete tavlink, whereas after a failed
    // load the about text keeps coming.
    EXPECT_EQ(Load_dll::DLL1ErrorCode, 0);
    EXPECT_FALSE(LoadedFrom(FAKE_TAVLINK_NOENTRY_DIR));

    rtl::SetLibrarySearchDirForTests(FAKE_TAVLINK_DIR);
    ShowAboutBox();
    EXPECT_EQ(CalledWith().size(), 4u);
}

#ifdef REAL_TAVLINK_FILE
TEST_F(About, RealTavlinkExportsOnlyItsEntryAndWithoutAScreenWritesTheTexts) {
    void* h = ::dlopen(REAL_TAVLINK_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(h, "_tav_about"), nullptr);
    // The mangled name is ui::Init().
    EXPECT_EQ(::dlsym(h, "_ZN2ui4InitEv"), nullptr) << "its window layer stays inside";
    ::dlclose(h);

    // On the offscreen platform no one could see or close a window.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool hadPlatform = platform != nullptr;
    // The value is copied because the setenv below may invalidate the pointer getenv returned.
    const std::string oldPlatform = hadPlatform ? platform : "";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string file = REAL_TAVLINK_FILE;
    // Keeps the directory only: "/a/b/tavlink.DLL" gives "/a/b".
    rtl::SetLibrarySearchDirForTests(file.substr(0, file.rfind('/')));
    ::testing::internal::CaptureStderr();
    ShowAboutBox();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (hadPlatform)
        ::setenv("QT_QPA_PLATFORM", oldPlatform.c_str(), 1);
    else
        ::unsetenv("QT_QPA_PLATFORM");
    // These literals are compared without cp1251 conversion, so the texts must reach stderr as
    // UTF-8.
    for (const char* text : {"Конфигуратор для ОС TAVOS", "Версия 2.1 от 04.03.2021", "tavhost"})
        EXPECT_NE(err.find(text), std::string::npos) << text << " in: " << err;
    EXPECT_TRUE(script.Boxes().empty());
}
#endif
