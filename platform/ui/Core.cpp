// Component tree, control geometry/alignment/parent rules, and the Qt
// conversions every other unit of the layer uses.
#include "platform/ui/Core.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

// A colour without the top bit is already 0x00BBGGRR, so masking off the top byte is enough. The
// markers go through the same mask: clDefault (0x20000000) comes out as 0, black, and clNone
// (0x1FFFFFFF) as 0xFFFFFF, white. A caller that gives them a special meaning has to test for them
// before converting.
Color ColorToRGB(Color c) {
    if (!(c & 0x80000000u)) return c & 0x00FFFFFFu;
    // A fixed palette (the classic light scheme), so that pictures are the
    // same on every desktop.
    switch (c & 0xFF) {
    case 0x00:
        return RGB(200, 200, 200); // scroll bar
    case 0x01:
        return RGB(0, 0, 0); // desktop
    case 0x05:
        return RGB(255, 255, 255); // window
    case 0x06:
        return RGB(100, 100, 100); // window frame
    case 0x08:
        return RGB(0, 0, 0); // window text
    case 0x0D:
        return RGB(0, 120, 215); // highlight
    case 0x0E:
        return RGB(255, 255, 255); // highlight text
    case 0x0F:
        return RGB(240, 240, 240); // button face
    case 0x10:
        return RGB(160, 160, 160); // button shadow
    case 0x11:
        return RGB(109, 109, 109); // grey text
    case 0x12:
        return RGB(0, 0, 0); // button text
    case 0x14:
        return RGB(255, 255, 255); // button highlight
    case 0x18:
        return RGB(255, 255, 225); // hint background
    // A system index outside the palette falls back to the button face grey.
    default:
        return RGB(240, 240, 240);
    }
}

// The product is taken in 64 bits so that a * b cannot overflow before the division. Half of |c|
// is then added in the direction of the quotient's sign, because integer division truncates
// towards zero: MulDiv(-7, 1, 2) computes (-7 - 1) / 2 = -4, where plain division would give -3. A
// zero divisor returns -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long half = (c < 0 ? -c : c) / 2;
    long long q = ((p < 0) != (c < 0)) ? (p - (c < 0 ? -half : half)) / c : (p + (c < 0 ? -half : half)) / c;
    return static_cast<int>(q);
}

// ---- Component -------------------------------------------------------------

