// Standard controls. Label, panel, group box and bevel are drawn through
// Canvas; the others wrap Qt widgets and enforce the old event rules in the
// wrapper (a combo reports only the user's choice, a check box every change).
#include "platform/ui/StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

namespace {

// Lines of a 3D edge: top and left in one colour, bottom and right in the other.
void Edge(Canvas& c, const Rect& r, Color topLeft, Color bottomRight) {
    // The end points lie one pixel past the edge, as for a LineTo that leaves out its last pixel.
    // The second colour starts one row down, so the top right corner keeps the first colour, while
    // the bottom left corner is overdrawn by the second.
    c.Pen.Color = topLeft;
    c.MoveTo(r.Left, r.Bottom - 1);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Right, r.Top);
    c.Pen.Color = bottomRight;
    c.MoveTo(r.Right - 1, r.Top + 1);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Left - 1, r.Bottom - 1);
}

void ApplyPalette(QWidget* w, Color bg, const Font& f, bool fill) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, detail::QCol(bg));
    pal.setColor(QPalette::WindowText, detail::QCol(f.Color));
    pal.setColor(QPalette::ButtonText, detail::QCol(f.Color));
    pal.setColor(QPalette::Text, detail::QCol(f.Color));
    // Base is the colour behind the text in entry fields. The edit and the combo box pass true to
    // have it follow their colour; the check box passes false and leaves it alone.
    if (fill) pal.setColor(QPalette::Base, detail::QCol(bg));
    w->setPalette(pal);
}

QIcon IconOf(const Bitmap& b) {
    // An empty bitmap gives a null icon, so setting one as the glyph removes the picture.
    if (b.Empty()) return QIcon();
    return QIcon(QPixmap::fromImage(b.impl()->Image()));
}

} // namespace

// ---- Label -----------------------------------------------------------------

Label::Label(Component* owner) : Control(owner) {
    SetParentColor(true);
    auto* w = new detail::PaintedWidget(this, canvas_);
    w->setFocusPolicy(Qt::NoFocus);
    AttachPeer(new detail::Peer(this, w));
}

// Splits at CR, LF or CR LF, and takes out the & marks. "&Save && exit" becomes "Save & exit" with
// underline 0, the offset of the S. Only the first mark on a line counts, a single & at the very
// end is kept as text, and an empty caption still gives one line.
std::vector<Label::Line> Label::SplitCaption(const AnsiString& caption) {
    std::vector<Line> lines(1);
    for (std::size_t i = 0; i < caption.size(); ++i) {
        char ch = caption[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else if (ch == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && lines.back().underline < 0)
                lines.back().underline = int(lines.back().text.size());
            lines.back().text += caption[i];
        } else {
            lines.back().text += ch;
        }
    }
    return lines;
}

void Label::SetCaption(const AnsiString& c) {
    caption_ = c;
    AdjustSize();
    Invalidate();
}
void Label::SetAlignment(ui::Alignment a) {
    alignment_ = a;
    Invalidate();
}
void Label::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustSize();
}
void Label::SetTransparent(bool v) {
    transparent_ = v;
    Invalidate();
}

void Label::AdjustSize() {
    if (!autoSize_) return;
    // Measuring can happen before any paint, so the canvas is given the current font first. Each
    // line is as high as "W", blank ones too, and the longest line sets the width: three lines of
    // height 13 make a label 39 high.
    canvas_.Font = Font();
    int w = 0, h = canvas_.TextHeight("W");
    std::vector<Line> lines = SplitCaption(caption_);
    for (const Line& l : lines)
        w = std::max(w, canvas_.TextWidth(l.text));
    // Growing keeps the left edge (the old labels grow to the right).
    SetBounds(Left(), Top(), w, h * int(lines.size()));
}

