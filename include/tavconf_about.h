// tavconf's about-box loader (unit Load_dll), exported for hosts: the state
// and routines with which tavconf loads the outside library tavlink.DLL,
// takes its entry _tav_about and frees it again. tavlink implements the
// entry with the signature of TAboutEntry. Texts are Windows-1251.
#pragma once
#include <cstdint>
#include <string>

#include "tavconf.h" // TAV_STDCALL

#define TAV_ABOUT_API __attribute__((visibility("default")))

namespace Load_dll {

// The about entry: the host's executable file name without directory, the
// title, the version line and the author line, each NUL-terminated. Any
// result the entry gives is ignored.
using TAboutEntry = void(TAV_STDCALL*)(const char* programName, const char* title, const char* versionLine,
                                       const char* authorLine);

// Handle of tavlink after the last load attempt; nullptr when it failed.
extern TAV_ABOUT_API void* LibHandle;
// Set to 1 by the first failed load and never back to 0 while tavconf stays
// loaded: from then on the about command shows its own message box.
extern TAV_ABOUT_API int32_t DLL1ErrorCode;
// tavlink's entry after a successful load, the fallback entry (which only
// calls ErrorDLL1Msg) after a failed one; nullptr before the first load.
extern TAV_ABOUT_API TAboutEntry _tv_about;

// Loads tavlink.DLL (the executable's directory, then the loader's search
// path) and takes its entry. fileName is only the text of the message shown
// when the load fails.
TAV_ABOUT_API void MyOpenDLL(const std::string& fileName);
// Frees the module in LibHandle.
TAV_ABOUT_API void CloseDLL();
// "the function is not available, tavlink.DLL was not loaded".
TAV_ABOUT_API void ErrorDLL1Msg();

} // namespace Load_dll
