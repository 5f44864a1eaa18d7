// TForm, the base of every window: modal and modeless showing, the close
// protocol, border styles, positions, outer and client sizes, and the
// scaling of a design to the screen.
#pragma once
#include "platform/ui/App.h"
#include "platform/ui/Core.h"
#include "platform/ui/Graphics.h"

namespace ui {

class MainMenu;

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
constexpr BorderStyle bsNone = BorderStyle::None, bsSingle = BorderStyle::Single,
                      bsSizeable = BorderStyle::Sizeable, bsDialog = BorderStyle::Dialog,
                      bsToolWindow = BorderStyle::ToolWindow, bsSizeToolWin = BorderStyle::SizeToolWin;
using BorderIcons = unsigned;
constexpr BorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;
enum class Position { Designed, Default, DesktopCenter, ScreenCenter, MainFormCenter, OwnerFormCenter };
constexpr Position poDesigned = Position::Designed, poDefault = Position::Default,
                   poDesktopCenter = Position::DesktopCenter, poScreenCenter = Position::ScreenCenter,
                   poMainFormCenter = Position::MainFormCenter, poOwnerFormCenter = Position::OwnerFormCenter;
enum class CloseAction { None, Hide, Free, Minimize };
constexpr CloseAction caNone = CloseAction::None, caHide = CloseAction::Hide, caFree = CloseAction::Free,
                      caMinimize = CloseAction::Minimize;
using CloseEvent = std::function<void(Component* Sender, CloseAction& Action)>;
using CloseQueryEvent = std::function<void(Component* Sender, bool& CanClose)>;

// Window frame sizes. The offscreen platform draws no frames, so the outer
// size is the client size plus these fixed amounts: 2 x frame across, and
// 2 x frame + caption (+ menu bar) down.
struct FrameMetrics {
    int frame, caption;
};
FrameMetrics FrameOf(BorderStyle b);
constexpr int kMenuBarHeight = 20;

class TForm : public Control {
  public:
    explicit TForm(Component* owner);
    ~TForm() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);

    // Left/Top are on the screen; Width/Height are the outer size.
    int Width() const override;
    int Height() const override;
    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const override { return Control::Width(); }
    int ClientHeight() const override { return Control::Height(); }
    void SetClientWidth(int w);
    void SetClientHeight(int h);

    ui::BorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(ui::BorderStyle b);
    ui::BorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(ui::BorderIcons b);
    ui::Position Position() const { return position_; }
    void SetPosition(ui::Position p) { position_ = p; }
    // The ppi the form was designed at (120 unless set); Loaded scales to the
    // screen's.
    int DesignPpi() const { return designPpi_; }
    void SetDesignPpi(int ppi) { designPpi_ = ppi; }
    MainMenu* Menu() const { return menu_; }
    void SetMenu(MainMenu* m);
    ui::Canvas& Canvas() { return canvas_; }

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int r);
    // Shows the form modally and returns its ModalResult. Under the test
    // harness the installed script plays the user; without a display it
    // returns mrCancel at once.
    int ShowModal();
    // Shows the form modeless; it stays until closed or hidden.
    void Show();
    void Hide();
    void SetVisible(bool v) override;
    // A modal form closes with mrCancel; a modeless one asks OnCloseQuery and
    // OnClose and hides. caFree counts as caHide: a form is freed once only,
    // by whoever created it (or its owner).
    void Close();
    bool CloseQuery();
    bool IsShown() const { return shown_; }
    bool Modal() const { return modal_; }

    Control* ActiveControl() const { return active_; }
    void SetActiveControl(Control* c);

    NotifyEvent OnCreate, OnDestroy, OnResize, OnPaint, OnShow, OnHide;
    CloseEvent OnClose;
    CloseQueryEvent OnCloseQuery;

    // For the layer and its test harness.
    bool DialogKey(Word key);
    void ControlRemoved(Control* c);
    void ControlHidden(Control* c);
    // Ends a modal run with result r without asking the form (the harness
    // does this when a script fails, so a test never hangs).
    void ForceEndModal(int r);
    void ChangeScale(int m, int d) override;

  protected:
    // Ends a form's constructor: scales the design to the screen ppi, then
    // runs OnCreate.
    void Loaded();
    void BeforeDestruction() override;
    void Paint(ui::Canvas& canvas) override;
    void Resized() override;
    void ApplyGeometry() override;

  private:
    bool EndModal();
    void ApplyPosition();
    void FocusFirst();
    FrameMetrics Frame() const;
    int MenuHeight() const;

    AnsiString caption_;
    ui::BorderStyle borderStyle_ = bsSizeable;
    ui::BorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    ui::Position position_ = poDesigned;
    int designPpi_ = 120;
    MainMenu* menu_ = nullptr;
    ui::Canvas canvas_;
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool shown_ = false;
    bool forced_ = false;
    bool loaded_ = false, built_ = false, resizedAtShow_ = false;
    int resizeDepth_ = 0;
    Control* active_ = nullptr;
};

} // namespace ui
