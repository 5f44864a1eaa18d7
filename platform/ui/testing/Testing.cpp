// The harness: hooks into the layer and the rtl seams, Qt events for input.
#include "platform/ui/testing/Testing.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

#include "platform/ui/detail/Peer.h"

namespace ui::testing {

namespace {
// The layer's strings are cp1251. Failure messages, the contains check in Box and the texts from
// TextsOf use UTF-8, so each of them passes through here.
std::string Utf8(const AnsiString& s) {
    return rtl::Cp1251ToUtf8(s);
}
const char* KindName(rtl::MsgKind k) {
    switch (k) {
    case rtl::MsgKind::MessageBox:
        return "MessageBox";
    case rtl::MsgKind::ShowMessage:
        return "ShowMessage";
    case rtl::MsgKind::MessageDlg:
        return "MessageDlg";
    case rtl::MsgKind::ExceptionBox:
        return "exception box";
    }
    return "box";
}
// The answer for a box that no step covers: Yes for YesNo and YesNoCancel, OK for every other
// button set.
int DefaultAnswer(rtl::MsgButtons b) {
    return b == rtl::MsgButtons::YesNo || b == rtl::MsgButtons::YesNoCancel ? rtl::IdYes : rtl::IdOk;
}
} // namespace

// ---- Environment -----------------------------------------------------------

Environment::Environment(int ppi, std::shared_ptr<TextMetrics> metrics) : ppi_(screen().PixelsPerInch()) {
    ui::Init();
    detail::EnsureApplication();
    // The initialiser list read the old ppi into ppi_ before this line replaces it, which is what
    // lets the destructor put it back.
    screen().SetPixelsPerInch(ppi);
    screen().SetSize(1280, 1024);
    Canvas::SetRecordAll(true);
    // SetTextMetrics hands back the metrics it replaces, so metrics_ holds the previous ones and
    // not those in use during the test.
    metrics_ = SetTextMetrics(std::move(metrics));
}

Environment::~Environment() {
    SetTextMetrics(metrics_);
    Canvas::SetRecordAll(false);
    screen().SetPixelsPerInch(ppi_);
}

// ---- ModalScript -----------------------------------------------------------

ModalScript::ModalScript() {
    ui::Init();
    detail::EnsureApplication();
    // The four handlers capture this, so the script has to stay at its address until the
    // destructor has put the previous handlers back.
    oldModal_ = SetModalHook([this](TForm& f) { RunForm(f); });
    oldBox_ = rtl::SetMessageHandler([this](const rtl::MessageRequest& r) { return RunBox(r); });
    oldFile_ = SetFileDialogHook([this](const FileDialogRequest& r) { return RunFile(r); });
    oldProcess_ = rtl::SetProcessMessagesHandler([this] {
        // The count goes up before the entries are compared, so an action registered with k = 1
        // runs at the very next call.
        ++processCount_;
        for (auto& [k, act] : atProcess_)
            if (k == processCount_ && act) {
                // The action runs from a local, which keeps its captures alive until it returns,
                // whatever happens to the entry meanwhile.
                auto run = std::move(act);
                run();
            }
        FlushPaints();
    });
}

// The previous handlers go back first. Then each step still queued counts as a test failure,
// because the program never opened the form or box it was written for. Box and file steps have an
// empty name, so only their kind is reported.
ModalScript::~ModalScript() {
    SetModalHook(std::move(oldModal_));
    rtl::SetMessageHandler(std::move(oldBox_));
    SetFileDialogHook(std::move(oldFile_));
    rtl::SetProcessMessagesHandler(std::move(oldProcess_));
    for (const Step& s : steps_) {
        const char* what = s.kind == Step::FormStep  ? "form"
                           : s.kind == Step::BoxStep ? "box"
                                                     : "file dialog";
        ADD_FAILURE() << "modal script ended with an unused " << what << " step " << s.name;
    }
}

// The form is ended with mrCancel as well, as RunForm does after its own failures, so the test
// carries on instead of waiting on an open form.
void ModalScript::FailWrongForm(TForm& f) {
    ADD_FAILURE() << "modal script: the form " << f.Name() << " is not of the expected class";
    f.ForceEndModal(mrCancel);
}

// Steps queue up in call order and are used from the front. An empty name accepts any form, since
// RunForm compares names only when one is given.
ModalScript& ModalScript::Form(const std::string& name, FormAction act) {
    steps_.push_back({Step::FormStep, name, std::move(act), {}, {}});
    return *this;
}

ModalScript& ModalScript::Box(int answer, const std::string& contains) {
    return Box([answer, contains](const rtl::MessageRequest& r) {
        if (!contains.empty()) {
            std::string text = Utf8(r.text);
            // A non-fatal check: when the text differs the test fails, but the box still gets its
            // answer and the program goes on.
            EXPECT_NE(text.find(contains), std::string::npos)
                << "box text \"" << text << "\" lacks \"" << contains << '"';
        }
        return answer;
    });
}

ModalScript& ModalScript::Box(std::function<int(const rtl::MessageRequest&)> answer) {
    steps_.push_back({Step::BoxStep, "", {}, std::move(answer), {}});
    return *this;
}

// The path is handed on as it is; nullopt is also what RunFile returns when no file step is due.
ModalScript& ModalScript::File(std::optional<AnsiString> path) {
    return File([path](const FileDialogRequest&) { return path; });
}

ModalScript& ModalScript::File(std::function<std::optional<AnsiString>(const FileDialogRequest&)> answer) {
    steps_.push_back({Step::FileStep, "", {}, {}, std::move(answer)});
    return *this;
}

// When on, a box without a step of its own gets DefaultAnswer and no failure. It is still recorded
// in boxes_, and unexpected forms and file dialogs go on failing.
ModalScript& ModalScript::AllowOtherBoxes(bool on) {
    allowOtherBoxes_ = on;
    return *this;
}

ModalScript& ModalScript::AtProcessMessages(int k, std::function<void()> act) {
    // k counts from the calls made so far: after 3 calls, k = 2 stores 5 and the action runs at
    // the fifth. A k of 0 or less never runs, since the counter has already passed that number.
    atProcess_.emplace_back(processCount_ + k, std::move(act));
    return *this;
}

void ModalScript::RunForm(TForm& f) {
    // Only the front step is looked at, so the order of steps must match the order in which the
    // program opens things. A front step of another kind stays queued here.
    if (steps_.empty() || steps_.front().kind != Step::FormStep) {
        ADD_FAILURE() << "modal script: unexpected modal form " << f.Name() << " \"" << Utf8(f.Caption())
                      << '"';
        f.ForceEndModal(mrCancel);
        return;
    }
    // The step leaves the queue before its action runs, because the action may itself open a form
    // or box, which must then find the following step at the front.
    Step s = std::move(steps_.front());
    steps_.pop_front();
    if (!s.name.empty() && s.name != f.Name()) {
        ADD_FAILURE() << "modal script: expected form " << s.name << ", got " << f.Name();
        f.ForceEndModal(mrCancel);
        return;
    }
    s.form(f);
    FlushPaints();
    // The action has to set a modal result. If it leaves mrNone, the test fails and the form is
    // cancelled so that its modal run can end.
    if (f.ModalResult() == mrNone) {
        ADD_FAILURE() << "modal script: the step for " << f.Name() << " left the form open";
        f.ForceEndModal(mrCancel);
    }
}

int ModalScript::RunBox(const rtl::MessageRequest& r) {
    int answer;
    if (!steps_.empty() && steps_.front().kind == Step::BoxStep) {
        Step s = std::move(steps_.front());
        steps_.pop_front();
        answer = s.box(r);
    } else {
        // The front step, if there is one, is of another kind and stays queued for its own form or
        // dialog.
        answer = DefaultAnswer(r.buttons);
        if (!allowOtherBoxes_)
            ADD_FAILURE() << "modal script: unexpected " << KindName(r.kind) << " \"" << Utf8(r.caption)
                          << "\": \"" << Utf8(r.text) << '"';
    }
    // Recorded after the answer is known, so a box opened from inside an answer function comes
    // before the outer one in boxes_.
    boxes_.push_back({r.kind, r.text, r.caption, r.buttons, r.icon, answer});
    return answer;
}

std::optional<AnsiString> ModalScript::RunFile(const FileDialogRequest& r) {
    // Recorded before any answer, so requests no step was waiting for are kept too.
    dialogs_.push_back(r);
    if (steps_.empty() || steps_.front().kind != Step::FileStep) {
        ADD_FAILURE() << "modal script: unexpected file dialog \"" << Utf8(r.title) << '"';
        return std::nullopt;
    }
    Step s = std::move(steps_.front());
    steps_.pop_front();
    return s.file(r);
}

// ---- Simulate --------------------------------------------------------------

namespace {

QWidget* WidgetOf(Control& c) {
    // Null before the control has a peer, and also once Qt has destroyed the widget, since the
    // QPointer clears itself.
    return c.peer() ? c.peer()->widget.data() : nullptr;
}
// Mouse input of a scroll area goes to its viewport.
QWidget* MouseTarget(Control& c) {
    QWidget* w = WidgetOf(c);
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) return sa->viewport();
    return w;
}
// The gate for simulated input: the helpers that send events use the widget without a null check,
// so callers must ask this first.
bool Reachable(Control& c) {
    return c.Showing() && c.EffectivelyEnabled() && WidgetOf(c);
}

Qt::MouseButton QtButton(MouseButton b) {
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}
Qt::KeyboardModifiers QtMods(ShiftState s) {
    Qt::KeyboardModifiers m;
    if (s & ssShift) m |= Qt::ShiftModifier;
    if (s & ssCtrl) m |= Qt::ControlModifier;
    if (s & ssAlt) m |= Qt::AltModifier;
    return m;
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton b, QPoint p, ShiftState shift) {
    // Qt's buttons() lists what is held after the event: a press includes its own button, a
    // release does not. A move has no button of its own, so the held ones come from shift; passing
    // ssLeft makes the move a drag.
    Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    if (type == QEvent::MouseMove) {
        buttons = Qt::NoButton;
        if (shift & ssLeft) buttons |= Qt::LeftButton;
        if (shift & ssRight) buttons |= Qt::RightButton;
        b = Qt::NoButton;
    }
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), b, buttons, QtMods(shift));
    QApplication::sendEvent(w, &e);
}

