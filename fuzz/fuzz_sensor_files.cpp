// The sensor database loader over outside bytes: the input is the file of the
// first measured object, the second object's file is missing. Afterwards the
// first group holds at most one record per whole 152-byte record of the
// input, each one of them with its name terminated inside its field, in name
// order, no two with the same name and equivalent; the second group is empty.
#include "fuzz/scratch_file.h"
#include "platform/rtl/Seams.h"
#include "tavconf/project/Globals.h"
#include "tavconf/sensordb/SensorDB.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const ScratchFile* g_file = nullptr;

void Require(bool holds) {
    if (!holds) std::abort();
}

// An input record as the store keeps it: a name filling its field is cut.
bool IsStoredFormOf(const DatchikInfo& stored, const uint8_t* raw) {
    DatchikInfo r;
    std::memcpy(&r, raw, sizeof r);
    if (std::memchr(r.DName, 0, sizeof r.DName) == nullptr) r.DName[sizeof r.DName - 1] = '\0';
    return std::memcmp(&r, &stored, sizeof r) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ScratchFile file("fuzz_sensor_files");
    g_file = &file;
    rtl::SetMessageHandler([](const rtl::MessageRequest& r) { return rtl::DefaultButtonResult(r.buttons); });
    ResetGlobalsForTests();
    MeasObjectTable.resize(2);
    MeasObjectTable[0].DB_FILE = file.Write(nullptr, 0);
    MeasObjectTable[1].DB_FILE = "/nonexistent/fuzz_sensor_files.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    g_file->Write(data, size);
    ResetSensorDB();
    LoadSensorDB();

    Require(SensorDB.size() == 2 && SensorDB[1].empty());
    const std::vector<DatchikInfo>& group = SensorDB[0];
    const std::size_t count = size / sizeof(DatchikInfo);
    Require(group.size() <= count);
    for (std::size_t i = 0; i < group.size(); ++i) {
        Require(std::memchr(group[i].DName, 0, sizeof group[i].DName) != nullptr);
        const rtl::AnsiString name = SensorName(group[i]);
        if (i > 0) Require(!SensorNameAfter(SensorName(group[i - 1]), name));
        for (std::size_t j = 0; j < i; ++j)
            Require(SensorName(group[j]) != name || group[j].EqvIndex != group[i].EqvIndex);
        bool fromInput = false;
        for (std::size_t k = 0; k < count && !fromInput; ++k)
            fromInput = IsStoredFormOf(group[i], data + k * sizeof(DatchikInfo));
        Require(fromInput);
    }
    return 0;
}