void Label::Paint(ui::Canvas& c) {
    if (!transparent_) c.FillRect(ClientRect());
    // With a clear brush the text leaves the pixels behind it as they are, which a transparent
    // label relies on.
    c.Brush.Style = bsClear;
    int th = c.TextHeight("W");
    int y = 0;
    for (const Line& l : SplitCaption(caption_)) {
        int tw = c.TextWidth(l.text);
        int x = alignment_ == taCenter ? (Width() - tw) / 2 : alignment_ == taRightJustify ? Width() - tw : 0;
        c.TextOut(x, y, l.text);
        if (l.underline >= 0) {
            // The mark's position is the width of the text before it and its length the width of
            // that one character, so it fits proportional fonts.
            int ux = x + c.TextWidth(l.text.substr(0, std::size_t(l.underline)));
            int uw = c.TextWidth(l.text.substr(std::size_t(l.underline), 1));
            c.Pen.Color = c.Font.Color;
            c.MoveTo(ux, y + th - 2);
            c.LineTo(ux + uw, y + th - 2);
        }
        y += th;
    }
}

// ---- Panel -----------------------------------------------------------------

Panel::Panel(Component* owner) : Control(owner) {
    auto* w = new detail::PaintedWidget(this, canvas_);
    w->setFocusPolicy(Qt::NoFocus);
    AttachPeer(new detail::Peer(this, w));
}

void Panel::SetCaption(const AnsiString& c) {
    caption_ = c;
    Invalidate();
}
void Panel::SetAlignment(ui::Alignment a) {
    alignment_ = a;
    Invalidate();
}
void Panel::SetBevelOuter(PanelBevel b) {
    outer_ = b;
    Realign();
    Invalidate();
}
void Panel::SetBevelInner(PanelBevel b) {
    inner_ = b;
    Realign();
    Invalidate();
}
void Panel::SetBevelWidth(int w) {
    bevelWidth_ = w;
    Realign();
    Invalidate();
}
void Panel::SetBorderWidth(int w) {
    borderWidth_ = w;
    Realign();
    Invalidate();
}
void Panel::SetBorderStyle(ui::BorderStyle b) {
    borderStyle_ = b;
    Realign();
    Invalidate();
}

Rect Panel::AlignRect() const {
    // The inset must match what Paint draws, or aligned children would cover the bevels. A single
    // border, BorderWidth 2 and both bevels at BevelWidth 1 give 2 + 1 + 1 + 1 = 5 on each side.
    int inset = borderWidth_ + (borderStyle_ == bsSingle ? 1 : 0);
    if (outer_ != bvNone) inset += bevelWidth_;
    if (inner_ != bvNone) inset += bevelWidth_;
    return ClientRect().Inflated(-inset, -inset);
}

void Panel::Paint(ui::Canvas& c) {
    Rect r = ClientRect();
    c.FillRect(r);
    if (borderStyle_ == bsSingle) {
        c.Brush.Color = clWindowFrame;
        c.FrameRect(r);
        r = r.Inflated(-1, -1);
    }
    // Draws one ring per pixel of BevelWidth and shrinks r each time, so the next part starts
    // inside it. A style other than none, lowered or raised draws nothing but still takes its
    // space, as AlignRect counts it.
    auto bevel = [&](PanelBevel b) {
        if (b == bvNone) return;
        for (int i = 0; i < bevelWidth_; ++i) {
            if (b == bvLowered)
                Edge(c, r, clBtnShadow, clBtnHighlight);
            else if (b == bvRaised)
                Edge(c, r, clBtnHighlight, clBtnShadow);
            r = r.Inflated(-1, -1);
        }
    };
    bevel(outer_);
    r = r.Inflated(-borderWidth_, -borderWidth_);
    bevel(inner_);
    if (caption_.empty()) return;
    c.Brush.Style = bsClear;
    int tw = c.TextWidth(caption_), th = c.TextHeight(caption_);
    // Centred text uses the full width of the panel. Left and right justified text use what is
    // left of r, one pixel inside the inner bevel.
    int x = alignment_ == taCenter        ? (Width() - tw) / 2
            : alignment_ == taLeftJustify ? r.Left + 1
                                          : r.Right - 1 - tw;
    c.TextOut(x, (Height() - th) / 2, caption_);
}

