// tavhost: a command-line stand-in for the host program that uses the
// system's libraries. It loads them with dlopen, looks every export up by its
// exported name and calls it as the host does, so that the libraries can be
// run and tested from outside. It links none of the system's code.
#include "tavconf.h"
#include "tavutil.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit status: 0 done, 1 the library reported a failure, 2 the host could not
// do its part (usage, a file or a library missing).
constexpr int kFailed = 1, kHostError = 2;

// ---- Libraries --------------------------------------------------------------

std::string OwnDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the string is built from the returned length.
    const std::string exe(path, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    // For a program directly under the root the slash is at 0 and the result is empty; Load then
    // still forms a correct path, "/" plus the file name.
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

// The libraries, each loaded from the library directory on first use and kept
// until the host ends.
class Libraries {
  public:
    explicit Libraries(std::string dir) : dir_(std::move(dir)) {}

    // The export `symbol` of library `file`, or null after a message.
    template <typename Fn> Fn Export(const std::string& file, const char* symbol) {
        void* handle = Load(file);
        if (!handle) return nullptr;
        // dlsym yields a bare address and checks no types, so Fn must match the export's real
        // signature and calling convention. The pointer stays usable because no handle is ever
        // closed here.
        void* address = dlsym(handle, symbol);
        if (!address) std::fprintf(stderr, "tavhost: %s has no export %s\n", file.c_str(), symbol);
        return reinterpret_cast<Fn>(address);
    }

  private:
    void* Load(const std::string& file) {
        auto it = loaded_.find(file);
        if (it != loaded_.end()) return it->second;
        const std::string path = dir_ + "/" + file;
        // The path contains a slash, so dlopen takes exactly this file and does not search the
        // system's library directories. RTLD_NOW makes unresolved functions fail here, with a
        // message, and not in the middle of a later call.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) std::fprintf(stderr, "tavhost: cannot load %s: %s\n", path.c_str(), dlerror());
        // A failed load is stored too, as null. When RunJournal asks for three exports of a
        // library that cannot be loaded, the load is tried once and one message is printed.
        return loaded_[file] = handle;
    }

    std::string dir_;
    std::map<std::string, void*> loaded_;
};

// ---- Text for the terminal --------------------------------------------------

// Windows-1251 0x80..0xBF as Unicode; 0xC0..0xFF are А..я in order.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Windows-1251 bytes as UTF-8; control bytes are shown as \xNN so that a
// broken journal cannot drive the terminal.
std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Line feeds and tabs count as control bytes as well: a line feed comes out as \x0A. Text
        // of several lines must be split before it gets here, as RunChannel does.
        if (b < 0x20 || b == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            out += escaped;
            continue;
        }
        // 0xC0 gives 0x410, written as the two bytes D0 90; 0xB9 gives 0x2116 from the table,
        // written as E2 84 96. No code exceeds 0xFFFD, so three bytes are enough.
        const unsigned code = b < 0x80 ? b : b < 0xC0 ? kCp1251High[b - 0x80] : 0x410 + (b - 0xC0);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Command-line text (UTF-8) as the Windows-1251 bytes the libraries take;
// characters Windows-1251 lacks become '?'.
std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Number of bytes that follow the lead byte; -1 marks a continuation byte with no lead
        // before it. Such a byte, or a sequence cut off by the end of the text, gives '?' and the
        // scan moves on by one byte.
        const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra == 0 || extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out += extra == 0 ? static_cast<char>(b) : '?';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. D0 90 becomes 0x10 << 6 | 0x10 = 0x410, which maps to 0xC0 below.
        unsigned code = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        // '?' doubles as the "not found yet" mark: the table search runs only while it stands, and
        // it is the result when nothing matches.
        char byte = '?';
        if (code >= 0x410 && code <= 0x44F) byte = static_cast<char>(0xC0 + (code - 0x410));
        for (int k = 0; k < 64 && byte == '?'; ++k)
            if (kCp1251High[k] == code) byte = static_cast<char>(0x80 + k);
        out += byte;
    }
    return out;
}

// ---- Verb: journal ----------------------------------------------------------

