// The about-box loader and the main window's about command.
#include "tavconf/mainwindow/Load_dll.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Library.h"
#include "platform/ui/App.h"
#include "tavconf/project/HeaderConstants.h"

using rtl::AnsiString;
using rtl::cp1251;

namespace Load_dll {

void* LibHandle = nullptr;
int32_t DLL1ErrorCode = 0;
TAboutEntry _tv_about = nullptr;

EDLL1LoadError::~EDLL1LoadError() = default;

namespace {

// Stands in for tavlink's entry once tavlink could not be loaded (or has no
// entry): whatever it is given, it says that the library is missing.
void TAV_STDCALL FallbackAbout(const char*, const char*, const char*, const char*) {
    ErrorDLL1Msg();
}

} // namespace

void MyOpenDLL(const std::string& fileName) {
    try {
        ui::Init();
        LibHandle = rtl::LoadLibrary("tavlink.DLL");
        if (!LibHandle) {
            _tv_about = &FallbackAbout;
            ui::ShowMessage(fileName);
            DLL1ErrorCode = 1;
        }
        // Only while no load has ever failed: a library found after a failure
        // leaves the fallback entry in place.
        if (DLL1ErrorCode == 0) {
            _tv_about = reinterpret_cast<TAboutEntry>(rtl::GetProcAddress(LibHandle, "_tav_about"));
            // A tavlink without the entry gets the fallback, so that nothing
            // ever calls a null entry.
            if (!_tv_about) _tv_about = &FallbackAbout;
        }
    } catch (...) {
        // No exception leaves an export.
    }
}

void CloseDLL() {
    // The handle is cleared with the module, so a second call frees nothing.
    void* handle = LibHandle;
    LibHandle = nullptr;
    rtl::FreeLibrary(handle);
}

void ErrorDLL1Msg() {
    try {
        ui::Init();
        ui::ShowMessage(
            cp1251("Вызываемая функция недоступна, т.к. библиотека \rtavlink.DLL не была подключена!"));
    } catch (...) {
        // No exception leaves an export.
    }
}

} // namespace Load_dll

namespace {

const AnsiString& AuthorLine() {
    static const AnsiString line = cp1251("Автор: коллектив разработчиков TAVOS");
    return line;
}

// The about text of tavconf's own box, shown when tavlink is not there.
void ShowAboutTextBox() {
    ui::app().MessageBox(cp1251("Конфигуратор для ОС TAVOS.\r\nВерсия ") + HeaderConstants().ProgramVersion +
                             "\r\n" + AuthorLine(),
                         cp1251("О программе"));
}

} // namespace

AboutTexts MakeAboutTexts() {
    const AnsiString exe = ui::app().ExeName();
    AboutTexts t;
    t.programName = rtl::ExtractFileName(exe);
    t.title = cp1251("Конфигуратор для ОС TAVOS");
    t.versionLine = cp1251("Версия ") + HeaderConstants().ProgramVersion;
    // An executable whose date cannot be read gets the version alone.
    const std::time_t modified = rtl::FileAge(exe);
    if (modified >= 0) t.versionLine += cp1251(" от ") + rtl::DateToStr(modified);
    t.authorLine = AuthorLine();
    return t;
}

void ShowAboutBox() {
    Load_dll::MyOpenDLL(ui::app().ExeName());
    if (Load_dll::DLL1ErrorCode != 0) {
        // A failure lasts while tavconf stays loaded: a library found since
        // is neither called nor freed.
        ShowAboutTextBox();
        return;
    }
    if (Load_dll::_tv_about == &Load_dll::FallbackAbout) {
        // tavlink is there but has no about entry: tavconf shows its own box.
        Load_dll::CloseDLL();
        ShowAboutTextBox();
        return;
    }
    const AboutTexts t = MakeAboutTexts();
    Load_dll::_tv_about(t.programName.c_str(), t.title.c_str(), t.versionLine.c_str(), t.authorLine.c_str());
    Load_dll::CloseDLL();
}
