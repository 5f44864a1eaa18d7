// Basic window-layer types and the component/control tree every window is
// built from: owner and Name, parent, geometry, Align, Visible, Enabled,
// fonts and colours with their parent rules, focus, scaling between ppi.
//
// How the layer reads (README of platform/ui)
// -------------------------------------------
// * Names follow the old class library where the system's code uses them
//   (TForm, ModalResult, OnClick, Caption, ItemIndex, Cells, ...), inside
//   namespace ui; everything else has plain names (Button, ListView, ...).
// * Properties of components are accessor pairs: `Caption()` reads,
//   `SetCaption(v)` writes and does everything the old setter did (repaint,
//   realign, the event rules marked in each header). Plain value records
//   (Font, Pen, Brush, Rect, Point, CanvasOp) have public fields; a control
//   takes a changed record back through its setter (`SetFont(f)`), and a
//   canvas reads its Font/Pen/Brush fields at every drawing call.
// * Events are public std::function fields named as the old events
//   (OnClick, OnChange, ...). The layer calls every one of them through
//   ui::Invoke (App.h), so an exception leaving a handler is shown in the
//   exception box and never unwinds into Qt.
// * All text is rtl::AnsiString holding Windows-1251 bytes; it becomes UTF-8
//   only where it meets a Qt widget.
// * Components are freed with Free() (or by their owner), never with a bare
//   delete: Free runs a form's OnDestroy while the derived window still
//   exists. ui::Ptr<T> is a unique_ptr that frees that way.
// * Forms are built in their constructor from short Make<T>(parent, name,
//   {left, top, width, height}, caption) calls at the design ppi and end the
//   constructor with Loaded(): it scales the design to the screen ppi and then
//   runs OnCreate.
// * No Qt type appears in these headers; the Qt side lives in the .cpp files
//   and in platform/ui/detail/.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Text.h"

