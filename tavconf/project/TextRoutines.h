// Text routines shared by both halves of tavconf: moving numbers between the
// locale's decimal separator and '.', the key filter of numeric edits,
// environment references in paths and the visible length of description texts.
#pragma once
#include "platform/rtl/Text.h"
#include <cstdint>

// Every locale decimal separator becomes '.'.
rtl::AnsiString DecSepToPoint(std::string_view text);
// Every ',' and '.' becomes the locale decimal separator, so that both read as
// a decimal point in the text-to-number conversion.
rtl::AnsiString PointToDecSep(std::string_view text);
// ".0" appended when the text holds no '.'.
rtl::AnsiString AppendPointZero(std::string_view text);

// The character a numeric edit inserts for `key`: the key, '.', or 0 to
// swallow it. `caret` is the number of characters before the caret; with
// `leading` set any character is accepted as the first one.
char FilterNumericKey(char key, std::string_view text, int32_t caret, int32_t decimals, bool leading);

// %NAME% references to set, non-empty environment variables replaced by
// their values; everything else stays as written.
rtl::AnsiString ExpandEnvVars(std::string_view text);

// Number of characters that are not the SpecSymbolPrefix character (a
// special symbol, prefix and letter, counts as one).
int32_t VisibleTextLength(std::string_view text);
