// The settings of the host's ini file beyond the two directory keys: last
// project and export file, logical channel count, icon bitmaps and the
// special symbols. Used by the configuration loader.
#pragma once
#include <cstdint>

// Reads IniPath into ProjectPath, ExportPath, LogChannelCount, BmpFileList,
// SpecSymbolPrefix and SpecSymbolTable. 1 when all was read, else the code of
// the first problem (-1 .. -5, see ShowIniError); what was read before it
// stays set.
int32_t ReadIniSettings();
// The error box of a ReadIniSettings code.
void ShowIniError(int32_t code);
