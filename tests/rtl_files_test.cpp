// Files, environment, library loading, date and time texts.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Env.h"
#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Library.h"
#include "platform/rtl/Seams.h"
#include "platform/rtl/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using rtl::testing::TempDir;

// Sorted because a directory iterator promises no order, and the callers compare with a fixed
// list.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- files -------------------------------------------------------------------

TEST(RtlFiles, NativePathTurnsBackslashesAndCp1251) {
    // The input holds cp1251 bytes, the expected text the UTF-8 of this source file, so both the
    // slashes and the encoding have to change.
    EXPECT_EQ(rtl::NativePath(rtl::cp1251("C:\\dev\\Файл.cfg")), "C:/dev/Файл.cfg");
    EXPECT_EQ(rtl::NativePath("/a/b"), "/a/b");
}

TEST(RtlFiles, NamesAndDirectoriesOfPaths) {
    struct Case {
        const char* path;
        const char* name;
        const char* dir;
    };
    // Both kinds of slash separate, and the cut is made after the last one of either kind. The
    // directory keeps its trailing slash, so directory plus name gives the path again: "a/b\\" +
    // "c".
    const Case cases[] = {
        {"C:\\cfg\\TAV_IObj.cfg", "TAV_IObj.cfg", "C:\\cfg\\"},
        {"/opt/x/host", "host", "/opt/x/"},
        {"a/b\\c", "c", "a/b\\"},
        {"plain.ini", "plain.ini", ""},
        {"dir/", "", "dir/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(rtl::ExtractFilePath(c.path), c.dir) << c.path;
    }
}

TEST(RtlFiles, ExistenceSizeAndAge) {
    TempDir dir;
    const std::string file = dir.Write("a.bin", "12345");
    EXPECT_TRUE(rtl::FileExists(file));
    EXPECT_FALSE(rtl::FileExists(dir.Path())); // a directory is no file
    EXPECT_FALSE(rtl::FileExists(dir.File("none")));
    EXPECT_FALSE(rtl::FileExists(""));
    EXPECT_TRUE(rtl::DirectoryExists(dir.Path()));
    EXPECT_FALSE(rtl::DirectoryExists(file));
    EXPECT_EQ(rtl::FileSize(file), 5);
    // -1 tells a missing file from an empty one, whose size is 0.
    EXPECT_EQ(rtl::FileSize(dir.File("none")), -1);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The age is the modification time as stat reports it in seconds, not a duration.
    EXPECT_EQ(rtl::FileAge(file), st.st_mtime);
    EXPECT_EQ(rtl::FileAge(dir.File("none")), -1);

    // Backslashes and cp1251 names reach the same file.
    dir.Write("Файл.txt", "x");
    // Mixes a native directory path with a backslash and a cp1251 name, the way a path joined from
    // both sources would look.
    EXPECT_TRUE(rtl::FileExists(dir.Path() + rtl::cp1251("\\Файл.txt")));
}

TEST(RtlFiles, CreateDirMakesOneLevel) {
    TempDir dir;
    EXPECT_TRUE(rtl::CreateDir(dir.File("db")));
    EXPECT_TRUE(rtl::DirectoryExists(dir.File("db")));
    EXPECT_FALSE(rtl::CreateDir(dir.File("db")));  // already there
    EXPECT_FALSE(rtl::CreateDir(dir.File("x/y"))); // parent missing
    // The refused call must not have created the parent on the way either.
    EXPECT_FALSE(rtl::DirectoryExists(dir.File("x")));
    EXPECT_FALSE(rtl::CreateDir(""));
}

TEST(RtlFiles, ReadWholeFile) {
    TempDir dir;
    // The explicit length of 6 keeps the NUL and what follows it. Without it the string would end
    // after the "a".
    const std::string bytes("a\0b\r\n\xFF", 6);
    EXPECT_EQ(rtl::ReadWholeFile(dir.Write("f", bytes)), bytes);
    // An empty file is a valid result, while a missing file, a directory and an empty name throw.
    EXPECT_EQ(rtl::ReadWholeFile(dir.Write("empty", "")), "");
    EXPECT_THROW(rtl::ReadWholeFile(dir.File("none")), rtl::EFOpenError);
    EXPECT_THROW(rtl::ReadWholeFile(dir.Path()), rtl::EFOpenError);
    EXPECT_THROW(rtl::ReadWholeFile(""), rtl::EFOpenError);
}

TEST(RtlFiles, AtomicWriteCreatesAndReplaces) {
    TempDir dir;
    const std::string path = dir.File("project.prj");
    rtl::WriteFileAtomic(path, "first");
    EXPECT_EQ(rtl::ReadWholeFile(path), "first");
    // Sets distinctive permissions between the two writes. The replacement arrives as a new file
    // by rename, so the writer has to carry the old mode over itself.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    rtl::WriteFileAtomic(path, std::string("second\0", 7));
    EXPECT_EQ(rtl::ReadWholeFile(path), std::string("second\0", 7));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the replaced file's permissions stay
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"project.prj"}); // no temporary left
}

