// The lazily created QApplication, the Qt message boxes installed into the
// rtl seams, the handler guard and the application/screen objects.
#include "platform/ui/App.h"
#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Form.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

namespace {

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Open modal forms, innermost last. Both lists hold plain pointers and own nothing, so a form must
// be taken out with NoteModal or NoteShown before it is destroyed.
std::vector<TForm*>& ModalStack() {
    static std::vector<TForm*> s;
    return s;
}
std::vector<TForm*>& ShownForms() {
    static std::vector<TForm*> s;
    return s;
}

ModalHook& TheModalHook() {
    static ModalHook h;
    return h;
}

// The owner must have been stored as a TForm*, since the cast from void* checks nothing. Null
// means the active form. A form that has no peer or is not shown gives no parent, and the box then
// stands alone.
QWidget* BoxParent(void* owner) {
    TForm* f = static_cast<TForm*>(owner);
    if (!f) f = screen().ActiveForm();
    return f && f->peer() && f->IsShown() ? f->peer()->widget.data() : nullptr;
}

int QtMessageBox(const rtl::MessageRequest& r) {
    detail::EnsureApplication();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.icon) {
    case rtl::MsgIcon::Error:
        icon = QMessageBox::Critical;
        break;
    case rtl::MsgIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case rtl::MsgIcon::Information:
        icon = QMessageBox::Information;
        break;
    case rtl::MsgIcon::Question:
        icon = QMessageBox::Question;
        break;
    case rtl::MsgIcon::None:
        break;
    }
    QMessageBox box(icon, detail::Q(r.caption), detail::Lines(r.text), QMessageBox::NoButton,
                    BoxParent(r.owner));
    // Pairs a Qt button with the rtl result it stands for. The order matters: the first entry
    // becomes the default button, and the last one takes Escape where that is set.
    struct B {
        QMessageBox::StandardButton b;
        int id;
    };
    std::vector<B> buttons;
    switch (r.buttons) {
    case rtl::MsgButtons::Ok:
        buttons = {{QMessageBox::Ok, rtl::IdOk}};
        break;
    case rtl::MsgButtons::OkCancel:
        buttons = {{QMessageBox::Ok, rtl::IdOk}, {QMessageBox::Cancel, rtl::IdCancel}};
        break;
    case rtl::MsgButtons::YesNo:
        buttons = {{QMessageBox::Yes, rtl::IdYes}, {QMessageBox::No, rtl::IdNo}};
        break;
    case rtl::MsgButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, rtl::IdYes},
                   {QMessageBox::No, rtl::IdNo},
                   {QMessageBox::Cancel, rtl::IdCancel}};
        break;
    }
    for (const B& b : buttons)
        box.addButton(b.b);
    box.setDefaultButton(buttons.front().b);
    // In the other three sets the last button is Cancel, or Ok when it stands alone.
    if (r.buttons != rtl::MsgButtons::YesNo) box.setEscapeButton(buttons.back().b);
    int answer = box.exec();
    for (const B& b : buttons)
        if (answer == b.b) return b.id;
    // Reached when exec returns something other than an added button; the answer is then No for a
    // YesNo box, which has no Cancel, and Cancel for the rest.
    return r.buttons == rtl::MsgButtons::YesNo ? rtl::IdNo : rtl::IdCancel;
}

void QtProcessMessages() {
    // Pumping messages does not start Qt: without an application there are no events to deliver.
    if (!detail::ApplicationExists()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

bool HasDisplay() {
    // Read once and kept. EnsureApplication sets QT_QPA_PLATFORM itself when there is no display,
    // and a later fresh look would mistake that for a real one.
    static const bool has = EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("QT_QPA_PLATFORM");
    return has;
}

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    // Without a display the rtl defaults stay, so boxes go to standard error instead of waiting in
    // an offscreen window for a click.
    if (!HasDisplay()) return;
    // A handler installed before the layer started (a test's, a host's)
    // stays in place; only the runtime's defaults give way to Qt.
    if (rtl::MessageHandler before = rtl::SetMessageHandler(QtMessageBox))
        rtl::SetMessageHandler(std::move(before));
    if (rtl::ProcessMessagesHandler before = rtl::SetProcessMessagesHandler(QtProcessMessages))
        rtl::SetProcessMessagesHandler(std::move(before));
}

namespace detail {

bool ApplicationExists() {
    return QCoreApplication::instance() != nullptr;
}

// Without a display Qt runs offscreen for a batch host; its own start-up
// notes (runtime directory, missing plug-ins) are not the host's business.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug, info and warning messages are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // Must come before the QApplication is built, because Qt picks its platform plug-in from this
    // variable during construction.
    if (!HasDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietQtMessages);
    }
    QApplication::setDesktopSettingsAware(false);
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals.
    static int argc = 1;
    static char arg0[] = "tavconf";
    static char* argv[] = {arg0, nullptr};
    // Kept for the life of the process: a library cannot know when the last
    // window of its host is gone.
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // create returns null when the style is missing, and Qt's own choice then stays. setStyle
    // hands the style over to the application, so it is not deleted here.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
    QFont f(QStringLiteral("Liberation Sans"));
    // A size in pixels, unlike one in points, does not change with the screen's resolution
    // setting.
    f.setPixelSize(11);
    QApplication::setFont(f);
    (void)app;
    Init();
}

// Removing before adding keeps a form in the list at most once and moves a repeated one to the
// end: [A, B] becomes [B, A] when A is noted again.
void NoteModal(TForm* f, bool on) {
    auto& s = ModalStack();
    s.erase(std::remove(s.begin(), s.end(), f), s.end());
    if (on) s.push_back(f);
}
void NoteShown(TForm* f, bool on) {
    auto& s = ShownForms();
    s.erase(std::remove(s.begin(), s.end(), f), s.end());
    if (on) s.push_back(f);
}

} // namespace detail