int QtKey(Word vk) {
    // Letters and digits have the same codes in both sets, so 'A' (65) is already Qt::Key_A.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_SHIFT:
        return Qt::Key_Shift;
    case VK_CONTROL:
        return Qt::Key_Control;
    case VK_MENU:
        return Qt::Key_Alt;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_END:
        return Qt::Key_End;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    // The codes 189, 190 and 188 are repeated in VkOfChar and TextOfKey; the three functions must
    // agree, or a typed minus, period or comma arrives with the wrong key.
    case 189:
        return Qt::Key_Minus;
    case 190:
        return Qt::Key_Period;
    case 188:
        return Qt::Key_Comma;
    default:
        return Qt::Key_unknown;
    }
}

// The key a character is typed with (0 for letters outside Latin).
Word VkOfChar(char ch) {
    // Where char is signed, cp1251 letters are negative; as unsigned they stay clear of the ASCII
    // ranges below.
    unsigned char u = static_cast<unsigned char>(ch);
    // Key codes use the capital letter: 'a' is 97, and 97 - 32 gives 65, 'A'.
    if (u >= 'a' && u <= 'z') return Word(u - 32);
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') return u;
    if (u == 8) return VK_BACK;
    if (u == 13) return VK_RETURN;
    if (u == 27) return VK_ESCAPE;
    if (u == 9) return VK_TAB;
    if (u == '-') return 189;
    if (u == '.') return 190;
    if (u == ',') return 188;
    // SendKey then sends key 0, and the character travels in the event's text alone.
    return 0;
}

