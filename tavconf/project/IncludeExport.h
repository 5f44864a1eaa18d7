// The two include files the device software builds from: the channel include
// file (one 128-byte record per logical channel slot) and the converter (ADC)
// include file, both assembler data text. Used by ChCfgExport and by the main
// window's export command.
#pragma once
#include "platform/rtl/Text.h"
#include <cstdint>

// Writes both files from the program-wide tables to ExportPath and
// AdcExportPath. 1 when both were written; -1 after the failing file's
// message. A failure of the channel file leaves the converter file untouched.
int32_t ExportChannels();

// The text of a floating value in a dd line: fixed, 8 significant digits,
// 7 decimals, '.' as the point ("2.5000000", "-999999.0000000").
rtl::AnsiString IncludeFloatText(double value);
