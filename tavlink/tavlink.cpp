// tavlink.DLL: shows the about box of the program that calls _tav_about:
// a small window with the four texts, or, where no one could see a window,
// a plain message box (standard error without a display).
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/rtl/Seams.h"
#include "platform/rtl/Text.h"
#include "tavconf.h" // TAV_STDCALL

#ifdef TAVLINK_WITH_UI
#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#endif

using rtl::AnsiString;
using rtl::cp1251;

namespace {

AnsiString TextOrEmpty(const char* s) {
    return s ? AnsiString(s) : AnsiString();
}

#ifdef TAVLINK_WITH_UI
// A window needs a screen someone looks at: the offscreen and minimal Qt
// platforms draw nowhere, and a modal window there would never be closed.
bool VisibleDisplay() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform)
        return std::strcmp(platform, "offscreen") != 0 && std::strcmp(platform, "minimal") != 0;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Title in bold, then the version, the author and the program's file name,
// with an OK button below; as wide as the longest line needs.
class TAboutForm : public ui::TForm {
  public:
    TAboutForm(const AnsiString& program, const AnsiString& title, const AnsiString& version,
               const AnsiString& author)
        : ui::TForm(nullptr) {
        SetName("TavAboutForm");
        SetDesignPpi(96);
        SetCaption(cp1251("О программе"));
        SetBorderStyle(ui::bsDialog);
        SetBorderIcons(ui::biSystemMenu);
        SetPosition(ui::poScreenCenter);
        SetFont(ui::Font{.Name = "MS Sans Serif", .Height = -13, .Style = 0, .Color = ui::clWindowText});

        constexpr int margin = 16;
        ui::Label* titleLabel = ui::Make<ui::Label>(this, "TitleLabel", {margin, margin, 0, 0}, title);
        ui::Font bold = titleLabel->Font();
        bold.Height = -16;
        bold.Style = ui::fsBold;
        titleLabel->SetFont(bold);
        ui::Label* lines[] = {
            titleLabel,
            ui::Make<ui::Label>(this, "VersionLabel", {margin, margin + 32, 0, 0}, version),
            ui::Make<ui::Label>(this, "AuthorLabel", {margin, margin + 54, 0, 0}, author),
            ui::Make<ui::Label>(this, "ProgramLabel", {margin, margin + 76, 0, 0}, program),
        };
        int width = 300;
        for (ui::Label* l : lines)
            width = std::max(width, l->Width() + 2 * margin);

        constexpr int buttonWidth = 80, buttonHeight = 25;
        const int buttonTop = margin + 108;
        ui::Button* ok = ui::Make<ui::Button>(
            this, "OkBtn", {(width - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight}, "OK");
        ok->SetModalResult(ui::mrOk);
        ok->SetDefault(true);
        ok->SetCancel(true);
        SetClientWidth(width);
        SetClientHeight(buttonTop + buttonHeight + margin);
        Loaded();
    }
};
#endif

void ShowAbout(const AnsiString& program, const AnsiString& title, const AnsiString& version,
               const AnsiString& author) {
#ifdef TAVLINK_WITH_UI
    if (VisibleDisplay()) {
        ui::Init();
        ui::Ptr<TAboutForm> form(new TAboutForm(program, title, version, author));
        form->ShowModal();
        return;
    }
#endif
    rtl::MessageBox(title + "\n" + version + "\n" + author + "\n" + program, cp1251("О программе"));
}

} // namespace

// The host's executable file name, the title, the version line and the
// author line, each a NUL-terminated Windows-1251 text; null counts as empty.
extern "C" __attribute__((visibility("default"))) void TAV_STDCALL _tav_about(const char* programName,
                                                                              const char* title,
                                                                              const char* versionLine,
                                                                              const char* authorLine) {
    try {
        ShowAbout(TextOrEmpty(programName), TextOrEmpty(title), TextOrEmpty(versionLine),
                  TextOrEmpty(authorLine));
    } catch (...) {
        // Nothing may unwind into the caller, which is no C++ code.
    }
}