// The exception is thrown again to learn its type, so e must not be null. Whatever the box throws
// is swallowed, including an exception from a replaced message handler.
void HandleException(std::exception_ptr e) {
    AnsiString message;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        message = x.what();
    } catch (...) {
        message = "Unknown exception";
    }
    try {
        ShowException(message);
    } catch (...) {
        // A failing box has nowhere left to report to.
    }
}

int Application::MessageBox(const AnsiString& text, const AnsiString& caption, rtl::MsgButtons buttons,
                            rtl::MsgIcon icon) {
    rtl::MessageRequest r;
    r.kind = rtl::MsgKind::MessageBox;
    r.text = text;
    r.caption = caption;
    r.buttons = buttons;
    r.icon = icon;
    r.owner = screen().ActiveForm();
    return rtl::ShowMessageBox(r);
}

// Buttons and icon keep the request's defaults, Ok and None, and the answer is dropped.
void ShowMessage(const AnsiString& text) {
    rtl::MessageRequest r;
    r.kind = rtl::MsgKind::ShowMessage;
    r.text = text;
    r.caption = app().Title();
    r.owner = screen().ActiveForm();
    rtl::ShowMessageBox(r);
}

int MessageDlg(const AnsiString& text, MsgDlgType type, MsgDlgButtons buttons) {
    rtl::MessageRequest r;
    r.kind = rtl::MsgKind::MessageDlg;
    r.text = text;
    switch (type) {
    case mtWarning:
        r.caption = "Warning";
        r.icon = rtl::MsgIcon::Warning;
        break;
    case mtError:
        r.caption = "Error";
        r.icon = rtl::MsgIcon::Error;
        break;
    case mtInformation:
        r.caption = "Information";
        r.icon = rtl::MsgIcon::Information;
        break;
    case mtConfirmation:
        r.caption = "Confirm";
        r.icon = rtl::MsgIcon::Question;
        break;
    case mtCustom:
        r.caption = app().Title();
        break;
    }
    bool yes = buttons & mbYes, no = buttons & mbNo, cancel = buttons & mbCancel;
    // Yes and No count only as a pair: Yes, No and Cancel give YesNoCancel, while a set without
    // both gives Ok, or OkCancel if Cancel is in it.
    if (yes && no)
        r.buttons = cancel ? rtl::MsgButtons::YesNoCancel : rtl::MsgButtons::YesNo;
    else
        r.buttons = cancel ? rtl::MsgButtons::OkCancel : rtl::MsgButtons::Ok;
    r.owner = screen().ActiveForm();
    return rtl::ShowMessageBox(r);
}

void ShowException(const AnsiString& message) {
    rtl::MessageRequest r;
    r.kind = rtl::MsgKind::ExceptionBox;
    r.text = message;
    r.caption = app().Title();
    r.buttons = rtl::MsgButtons::Ok;
    r.icon = rtl::MsgIcon::Error;
    r.owner = screen().ActiveForm();
    rtl::ShowMessageBox(r);
}

// A title set explicitly wins, even an empty one. Otherwise only the last extension is cut, so
// "/opt/tool.v2.bin" gives "tool.v2", and a name whose only dot comes first stays whole.
AnsiString Application::Title() const {
    if (titleSet_) return title_;
    AnsiString exe = rtl::ExeName();
    std::size_t slash = exe.find_last_of("/\\");
    AnsiString base = slash == AnsiString::npos ? exe : exe.substr(slash + 1);
    std::size_t dot = base.rfind('.');
    if (dot != AnsiString::npos && dot > 0) base.resize(dot);
    return base;
}

Application& app() {
    static Application a;
    return a;
}

int Screen::Width() const {
    // A positive width_ answers without starting Qt; otherwise the application is created first,
    // because the primary screen is unknown before that. 1024 stands in when Qt reports no screen.
    if (width_ > 0) return width_;
    detail::EnsureApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}
int Screen::Height() const {
    if (height_ > 0) return height_;
    detail::EnsureApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

void Screen::SetCursor(ui::Cursor c) {
    if (detail::ApplicationExists()) {
        // Qt stacks override cursors, so the previous one is popped before the next is pushed.
        // Going from one special cursor to another thus leaves one entry, and crDefault leaves
        // none.
        if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
        if (c != crDefault) QApplication::setOverrideCursor(QCursor(detail::QCursorShape(c)));
    }
    cursor_ = c;
}

TForm* Screen::ActiveForm() const {
    // An open modal form comes before any plain form, even one shown later; among equals the
    // latest wins. Null when nothing is open, and callers pass that on as a box without owner.
    if (!ModalStack().empty()) return ModalStack().back();
    if (!ShownForms().empty()) return ShownForms().back();
    return nullptr;
}

Screen& screen() {
    static Screen s;
    return s;
}

ModalHook SetModalHook(ModalHook hook) {
    ModalHook old = std::move(TheModalHook());
    TheModalHook() = std::move(hook);
    return old;
}
bool HasModalHook() {
    return bool(TheModalHook());
}

namespace detail {
// Call only while HasModalHook() is true: calling an empty std::function throws
// std::bad_function_call.
void RunModalHook(TForm& f) {
    ModalHook h = TheModalHook(); // a copy: the hook may replace itself
    h(f);
}
} // namespace detail

void FlushPaints() {
    // Widgets cannot exist without an application, so there is nothing to paint and no reason to
    // create one.
    if (!detail::ApplicationExists()) return;
    QCoreApplication::sendPostedEvents();
    // Pending updates are posted events: they are painted here, so what
    // paint handlers do is done when this returns.
    QCoreApplication::processEvents();
}

} // namespace ui
