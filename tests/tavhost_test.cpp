// tavhost as a user runs it: its verbs, its output and its exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The environment variable wins over the directory fixed at build time, so the same test binary
// can be pointed at another build.
std::string BinDir() {
    const char* dir = std::getenv("TAV_BIN_DIR");
    return dir ? dir : TAV_BINARY_DIR "/bin";
}

const std::string kSample = TAV_SOURCE_DIR "/examples/demo/sample.jur";

// A status of -1 means the command could not be started or did not exit normally; real exit codes
// are 0 to 255, so the two cannot be confused.
struct Outcome {
    int status;
    std::string out; // standard output and error
};

// `args` goes to the shell as it stands, so callers put single quotes round paths and write '' for
// an empty argument. Standard error is merged into the pipe, which lets tests look for messages
// and output in one string.
Outcome Tavhost(const std::string& args) {
    const std::string command = "'" + BinDir() + "/tavhost' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char chunk[4096];
    // Reads to the end of the pipe before pclose: a child with more output than the pipe holds
    // would otherwise block or be cut off. The chunk is appended by length, so zero bytes survive.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, n);
    // pclose returns a wait status, not the exit code; a child killed by a signal has no exit code
    // and becomes -1.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The first `count` bytes of the sample journal in a file of their own.
std::string SamplePrefix(std::size_t count) {
    std::ifstream in(kSample, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // The minimum keeps resize from padding with zeros when `count` is larger than the sample.
    bytes.resize(std::min(bytes.size(), count));
    // The process id and the size in the name keep parallel runs and different cases from sharing
    // a file. The caller removes it.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tavhost_test_" + std::to_string(::getpid()) + "_" + std::to_string(count) + ".jur");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before tavhost opens the path.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

TEST(TavhostJournal, PrintsTheWholeSampleInUtf8) {
    const Outcome run = Tavhost("journal '" + kSample + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    // Each line is searched for on its own, so neither order nor extra output matters here. The
    // sizes agree with one another: 512 x 32 = 16384 data bytes, plus 1024 header bytes, make
    // 17408.
    for (const char* expected : {
             "stage:          3\n",
             "description:    Регистратор ТАВ-01\n",
             "power on:       12.01.2007 09:15:00\n",
             "last power on:  01.03.2007 07:58:31\n",
             "settings saved: 05.03.2007 08:04:09\n",
             "last request:   06.03.2007 16:40:02\n",
             "header size:    1024 bytes\n",
             "file size:      17408 bytes\n",
             "data size:      16384 bytes\n",
             "records:        512 of 32 bytes, 4 values each\n",
             "lines:          3\n",
             "   1: Регистратор ТАВ-01, заводской номер 1234\n",
             "   2: Объект: котельная 2, насосная станция\n",
             "   3: Период записи 10 минут, 4 канала\n",
             "summary:        Регистратор ТАВ-01, заводской номер 1234, 05.03.2007, 08:04:09\n",
             "variables:      4\n",
         })
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "in:\n" << run.out;
}

TEST(TavhostJournal, ShortFilesAreShortCounts) {
    // The fixed header part is 84 bytes: 50 is refused, while 84 is enough for stage 1 and status
    // 0. At 600 the fixed part is complete but the 1024-byte header area is not, which is reported
    // without failing.
    struct {
        std::size_t size;
        int status;
        const char* expected;
    } const cases[] = {
        {0, 1, "error:          -2 ОШИБКА ПАРАМЕТРОВ ВЫЗВАННОЙ ФУНКЦИИ\n"},
        {50, 1, "error:          -4 Слишком мал размер стартового заголовка\n"},
        {84, 0, "stage:          1\n"},
        {600, 0, "holds only 600 of the 1024 header bytes"},
    };
    for (const auto& c : cases) {
        const std::string path = SamplePrefix(c.size);
        const Outcome run = Tavhost("journal '" + path + "'");
        // Removed before the expectations, so a failing case leaves no file behind.
        std::filesystem::remove(path);
        EXPECT_EQ(run.status, c.status) << c.size << ":\n" << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.size << ":\n" << run.out;
    }
}

TEST(TavhostJournal, NotAJournalExitsOneWithTheText) {
    const Outcome run = Tavhost("journal '" TAV_SOURCE_DIR "/CMakeLists.txt'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("error:          -5 Это не журнал\n"), std::string::npos) << run.out;
}

// Status 2 is for a command line, file or library that tavhost cannot work with; status 1 in the
// tests above means the file was read and its content refused.
TEST(Tavhost, HostErrorsExitTwo) {
    const std::string cases[] = {"",
                                 "nosuchverb x",
                                 "journal",
                                 "journal a b",
                                 "--lib",
                                 "journal /nonexistent/file.jur",
                                 "--lib /nonexistent journal '" + kSample + "'"};
    for (const std::string& args : cases)
        EXPECT_EQ(Tavhost(args).status, 2) << args;
    EXPECT_NE(Tavhost("--lib /nonexistent journal '" + kSample + "'").out.find("cannot load"),
              std::string::npos);
    EXPECT_EQ(Tavhost("--help").status, 0);
}

} // namespace

// The tavconf verbs on the demo configuration.
class TavhostTavconf : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set in this process because the child started by popen inherits its environment.
        setenv("TAVDEMO", TAV_SOURCE_DIR "/examples/demo", 1);
        unsetenv("QT_QPA_PLATFORM"); // a batch host: boxes go to standard error
    }
    void TearDown() override {
        unsetenv("TAVDEMO");
        // Sets a fixed value for the tests that follow in this process, whatever was there before
        // SetUp.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const std::string config = TAV_SOURCE_DIR "/examples/demo/config/";
    // Built from `config`, which must stay declared above it, since members are initialised in
    // declaration order.
    const std::string projectAndIni = "'" + config + "demo._cl' '" + config + "tavdemo.ini'";
};

TEST_F(TavhostTavconf, ChannelPrintsNineLinesInUtf8) {
    const Outcome run = Tavhost("channel " + projectAndIni + " '' 0");
    EXPECT_EQ(run.status, 0) << run.out;
    // Compares the whole output, so a stray message on standard error fails the test too.
    EXPECT_EQ(run.out, "_Ui3\nУровень\n4\n20\nмА\n0\n10\nм\n1\n");
    const Outcome beyond = Tavhost("channel " + projectAndIni + " '' 38");
    EXPECT_EQ(beyond.status, 1);
    EXPECT_NE(beyond.out.find("out of range"), std::string::npos) << beyond.out;
}

TEST_F(TavhostTavconf, ExportWritesTheIncludeFiles) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavhost_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string channels = (dir / "chanels.dat").string(), adc = (dir / "_ADC_SPC.dat").string();
    const Outcome run = Tavhost("export " + projectAndIni + " '" + channels + "' '" + adc + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "export: result 1\n");
    // file_size throws when the file is missing, so this checks that the export created the file
    // as well as filled it.
    EXPECT_GT(std::filesystem::file_size(channels), 0u);
    EXPECT_GT(std::filesystem::file_size(adc), 0u);
    std::filesystem::remove_all(dir);
}
