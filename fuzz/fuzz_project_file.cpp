// The project reader over outside bytes, merged into a small channel table of
// the demo's kinds (analog in/out, an in/out pair, RTD, F/D, discrete, direct,
// unbound). Yes/No boxes are answered Yes and No in turn (which one first
// follows the input's size); the other boxes take their first button.
// Afterwards every text field of every channel is terminated inside its
// field, the physical part of each channel is as it was, and the poll order
// holds at most ReqListLength integers no larger than the channel count, read
// from the file's bytes or filled in by default.
#include "fuzz/scratch_file.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include "tavconf/project/ProjectFile.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kChannels = 10;
constexpr int32_t kPollLength = 12;

const ScratchFile* g_file = nullptr;
std::vector<TavChannel> g_table;
bool g_yes = true;

void Require(bool holds) {
    if (!holds) std::abort();
}

template <std::size_t N> void RequireText(const char (&field)[N]) {
    Require(std::memchr(field, 0, N) != nullptr);
}

TavChannel Channel(const char* group, int32_t eqv, uint8_t type, uint8_t inOut, uint8_t fd) {
    TavChannel c = ZeroChannel();
    c.FILE_N = 255;
    PutFixedText(c.GR_NAME, group);
    c.N_GR = static_cast<int32_t>(g_table.size());
    c.EqvIndex = eqv;
    c.EqvUnitsIndex = eqv == 0 ? 1 : 0;
    c.MIN = -999999.0;
    c.MAX = -999999.0;
    PutFixedText(c.ED_IZM, "mA");
    PutFixedText(c.IconRef, "0-0");
    c.c_type = type;
    c.InOutChoice = inOut;
    c.FDChoice = fd;
    c.C_ID = static_cast<int32_t>(g_table.size());
    c._ID_RES = -1;
    c._N_TABLE = -1;
    return c;
}

EqvInfo Equivalent(const char* sign, const char* unit) {
    EqvInfo e;
    e.SIGN = sign;
    e.BASE_ED = unit;
    e.ExtEdNames = {"k", "M"};
    return e;
}

// The part of a channel the project file does not carry (the F/D choice may
// change the group name, the equivalent and the unit, so those are left out).
bool SamePhysicalPart(const TavChannel& a, const TavChannel& b) {
    return a.FILE_N == b.FILE_N && a.N_GR == b.N_GR && a.FRAME_N == b.FRAME_N &&
           a.EqvUnitsIndex == b.EqvUnitsIndex && std::memcmp(&a.MIN, &b.MIN, 16) == 0 && a.C_ID == b.C_ID &&
           a._ID_RES == b._ID_RES && a._N_TABLE == b._N_TABLE &&
           std::memcmp(a.Reserved252, b.Reserved252, sizeof a.Reserved252 + sizeof a.Reserved288) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ScratchFile file("fuzz_project_file");
    g_file = &file;
    rtl::SetMessageHandler([](const rtl::MessageRequest& r) {
        if (r.buttons != rtl::MsgButtons::YesNo) return rtl::DefaultButtonResult(r.buttons);
        const bool yes = g_yes;
        g_yes = !g_yes;
        return int(yes ? rtl::IdYes : rtl::IdNo);
    });
    ResetGlobalsForTests();
    SpecialMeasObject.SIGN = "D";
    EquivTable = {Equivalent("U", "mA"), Equivalent("V", "V"), Equivalent("M", "mV/V"),
                  Equivalent("R", "Ohm"), Equivalent("F", "Hz")};
    g_table.push_back(Channel("_Ui", 0, 2, 0, 0));
    g_table.push_back(Channel("_UIo", 0, 2, 1, 0));
    g_table.push_back(Channel("_UiO", 0, 6, 2, 0));
    g_table.push_back(Channel("_Vi", 1, 2, 0, 0));
    g_table.push_back(Channel("_RTC", 3, 17, 0, 0));
    g_table.push_back(Channel("Fdd", 4, 2, 0, 1));
    g_table.push_back(Channel("_DIo", SpecialEqvIndex, 4, 1, 0));
    g_table.push_back(Channel("_DiO", SpecialEqvIndex, 3, 2, 0));
    g_table.push_back(Channel("U", 0, 1, 0, 0));
    g_table.push_back(Channel("_nc", -1, 0, 0, 0));
    Require(g_table.size() == kChannels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ChannelTable = g_table;
    CurrentChannelCount = kChannels;
    ReqListLength = kPollLength;
    PollOrderList = std::make_unique<StringList>();
    ProjectModified = 1;
    g_yes = size % 2 == 0;

    LoadProject(g_file->Write(data, size));

    Require(ChannelTable.size() == g_table.size());
    if (size == 0 || data[0] != '{') {
        // Not a project file: nothing changes.
        Require(std::memcmp(ChannelTable.data(), g_table.data(), kChannels * sizeof(TavChannel)) == 0);
        Require(PollOrderList->empty() && ProjectModified == 1);
        return 0;
    }
    Require(ProjectModified == 0);
    for (std::size_t i = 0; i < ChannelTable.size(); ++i) {
        const TavChannel& ch = ChannelTable[i];
        RequireText(ch.GR_NAME);
        RequireText(ch.ED_IZM);
        RequireText(ch.SensorName);
        RequireText(ch.MeasUnitText);
        RequireText(ch.IconRef);
        RequireText(ch.cov_nm);
        RequireText(ch.cov_ed);
        RequireText(ch.cov_rem);
        Require(SamePhysicalPart(ch, g_table[i]));
    }
    const std::size_t entries = PollOrderList->size();
    Require(entries <= kPollLength && (entries == kPollLength || 8 + 4 * entries <= size));
    for (const AnsiString& e : *PollOrderList) {
        int v = 0;
        Require(rtl::TryStrToInt(e, v) && v <= kChannels);
    }
    return 0;
}
