// The include-file export of a large configuration (1,000 channels in 1,024
// slots) without a display, beside a baseline that only reads an input of the
// configuration's size and writes output of the include files' size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/rtl/Files.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/IncludeExport.h"

namespace fs = std::filesystem;

namespace {

const fs::path& WorkDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tav_include_bench_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void GenerateConfiguration() {
    ResetGlobalsForTests();
    SpecSymbolTable = {{"deg", 248, ""}, {"mu", 230, ""}, {"ohm", 234, ""}};
    const char* names[] = {"Темп^d", "P1", "Давл.", "U^m", "Ток"};
    const char* units[] = {"^dC", "kPa", "V", "mA", "^o"};
    const char* remarks[] = {"Температура масла", "Давление ^m^d", "", "Напряжение шины 1", "it's ok"};
    for (int i = 0; i < 1000; ++i) {
        TavChannel c = ZeroChannel();
        PutFixedText(c.GR_NAME, i % 3 ? "Ui" : "DIR");
        c.N_GR = i;
        c.FRAME_N = static_cast<uint8_t>(i % 256);
        c._ID_RES = i % 128;
        c._N_TABLE = i % 7;
        c.C_ID = i;
        c.Defined = i % 5 != 0;
        c.c_type = static_cast<uint8_t>(i % 19);
        PutFixedText(c.IconRef, "1-" + std::to_string(i % 100));
        PutFixedText(c.cov_nm, rtl::cp1251(names[i % 5]));
        PutFixedText(c.cov_ed, rtl::cp1251(units[i % 5]));
        PutFixedText(c.cov_rem, rtl::cp1251(remarks[i % 5]));
        c.c_Lmin = -i * 0.125;
        c.c_Lmax = i * 1.5 + 0.333;
        c.c_Fmin = 4.0;
        c.c_Fmax = 20.0;
        c.c_k0 = 1.0 / (i + 1);
        ChannelTable.push_back(c);
    }
    LogChannelCount = 1024;
    ReqListLength = 64;
    AdcZeroCorrection = 1;
    UsePriorityTable = 1;
    PollOrderList = std::make_unique<StringList>();
    for (int i = 0; i < 64; ++i)
        PollOrderList->push_back(std::to_string(i % 9));
    ExportPath = (WorkDir() / "channels.inc").string();
    AdcExportPath = (WorkDir() / "adc.inc").string();
}

void BM_ExportChannels(benchmark::State& state) {
    GenerateConfiguration();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportChannels());
    state.counters["channel_file_bytes"] = static_cast<double>(fs::file_size(ExportPath));
}

// Reads the channel records as a project file holds them (352 bytes each)
// and writes two files of the include files' sizes: the file work any export
// has to do.
void BM_BaselineReadAndWrite(benchmark::State& state) {
    GenerateConfiguration();
    ExportChannels();
    const auto channelBytes = fs::file_size(ExportPath);
    const auto adcBytes = fs::file_size(AdcExportPath);
    const std::string input = (WorkDir() / "project.bin").string();
    rtl::WriteFileAtomic(input, std::string_view(reinterpret_cast<const char*>(ChannelTable.data()),
                                                 ChannelTable.size() * sizeof(TavChannel)));
    const std::string out1 = (WorkDir() / "baseline1.inc").string();
    const std::string out2 = (WorkDir() / "baseline2.inc").string();
    for (auto _ : state) {
        const std::string bytes = rtl::ReadWholeFile(input);
        std::string text1(channelBytes, ' ');
        std::string text2(adcBytes, ' ');
        text1[0] = bytes[0];
        rtl::WriteFileAtomic(out1, text1);
        rtl::WriteFileAtomic(out2, text2);
        benchmark::DoNotOptimize(text1.data());
    }
}

BENCHMARK(BM_BaselineReadAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportChannels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The export runs as a batch job would: no display, so the progress
    // window is neither shown nor slept on.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(WorkDir());
    return 0;
}