TEST(RtlFiles, FailedAtomicWriteKeepsTheOldFile) {
    TempDir dir;
    // The directory does not exist: the temporary cannot be created.
    EXPECT_THROW(rtl::WriteFileAtomic(dir.File("missing/f.dat"), "x"), rtl::EFCreateError);
    EXPECT_THROW(rtl::WriteFileAtomic("", "x"), rtl::EFCreateError);

    // The target is a directory: the rename is refused, the directory stays.
    ASSERT_TRUE(rtl::CreateDir(dir.File("sub")));
    // Gives the directory some content whose survival can be checked after the refused rename.
    dir.Write("sub/keep", "k");
    EXPECT_THROW(rtl::WriteFileAtomic(dir.File("sub"), "x"), rtl::EWriteError);
    EXPECT_EQ(rtl::ReadWholeFile(dir.File("sub/keep")), "k");

    // The write itself fails (a file size limit holds even for root).
    const std::string old = dir.Write("old.dat", "old contents");
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ kills the process when a write passes the size limit. Ignored, the write
    // fails with an error that the writer can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 16 bytes is well below the 100 written next. Only the soft limit is lowered. The hard limit
    // stays, so the old value can be restored without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(rtl::WriteFileAtomic(old, std::string(100, 'n')), rtl::EWriteError);
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    // The check above is an EXPECT and not an ASSERT so that this line is reached even when it
    // fails.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(rtl::ReadWholeFile(old), "old contents");

    // The failed writes above must not leave a temporary behind, neither after the refused rename
    // nor after the write that broke off.
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"old.dat", "sub"}));
}

// ---- environment -------------------------------------------------------------

TEST(RtlEnv, ExactNameFirstThenAnyCase) {
    // This name is set in one spelling only, so a lookup in other letter case has to find it. The
    // next two differ only in case and test that an exact match goes first.
    setenv("TavRtlMixed", "mixed", 1);
    setenv("TAV_RTL_CASE", "upper", 1);
    setenv("tav_rtl_case", "lower", 1);
    EXPECT_EQ(rtl::GetEnv("TAVRTLMIXED"), "mixed");
    EXPECT_EQ(rtl::GetEnv("tavrtlmixed"), "mixed");
    EXPECT_EQ(rtl::GetEnv("TAV_RTL_CASE"), "upper");
    EXPECT_EQ(rtl::GetEnv("tav_rtl_case"), "lower");
    // Matches neither spelling exactly, so which of the two variables is found is left open.
    const auto either = rtl::GetEnv("Tav_Rtl_Case");
    ASSERT_TRUE(either);
    EXPECT_TRUE(*either == "upper" || *either == "lower");
    EXPECT_FALSE(rtl::GetEnv("TAV_RTL_NO_SUCH_VARIABLE"));
    EXPECT_FALSE(rtl::GetEnv(""));
    // In the environment '=' ends the name, so no variable can be called this.
    EXPECT_FALSE(rtl::GetEnv("A=B"));
    // The environment is shared by all tests of the process, so the names are removed again.
    unsetenv("TavRtlMixed");
    unsetenv("TAV_RTL_CASE");
    unsetenv("tav_rtl_case");
}

TEST(RtlEnv, ValuesBecomeCp1251WhenTheyAreUtf8) {
    setenv("TAV_RTL_TEXT", "Путь", 1);
    EXPECT_EQ(rtl::GetEnv("TAV_RTL_TEXT"), rtl::cp1251("Путь"));
    // Not valid UTF-8: CF announces a two-byte character whose second byte must lie in 80 to BF,
    // but F3 follows.
    setenv("TAV_RTL_TEXT", "\xCF\xF3\xF2\xFC", 1); // already cp1251 bytes: taken as they are
    EXPECT_EQ(rtl::GetEnv("tav_rtl_text"), "\xCF\xF3\xF2\xFC");
    setenv("TAV_RTL_TEXT", "", 1);
    // A variable set to nothing still counts as found, unlike the missing one in the test above.
    EXPECT_EQ(rtl::GetEnv("TAV_RTL_TEXT"), "");
    unsetenv("TAV_RTL_TEXT");
}

