// Assembler text operands for the channel include file: the description texts
// of a channel written as fixed-size byte strings for the device's assembler,
// in the OEM code page, with special symbols as their character codes.
#pragma once
#include "platform/rtl/Text.h"
#include <cstdint>

// cp1251 -> the device's OEM code page (866), one byte for each byte.
rtl::AnsiString AnsiToOemText(std::string_view text);

// The text followed by blanks up to n characters; a longer text is kept whole.
rtl::AnsiString PadRightSpaces(std::string_view text, int32_t n);
// The same, appended to `out` (the include file's value column).
void AppendPadRightSpaces(rtl::AnsiString& out, std::string_view text, int32_t n);

// A quoted text (apostrophe, text, apostrophe) rewritten as a comma-separated
// list of assembler pieces: quoted runs of plain characters and decimal codes
// for special symbols (SpecSymbolPrefix and a letter) and for the characters a
// quoted run cannot hold. Nothing is added or cut.
rtl::AnsiString ExpandSpecialSymbols(std::string_view quoted);

// The operand that defines exactly width + 1 bytes: the OEM form of the text,
// cut or filled with blanks to `width` device characters, then the zero byte.
rtl::AnsiString MakeAsmStringOperand(std::string_view text, int32_t width);