// ---- GroupBox --------------------------------------------------------------

GroupBox::GroupBox(Component* owner) : Control(owner) {
    SetParentColor(true);
    auto* w = new detail::PaintedWidget(this, canvas_);
    w->setFocusPolicy(Qt::NoFocus);
    AttachPeer(new detail::Peer(this, w));
}

void GroupBox::SetCaption(const AnsiString& c) {
    caption_ = c;
    Invalidate();
}

Rect GroupBox::AlignRect() const {
    // Uses a canvas of its own, so the measurement depends only on the box's font and not on what
    // was last painted.
    ui::Canvas measure;
    measure.Font = Font();
    return {2, measure.TextHeight("W") + 2, Width() - 2, Height() - 2};
}

void GroupBox::Paint(ui::Canvas& c) {
    c.FillRect(ClientRect());
    int th = c.TextHeight("W");
    // The frame starts halfway down the caption, so the text sits across the top line. With a text
    // height of 16 the line is at y = 8.
    Rect frame{0, th / 2, Width(), Height()};
    c.Brush.Color = clBtnShadow;
    // Two frames one pixel apart, the dark one first and the light one over it, look like a
    // groove.
    c.FrameRect({frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1});
    c.Brush.Color = clBtnHighlight;
    c.FrameRect({frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom});
    if (caption_.empty()) return;
    // The text needs a solid brush in the box's colour to cover the frame line behind it, and the
    // brush still holds the highlight colour from the frame.
    c.Brush.Color = Color();
    c.Brush.Style = bsSolid;
    c.TextOut(8, 0, caption_);
}

// ---- Bevel -----------------------------------------------------------------

Bevel::Bevel(Component* owner) : Control(owner) {
    auto* w = new detail::PaintedWidget(this, canvas_);
    w->setFocusPolicy(Qt::NoFocus);
    // Clicks and moves pass through to whatever lies under the bevel.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    AttachPeer(new detail::Peer(this, w));
}

void Bevel::SetShape(BevelShape s) {
    shape_ = s;
    Invalidate();
}
void Bevel::SetStyle(BevelStyle s) {
    style_ = s;
    Invalidate();
}

void Bevel::Paint(ui::Canvas& c) {
    // The first colour goes to the upper or left line and the second to the lower or right one.
    // Lowered puts the shadow first, and raised swaps the two.
    ui::Color a = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    ui::Color b = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    Rect r = ClientRect();
    auto hline = [&](int y, ui::Color col) {
        c.Pen.Color = col;
        c.MoveTo(0, y);
        c.LineTo(r.Right, y);
    };
    auto vline = [&](int x, ui::Color col) {
        c.Pen.Color = col;
        c.MoveTo(x, 0);
        c.LineTo(x, r.Bottom);
    };
    switch (shape_) {
    case bsBox:
        Edge(c, r, a, b);
        break;
    case bsFrame:
        Edge(c, {0, 0, r.Right - 1, r.Bottom - 1}, a, a);
        Edge(c, {1, 1, r.Right, r.Bottom}, b, b);
        break;
    case bsTopLine:
        hline(0, a);
        hline(1, b);
        break;
    case bsBottomLine:
        // The last two rows inside the bevel: at a height of 20 these are rows 18 and 19.
        hline(r.Bottom - 2, a);
        hline(r.Bottom - 1, b);
        break;
    case bsLeftLine:
        vline(0, a);
        vline(1, b);
        break;
    case bsRightLine:
        vline(r.Right - 2, a);
        vline(r.Right - 1, b);
        break;
    case bsSpacer:
        break;
    }
}

// ---- Button ----------------------------------------------------------------