// ---- library loading ---------------------------------------------------------

class RtlLibrary : public ::testing::Test {
  protected:
    // Both overrides are process-wide and would otherwise redirect the library search of later
    // tests.
    void TearDown() override {
        rtl::SetLibrarySearchDirForTests("");
        rtl::SetExeNameForTests("");
    }
    // The probe's answer, or 0 when the library was not found.
    static int Answer(void* h) {
        // The probe in directory A answers 1 and the one in B answers 2, so the number tells which
        // copy was loaded. 0 means no library, -1 a library without the symbol.
        if (!h) return 0;
        auto fn = reinterpret_cast<int (*)()>(rtl::GetProcAddress(h, "rtl_probe_answer"));
        const int a = fn ? fn() : -1;
        // The function must be called before this, since unloading may unmap its code. It also
        // gives the handle up: callers must not use it after `Answer`.
        rtl::FreeLibrary(h);
        return a;
    }
};

TEST_F(RtlLibrary, ExecutableDirectoryComesFirst) {
    rtl::SetLibrarySearchDirForTests(RTL_PROBE_DIR_B);
    EXPECT_EQ(Answer(rtl::LoadLibrary("rtlprobe.DLL")), 2);

    rtl::SetLibrarySearchDirForTests("");
    // With the override cleared, the directory is taken from the program's own name. The probe
    // lies in the same directory as the "host" named here.
    rtl::SetExeNameForTests(std::string(RTL_PROBE_DIR_B) + "/host");
    EXPECT_EQ(Answer(rtl::LoadLibrary("rtlprobe.DLL")), 2);
}

TEST_F(RtlLibrary, LoaderSearchPathTakesTheSharedObjectName) {
    // The dynamic loader reads LD_LIBRARY_PATH when a program starts, so the
    // check runs in a fresh copy of this program that has it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* saved = std::getenv("LD_LIBRARY_PATH");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    // Set before the death test starts its child, which inherits the environment. In the
    // threadsafe style the child runs this test again from the top, so these lines take effect
    // there too.
    setenv("LD_LIBRARY_PATH", RTL_PROBE_DIR_A, 1);
    TempDir empty;
    // The directory searched first holds nothing, which pushes the lookup on to the loader's own
    // path. Both spellings must be found: 1 * 10 + 1 gives the exit code 11, while one miss would
    // give 10 or 1.
    rtl::SetLibrarySearchDirForTests(empty.Path());
    // librtlprobe.so (answer 1) lies on the search path; rtlprobe.DLL itself nowhere.
    EXPECT_EXIT(
        _exit(Answer(rtl::LoadLibrary("rtlprobe.DLL")) * 10 + Answer(rtl::LoadLibrary("rtlprobe.dll"))),
        ::testing::ExitedWithCode(11), "");
    // A variable that was not set before is removed again, not left behind empty.
    if (saved)
        setenv("LD_LIBRARY_PATH", savedValue.c_str(), 1);
    else
        unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(rtl::LoadLibrary("rtl_no_such_library.DLL"), nullptr);
    EXPECT_EQ(rtl::LoadLibrary(""), nullptr);
}

TEST_F(RtlLibrary, NeverFromTheCurrentDirectory) {
    TempDir cwd, empty;
    // Copied under a name of its own, so that neither the probe directories nor the loader path
    // can supply it by chance.
    fs::copy_file(RTL_PROBE_FILE_B, cwd.File("rtlplanted.DLL"));
    rtl::SetLibrarySearchDirForTests(empty.Path());
    // With a null buffer getcwd allocates the result itself, hence the free below.
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(cwd.Path().c_str()), 0);
    void* planted = rtl::LoadLibrary("rtlplanted.DLL");
    // The counter-check: the same file loads once its directory is named, so the null above comes
    // from the search rules and not from a broken copy.
    rtl::SetLibrarySearchDirForTests(cwd.Path());
    void* named = rtl::LoadLibrary("rtlplanted.DLL"); // the same file, from a directory we name
    // Goes back before the results are checked, so that a failure there cannot leave later tests
    // in a temporary directory.
    ASSERT_EQ(chdir(old), 0);
    free(old);
    EXPECT_EQ(Answer(planted), 0);
    EXPECT_EQ(Answer(named), 2);
}

