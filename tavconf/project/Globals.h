// The channel record helpers, the records of the description and ini files,
// and every program-wide table, path and flag that the units of tavconf share.
#pragma once
#include "platform/rtl/Text.h"
#include "tavconf.h"
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using rtl::AnsiString;
using rtl::StringList;

// A measured object of the measured-object description.
struct IzmObjInfo {
    AnsiString NAME;
    AnsiString SIGN; // exactly "D" marks the special measured object
    int32_t OBJ_ID = 0;
    int32_t SHOW_ORD = 0;
    AnsiString BASE_ED;
    AnsiString DB_FILE;    // SensorDBDir + the key's value
    StringList ExtEdNames; // entry k-1 is units index k
    StringList ToBaseFormulas;
    StringList FromBaseFormulas;
    StringList FRAMES_IN;  // icon references "N-M" for input channel types
    StringList FRAMES_OUT; // for the other channel types
};

// An equivalent (the signal quantity a sensor delivers).
struct EqvInfo {
    AnsiString NAME;
    AnsiString SIGN; // one character
    AnsiString BASE_ED;
    StringList ExtEdNames;
    StringList ToBaseFormulas;
    StringList FromBaseFormulas;
};

// A special symbol of the ini file.
struct SpecSybol {
    AnsiString Symbol; // its first character follows SpecSymbolPrefix in a text
    int32_t Code = 0;  // character code written in its place
    AnsiString Comment;
};

// Fixed-width text fields of the file records: a text is cut to the field
// (leaving room for the NUL) and the rest of the field is zeroed; reading
// stops at the NUL or at the field's end.
void PutFixedText(char* field, std::size_t size, std::string_view text);
AnsiString GetFixedText(const char* field, std::size_t size);
template <std::size_t N> void PutFixedText(char (&field)[N], std::string_view text) {
    PutFixedText(field, N, text);
}
template <std::size_t N> AnsiString GetFixedText(const char (&field)[N]) {
    return GetFixedText(field, N);
}

// A zeroed channel record (alignment gaps included).
inline TavChannel ZeroChannel() {
    TavChannel c;
    std::memset(&c, 0, sizeof c);
    return c;
}

// The program-wide state. Values at library load are those of the
// initialisers; ResetGlobalsForTests() brings them back.
extern std::vector<TavChannel> ChannelTable;
extern std::vector<IzmObjInfo> MeasObjectTable; // sorted by SHOW_ORD
extern IzmObjInfo SpecialMeasObject;            // SIGN "D"; channels bound to it have EqvIndex -777
extern std::vector<EqvInfo> EquivTable;         // file order
extern std::vector<SpecSybol> SpecSymbolTable;
extern AnsiString SpecSymbolPrefix; // "^"
extern AnsiString ProjectPath, IniPath, ExportPath, AdcExportPath;
extern AnsiString ConfigDir;   // with a trailing separator
extern AnsiString SensorDBDir; // with a trailing separator when not empty
extern AnsiString PhysChannelsPath;
extern int32_t LogChannelCount;
extern int32_t CurrentChannelCount;
extern int32_t ReqListLength;
extern uint8_t AdcZeroCorrection;
extern uint8_t UsePriorityTable;
extern std::unique_ptr<StringList> PollOrderList; // created by the loader
extern std::unique_ptr<StringList> BmpFileList;   // created by the loader
extern float UiScaleFactor;                       // 0.0 at load
extern TavChannel ChannelClipboard;               // all bytes 0 at load
extern uint8_t ChannelClipboardFilled;
extern uint8_t ProjectModified;

void ResetGlobalsForTests();

// Defaults of a physical channel before its record is read. Raises
// rtl::ERangeError when MeasObjectTable is empty.
TavChannel MakeDefaultChannel();
// Exchange sort by SHOW_ORD (not stable; its order is the required one).
void SortMeasObjects();
int FindMeasObjectIndex(int32_t objectId);
int32_t MeasObjectIdAt(int32_t index);
