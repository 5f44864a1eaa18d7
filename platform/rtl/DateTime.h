// Date and time texts in the user's formats (the old platform's
// LongTimeFormat and ShortDateFormat); tests set the formats.
#pragma once
#include "platform/rtl/Text.h"
#include <chrono>
#include <ctime>

namespace rtl {

// Format letters as the old platform used them: h/hh, n/nn or mm after an
// hour, s/ss, d/dd, m/mm, yy/yyyy; other characters are copied.
AnsiString TimeToStr(std::time_t t); // LongTimeFormat, default "hh:mm:ss"
AnsiString DateToStr(std::time_t t); // ShortDateFormat, default "dd.mm.yyyy"
// A span of time written as a time of day in LongTimeFormat (the old
// platform's TimeToStr of a difference of two times): 65 s -> "00:01:05".
// Whole days are dropped; the sign is ignored.
AnsiString ElapsedToStr(std::chrono::seconds elapsed);
void SetLongTimeFormat(const AnsiString& f);
void SetShortDateFormat(const AnsiString& f);

} // namespace rtl