Button::Button(Component* owner) : Control(owner) {
    auto* w = new detail::Hosted<QPushButton>(this);
    // Without this, Qt makes a push button in a dialog the default one when it gets the focus.
    // Here only SetDefault decides that.
    w->setAutoDefault(false);
    QObject::connect(w, &QPushButton::clicked, [this] {
        if (!detail::DispatchBlocked(this)) Click();
    });
    AttachPeer(new detail::Peer(this, w));
}

void Button::SetCaption(const AnsiString& c) {
    caption_ = c;
    static_cast<QPushButton*>(peer()->widget.data())->setText(detail::Q(c));
}

void Button::SetDefault(bool v) {
    default_ = v;
    static_cast<QPushButton*>(peer()->widget.data())->setDefault(v);
}

void Button::SetGlyph(const Bitmap& b) {
    glyph_ = b;
    auto* w = static_cast<QPushButton*>(peer()->widget.data());
    w->setIcon(IconOf(b));
    // Qt would otherwise shrink a large glyph to the style's own icon size.
    w->setIconSize(QSize(b.Width(), b.Height()));
}

// The form gets the modal result before OnClick runs, so a result set by the handler comes last. A
// call from code takes this same path but skips the DispatchBlocked test made for user clicks.
void Button::Click() {
    if (modalResult_ != mrNone) {
        if (TForm* f = ParentForm()) f->SetModalResult(modalResult_);
    }
    Invoke(OnClick, this);
}

bool Button::KeyDownDefault(Word& key, ShiftState) {
    if (key != VK_RETURN) return false;
    Click();
    return true;
}

// ---- SpeedButton -----------------------------------------------------------

namespace {
class SpeedWidget : public detail::Hosted<QToolButton> {
  public:
    using Hosted::Hosted;

  protected:
    // Down is the layer's to decide (groups), not Qt's toggling.
    void nextCheckState() override {}
};
} // namespace

SpeedButton::SpeedButton(Component* owner) : Control(owner) {
    auto* w = new SpeedWidget(this);
    w->setCheckable(true);
    // Clicking a speed button leaves the focus in the control that had it.
    w->setFocusPolicy(Qt::NoFocus);
    w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QObject::connect(w, &QToolButton::clicked, [this] {
        if (!detail::DispatchBlocked(this)) Click();
    });
    AttachPeer(new detail::Peer(this, w));
}

void SpeedButton::Sync() {
    auto* w = static_cast<QToolButton*>(peer()->widget.data());
    // The state flows one way, from down_ to the widget, and the blocked signals keep it from
    // coming back as an event.
    QSignalBlocker block(w);
    w->setChecked(down_);
}

void SpeedButton::SetCaption(const AnsiString& c) {
    caption_ = c;
    static_cast<QToolButton*>(peer()->widget.data())->setText(detail::Q(c));
}
void SpeedButton::SetFlat(bool v) {
    flat_ = v;
    static_cast<QToolButton*>(peer()->widget.data())->setAutoRaise(v);
}
void SpeedButton::SetGlyph(const Bitmap& b) {
    glyph_ = b;
    auto* w = static_cast<QToolButton*>(peer()->widget.data());
    w->setIcon(IconOf(b));
    w->setIconSize(QSize(b.Width(), b.Height()));
}

void SpeedButton::SetDown(bool d) {
    // A button in group 0 cannot stay down, so for it a click only runs OnClick.
    if (groupIndex_ == 0) d = false;
    if (d == down_) return;
    down_ = d;
    // Only siblings under the same parent form a group. Their down_ is written directly, because
    // SetDown would search the group again, and their OnClick does not run.
    if (d && Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<SpeedButton*>(Parent()->Controls(i));
            if (other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
                other->down_ = false;
                other->Sync();
            }
        }
    }
    Sync();
}

void SpeedButton::Click() {
    // A button that is up goes down. One that is down goes up only with allowAllUp_; without it
    // SetDown(true) changes nothing. OnClick runs in each case, after the state is settled.
    if (groupIndex_ > 0) SetDown(down_ && allowAllUp_ ? false : true);
    Invoke(OnClick, this);
}

// ---- CheckBox --------------------------------------------------------------

