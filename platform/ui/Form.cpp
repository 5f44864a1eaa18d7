// TForm on a top-level QWidget: a client area the controls live in, an
// optional menu bar above it, fixed frame sizes around it.
#include "platform/ui/Form.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QResizeEvent>

#include <cstdio>

#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

namespace detail {
QMenuBar* MenuBarOf(MainMenu& m);

class FormWidget : public Hosted<QWidget> {
  public:
    explicit FormWidget(TForm* f) : Hosted<QWidget>(f), form(f) {}
    TForm* form;

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (!DispatchBlocked(form)) form->Close();
    }
};
} // namespace detail

FrameMetrics FrameOf(BorderStyle b) {
    switch (b) {
    case bsNone:
        return {0, 0};
    case bsSingle:
    case bsDialog:
        return {3, 22};
    case bsSizeable:
        return {4, 22};
    case bsToolWindow:
        return {3, 18};
    case bsSizeToolWin:
        return {4, 18};
    }
    return {0, 0};
}

TForm::TForm(Component* owner) : Control(owner) {
    detail::EnsureApplication();
    auto* w = new detail::FormWidget(this);
    auto* client = new detail::PaintedWidget(this, canvas_);
    client->setParent(w);
    client->setFocusPolicy(Qt::NoFocus);
    auto* peer = new detail::Peer(this, w);
    peer->clientWidget = client;
    SetParentFont(false);
    ui::Font f;
    f.Height = -11;
    SetFont(f);
    SetColor(clBtnFace);
    SetBoundsRaw(0, 0, 320, 240);
    Control::SetVisible(false);
    AttachPeer(peer);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    SetBorderStyle(bsSizeable);
    ApplyGeometry();
}

TForm::~TForm() {
    detail::NoteShown(this, false);
    detail::NoteModal(this, false);
    if (app().MainForm() == this) app().SetMainForm(nullptr);
}

void TForm::BeforeDestruction() {
    if (shown_) {
        shown_ = false;
        if (peer()->widget) peer()->widget->hide();
        detail::NoteShown(this, false);
    }
    Invoke(OnDestroy, this);
}

void TForm::Loaded() {
    if (loaded_ || built_) return;
    built_ = true;
    ChangeScale(screen().PixelsPerInch(), designPpi_);
    loaded_ = true;
    Invoke(OnCreate, this);
}

void TForm::ChangeScale(int m, int d) {
    if (m == d) return;
    // The client size scales; Control::ChangeScale does the font and the
    // controls (a form's Left/Top are screen positions and stay).
    SetBoundsRaw(Left(), Top(), MulDiv(ClientWidth(), m, d), MulDiv(ClientHeight(), m, d));
    Control::ChangeScale(m, d);
}

void TForm::SetCaption(const AnsiString& c) {
    caption_ = c;
    peer()->widget->setWindowTitle(detail::Q(c));
}

FrameMetrics TForm::Frame() const {
    return FrameOf(borderStyle_);
}

int TForm::MenuHeight() const {
    return menu_ ? kMenuBarHeight : 0;
}

int TForm::Width() const {
    return ClientWidth() + 2 * Frame().frame;
}
int TForm::Height() const {
    return ClientHeight() + 2 * Frame().frame + Frame().caption + MenuHeight();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    FrameMetrics fm = Frame();
    SetBoundsRaw(left, top, width - 2 * fm.frame, height - 2 * fm.frame - fm.caption - MenuHeight());
}

void TForm::SetClientWidth(int w) {
    SetBoundsRaw(Left(), Top(), w, ClientHeight());
}
void TForm::SetClientHeight(int h) {
    SetBoundsRaw(Left(), Top(), ClientWidth(), h);
}

void TForm::ApplyGeometry() {
    detail::Peer* p = peer();
    if (!p || !p->widget) return;
    FrameMetrics fm = Frame();
    int mh = MenuHeight();
    p->widget->setGeometry(Left() + fm.frame, Top() + fm.frame + fm.caption, ClientWidth(),
                           ClientHeight() + mh);
    if (p->clientWidget) p->clientWidget->setGeometry(0, mh, ClientWidth(), ClientHeight());
    if (menu_) {
        if (QMenuBar* bar = detail::MenuBarOf(*menu_)) bar->setGeometry(0, 0, ClientWidth(), mh);
    }
}

void TForm::Resized() {
    // A handler that sets the size again (the main window keeps its width)
    // runs OnResize once more, not without end.
    // Nothing runs while the design is still being built and scaled.
    if (!loaded_ || resizeDepth_ > 2) return;
    ++resizeDepth_;
    Invoke(OnResize, this);
    --resizeDepth_;
}

void TForm::SetBorderStyle(ui::BorderStyle b) {
    borderStyle_ = b;
    QWidget* w = peer()->widget;
    bool vis = w->isVisible();
    Qt::WindowFlags flags = Qt::Window;
    if (b == bsDialog) flags = Qt::Dialog;
    if (b == bsToolWindow || b == bsSizeToolWin) flags = Qt::Tool;
    if (b == bsNone) flags |= Qt::FramelessWindowHint;
    if (!(borderIcons_ & biSystemMenu)) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    w->setWindowFlags(flags);
    ApplyGeometry();
    if (vis) w->show();
}

void TForm::SetBorderIcons(ui::BorderIcons b) {
    borderIcons_ = b;
    SetBorderStyle(borderStyle_);
}

void TForm::SetMenu(MainMenu* m) {
    menu_ = m;
    if (m) {
        if (QMenuBar* bar = detail::MenuBarOf(*m)) {
            bar->setParent(peer()->widget);
            bar->show();
        }
    }
    ApplyGeometry();
}

