// Assembler text operands for the channel include file.
#include "tavconf/project/AsmOperands.h"

#include "tavconf/project/Globals.h"
#include <vector>

namespace {

// One byte of a device text: a plain character written inside a quoted run,
// or a numeric piece.
struct DeviceChar {
    bool numeric = false;
    int32_t code = 0; // numeric pieces
    char ch = 0;      // plain characters
};

// The code of the first special symbol whose name begins with the letter. A
// letter that names none is written as its own byte, so the pair still stays
// one byte on the device.
int32_t SpecialSymbolCode(char letter) {
    for (const SpecSybol& entry : SpecSymbolTable)
        if (!entry.Symbol.empty() && entry.Symbol[0] == letter) return entry.Code;
    return static_cast<unsigned char>(letter);
}

// Splits an OEM text into device bytes. A prefix and the character after it
// (whatever it is, the prefix included) make one special symbol; a prefix
// with nothing after it is a plain character. An apostrophe would end the
// quoted run and a line break would end the assembler line, so they are
// written as their codes.
std::vector<DeviceChar> SplitDeviceChars(std::string_view text) {
    const bool hasPrefix = !SpecSymbolPrefix.empty();
    const char prefix = hasPrefix ? SpecSymbolPrefix[0] : '\0';
    std::vector<DeviceChar> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (hasPrefix && c == prefix && i + 1 < text.size()) {
            out.push_back({true, SpecialSymbolCode(text[i + 1]), 0});
            ++i;
        } else if (c == '\'' || c == '\r' || c == '\n') {
            out.push_back({true, static_cast<unsigned char>(c), 0});
        } else {
            out.push_back({false, 0, c});
        }
    }
    return out;
}

// Pieces separated by commas: runs of plain characters quoted, codes in
// decimal. No empty run is ever written.
rtl::AnsiString JoinPieces(const std::vector<DeviceChar>& chars) {
    rtl::AnsiString out;
    out.reserve(chars.size() + 8);
    bool inRun = false;
    for (const DeviceChar& d : chars) {
        if (!d.numeric) {
            if (!inRun) {
                if (!out.empty()) out += ',';
                out += '\'';
                inRun = true;
            }
            out += d.ch;
        } else {
            if (inRun) {
                out += '\'';
                inRun = false;
            }
            if (!out.empty()) out += ',';
            out += std::to_string(d.code);
        }
    }
    if (inRun) out += '\'';
    return out;
}

} // namespace

rtl::AnsiString AnsiToOemText(std::string_view text) {
    return rtl::AnsiToOem(text);
}

void AppendPadRightSpaces(rtl::AnsiString& out, std::string_view text, int32_t n) {
    out += text;
    if (n > 0 && text.size() < static_cast<std::size_t>(n))
        out.append(static_cast<std::size_t>(n) - text.size(), ' ');
}

rtl::AnsiString PadRightSpaces(std::string_view text, int32_t n) {
    rtl::AnsiString s;
    AppendPadRightSpaces(s, text, n);
    return s;
}

rtl::AnsiString ExpandSpecialSymbols(std::string_view quoted) {
    std::string_view body = quoted;
    if (body.size() >= 2 && body.front() == '\'' && body.back() == '\'')
        body = body.substr(1, body.size() - 2);
    return JoinPieces(SplitDeviceChars(body));
}

rtl::AnsiString MakeAsmStringOperand(std::string_view text, int32_t width) {
    const std::size_t n = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::vector<DeviceChar> chars = SplitDeviceChars(AnsiToOemText(text));
    // The device field holds exactly `width` characters: a longer text is cut,
    // a shorter one filled with blanks.
    if (chars.size() > n) chars.resize(n);
    while (chars.size() < n)
        chars.push_back({false, 0, ' '});
    rtl::AnsiString operand = JoinPieces(chars);
    operand += operand.empty() ? "0" : ",0";
    return operand;
}