Component::Component(Component* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

Component::~Component() {
    destroying_ = true;
    while (!components_.empty()) {
        // The child is unlinked from both sides before it is freed. With owner_ null its own
        // destructor leaves this vector alone, and the loop shrinks by one each time whatever Free
        // does.
        Component* c = components_.back();
        c->owner_ = nullptr;
        components_.pop_back();
        c->Free();
    }
    // Reached with an owner only when this component goes before its owner does; the entry must
    // leave the list or the owner would free it a second time.
    if (owner_) {
        auto& v = owner_->components_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void Component::Free() {
    // A component whose destruction has begun ignores further calls, so a handler that frees it
    // again during teardown does not delete it twice.
    if (destroying_) return;
    // Runs while destroying_ is still false and the derived object is whole, so virtual calls and
    // event dispatch still work in it. Only afterwards does DispatchBlocked start to hold events
    // back.
    BeforeDestruction();
    destroying_ = true;
    delete this;
}

// Searches directly owned components only, not what they own in turn, and returns the first match
// in creation order. An empty name finds nothing, so unnamed components are never returned by
// accident.
Component* Component::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (Component* c : components_)
        if (rtl::SameTextLatin(c->name_, name)) return c;
    return nullptr;
}

// ---- Control ---------------------------------------------------------------

Component* DesignOwner(Control* parent) {
    // Controls nested in panels are owned by the form and not by the panel, so FindComponent on
    // the form reaches them all by name. Outside a form the direct parent becomes the owner.
    if (!parent) return nullptr;
    if (TForm* f = parent->ParentForm()) return f;
    return parent;
}

Control::Control(Component* owner) : Component(owner) {}

Control::~Control() {
    // Children belong to their owner, not to their parent, so they are only detached here. Their
    // widgets leave this control's widget first, since Qt deletes child widgets together with
    // their parent. For a form this runs before ~Component frees the owned controls, which then
    // find no parent to report to.
    for (Control* child : children_) {
        child->parent_ = nullptr;
        if (child->peer_ && child->peer_->widget) {
            child->peer_->widget->hide();
            child->peer_->widget->setParent(nullptr);
        }
    }
    children_.clear();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // parent_ is still set at this point, which is what lets ParentForm find the form that has
        // to forget this control.
        if (TForm* f = ParentForm(); f && f != this) f->ControlRemoved(this);
    }
}

// Takes ownership of the peer. Font and bounds may have been set before the widget existed, so
// they are copied to it now.
void Control::AttachPeer(detail::Peer* peer) {
    peer_.reset(peer);
    if (peer_->widget) {
        peer_->widget->setFont(detail::QFnt(font_));
        peer_->widget->setGeometry(left_, top_, width_, height_);
    }
}

TForm* Control::ParentForm() const {
    for (const Control* c = this; c; c = c->parent_)
        if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    return nullptr;
}

void Control::SetParent(Control* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_->Realign();
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (peer_ && peer_->widget) {
        // With no parent widget the host is null. The widget then stays hidden, because a visible
        // Qt widget without a parent would open as a window of its own.
        QWidget* host = parent_ && parent_->peer_ ? parent_->peer_->client() : nullptr;
        peer_->widget->setParent(host);
        peer_->widget->setVisible(visible_ && host);
        // Qt hides a widget and moves it to (0, 0) when its parent changes, so both visibility and
        // position have to be restored.
        ApplyGeometry();
    }
    if (parent_) {
        // Font and colour are inherited before the new parent lays out its children, so a control
        // that sizes itself to its font is aligned at its final size.
        if (parentFont_) FollowParentFont();
        if (parentColor_) FollowParentColor();
        parent_->Realign();
    }
}

// Sets bounds without asking the parent to realign, which is why Realign and ChangeScale use it.
// Negative sizes are stored as 0. On a size change the children are placed first, so Resized sees
// them in their new positions.
void Control::SetBoundsRaw(int left, int top, int width, int height) {
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    ApplyGeometry();
    if (resized) {
        Realign();
        Resized();
    }
}

void Control::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    SetBoundsRaw(left, top, width, height);
    // An aligned control keeps only the part of the new bounds its alignment leaves free: a top
    // strip set to height 30 keeps the 30, but the parent puts its left, top and width back.
    if (align_ != alNone) RealignParent();
}

void Control::ApplyGeometry() {
    if (peer_ && peer_->widget) peer_->widget->setGeometry(left_, top_, width_, height_);
}

void Control::SetAlign(ui::Align a) {
    if (a == align_) return;
    align_ = a;
    RealignParent();
}

void Control::RealignParent() {
    if (parent_) parent_->Realign();
}

// Top and bottom strips first, then left and right ones, then the client
// filler, in creation order, inside AlignRect.
void Control::Realign() {
    // Placing a child can lead back here through its Resized hook and RealignParent. Such a nested
    // request is dropped, which ends the recursion.
    if (realigning_) return;
    realigning_ = true;
    Rect r = AlignRect();
    // Each placed strip is cut from r, and the next one gets what remains. In a 300 x 200 area a
    // top strip of 30 and a bottom one of 20 leave rows 30 to 180; a left strip of 50 is then 150
    // high, and the client control gets left 50, top 30, size 250 x 150.
    auto place = [&](ui::Align which) {
        for (Control* c : children_) {
            if (c->align_ != which || !c->visible_) continue;
            switch (which) {
            case alTop:
                c->SetBoundsRaw(r.Left, r.Top, r.Width(), c->height_);
                r.Top += c->height_;
                break;
            case alBottom:
                r.Bottom -= c->height_;
                c->SetBoundsRaw(r.Left, r.Bottom, r.Width(), c->height_);
                break;
            case alLeft:
                c->SetBoundsRaw(r.Left, r.Top, c->width_, r.Height());
                r.Left += c->width_;
                break;
            case alRight:
                r.Right -= c->width_;
                c->SetBoundsRaw(r.Right, r.Top, c->width_, r.Height());
                break;
            case alClient:
                // The client area is not cut from r, so several client controls would all cover
                // the same rectangle.
                c->SetBoundsRaw(r.Left, r.Top, r.Width(), r.Height());
                break;
            case alNone:
                break;
            }
        }
    };
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
    realigning_ = false;
}