using ChkHeadStartFn = TAV_STDCALL int32_t (*)(const void*, uint32_t, JurHeadInfo*);
using Err2strFn = TAV_STDCALL const char* (*)(int32_t);
using TransCharDos2WinFn = TAV_STDCALL char* (*)(char*);

// At most `count` bytes from the start of the file; fewer when it is shorter.
bool ReadPrefix(const char* path, uint32_t count, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "tavhost: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bytes.resize(count);
    // Shrinks the buffer to what was read. A short file is not an error here, so callers must look
    // at the size; only ferror, asked before the stream is closed, makes the read fail.
    bytes.resize(std::fread(bytes.data(), 1, count, f));
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) std::fprintf(stderr, "tavhost: cannot read %s\n", path);
    return ok;
}

struct JournalExports {
    ChkHeadStartFn check;
    Err2strFn errText;
    TransCharDos2WinFn dos2win;
};

// A field of the device's OEM text as UTF-8: the library turns it into
// Windows-1251 in a buffer ended by the empty text it expects.
std::string OemField(const JournalExports& lib, const char* field, std::size_t width) {
    // A field may fill its whole width without a terminating zero, so strnlen bounds the copy. The
    // conversion works in place on this copy and leaves the record untouched.
    std::string buffer(field, strnlen(field, width));
    buffer.append(2, '\0');
    lib.dos2win(buffer.data());
    return Cp1251ToUtf8(buffer.c_str());
}

// Prints the parts as stored, without checking that they form a real date. The braces widen each
// part to the unsigned that %u expects and would not compile if that could lose bits.
std::string Stamp(const JurDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04u %02u:%02u:%02u", unsigned{t.Day}, unsigned{t.Month},
                  unsigned{t.Year}, unsigned{t.Hour}, unsigned{t.Minute}, unsigned{t.Second});
    return text;
}

// Prints only what the check has filled in: the fixed part first, the lines and the summary from
// stage 2, the variable count from stage 3. After a failed check it therefore shows the part that
// was still understood.
void PrintJournal(const JournalExports& lib, const JurHeadInfo& info) {
    std::printf("stage:          %u\n", unsigned{info.Stage});
    std::printf("description:    %s\n", OemField(lib, info.Descr, sizeof info.Descr).c_str());
    std::printf("power on:       %s\n", Stamp(info.PowerOnTime).c_str());
    std::printf("last power on:  %s\n", Stamp(info.LastPowerOnTime).c_str());
    std::printf("settings saved: %s\n", Stamp(info.SettingsSavedTime).c_str());
    std::printf("last request:   %s\n", Stamp(info.LastRequestTime).c_str());
    std::printf("header size:    %u bytes\n", unsigned{info.HeadSize});
    std::printf("file size:      %u bytes\n", unsigned{info.FileSize});
    std::printf("data size:      %u bytes\n", unsigned{info.DataSize});
    std::printf("records:        %u of %u bytes, %u values each\n", unsigned{info.RecCount},
                unsigned{info.RecSize}, unsigned{info.ValuesPerRec});
    std::printf("lines:          %u\n", unsigned{info.LineCount});
    if (info.Stage >= 2) {
        // The line count above is printed as it stands, but the loop also stops at TJ_LINE_SLOTS
        // so that it cannot run past the array.
        for (unsigned i = 0; i < info.LineCount && i < TJ_LINE_SLOTS; ++i)
            std::printf("  %2u: %s\n", i + 1, OemField(lib, info.Lines[i], TJ_LINE_SLOT_SIZE).c_str());
        std::printf("summary:        %s\n", OemField(lib, info.Summary, sizeof info.Summary).c_str());
    }
    if (info.Stage >= 3) std::printf("variables:      %u\n", unsigned{info.VarCount});
}