void TForm::Paint(ui::Canvas& canvas) {
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
    Invoke(OnPaint, this);
}

void TForm::ApplyPosition() {
    TForm* over = nullptr;
    switch (position_) {
    case poDesigned:
    case poDefault:
        return;
    case poMainFormCenter:
        over = app().MainForm();
        break;
    case poOwnerFormCenter:
        over = dynamic_cast<TForm*>(Owner());
        break;
    case poDesktopCenter:
    case poScreenCenter:
        break;
    }
    if (over == this) over = nullptr;
    int l, t;
    if (over) {
        l = over->Left() + (over->Width() - Width()) / 2;
        t = over->Top() + (over->Height() - Height()) / 2;
    } else {
        l = (screen().Width() - Width()) / 2;
        t = (screen().Height() - Height()) / 2;
    }
    SetBoundsRaw(l, t, ClientWidth(), ClientHeight());
}

void TForm::FocusFirst() {
    if (active_ && active_->CanFocus()) {
        if (active_->peer() && active_->peer()->widget) active_->peer()->widget->setFocus();
        return;
    }
    std::function<Control*(Control*)> first = [&](Control* c) -> Control* {
        for (int i = 0; i < c->ControlCount(); ++i) {
            Control* k = c->Controls(i);
            if (!k->CanFocus()) continue;
            if (k->peer() && k->peer()->widget && k->peer()->widget->focusPolicy() != Qt::NoFocus) return k;
            if (Control* d = first(k)) return d;
        }
        return nullptr;
    };
    if (Control* c = first(this)) SetActiveControl(c);
}

void TForm::Show() {
    if (shown_) {
        peer()->widget->raise();
        return;
    }
    ApplyPosition();
    ApplyGeometry();
    shown_ = true;
    Control::SetVisible(true);
    peer()->widget->show();
    detail::NoteShown(this, true);
    if (!resizedAtShow_) {
        // The first showing counts as a resize, as a new window's first size does.
        resizedAtShow_ = true;
        Resized();
    }
    Invoke(OnShow, this);
    FocusFirst();
    // The window is exposed now, so the next Repaint draws at once.
    FlushPaints();
}

void TForm::Hide() {
    if (!shown_) return;
    shown_ = false;
    Control::SetVisible(false);
    peer()->widget->hide();
    detail::NoteShown(this, false);
    Invoke(OnHide, this);
}

void TForm::SetVisible(bool v) {
    if (v)
        Show();
    else
        Hide();
}

void TForm::SetModalResult(int r) {
    modalResult_ = r;
    if (modal_ && r != mrNone) {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    }
}

bool TForm::CloseQuery() {
    bool can = true;
    Invoke(OnCloseQuery, this, can);
    return can;
}

bool TForm::EndModal() {
    if (!CloseQuery()) {
        modalResult_ = mrNone;
        return false;
    }
    CloseAction a = caHide;
    Invoke(OnClose, this, a);
    if (a == caNone) {
        modalResult_ = mrNone;
        return false;
    }
    return true;
}

void TForm::ForceEndModal(int r) {
    modalResult_ = r;
    forced_ = true;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

int TForm::ShowModal() {
    if (modal_) return mrCancel;
    Hide();
    modalResult_ = mrNone;
    forced_ = false;
    if (!HasModalHook() && !HasDisplay()) {
        std::fprintf(stderr, "%s: needs a display\n", rtl::Cp1251ToUtf8(caption_).c_str());
        return mrCancel;
    }
    modal_ = true;
    detail::NoteModal(this, true);
    peer()->widget->setWindowModality(Qt::ApplicationModal);
    Show();
    FlushPaints();
    for (;;) {
        if (HasModalHook()) {
            detail::RunModalHook(*this);
        } else {
            QEventLoop loop;
            loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        }
        if (forced_) break;
        if (modalResult_ != mrNone && EndModal()) break;
    }
    modal_ = false;
    detail::NoteModal(this, false);
    Hide();
    peer()->widget->setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    CloseAction a = caHide;
    Invoke(OnClose, this, a);
    if (a != caNone) Hide();
}

void TForm::SetActiveControl(Control* c) {
    if (c == active_) return;
    Control* old = active_;
    active_ = c;
    if (old) Invoke(old->OnExit, old);
    if (c && c->peer() && c->peer()->widget && !c->peer()->widget->hasFocus()) c->peer()->widget->setFocus();
    if (c && active_ == c) Invoke(c->OnEnter, c);
}

static bool Contains(Control* outer, Control* c) {
    for (; c; c = c->Parent())
        if (c == outer) return true;
    return false;
}

void TForm::ControlRemoved(Control* c) {
    if (Contains(c, active_)) active_ = nullptr;
}
void TForm::ControlHidden(Control* c) {
    if (Contains(c, active_)) active_ = nullptr;
}

bool TForm::DialogKey(Word key) {
    std::function<Button*(Control*)> find = [&](Control* p) -> Button* {
        for (int i = 0; i < p->ControlCount(); ++i) {
            Control* k = p->Controls(i);
            if (auto* b = dynamic_cast<Button*>(k)) {
                bool match = key == VK_RETURN ? b->Default() : b->Cancel();
                if (match && b->CanFocus()) return b;
            }
            if (Button* d = find(k)) return d;
        }
        return nullptr;
    };
    Button* b = find(this);
    if (!b) return false;
    b->Click();
    return true;
}

} // namespace ui