namespace {
class CheckWidget : public detail::Hosted<QCheckBox> {
  public:
    CheckWidget(CheckBox* b) : Hosted<QCheckBox>(b), box(b) {}
    CheckBox* box;

  protected:
    // A user's click goes through SetChecked, the one place that runs OnClick.
    void nextCheckState() override {
        // This replaces Qt's own toggling, so while dispatch is blocked a click leaves the box as
        // it was.
        if (!detail::DispatchBlocked(box)) box->SetChecked(!box->Checked());
    }
};
} // namespace

CheckBox::CheckBox(Component* owner) : Control(owner) {
    SetParentColor(true);
    auto* w = new CheckWidget(this);
    // Makes Qt fill the widget with the palette's Window colour, which ApplyPalette sets from
    // Color.
    w->setAutoFillBackground(true);
    AttachPeer(new detail::Peer(this, w));
}

void CheckBox::SetCaption(const AnsiString& c) {
    caption_ = c;
    static_cast<QCheckBox*>(peer()->widget.data())->setText(detail::Q(c));
}

void CheckBox::SetChecked(bool v) {
    // Setting the value it already has does not run OnClick.
    if (v == checked_) return;
    checked_ = v;
    auto* w = static_cast<QCheckBox*>(peer()->widget.data());
    {
        // The block ends before OnClick runs, so the handler sees the new state on both sides and
        // may call SetChecked again with signals working normally.
        QSignalBlocker block(w);
        w->setChecked(v);
    }
    Invoke(OnClick, this);
}

void CheckBox::ColorChanged() {
    ApplyPalette(peer()->widget, Color(), Font(), false);
}
void CheckBox::FontChanged() {
    ApplyPalette(peer()->widget, Color(), Font(), false);
}

// ---- Edit ------------------------------------------------------------------

namespace {
class EditWidget : public detail::Hosted<QLineEdit> {
  public:
    EditWidget(Edit* e) : Hosted<QLineEdit>(e), edit(e) {}
    Edit* edit;

  protected:
    bool TypeChar(char ch) override {
        // Returning true reports the character as handled even when it is dropped, as here and for
        // control characters other than backspace.
        if (isReadOnly()) return true;
        if (ch == 8)
            backspace();
        else if (static_cast<unsigned char>(ch) >= 32)
            insert(detail::Q(std::string(1, ch)));
        return true;
    }
};
QLineEdit* LineOf(const Edit* e) {
    return static_cast<QLineEdit*>(e->peer()->widget.data());
}
} // namespace

Edit::Edit(Component* owner) : Control(owner) {
    SetColor(clWindow);
    auto* w = new EditWidget(this);
    // textChanged also fires for changes made by the program, so SetText and ReplaceSelection run
    // OnChange too. Setting the text it already holds does not.
    QObject::connect(w, &QLineEdit::textChanged, [this] {
        if (!detail::DispatchBlocked(this)) Invoke(OnChange, this);
    });
    AttachPeer(new detail::Peer(this, w));
    // SetColor ran before there was a peer to take the palette, so it is applied now.
    ColorChanged();
}