// The host's two-step read: the fixed part tells the size of the header area,
// the whole area gives the lines and the variables.
int RunJournal(Libraries& libs, std::span<char* const> args) {
    const std::string file = "libtavutil.so";
    const JournalExports lib{libs.Export<ChkHeadStartFn>(file, "_tj_ChkHeadStart"),
                             libs.Export<Err2strFn>(file, "_tj_Err2str"),
                             libs.Export<TransCharDos2WinFn>(file, "_tv_TransCharDos2Win")};
    if (!lib.check || !lib.errText || !lib.dos2win) return kHostError;
    const char* path = args[0];

    std::vector<uint8_t> bytes;
    JurHeadInfo info;
    if (!ReadPrefix(path, TJ_HEAD_FIXED_SIZE, bytes)) return kHostError;
    int32_t rc = lib.check(bytes.data(), static_cast<uint32_t>(bytes.size()), &info);
    // Success at stage 1 means that only the fixed part has been taken in and HeadSize is known.
    // The second read starts at the beginning of the file again, because the check wants the
    // header area from its first byte.
    if (rc == TJ_OK && info.Stage == 1) {
        const uint32_t headSize = info.HeadSize;
        if (!ReadPrefix(path, headSize, bytes)) return kHostError;
        // A file shorter than its header claims only gets a warning here. The check still runs on
        // the bytes there are, with their true count, and its result decides the exit status.
        if (bytes.size() < headSize)
            std::fprintf(stderr, "tavhost: %s holds only %zu of the %u header bytes\n", path, bytes.size(),
                         unsigned{headSize});
        rc = lib.check(bytes.data(), static_cast<uint32_t>(bytes.size()), &info);
    }
    std::printf("journal:        %s\n", path);
    if (rc < 0) {
        std::printf("error:          %d %s\n", int{rc}, Cp1251ToUtf8(lib.errText(rc)).c_str());
        // At stage 0 the record holds nothing to show, so only the error is printed.
        if (info.Stage > 0) PrintJournal(lib, info);
        return kFailed;
    }
    PrintJournal(lib, info);
    return 0;
}

// ---- Verbs of tavconf ------------------------------------------------------

const std::string kTavconf = "libtavconf.so";

// Declared ahead because RunChannel calls it, while its body walks kVerbs, which in turn needs
// RunChannel and the other verb functions.
int Usage(std::FILE* to);

// The arguments as Windows-1251 texts; an absent optional argument is empty.
std::vector<std::string> HostTexts(std::span<char* const> args, std::size_t count) {
    // The result has `count` entries whatever was given, so callers can index up to count - 1:
    // export with four arguments passes an empty fifth text. The strings must outlive the library
    // call, which receives pointers into them.
    std::vector<std::string> texts(count);
    for (std::size_t i = 0; i < args.size() && i < count; ++i)
        texts[i] = Utf8ToCp1251(args[i]);
    return texts;
}

// Zero and positive results both end the host with status 0; only a negative one counts as a
// failure.
int Result(const char* verb, int32_t rc) {
    std::printf("%s: result %d\n", verb, int{rc});
    return rc < 0 ? kFailed : 0;
}