// The text a key types by itself.
QString TextOfKey(Word vk, ShiftState shift) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter types a control character: for Ctrl+C, 'C' - 'A' + 1 is 3.
        if (shift & ssCtrl) return QString(QChar(vk - 'A' + 1));
        return QString(QChar((shift & ssShift) ? vk : vk + 32));
    }
    // Shift is ignored here, so Shift+1 still types "1"; a caller of Key who wants another
    // character passes it as ch.
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return QString(QChar(vk));
    switch (vk) {
    case VK_BACK:
        return QStringLiteral("\b");
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_ESCAPE:
        return QString(QChar(27));
    case VK_TAB:
        return QStringLiteral("\t");
    case 189:
        return QStringLiteral("-");
    case 190:
        return QStringLiteral(".");
    case 188:
        return QStringLiteral(",");
    default:
        return {};
    }
}

// A visible child that holds the focus, such as an editor open inside a grid, gets the keys
// instead of the control's own widget, as it would with a real keyboard.
QWidget* KeyTarget(Control& c) {
    QWidget* w = WidgetOf(c);
    QWidget* fw = w->window()->focusWidget();
    if (fw && fw != w && w->isAncestorOf(fw) && fw->isVisible()) return fw;
    return w;
}

void SendKey(Control& c, Word vk, ShiftState shift, const QString& text) {
    if (!c.Focused()) c.SetFocus();
    QWidget* target = KeyTarget(c);
    int key = vk ? QtKey(vk) : 0;
    QKeyEvent press(QEvent::KeyPress, key, QtMods(shift), text);
    QApplication::sendEvent(target, &press);
    // Looked up again because the press may have opened or closed an editor or moved the focus,
    // and the release goes to the widget that has it now.
    target = KeyTarget(c);
    QKeyEvent release(QEvent::KeyRelease, key, QtMods(shift), text);
    QApplication::sendEvent(target, &release);
}

} // namespace