void Control::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (!v) {
        // The form is told after visible_ is cleared, so CanFocus already answers false for this
        // control and everything inside it.
        if (TForm* f = ParentForm(); f && f != this) f->ControlHidden(this);
    }
    if (peer_ && peer_->widget && parent_) peer_->widget->setVisible(v);
    // Hidden controls are skipped by Realign, so the siblings take over the freed strip, or give
    // it back when the control returns.
    if (align_ != alNone) RealignParent();
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
        // The nearest form settles the answer; a chain of visible parents that ends without a form
        // counts as not showing.
        if (auto* f = dynamic_cast<const TForm*>(c)) return f->IsShown();
    }
    return false;
}

void Control::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (peer_ && peer_->widget) peer_->widget->setEnabled(e);
    Invalidate();
}

bool Control::EffectivelyEnabled() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void Control::SetFont(const ui::Font& f) {
    // Cleared even when the font is equal, since setting a font at all detaches the control from
    // its parent's. FollowParentFont goes through here too and therefore sets the flag again
    // afterwards.
    parentFont_ = false;
    bool changed = !(f == font_);
    font_ = f;
    if (!changed) return;
    if (peer_ && peer_->widget) peer_->widget->setFont(detail::QFnt(font_));
    FontChanged();
    // The change travels down the tree through children that follow their parent; a child with its
    // own font stops it for its whole subtree.
    for (Control* c : children_)
        if (c->parentFont_) c->FollowParentFont();
    Invalidate();
}

void Control::FollowParentFont() {
    if (!parent_) return;
    SetFont(parent_->font_);
    parentFont_ = true;
}

void Control::SetParentFont(bool v) {
    parentFont_ = v;
    if (v) FollowParentFont();
}

void Control::SetColor(ui::Color c) {
    // Same order as in SetFont: the flag is dropped first, and FollowParentColor restores it after
    // the call.
    parentColor_ = false;
    if (c == color_) return;
    color_ = c;
    ColorChanged();
    for (Control* ch : children_)
        if (ch->parentColor_) ch->FollowParentColor();
    Invalidate();
}

void Control::FollowParentColor() {
    if (!parent_) return;
    SetColor(parent_->color_);
    parentColor_ = true;
}

void Control::SetParentColor(bool v) {
    parentColor_ = v;
    if (v) FollowParentColor();
}

void Control::SetCursor(ui::Cursor c) {
    cursor_ = c;
    if (peer_ && peer_->widget) {
        if (c == crDefault)
            peer_->widget->unsetCursor();
        else
            peer_->widget->setCursor(detail::QCursorShape(c));
    }
}

bool Control::CanFocus() const {
    if (!EffectivelyEnabled()) return false;
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::SetFocus() {
    TForm* f = ParentForm();
    // A form is never its own active control, and a control that is disabled or hidden, itself or
    // through a parent, is ignored without an error.
    if (!f || f == this || !CanFocus()) return;
    f->SetActiveControl(this);
}

bool Control::Focused() const {
    TForm* f = ParentForm();
    return f && f != this && f->ActiveControl() == this && f->IsShown();
}

void Control::Repaint() {
    if (peer_ && peer_->widget && Showing()) peer_->surface()->repaint();
}

void Control::Invalidate() {
    if (peer_ && peer_->widget) peer_->surface()->update();
}

void Control::BringToFront() {
    if (parent_) {
        // The list order is also the order in which Realign places controls. At the next layout
        // this control comes last among those with the same Align, so a top strip moves below the
        // other top strips.
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.push_back(this);
    }
    if (peer_ && peer_->widget) peer_->widget->raise();
}

void Control::SendToBack() {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.insert(v.begin(), this);
    }
    if (peer_ && peer_->widget) peer_->widget->lower();
}

