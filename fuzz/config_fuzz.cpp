// Fuzz target for the description-file readers: the input is written to a
// file and read as a measured-object, an equivalent and a physical channel
// description in turn, as the loader does. Every record stored must keep its
// texts inside their fields.
#include "platform/rtl/Seams.h"
#include "tavconf/project/ConfigReaders.h"
#include "tavconf/project/Globals.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string g_path;

void RemoveScratch() {
    if (!g_path.empty()) std::remove(g_path.c_str());
}

template <std::size_t N> void CheckField(const char (&field)[N]) {
    if (std::memchr(field, 0, N) == nullptr) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/fuzz_config_readers_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    g_path = name;
    std::atexit(RemoveScratch);
    rtl::SetMessageHandler([](const rtl::MessageRequest&) { return int(rtl::IdOk); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    ResetGlobalsForTests();
    SensorDBDir = "/db/";
    (void)ReadMeasObjects(g_path);
    (void)ReadEquivalents(g_path);
    // The channel reader needs a measured object for its defaults.
    if (MeasObjectTable.empty()) MeasObjectTable.push_back(IzmObjInfo{});
    ReadPhysChannels(g_path);

    for (const TavChannel& ch : ChannelTable) {
        CheckField(ch.GR_NAME);
        CheckField(ch.ED_IZM);
        CheckField(ch.IconRef);
        CheckField(ch.cov_nm);
        CheckField(ch.cov_ed);
        CheckField(ch.cov_rem);
        if (ch.EqvIndex != -1 && ch.EqvIndex != -777 &&
            (ch.EqvIndex < 0 || static_cast<std::size_t>(ch.EqvIndex) >= EquivTable.size()))
            __builtin_trap();
    }
    for (const EqvInfo& e : EquivTable)
        if (e.SIGN.size() > 1 || e.ExtEdNames.size() != e.ToBaseFormulas.size() ||
            e.ExtEdNames.size() != e.FromBaseFormulas.size())
            __builtin_trap();
    return 0;
}