namespace Simulate {

bool Click(Control& c) {
    if (!Reachable(c)) return false;
    QWidget* w = WidgetOf(c);
    QPoint p(w->width() / 2, w->height() / 2);
    // A Qt check box reacts only over its mark and label, so the centre of a wide one with a short
    // caption would miss. At width 200 the click lands at x = 8, at width 10 at x = 5.
    if (dynamic_cast<CheckBox*>(&c)) p.setX(std::min(8, w->width() / 2));
    SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, p, 0);
    SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, p, 0);
    FlushPaints();
    return true;
}

bool ChooseMenu(MenuItem& item) {
    if (!item.Reachable()) return false;
    // Runs the item directly, without opening a menu or sending Qt events.
    item.Click();
    FlushPaints();
    return true;
}

bool Popup(Control& c, int x, int y, const AnsiString& caption) {
    if (!Reachable(c) || !c.PopupMenu()) return false;
    bool chosen = false;
    // The right press reaches ContextPopup through the widget's mouse handler, and this hook then
    // picks the item in place of a user. Events are sent synchronously, so the captured locals are
    // still alive, and the old hook returns right after the release.
    PopupHook old = SetPopupHook([&](PopupMenu& m) -> MenuItem* {
        MenuItem* item = m.FindByCaption(caption);
        if (!item || !item->Reachable()) return nullptr;
        chosen = true;
        return item;
    });
    SendMouse(MouseTarget(c), QEvent::MouseButtonPress, Qt::RightButton, QPoint(x, y), 0);
    SendMouse(MouseTarget(c), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(x, y), 0);
    SetPopupHook(std::move(old));
    FlushPaints();
    return chosen;
}

bool PopupRow(ListView& lv, int row, const AnsiString& caption) {
    if (row < 0 || row >= lv.Items().Count()) return false;
    // Scrolls first, because the row's rectangle depends on the scroll position.
    lv.MakeVisible(row);
    Rect r = lv.Items()[row]->DisplayRect();
    // A list scrolled sideways has a negative Left: with Left = -30 the click is at x = 4, inside
    // the view. With Top = 40 and a height of 18, y is 49.
    return Popup(lv, std::max(r.Left, 0) + 4, r.Top + r.Height() / 2, caption);
}

bool Choose(ComboBox& box, int index) {
    if (!Reachable(box) || index < 0 || index >= box.Items().Count()) return false;
    box.SetFocus();
    auto* w = static_cast<QComboBox*>(WidgetOf(box));
    w->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so it is
    // emitted by hand to make this count as one.
    emit w->activated(index);
    FlushPaints();
    return true;
}

// True means the click was sent; whether the row ended up selected is for the test to check.
bool SelectRow(ListView& lv, int row) {
    if (!Reachable(lv) || row < 0 || row >= lv.Items().Count()) return false;
    lv.MakeVisible(row);
    Rect r = lv.Items()[row]->DisplayRect();
    QPoint p(std::max(r.Left, 0) + 4, r.Top + r.Height() / 2);
    SendMouse(MouseTarget(lv), QEvent::MouseButtonPress, Qt::LeftButton, p, 0);
    SendMouse(MouseTarget(lv), QEvent::MouseButtonRelease, Qt::LeftButton, p, 0);
    FlushPaints();
    return true;
}

bool Key(Control& c, Word vk, ShiftState shift, char ch) {
    if (!Reachable(c)) return false;
    // A non-zero ch is a cp1251 character that replaces the text the key would type by itself.
    QString text = ch ? detail::Q(std::string(1, ch)) : TextOfKey(vk, shift);
    SendKey(c, vk, shift, text);
    FlushPaints();
    return true;
}

bool TypeText(Control& c, const AnsiString& text) {
    if (!Reachable(c)) return false;
    for (char ch : text) {
        unsigned char u = static_cast<unsigned char>(ch);
        // Only Latin capitals carry ssShift; any other character is sent without modifiers.
        ShiftState shift = (u >= 'A' && u <= 'Z') ? ssShift : 0;
        SendKey(c, VkOfChar(ch), shift, detail::Q(std::string(1, ch)));
    }
    FlushPaints();
    return true;
}