void Control::ChangeScale(int m, int d) {
    if (m == d) return;
    // A form's own bounds are left alone here; only its contents and font are scaled.
    if (!dynamic_cast<TForm*>(this)) {
        // At 120/96, left 2 and width 2 give left 3 (2.5 rounded up) and far edge 5, so the width
        // stays 2. Scaling the width by itself would give 3 and overlap a neighbour that moved
        // from 4 to 5.
        int l = MulDiv(left_, m, d), t = MulDiv(top_, m, d);
        // Scaling the far edges keeps adjacent controls adjacent.
        int w = MulDiv(left_ + width_, m, d) - l, h = MulDiv(top_ + height_, m, d) - t;
        SetBoundsRaw(l, t, w, h);
    }
    // The children are scaled before this control's font changes: a child
    // that follows the font and sizes itself to it (an auto-size label)
    // then fits itself to the new font after its bounds were scaled, and
    // its fitted size is not scaled a second time.
    std::vector<Control*> kids = children_;
    for (Control* c : kids)
        c->ChangeScale(m, d);
    // A font of its own is scaled here, -11 at 120/96 becoming -14, and SetFont passes it on to
    // following children. A control that follows its parent must not scale the height as well: it
    // gets the scaled font when the parent, which runs after its children, sets its own.
    if (!parentFont_) {
        ui::Font f = font_;
        f.Height = MulDiv(f.Height, m, d);
        SetFont(f);
    } else if (parent_) {
        FollowParentFont();
    }
    // Aligned children were stretched when this control was resized and then scaled once more by
    // their own ChangeScale: a top strip in a panel going from 100 to 125 wide ends up at 156.
    // This pass fits them back into the area.
    Realign();
}

bool Control::DispatchKeyDown(Word& key, ShiftState shift) {
    // A key without a virtual code (a letter outside Latin) only types.
    if (key == 0) return false;
    Invoke(OnKeyDown, this, key, shift);
    // A handler that sets the key to 0 has used it up, so neither the form's buttons nor the
    // control's own handling sees it.
    if (key == 0) return true;
    if ((key == VK_RETURN || key == VK_ESCAPE) && !WantsDialogKey(key)) {
        if (TForm* f = ParentForm(); f && f->DialogKey(key)) return true;
    }
    // Enter and Esc also arrive here when the control wants them itself or the form did not take
    // them.
    return KeyDownDefault(key, shift);
}

bool Control::DispatchKeyPress(char& key) {
    Invoke(OnKeyPress, this, key);
    return key != 0;
}

void Control::DispatchKeyUp(Word& key, ShiftState shift) {
    Invoke(OnKeyUp, this, key, shift);
}

void Control::DispatchMouseDown(MouseButton b, ShiftState s, int x, int y) {
    Invoke(OnMouseDown, this, b, s, x, y);
}
void Control::DispatchMouseMove(ShiftState s, int x, int y) {
    Invoke(OnMouseMove, this, s, x, y);
}
void Control::DispatchMouseUp(MouseButton b, ShiftState s, int x, int y) {
    Invoke(OnMouseUp, this, b, s, x, y);
}

void Control::ContextPopup(int x, int y) {
    if (!popupMenu_) return;
    QPoint g = peer_ && peer_->widget ? peer_->widget->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    // Set before the menu opens, so that its handlers can tell which control it was opened for.
    popupMenu_->PopupComponent = this;
    popupMenu_->Popup(g.x(), g.y());
}

// ---- Qt side ---------------------------------------------------------------

namespace detail {

// The peer owns the widget and is itself owned by its Control, so the widget is deleted only after
// the body of ~Control has moved the children's widgets out of it.
Peer::~Peer() {
    if (widget) delete widget.data();
}

QString Q(std::string_view ansi) {
    return QString::fromStdString(rtl::Cp1251ToUtf8(ansi));
}
AnsiString A(const QString& s) {
    return rtl::Utf8ToCp1251(s.toStdString());
}
QString Lines(std::string_view ansi) {
    QString s = Q(ansi);
    // Pairs are replaced before single returns; the other way round, "\r\n" would turn into two
    // line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
QColor QCol(Color c) {
    Color v = ColorToRGB(c);
    // Red is the lowest byte of a Color, so clRed (0x0000FF) becomes QColor(255, 0, 0).
    return QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255));
}