TEST_F(RtlLibrary, PathsLoadAsWrittenAndMissingSymbolsAreNull) {
    void* h = rtl::LoadLibrary(RTL_PROBE_FILE_B);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(rtl::GetProcAddress(h, "no_such_symbol"), nullptr);
    // A failed symbol lookup leaves the handle usable.
    EXPECT_EQ(Answer(h), 2);
    EXPECT_EQ(rtl::GetProcAddress(nullptr, "rtl_probe_answer"), nullptr);
    // A null handle has to be tolerated, so a caller may free without checking whether loading
    // succeeded.
    rtl::FreeLibrary(nullptr);
}

TEST(RtlProcess, ExeNameIsThisProgram) {
    // Tied to the name of the test executable: renaming the build target breaks this line and the
    // last one of the test.
    EXPECT_EQ(rtl::ExtractFileName(rtl::ExeName()), "rtl_test");
    EXPECT_EQ(rtl::ExeName().front(), '/');
    rtl::SetExeNameForTests("/opt/host/prog");
    EXPECT_EQ(rtl::ExeName(), "/opt/host/prog");
    rtl::SetExeNameForTests("");
    EXPECT_EQ(rtl::ExtractFileName(rtl::ExeName()), "rtl_test");
}

// ---- date and time -----------------------------------------------------------

class RtlDateTime : public ::testing::Test {
  protected:
    // The texts are in local time, so the zone is pinned to UTC and tzset makes the C library read
    // it again. The optional keeps an unset TZ apart from an empty one.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // The formats are global too, and the tests below change them. They go back to the values
        // that `DefaultFormats` relies on.
        rtl::SetLongTimeFormat("hh:mm:ss");
        rtl::SetShortDateFormat("dd.mm.yyyy");
    }
    // 4805 seconds after midnight: 3600 + 1200 + 5. Hour, second and month have one digit, which
    // makes padding visible, and day 15 cannot be mistaken for a month.
    static constexpr std::time_t kT = 1710465605; // 2024-03-15 01:20:05 UTC

  private:
    std::optional<std::string> savedTz_;
};

TEST_F(RtlDateTime, DefaultFormats) {
    EXPECT_EQ(rtl::TimeToStr(kT), "01:20:05");
    EXPECT_EQ(rtl::DateToStr(kT), "15.03.2024");
}

TEST_F(RtlDateTime, FormatLetters) {
    struct Case {
        const char* format;
        const char* text;
    };
    // The letter m is the month, here 3, unless an hour precedes it, when it is the minute, here
    // 20. Doubled letters pad with a zero, upper case means the same as lower, and text in either
    // kind of quotes is copied literally.
    const Case cases[] = {
        {"h:nn:ss", "1:20:05"},   {"hh:mm", "01:20"},
        {"hh mm", "01 20"}, // m after an hour is the minute
        {"d/m/yy", "15/3/24"},    {"yyyy-mm-dd", "2024-03-15"},
        {"'at' hh", "at 01"},     {"\"m\"m", "m3"},
        {"HH:NN:SS", "01:20:05"}, {"s", "5"},
    };
    for (const Case& c : cases) {
        // Date letters are tried through the time format as well, since both formats accept the
        // same letters.
        rtl::SetLongTimeFormat(c.format);
        EXPECT_EQ(rtl::TimeToStr(kT), c.text) << c.format;
    }
    rtl::SetShortDateFormat("dd.mm.yy");
    EXPECT_EQ(rtl::DateToStr(kT), "15.03.24");
}

TEST_F(RtlDateTime, ElapsedTimeAsATimeOfDay) {
    EXPECT_EQ(rtl::ElapsedToStr(std::chrono::seconds(65)), "00:01:05");
    EXPECT_EQ(rtl::ElapsedToStr(std::chrono::seconds(0)), "00:00:00");
    // Whole days drop out: 90061 seconds leave 3661 after one day, which is 1 hour, 1 minute and 1
    // second.
    EXPECT_EQ(rtl::ElapsedToStr(std::chrono::seconds(86400 + 3661)), "01:01:01");
}

} // namespace
