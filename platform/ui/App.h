// The application and screen objects, message boxes, the handler guard and
// the hooks through which the test harness takes the user's place.
// Used by every window and by the exports that open them.
#pragma once
#include <exception>
#include <functional>

#include "platform/rtl/Except.h"
#include "platform/rtl/Seams.h"
#include "platform/ui/Core.h"

namespace ui {

// A display is there when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set
// (read once, before the layer sets anything itself). Without one, boxes go
// to standard error with their default answer and ShowModal returns mrCancel
// at once; the exports that need a user check this first.
bool HasDisplay();
// Installs the Qt message-box and ProcessMessages handlers into the rtl seams
// when a display is there. Idempotent; every export calls it first. The
// QApplication itself is created when the first window or box needs it.
void Init();

// Shows the exception box for an exception that left an event handler.
void HandleException(std::exception_ptr e);
// Calls an event handler when one is set. rtl::Exception and std::exception
// (and anything else) are caught and shown in the exception box, so no
// exception unwinds into Qt. rtl::ProcessExit, which only the tests' exit
// hook throws, passes through.
template <class F, class... A> void Invoke(const F& f, A&&... args) {
    if (!f) return;
    try {
        f(std::forward<A>(args)...);
    } catch (const rtl::ProcessExit&) {
        throw;
    } catch (...) {
        HandleException(std::current_exception());
    }
}

// Modal results (the same numbers as the boxes' IDOK ... IDNO).
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7;

// OK box captioned with the application title.
void ShowMessage(const AnsiString& text);
enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };
constexpr MsgDlgType mtWarning = MsgDlgType::Warning, mtError = MsgDlgType::Error,
                     mtInformation = MsgDlgType::Information, mtConfirmation = MsgDlgType::Confirmation,
                     mtCustom = MsgDlgType::Custom;
using MsgDlgButtons = unsigned;
constexpr MsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8;
// Captioned "Warning", "Error", "Information" or "Confirm" by its type.
int MessageDlg(const AnsiString& text, MsgDlgType type, MsgDlgButtons buttons);
// The box an exception leaving a handler shows: its message, error icon,
// the application title.
void ShowException(const AnsiString& message);

class Application {
  public:
    // Defaults to the executable's name without directory and extension.
    AnsiString Title() const;
    void SetTitle(const AnsiString& t) {
        title_ = t;
        titleSet_ = true;
    }
    AnsiString ExeName() const { return rtl::ExeName(); }
    // Runs pending window messages (through the rtl seam, so tests can
    // schedule input at a given call).
    void ProcessMessages() { rtl::ProcessMessages(); }
    // Application.MessageBox: the box belongs to the active form. "\r"
    // breaks lines. Returns IDOK/IDCANCEL/IDYES/IDNO. (A member, so that it
    // never competes with rtl::MessageBox.)
    int MessageBox(const AnsiString& text, const AnsiString& caption,
                   rtl::MsgButtons buttons = rtl::MsgButtons::Ok, rtl::MsgIcon icon = rtl::MsgIcon::None);
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* f) { mainForm_ = f; }

  private:
    AnsiString title_;
    bool titleSet_ = false;
    TForm* mainForm_ = nullptr;
};
Application& app();

class Screen {
  public:
    // Logical pixels per inch forms are scaled to (96 unless set).
    int PixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(int ppi) { ppi_ = ppi > 0 ? ppi : 96; }
    // The desktop size; from the primary screen unless set.
    int Width() const;
    int Height() const;
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    ui::Cursor Cursor() const { return cursor_; }
    void SetCursor(ui::Cursor c);
    // The form that is shown modally on top, else the last form activated.
    TForm* ActiveForm() const;

  private:
    int ppi_ = 96;
    int width_ = 0, height_ = 0;
    ui::Cursor cursor_ = crDefault;
};
Screen& screen();

// Hooks the test harness installs (each setter returns the one replaced).
// ModalHook runs the user's part of a modal form; it returns when it has set
// the form's ModalResult.
using ModalHook = std::function<void(TForm& form)>;
ModalHook SetModalHook(ModalHook hook);
bool HasModalHook();

// Delivers pending paints now (each simulated action ends with it): the row
// drawing moves controls, so pictures and states are settled afterwards.
void FlushPaints();

} // namespace ui