int RunChannel(Libraries& libs, std::span<char* const> args) {
    // decltype takes the function's type from the header without using the function itself, so the
    // call is type-checked and yet nothing has to be linked.
    auto get = libs.Export<decltype(&_ChCfgGetLChString)>(kTavconf, "_ChCfgGetLChString");
    if (!get) return kHostError;
    const auto t = HostTexts(args, 3);
    char* end = nullptr;
    const long index = std::strtol(args[3], &end, 10);
    // The whole argument must be a number, so "12a" is refused. The empty text needs its own test,
    // because strtol stops at its end at once and *end is zero there too.
    if (*args[3] == '\0' || *end != '\0') return Usage(stderr);
    std::vector<char> out(TAV_LCHSTRING_BUFSIZE);
    // Unlike the other tavconf verbs, this export reports success as exactly 1; any other result
    // is shown as an index out of range.
    if (get(t[0].c_str(), t[1].c_str(), t[2].c_str(), static_cast<int32_t>(index), out.data()) != 1) {
        std::fprintf(stderr, "tavhost: channel %ld is out of range\n", index);
        return kFailed;
    }
    std::string_view text(out.data());
    for (std::size_t start = 0;;) {
        const std::size_t lf = text.find('\n', start);
        // At the last line lf is npos; lf - start is then a huge count, which substr cuts to the
        // rest of the text. "a\nb" prints "a", then "b", and the loop ends.
        std::printf("%s\n", Cp1251ToUtf8(text.substr(start, lf - start)).c_str());
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return 0;
}

int RunExport(Libraries& libs, std::span<char* const> args) {
    auto run = libs.Export<decltype(&_ChCfgExport)>(kTavconf, "_ChCfgExport");
    if (!run) return kHostError;
    const auto t = HostTexts(args, 5);
    return Result("export", run(t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str()));
}

int RunMainForm(Libraries& libs, std::span<char* const> args) {
    auto run = libs.Export<decltype(&_ChCfgMainForm)>(kTavconf, "_ChCfgMainForm");
    if (!run) return kHostError;
    const auto t = HostTexts(args, 6);
    return Result("mainform",
                  run(t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str(), t[5].c_str()));
}

int RunSensorDB(Libraries& libs, std::span<char* const> args) {
    auto run = libs.Export<decltype(&_ChCfgSensorDB)>(kTavconf, "_ChCfgSensorDB");
    if (!run) return kHostError;
    const auto t = HostTexts(args, 2);
    return Result("sensordb", run(t[0].c_str(), t[1].c_str()));
}

// ---- Verbs and options ------------------------------------------------------

struct Verb {
    const char* name;
    const char* args; // for the usage text
    // Limits on the arguments after the verb's name. main checks them before `run`, which may
    // therefore read args[0] to args[minArgs - 1] unchecked.
    std::size_t minArgs, maxArgs;
    const char* help;
    int (*run)(Libraries&, std::span<char* const>);
};

// The limits must agree with what each function reads: RunChannel uses args[3] and so needs a
// minimum of 4, and the maximum of export equals the 5 texts RunExport asks HostTexts for.
constexpr Verb kVerbs[] = {
    {"journal", "FILE", 1, 1, "check a journal's start header and print what it holds", RunJournal},
    {"channel", "PROJECT INI PHYS INDEX", 4, 4, "print the nine lines describing channel INDEX", RunChannel},
    {"export", "PROJECT INI CHANNELS ADC [PHYS]", 4, 5, "write the channel and converter include files",
     RunExport},
    {"mainform", "PROJECT INI CHANNELS ADC DBDIR [PHYS]", 5, 6,
     "open the main window on a project (CHANNELS \">N\" edits channel N alone)", RunMainForm},
    {"sensordb", "INI DBDIR", 2, 2, "open the sensor database window", RunSensorDB},
};

int Usage(std::FILE* to) {
    std::fprintf(to, "usage: tavhost [--lib DIR] VERB ARGS...\n"
                     "  --lib DIR  load the libraries from DIR (default: tavhost's own directory)\n");
    for (const Verb& v : kVerbs)
        std::fprintf(to, "  %s %s\n      %s\n", v.name, v.args, v.help);
    // The stream tells the cases apart: help that was asked for goes to stdout and is a success,
    // while a usage error goes to stderr with status 2.
    return to == stdout ? 0 : kHostError;
}

} // namespace

int main(int argc, char** argv) {
    std::span<char* const> args(argv + 1, static_cast<std::size_t>(argc - 1));
    std::string libDir = OwnDirectory();
    // Options are recognised only before the verb; later arguments go to the verb even if they
    // start with "--". If --lib is repeated, the last one wins.
    while (!args.empty() && std::string_view(args[0]).starts_with("--")) {
        const std::string_view option = args[0];
        if (option == "--help") return Usage(stdout);
        if (option != "--lib" || args.size() < 2) return Usage(stderr);
        libDir = args[1];
        args = args.subspan(2);
    }
    if (args.empty()) return Usage(stderr);
    for (const Verb& v : kVerbs) {
        if (args[0] != std::string_view(v.name)) continue;
        // args still includes the verb's name, hence the minus 1; it cannot wrap, since an empty
        // list was turned away above.
        if (args.size() - 1 < v.minArgs || args.size() - 1 > v.maxArgs) return Usage(stderr);
        // Created only once the arguments are accepted, so a usage error loads no library.
        Libraries libs(libDir);
        return v.run(libs, args.subspan(1));
    }
    std::fprintf(stderr, "tavhost: unknown verb %s\n", args[0]);
    return Usage(stderr);
}
