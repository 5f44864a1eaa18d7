// The configuration loader shared by every export of tavconf, and the path
// rules the exports apply before loading. The exports themselves are the C
// functions declared in include/tavconf.h.
#pragma once
#include "platform/rtl/Text.h"
#include <cstdint>

// Reads the ini file, the three description files and the project file into
// the program-wide tables. 1 on success (also when a physical channel file
// named by the host is missing: reported, nothing more read), -1 after a
// failure message.
int32_t LoadChannelConfig();
// Frees the loader's lists and empties the channel, measured-object and
// equivalent tables; paths, counts, flags and the special symbols stay.
void FreeChannelConfig();

// A directory text with the directory separator at its end (empty stays empty).
rtl::AnsiString WithTrailingSeparator(const rtl::AnsiString& dir);
// The text of a host's path argument: a null pointer is an empty text;
// environment references are expanded.
rtl::AnsiString ExportArgument(const char* text);
// SensorDBDir with its trailing separator, as every export applies it.
void ApplySensorDirRule();

// The nine-line description of the channel at table position index + 2, or
// an empty text when there is none; the result tells which.
bool LogicalChannelText(int32_t index, rtl::AnsiString& text);
// Copies a text with its NUL into a host's buffer of TAV_LCHSTRING_BUFSIZE
// bytes, cut to fit.
void CopyToHostBuffer(std::string_view text, char* out);
