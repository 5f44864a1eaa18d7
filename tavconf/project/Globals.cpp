// The program-wide state of tavconf and the small routines on its tables.
#include "tavconf/project/Globals.h"

#include "platform/rtl/Except.h"
#include <algorithm>
#include <utility>

// Defines the state that the units of tavconf share, and the routines that work directly on it.
// SortMeasObjects reorders MeasObjectTable in place, MakeDefaultChannel takes the object at index
// 0, and the two lookups translate between OBJ_ID and index. An index is therefore good only until
// the next sort, while an OBJ_ID kept in a channel survives it.
std::vector<TavChannel> ChannelTable;
std::vector<IzmObjInfo> MeasObjectTable;
IzmObjInfo SpecialMeasObject;
std::vector<EqvInfo> EquivTable;
std::vector<SpecSybol> SpecSymbolTable;
AnsiString SpecSymbolPrefix = "^";
AnsiString ProjectPath, IniPath, ExportPath, AdcExportPath;
AnsiString ConfigDir;
AnsiString SensorDBDir;
AnsiString PhysChannelsPath;
int32_t LogChannelCount = 0;
int32_t CurrentChannelCount = 0;
int32_t ReqListLength = 0;
uint8_t AdcZeroCorrection = 0;
uint8_t UsePriorityTable = 0;
std::unique_ptr<StringList> PollOrderList;
std::unique_ptr<StringList> BmpFileList;
float UiScaleFactor = 0.0f;
TavChannel ChannelClipboard = ZeroChannel();
uint8_t ChannelClipboardFilled = 0;
uint8_t ProjectModified = 0;

// Repeats the initialisers above by hand, so a global added or changed there needs the same value
// here. Both list pointers go back to null, not to empty lists.
void ResetGlobalsForTests() {
    ChannelTable.clear();
    MeasObjectTable.clear();
    SpecialMeasObject = IzmObjInfo{};
    EquivTable.clear();
    SpecSymbolTable.clear();
    SpecSymbolPrefix.assign(1, '^');
    ProjectPath.clear();
    IniPath.clear();
    ExportPath.clear();
    AdcExportPath.clear();
    ConfigDir.clear();
    SensorDBDir.clear();
    PhysChannelsPath.clear();
    LogChannelCount = 0;
    CurrentChannelCount = 0;
    ReqListLength = 0;
    AdcZeroCorrection = 0;
    UsePriorityTable = 0;
    PollOrderList.reset();
    BmpFileList.reset();
    UiScaleFactor = 0.0f;
    ChannelClipboard = ZeroChannel();
    ChannelClipboardFilled = 0;
    ProjectModified = 0;
}

// The last byte is kept for the NUL: "abcdefg" put into a 5-byte field leaves "abcd" and one zero.
// Size 0 returns first because size - 1 would wrap to a huge count.
void PutFixedText(char* field, std::size_t size, std::string_view text) {
    if (size == 0) return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

// A field filled to its last byte has no NUL; memchr then gives null and the whole size is taken,
// so nothing beyond the field is read.
AnsiString GetFixedText(const char* field, std::size_t size) {
    const void* nul = std::memchr(field, 0, size);
    const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size;
    return AnsiString(field, n);
}

TavChannel MakeDefaultChannel() {
    // The channel's measured object defaults to the first of the table; an
    // empty table is the old array's bad-index error, reported by the caller.
    if (MeasObjectTable.empty()) throw rtl::ERangeError("Range check error");

    TavChannel c = ZeroChannel();
    c.FILE_N = 255;
    c.Reserved1 = 255;
    c.N_GR = -1;
    c.FRAME_N = 255;
    c.EqvIndex = -1;
    c.EqvUnitsIndex = -1;
    c.MIN = -999999.0;
    c.MAX = -999999.0;
    c.Reserved99 = 255;
    c.Reserved100 = 255;
    c.MeasObjectId = MeasObjectTable[0].OBJ_ID;
    PutFixedText(c.IconRef, "0-0");
    c.C_ID = -1;
    c._ID_RES = -1;
    c._N_TABLE = -1;
    return c;
}

void SortMeasObjects() {
    // A plain exchange sort, kept as it is: it is not stable, and the order of
    // equal SHOW_ORD entries it leaves is what the combo boxes show.
    const std::size_t n = MeasObjectTable.size();
    // For SHOW_ORD values 2a, 2b, 1 the first pass swaps 1 with 2a and leaves 1, 2b, 2a, so the
    // equal entries have changed places. Testing i + 1 < n keeps an empty table from wrapping n -
    // 1.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (MeasObjectTable[j].SHOW_ORD < MeasObjectTable[i].SHOW_ORD)
                std::swap(MeasObjectTable[i], MeasObjectTable[j]);
}

int FindMeasObjectIndex(int32_t objectId) {
    for (std::size_t i = 0; i < MeasObjectTable.size(); ++i)
        if (MeasObjectTable[i].OBJ_ID == objectId) return static_cast<int>(i);
    return -1;
}

// Out-of-range indexes give -1, so the -1 of a failed FindMeasObjectIndex can be passed in
// unchecked.
int32_t MeasObjectIdAt(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= MeasObjectTable.size()) return -1;
    return MeasObjectTable[static_cast<std::size_t>(index)].OBJ_ID;
}
