// The about-box loader (unit Load_dll) and the main window's about command:
// tavlink.DLL is loaded at every about command, its entry _tav_about shows
// the about box and the library is freed again. The exported part is
// declared for hosts in include/tavconf_about.h.
#pragma once
#include "platform/rtl/Except.h"
#include "platform/rtl/Text.h"
#include "tavconf_about.h"

namespace Load_dll {

// Declared for hosts that name it; nothing raises it.
class TAV_ABOUT_API EDLL1LoadError : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
    ~EDLL1LoadError() override;
};

} // namespace Load_dll

// The four texts tavconf hands to the about entry, in Windows-1251.
struct AboutTexts {
    rtl::AnsiString programName; // the executable's file name without directory
    rtl::AnsiString title;       // "Конфигуратор для ОС TAVOS"
    rtl::AnsiString versionLine; // "Версия 2.1 от " + the executable's date
    rtl::AnsiString authorLine;
};
AboutTexts MakeAboutTexts();

// The main window's about command (menu "Справка", item "О программе"):
// loads tavlink and lets it show the about box, or, once tavlink could not
// be loaded, shows the about text in a message box "О программе".
void ShowAboutBox();