namespace ui {

using rtl::AnsiString;
using rtl::StringList;
using Word = std::uint16_t;

// Colours in the old 0x00BBGGRR encoding; values with the top bit set name a
// system colour, resolved by ColorToRGB from a fixed palette so that drawing
// never depends on the desktop theme.
using Color = std::uint32_t;
constexpr Color clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr Color clScrollBar = 0x80000000, clBackground = 0x80000001, clWindow = 0x80000005,
                clWindowFrame = 0x80000006, clWindowText = 0x80000008, clHighlight = 0x8000000D,
                clHighlightText = 0x8000000E, clBtnFace = 0x8000000F, clBtnShadow = 0x80000010,
                clGrayText = 0x80000011, clBtnText = 0x80000012, clBtnHighlight = 0x80000014,
                clInfoBk = 0x80000018;
constexpr Color clNone = 0x1FFFFFFF, clDefault = 0x20000000;
// 0x00BBGGRR of any colour (system colours from the fixed palette).
Color ColorToRGB(Color c);
constexpr Color RGB(int r, int g, int b) {
    return Color(r & 255) | (Color(g & 255) << 8) | (Color(b & 255) << 16);
}

struct Point {
    int X = 0, Y = 0;
    bool operator==(const Point&) const = default;
};

// Left/Top inclusive, Right/Bottom exclusive, as the old library's rectangles.
struct Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(Point p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    Rect Inflated(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    bool operator==(const Rect&) const = default;
};
inline Rect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// Designed placement of a control: Left, Top, Width, Height.
struct Geometry {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Windows MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);

using ShiftState = unsigned;
constexpr ShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                     ssDouble = 64;

enum class MouseButton { Left, Right, Middle };
constexpr MouseButton mbLeft = MouseButton::Left, mbRight = MouseButton::Right,
                      mbMiddle = MouseButton::Middle;

// Virtual key codes as the system's handlers compare them (letters and digits
// are their upper-case ASCII codes: Ctrl+I is key 73 with ssCtrl).
constexpr Word VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
               VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
               VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
               VK_F1 = 112, VK_F2 = 113;

// Cursor ids of the old library.
using Cursor = int;
constexpr Cursor crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeAll = -22, crHourGlass = -11,
                 crHandPoint = -21, crNo = -18;

enum class Align { None, Top, Bottom, Left, Right, Client };
constexpr Align alNone = Align::None, alTop = Align::Top, alBottom = Align::Bottom, alLeft = Align::Left,
                alRight = Align::Right, alClient = Align::Client;

using FontStyles = unsigned;
constexpr FontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

// A font as the old library describes it. Height < 0 is the character height
// in pixels (the usual case), > 0 the cell height. The character set is not
// kept: every text is cp1251.
struct Font {
    AnsiString Name = "MS Sans Serif";
    int Height = -11;
    FontStyles Style = 0;
    ui::Color Color = clWindowText;
    bool operator==(const Font&) const = default;
};

class Component;
class Control;
class TForm;
class Canvas;
class PopupMenu;
namespace detail {
class Peer;
struct Access;
} // namespace detail

using NotifyEvent = std::function<void(Component* Sender)>;
using KeyEvent = std::function<void(Component* Sender, Word& Key, ShiftState Shift)>;
using KeyPressEvent = std::function<void(Component* Sender, char& Key)>;
using MouseEvent = std::function<void(Component* Sender, MouseButton Button, ShiftState Shift, int X, int Y)>;
using MouseMoveEvent = std::function<void(Component* Sender, ShiftState Shift, int X, int Y)>;

// Anything with an owner and a name. An owner frees what it owns (last
// created first) when it is freed itself.
class Component {
  public:
    explicit Component(Component* owner);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Runs BeforeDestruction (a form's OnDestroy) while the whole object still
    // exists, then deletes it.
    void Free();

    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }
    Component* Owner() const { return owner_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // An owned component by name; Latin letters compare without case, as the
    // old library's names do. nullptr when none.
    Component* FindComponent(std::string_view name) const;
    int ComponentCount() const { return int(components_.size()); }
    Component* Components(int index) const { return components_.at(std::size_t(index)); }
    bool Destroying() const { return destroying_; }

  protected:
    virtual void BeforeDestruction() {}

  private:
    Component* owner_;
    AnsiString name_;
    int tag_ = 0;
    bool destroying_ = false;
    std::vector<Component*> components_;
};

struct FreeDeleter {
    void operator()(Component* c) const {
        if (c) c->Free();
    }
};
template <class T> using Ptr = std::unique_ptr<T, FreeDeleter>;

// A visible element with a parent. Any control can hold child controls.
class Control : public Component {
  public:
    ~Control() override;

    Control* Parent() const { return parent_; }
    void SetParent(Control* parent);
    int ControlCount() const { return int(children_.size()); }
    Control* Controls(int index) const { return children_.at(std::size_t(index)); }
    // The form this control stands in (itself for a form), or nullptr.
    TForm* ParentForm() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    virtual int Width() const { return width_; }
    virtual int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, Width(), Height()); }
    void SetTop(int v) { SetBounds(left_, v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(left_, top_, v, Height()); }
    void SetHeight(int v) { SetBounds(left_, top_, Width(), v); }
    virtual void SetBounds(int left, int top, int width, int height);
    Rect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    // Inner area in the control's own coordinates.
    virtual Rect ClientRect() const { return {0, 0, width_, height_}; }
    virtual int ClientWidth() const { return ClientRect().Width(); }
    virtual int ClientHeight() const { return ClientRect().Height(); }

    ui::Align Align() const { return align_; }
    void SetAlign(ui::Align a);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible together with every parent, up to a form that is shown.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool e);
    // Enabled together with every parent: what a user can reach.
    bool EffectivelyEnabled() const;

    // A control with ParentFont takes its parent's font and follows it;
    // setting a font of its own clears ParentFont.
    ui::Font Font() const { return font_; }
    void SetFont(const ui::Font& f);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    // The same rule for the colour.
    ui::Color Color() const { return color_; }
    void SetColor(ui::Color c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);

    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& h) { hint_ = h; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    ui::Cursor Cursor() const { return cursor_; }
    void SetCursor(ui::Cursor c);
    ui::PopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(ui::PopupMenu* m) { popupMenu_ = m; }

    // Focus is the form's active control; OnEnter runs when it arrives.
    // A disabled or hidden control does not take it.
    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;

    // Repaint draws now (when showing); Invalidate draws at the next paint.
    void Repaint();
    void Invalidate();
    void BringToFront();
    void SendToBack();

    NotifyEvent OnEnter, OnExit;
    KeyEvent OnKeyDown, OnKeyUp;
    KeyPressEvent OnKeyPress;
    MouseEvent OnMouseDown, OnMouseUp;
    MouseMoveEvent OnMouseMove;

    // Key dispatch shared by every widget of the layer: OnKeyDown (which may
    // set the key to 0), then the form's dialog keys (Enter: the default
    // button, Esc: the cancel button, while enabled), then the control's own
    // handling. Returns true when the key is used up.
    bool DispatchKeyDown(Word& key, ShiftState shift);
    // OnKeyPress; the key may be replaced or refused (0). Backspace (8)
    // passes through here too. Returns false when refused.
    bool DispatchKeyPress(char& key);
    void DispatchKeyUp(Word& key, ShiftState shift);
    void DispatchMouseDown(MouseButton b, ShiftState s, int x, int y);
    void DispatchMouseMove(ShiftState s, int x, int y);
    void DispatchMouseUp(MouseButton b, ShiftState s, int x, int y);

    // Scales designed geometry and fonts by m/d (see TForm::Loaded).
    virtual void ChangeScale(int m, int d);

    detail::Peer* peer() const { return peer_.get(); }

  protected:
    explicit Control(Component* owner);
    void AttachPeer(detail::Peer* peer);

    // The control's own reaction to a key after OnKeyDown; true = used up.
    virtual bool KeyDownDefault(Word& /*key*/, ShiftState /*shift*/) { return false; }
    // Whether Enter/Esc reach the control instead of the form's buttons.
    virtual bool WantsDialogKey(Word /*key*/) const { return false; }
    // A right button press; the default opens the pop-up menu there.
    virtual void ContextPopup(int x, int y);
    // Draws an own-drawn control.
    virtual void Paint(Canvas& /*canvas*/) {}
    virtual void FontChanged() {}
    virtual void ColorChanged() {}
    virtual void Resized() {}
    // The area aligned children share (inside borders and captions).
    virtual Rect AlignRect() const { return ClientRect(); }
    virtual void ApplyGeometry();
    void Realign();
    void RealignParent();
    void SetBoundsRaw(int left, int top, int width, int height);

    friend struct detail::Access;
    friend class TForm;

  private:
    void FollowParentFont();
    void FollowParentColor();

    std::unique_ptr<detail::Peer> peer_;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    ui::Align align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    ui::Font font_;
    bool parentFont_ = true;
    ui::Color color_ = clBtnFace;
    bool parentColor_ = false;
    AnsiString hint_;
    bool showHint_ = false;
    ui::Cursor cursor_ = crDefault;
    ui::PopupMenu* popupMenu_ = nullptr;
    bool realigning_ = false;
};

// Creates a designed control: owned by the parent's form (or by the parent
// when it is no control of a form), placed in parent, named, at the designed
// geometry, with its caption when it has one.
Component* DesignOwner(Control* parent);
template <class T> T* Make(Control* parent, const char* name, Geometry g, const AnsiString& caption = {}) {
    T* c = new T(DesignOwner(parent));
    c->SetName(name);
    c->SetBounds(g.Left, g.Top, g.Width, g.Height);
    c->SetParent(parent);
    if constexpr (requires { c->SetCaption(caption); }) {
        if (!caption.empty()) c->SetCaption(caption);
    }
    return c;
}
// Creates a component that is no control (image list, menu, dialog).
template <class T> T* Make(Component* owner, const char* name) {
    T* c = new T(owner);
    c->SetName(name);
    return c;
}

} // namespace ui