AnsiString Edit::Text() const {
    return detail::A(LineOf(this)->text());
}
void Edit::SetText(const AnsiString& t) {
    LineOf(this)->setText(detail::Q(t));
}
int Edit::SelStart() const {
    QLineEdit* w = LineOf(this);
    // With a selection the cursor may stand at either end, so the selection's own start is
    // returned.
    return w->hasSelectedText() ? w->selectionStart() : w->cursorPosition();
}
void Edit::SetSelStart(int s) {
    // Moving the cursor drops the selection, so set SelStart first and SelLength after it.
    LineOf(this)->setCursorPosition(s);
}
int Edit::SelLength() const {
    return int(LineOf(this)->selectedText().size());
}
void Edit::SetSelLength(int n) {
    int s = SelStart();
    LineOf(this)->setSelection(s, n);
}
AnsiString Edit::SelText() const {
    return detail::A(LineOf(this)->selectedText());
}
void Edit::SelectAll() {
    LineOf(this)->selectAll();
}
void Edit::ReplaceSelection(const AnsiString& t) {
    // Takes the place of the selected text, or goes in at the cursor when nothing is selected.
    LineOf(this)->insert(detail::Q(t));
}
void Edit::SetMaxLength(int n) {
    maxLength_ = n;
    // Zero or less means no limit of its own, and the field goes back to Qt's default maximum.
    LineOf(this)->setMaxLength(n > 0 ? n : 32767);
}
void Edit::SetReadOnly(bool v) {
    readOnly_ = v;
    LineOf(this)->setReadOnly(v);
}
void Edit::ColorChanged() {
    if (peer()) ApplyPalette(peer()->widget, Color(), Font(), true);
}
void Edit::FontChanged() {
    if (peer()) ApplyPalette(peer()->widget, Color(), Font(), true);
}

// ---- ComboBox --------------------------------------------------------------

int ComboItems::Add(const AnsiString& s) {
    items_.push_back(s);
    box_.ItemsChanged();
    return Count() - 1;
}
void ComboItems::Clear() {
    items_.clear();
    // The old index would point at nothing, so it is reset before the widget is rebuilt. OnChange
    // does not run.
    box_.itemIndex_ = -1;
    box_.ItemsChanged();
}
void ComboItems::Set(int i, const AnsiString& s) {
    items_.at(std::size_t(i)) = s;
    box_.ItemsChanged();
}

namespace {
QComboBox* ComboOf(const ComboBox* c) {
    return static_cast<QComboBox*>(c->peer()->widget.data());
}
} // namespace

ComboBox::ComboBox(Component* owner) : Control(owner), items_(*this) {
    SetColor(clWindow);
    auto* w = new detail::Hosted<QComboBox>(this);
    w->setEditable(false);
    // activated fires only when the user picks an entry, even the one already selected, so
    // OnChange can run without a new index.
    QObject::connect(w, &QComboBox::activated, [this](int i) {
        if (!detail::DispatchBlocked(this)) Choose(i);
    });
    AttachPeer(new detail::Peer(this, w));
}

void ComboBox::ItemsChanged() {
    QComboBox* w = ComboOf(this);
    // Clearing and refilling moves Qt's current index, for instance to the first item added to an
    // empty list. The signals are blocked meanwhile, and itemIndex_, which holds the real
    // selection, is put back at the end.
    QSignalBlocker block(w);
    w->clear();
    for (const AnsiString& s : items_.Strings())
        w->addItem(detail::Q(s));
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    w->setCurrentIndex(itemIndex_);
}

void ComboBox::SetItemIndex(int i) {
    // An index out of range clears the selection: with three items, 3 becomes -1.
    if (i < -1 || i >= items_.Count()) i = -1;
    itemIndex_ = i;
    QComboBox* w = ComboOf(this);
    QSignalBlocker block(w);
    w->setCurrentIndex(i);
}

AnsiString ComboBox::Text() const {
    return itemIndex_ >= 0 ? items_[itemIndex_] : AnsiString();
}

void ComboBox::Choose(int i) {
    // The index is stored before OnChange, so the handler already reads the new Text.
    SetItemIndex(i);
    Invoke(OnChange, this);
}

void ComboBox::ChangeScale(int m, int d) {
    // Item height scales with the rest of the control: 16 with m = 120 and d = 96 becomes 20.
    if (m != d) itemHeight_ = MulDiv(itemHeight_, m, d);
    Control::ChangeScale(m, d);
}

void ComboBox::ColorChanged() {
    if (peer()) ApplyPalette(peer()->widget, Color(), Font(), true);
}
void ComboBox::FontChanged() {
    if (peer()) ApplyPalette(peer()->widget, Color(), Font(), true);
}

// ---- ProgressBar -----------------------------------------------------------

