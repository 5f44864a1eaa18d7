// Date and time texts in the user's formats (the old platform's
// LongTimeFormat and ShortDateFormat); tests set the formats.
#pragma once
#include <ctime>
#include "platform/rtl/Text.h"

namespace rtl {

// Format letters as the old platform used them: h/hh, n/nn or mm after an
// hour, s/ss, d/dd, m/mm, yy/yyyy; other characters are copied.
AnsiString TimeToStr(std::time_t t);     // LongTimeFormat, default "hh:mm:ss"
AnsiString DateToStr(std::time_t t);     // ShortDateFormat, default "dd.mm.yyyy"
void SetLongTimeFormat(const AnsiString& f);
void SetShortDateFormat(const AnsiString& f);

} // namespace rtl
