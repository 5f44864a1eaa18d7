// Program-wide constants: version, channel type names, the large-font scale
// and the texts of the sensor filter. Shared by every unit of tavconf.
#pragma once
#include "platform/rtl/Text.h"
#include <array>

struct THeaderConstants {
    rtl::AnsiString ProgramVersion;
    std::array<rtl::AnsiString, 19> ChannelTypeNames; // indexed by TavChannel::c_type
    float LargeFontScale;                             // bit pattern 0x3F9CBC6A
    std::array<rtl::AnsiString, 5> CompareOpTexts;    // ">", "<", "=", ">=", "<="
    rtl::AnsiString NoOpText;                         // "нет"
    rtl::AnsiString AllItemsText;                     // "все"
    rtl::AnsiString UnsetValueText;                   // "не задан"
};

const THeaderConstants& HeaderConstants();

// Index of a type name in ChannelTypeNames, -1 when it is none of them.
int ChannelTypeIndex(std::string_view name);