ProgressBar::ProgressBar(Component* owner) : Control(owner) {
    auto* w = new detail::Hosted<QProgressBar>(this);
    w->setTextVisible(false);
    w->setFocusPolicy(Qt::NoFocus);
    AttachPeer(new detail::Peer(this, w));
    Sync();
}

void ProgressBar::Sync() {
    auto* w = static_cast<QProgressBar*>(peer()->widget.data());
    // A maximum below the minimum is raised to it, here and in SetPosition, where std::clamp needs
    // its bounds in order.
    w->setRange(min_, std::max(min_, max_));
    w->setValue(position_);
}
void ProgressBar::SetMin(int v) {
    min_ = v;
    SetPosition(position_);
}
void ProgressBar::SetMax(int v) {
    max_ = v;
    // Clamps the position to the new range: with position 80, a maximum of 50 moves it to 50, and
    // raising the maximum later does not bring 80 back.
    SetPosition(position_);
}
void ProgressBar::SetPosition(int v) {
    position_ = std::clamp(v, min_, std::max(min_, max_));
    Sync();
}

// ---- PaintBox --------------------------------------------------------------

struct PaintBox::Impl {
    // The picture kept between paints. blitOnly asks the next paint to copy it without running
    // OnPaint, and inPaint is true while OnPaint runs. The widget holds references to all three.
    Bitmap backing;
    bool blitOnly = false;
    bool inPaint = false;
};

namespace {
class PaintBoxWidget : public detail::Hosted<QWidget> {
  public:
    PaintBoxWidget(PaintBox* b, Bitmap& backing, bool& blitOnly, bool& inPaint)
        : Hosted<QWidget>(b), box(b), backing_(backing), blitOnly_(blitOnly), inPaint_(inPaint) {}
    PaintBox* box;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (detail::DispatchBlocked(box)) return;
        // A full paint starts from the box's font and colour and a fresh pen, so settings left by
        // earlier drawing do not carry over. The picture itself is not cleared, and pixels that
        // OnPaint leaves alone stay.
        if (!blitOnly_) {
            Canvas& c = backing_.Canvas();
            c.Font = box->Font();
            c.Brush = Brush{box->Color(), bsSolid};
            c.Pen = Pen{};
            inPaint_ = true;
            Invoke(box->OnPaint, box);
            inPaint_ = false;
        }
        // The request counts for one paint only; the next one runs OnPaint again unless something
        // has been drawn in between.
        blitOnly_ = false;
        QPainter p(this);
        p.drawImage(0, 0, backing_.impl()->Image());
    }

  private:
    Bitmap& backing_;
    bool& blitOnly_;
    bool& inPaint_;
};
} // namespace

PaintBox::PaintBox(Component* owner) : Control(owner), impl_(std::make_unique<Impl>()) {
    SetParentColor(true);
    auto* w = new PaintBoxWidget(this, impl_->backing, impl_->blitOnly, impl_->inPaint);
    w->setFocusPolicy(Qt::NoFocus);
    // Runs when the backing canvas is drawn on. Inside OnPaint it must do nothing, or every paint
    // would ask for another without end. Outside, the drawing is kept and shown without OnPaint,
    // which could paint over it. update() only queues, so several drawing calls share one paint.
    impl_->backing.Canvas().impl()->changed = [this, w] {
        if (impl_->inPaint) return;
        impl_->blitOnly = true;
        w->update();
    };
    AttachPeer(new detail::Peer(this, w));
}

PaintBox::~PaintBox() {
    // The callback captures this box and its widget, so it is removed before either goes away.
    impl_->backing.Canvas().impl()->changed = nullptr;
}

ui::Canvas& PaintBox::Canvas() {
    return impl_->backing.Canvas();
}

void PaintBox::Resized() {
    impl_->backing.SetSize(Width(), Height());
    // Cleared after SetSize, so a change reported by the resizing cannot turn the next paint into
    // a plain copy; the new size needs OnPaint.
    impl_->blitOnly = false;
    Invalidate();
}

} // namespace ui