QFont QFnt(const Font& f) {
    QString family;
    if (rtl::SameTextLatin(f.Name, "Courier New") || rtl::SameTextLatin(f.Name, "Courier") ||
        rtl::SameTextLatin(f.Name, "Liberation Mono"))
        family = QStringLiteral("Liberation Mono");
    else if (rtl::SameTextLatin(f.Name, "Times New Roman") || rtl::SameTextLatin(f.Name, "Liberation Serif"))
        family = QStringLiteral("Liberation Serif");
    else
        family = QStringLiteral("Liberation Sans");
    QFont q(family);
    // Height -11 gives 11 pixels directly, while a cell height of 16 gives (64 + 2) / 5 = 13.
    int h = f.Height < 0 ? -f.Height : (f.Height * 4 + 2) / 5; // a cell height holds ~1/5 leading
    // Qt requires a pixel size above zero, and a Height of 0 would give 0.
    q.setPixelSize(std::max(1, h));
    q.setBold(f.Style & fsBold);
    q.setItalic(f.Style & fsItalic);
    q.setUnderline(f.Style & fsUnderline);
    q.setStrikeOut(f.Style & fsStrikeOut);
    q.setStyleStrategy(QFont::NoAntialias);
    q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

Word VkFromQt(const QKeyEvent* e) {
    int k = e->key();
    // Qt's codes for letters and digits are their upper-case ASCII codes, the same as the virtual
    // keys, so they pass through unchanged.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return Word(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return Word(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return Word(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; handlers get VK_TAB and tell the two apart by ssShift.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Comma:
        return 188;
    default:
        // DispatchKeyDown ignores a 0 key, so a key without a mapping never reaches OnKeyDown.
        return 0;
    }
}

ShiftState ShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    ShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

char CharFromQt(const QKeyEvent* e) {
    // These keys are answered by code because their characters lie below 32 and the text check
    // further down would refuse them.
    switch (e->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    // Ctrl with a letter gives the control characters 1 to 26, Ctrl+C being 3, whatever text Qt
    // attaches to the event.
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return char(e->key() - Qt::Key_A + 1);
    QString t = e->text();
    if (t.size() != 1 || t[0].unicode() < 32 || t[0].unicode() == 127) return 0;
    AnsiString a = A(t);
    // Text that does not convert to exactly one cp1251 byte yields 0, meaning no character.
    return a.size() == 1 ? a[0] : 0;
}

MouseButton ButtonFromQt(Qt::MouseButton b) {
    if (b == Qt::RightButton) return mbRight;
    if (b == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

// Qt can still deliver events while a control or its form is being torn down; handlers must not
// run on such half-destroyed objects.
bool DispatchBlocked(const Control* c) {
    if (!c || c->Destroying()) return true;
    TForm* f = c->ParentForm();
    return f && f->Destroying();
}

Qt::CursorShape QCursorShape(Cursor c) {
    switch (c) {
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void NoteFocusIn(Control* c) {
    // A child widget of a control (a grid's editor) focuses its control.
    if (TForm* f = c->ParentForm(); f && f != c) f->SetActiveControl(c);
}

void PaintedWidget::paintEvent(QPaintEvent* e) {
    if (DispatchBlocked(ctl)) return;
    QPainter p(this);
    QRect r = e->rect();
    // QRect's right() and bottom() are the last pixels inside, while Rect excludes its far edges:
    // a 10 pixel wide area at 0 has right() 9 and Right 10.
    PaintScope scope(canvas_, &p, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    // The canvas outlives a single paint, so font, brush and pen are reset each time; otherwise
    // whatever the previous Paint left in them would carry over.
    canvas_.Font = ctl->Font();
    canvas_.Brush = Brush{ctl->Color(), bsSolid};
    canvas_.Pen = Pen{};
    Access::Paint(ctl, canvas_);
}

} // namespace detail
} // namespace ui