// Scrolls the cell into view, clicks its middle, and reports whether the grid really moved there,
// so a refusal by OnSelectCell shows up as false.
bool SelectCell(StringGrid& g, int col, int row, ShiftState shift) {
    if (!Reachable(g)) return false;
    // Fixed rows and columns do not scroll, so they are left out of the upward and leftward
    // scrolling.
    if (row >= g.FixedRows() && row < g.TopRow()) g.SetTopRow(row);
    if (col >= g.FixedCols() && col < g.LeftCol()) g.SetLeftCol(col);
    // Scrolls one row at a time because rows may differ in height, and the visible count with
    // them. With 10 rows visible from row 1, row 15 stops at TopRow 6, which shows rows 6 to 15. A
    // count of 0 is taken as 1.
    while (row >= g.TopRow() + std::max(1, g.VisibleRowCount()) && g.TopRow() < row)
        g.SetTopRow(g.TopRow() + 1);
    while (col >= g.LeftCol() + std::max(1, g.VisibleColCount()) && g.LeftCol() < col)
        g.SetLeftCol(g.LeftCol() + 1);
    Rect r = g.CellRect(col, row);
    if (r.Width() <= 0 || r.Height() <= 0) return false;
    QPoint p(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    SendMouse(MouseTarget(g), QEvent::MouseButtonPress, Qt::LeftButton, p, shift);
    SendMouse(MouseTarget(g), QEvent::MouseButtonRelease, Qt::LeftButton, p, shift);
    FlushPaints();
    // With goRowSelect the current column is the first non-fixed one, whichever cell was clicked,
    // so only the row is compared.
    return g.Row() == row && ((g.Options() & goRowSelect) || g.Col() == col);
}

bool TypeIntoCell(StringGrid& g, int col, int row, const AnsiString& text) {
    // Nothing is typed when the cell was not reached, so the text cannot land in another one.
    if (!SelectCell(g, col, row)) return false;
    return TypeText(g, text);
}

void MouseDown(Control& c, MouseButton b, int x, int y, ShiftState shift) {
    // Unlike Click, an unreachable control is passed over silently, with no result to check.
    if (!Reachable(c)) return;
    SendMouse(MouseTarget(c), QEvent::MouseButtonPress, QtButton(b), QPoint(x, y), shift);
    FlushPaints();
}
// No button state is kept from MouseDown, so a drag needs ssLeft or ssRight in shift on each move.
void MouseMove(Control& c, int x, int y, ShiftState shift) {
    if (!Reachable(c)) return;
    SendMouse(MouseTarget(c), QEvent::MouseMove, Qt::NoButton, QPoint(x, y), shift);
    FlushPaints();
}
void MouseUp(Control& c, MouseButton b, int x, int y, ShiftState shift) {
    if (!Reachable(c)) return;
    SendMouse(MouseTarget(c), QEvent::MouseButtonRelease, QtButton(b), QPoint(x, y), shift);
    FlushPaints();
}

void CloseByTitleBar(TForm& f) {
    // close() goes through Qt's close event, so the form may still refuse. Reachable is not asked
    // here.
    if (QWidget* w = WidgetOf(f)) w->close();
    FlushPaints();
}

} // namespace Simulate

std::vector<CanvasOp> OpsOf(const Canvas& c, CanvasOp::Kind kind) {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : c.Log())
        if (op.kind == kind) out.push_back(op);
    return out;
}

// Gathers the three kinds of text drawing in the order they were logged, as UTF-8 ready to compare
// with literals.
std::vector<std::string> TextsOf(const Canvas& c) {
    std::vector<std::string> out;
    for (const CanvasOp& op : c.Log())
        if (op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect || op.kind == CanvasOp::DrawText)
            out.push_back(Utf8(op.text));
    return out;
}

std::string SavePng(Control& c, const std::string& name) {
    // Pending paints go first, so the picture shows the control's current state.
    FlushPaints();
    const char* bin = std::getenv("TAV_BIN_DIR");
    // An unset or empty TAV_BIN_DIR means a snapshots folder under the current directory;
    // otherwise the folder sits beside the one it names.
    QString dir =
        bin && *bin ? QString::fromUtf8(bin) + QStringLiteral("/../snapshots") : QStringLiteral("snapshots");
    QDir().mkpath(dir);
    QString path = QDir(dir).absoluteFilePath(QString::fromStdString(name) + QStringLiteral(".png"));
    QWidget* w = WidgetOf(c);
    // An empty path tells the caller that the control has no widget to photograph.
    if (!w) return {};
    QPixmap shot = w->grab();
    shot.save(path);
    return path.toStdString();
}

} // namespace ui::testing
