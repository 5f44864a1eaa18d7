// Windows-1251 text and the code-page conversions at the program's edges.
// AnsiString holds cp1251 bytes everywhere inside the system.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

using AnsiString = std::string;
using StringList = std::vector<AnsiString>;

// UTF-8 source literal -> cp1251 bytes: cp1251("Ошибка!"). Characters cp1251
// lacks become '?'.
AnsiString cp1251(std::string_view utf8);
AnsiString Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view ansi);
// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view s);

// CharToOem: cp1251 -> cp866 one byte for each byte; exact for every character
// cp866 has, '?' for the rest. Bytes below 0x80 are unchanged.
unsigned char AnsiToOemChar(unsigned char c);
AnsiString AnsiToOem(std::string_view ansi);

// Blanks and control characters (<= ' ') removed at both ends.
AnsiString Trim(std::string_view s);
// Only the Latin letters a-z fold onto A-Z; other bytes compare as unsigned.
AnsiString UpperLatin(std::string_view s);
int CompareTextLatin(std::string_view a, std::string_view b); // <0, 0, >0
bool SameTextLatin(std::string_view a, std::string_view b);
// 1-based position of sub in s, 0 when absent (exact bytes).
int Pos(std::string_view sub, std::string_view s);
// 1-based position ignoring the case of Latin letters, 0 when absent.
int PosLatin(std::string_view sub, std::string_view s);
// Index of the exact text in a list, -1 when absent.
int IndexOf(const StringList& list, std::string_view s);

} // namespace rtl
