#include "tavutil/Fn_str.h"

#include <array>

namespace {

// Code page 866 -> Windows-1251 for the 64 basic Cyrillic letters only: the
// device's box-drawing characters and the row of Ё/ё stay as they are.
constexpr std::array<unsigned char, 256> kDos2Win = [] {
    std::array<unsigned char, 256> map{};
    for (unsigned b = 0; b < 256; ++b) {
        if (b >= 0x80 && b <= 0xAF) // А..Я, а..п
            map[b] = static_cast<unsigned char>(b + 0x40);
        else if (b >= 0xE0 && b <= 0xEF) // р..я
            map[b] = static_cast<unsigned char>(b + 0x10);
        else
            map[b] = static_cast<unsigned char>(b);
    }
    return map;
}();

// ELF has no entry notifications; loading and unloading call the entry point
// as the Windows loader would.
constexpr unsigned long kProcessDetach = 0, kProcessAttach = 1;
__attribute__((constructor)) void OnLibraryLoad() {
    DllEntryPoint(nullptr, kProcessAttach, nullptr);
}
__attribute__((destructor)) void OnLibraryUnload() {
    DllEntryPoint(nullptr, kProcessDetach, nullptr);
}

} // namespace

TAV_STDCALL int DllEntryPoint(void*, unsigned long, void*) {
    return 1;
}

char* tv_TransCharDos2Win(char* text) {
    if (!text || !*text) return text;
    // Texts follow one another; an empty text (a second NUL) ends the buffer.
    for (auto* p = reinterpret_cast<unsigned char*>(text);; ++p) {
        if (*p == 0) {
            if (p[1] == 0) break;
            continue;
        }
        *p = kDos2Win[*p];
    }
    return text;
}

TAV_STDCALL char* _tv_TransCharDos2Win(char* text) {
    return tv_TransCharDos2Win(text);
}
