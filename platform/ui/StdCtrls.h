// The standard controls the windows are built from: label, panel, group box,
// bevel, button, speed button, check box, edit, drop-down list, progress bar
// and paint box, each with the old library's event rules.
#pragma once
#include "platform/ui/Core.h"
#include "platform/ui/Form.h"
#include "platform/ui/Graphics.h"

namespace ui {

enum class Alignment { LeftJustify, RightJustify, Center };
constexpr Alignment taLeftJustify = Alignment::LeftJustify, taRightJustify = Alignment::RightJustify,
                    taCenter = Alignment::Center;

// Text with "\r" line breaks; "&" underlines the next letter ("&&" is a
// plain "&"). AutoSize fits the control to the text.
class Label : public Control {
  public:
    explicit Label(Component* owner);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    ui::Alignment Alignment() const { return alignment_; }
    void SetAlignment(ui::Alignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    ui::Canvas& Canvas() { return canvas_; }

    // The caption split into lines, without the "&" marks, and for each line
    // the index of its underlined character (-1 when none).
    struct Line {
        AnsiString text;
        int underline = -1;
    };
    static std::vector<Line> SplitCaption(const AnsiString& caption);

  protected:
    void Paint(ui::Canvas& c) override;
    void FontChanged() override { AdjustSize(); }

  private:
    void AdjustSize();
    AnsiString caption_;
    ui::Alignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
    ui::Canvas canvas_;
};

enum class PanelBevel { None, Lowered, Raised, Space };
constexpr PanelBevel bvNone = PanelBevel::None, bvLowered = PanelBevel::Lowered,
                     bvRaised = PanelBevel::Raised, bvSpace = PanelBevel::Space;

class Panel : public Control {
  public:
    explicit Panel(Component* owner);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    ui::Alignment Alignment() const { return alignment_; }
    void SetAlignment(ui::Alignment a);
    PanelBevel BevelOuter() const { return outer_; }
    void SetBevelOuter(PanelBevel b);
    PanelBevel BevelInner() const { return inner_; }
    void SetBevelInner(PanelBevel b);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);
    ui::BorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(ui::BorderStyle b);
    ui::Canvas& Canvas() { return canvas_; }

  protected:
    void Paint(ui::Canvas& c) override;
    Rect AlignRect() const override;

  private:
    AnsiString caption_;
    ui::Alignment alignment_ = taCenter;
    PanelBevel outer_ = bvRaised, inner_ = bvNone;
    int bevelWidth_ = 1, borderWidth_ = 0;
    ui::BorderStyle borderStyle_ = bsNone;
    ui::Canvas canvas_;
};

class GroupBox : public Control {
  public:
    explicit GroupBox(Component* owner);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    ui::Canvas& Canvas() { return canvas_; }

  protected:
    void Paint(ui::Canvas& c) override;
    Rect AlignRect() const override;

  private:
    AnsiString caption_;
    ui::Canvas canvas_;
};

enum class BevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
constexpr BevelShape bsBox = BevelShape::Box, bsFrame = BevelShape::Frame, bsTopLine = BevelShape::TopLine,
                     bsBottomLine = BevelShape::BottomLine, bsLeftLine = BevelShape::LeftLine,
                     bsRightLine = BevelShape::RightLine, bsSpacer = BevelShape::Spacer;
enum class BevelStyle { Lowered, Raised };
constexpr BevelStyle bsLowered = BevelStyle::Lowered, bsRaised = BevelStyle::Raised;

// Drawn only; takes no input.
class Bevel : public Control {
  public:
    explicit Bevel(Component* owner);
    BevelShape Shape() const { return shape_; }
    void SetShape(BevelShape s);
    BevelStyle Style() const { return style_; }
    void SetStyle(BevelStyle s);

  protected:
    void Paint(ui::Canvas& c) override;

  private:
    BevelShape shape_ = bsBox;
    BevelStyle style_ = bsLowered;
    ui::Canvas canvas_;
};

// Push button. A click sets the form's ModalResult to the button's (when
// not mrNone) and then runs OnClick. Enter works the Default button and Esc
// the Cancel button while they are enabled and visible.
class Button : public Control {
  public:
    explicit Button(Component* owner);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int r) { modalResult_ = r; }
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    // A small picture left of the caption (the windows draw theirs).
    const Bitmap& Glyph() const { return glyph_; }
    void SetGlyph(const Bitmap& b);
    // What a user's click does.
    void Click();
    NotifyEvent OnClick;

  protected:
    bool WantsDialogKey(Word key) const override { return key == VK_RETURN; }
    bool KeyDownDefault(Word& key, ShiftState shift) override;

  private:
    AnsiString caption_;
    int modalResult_ = mrNone;
    bool default_ = false, cancel_ = false;
    Bitmap glyph_;
};

// A button that can stay down. Buttons of one parent with the same
// GroupIndex (> 0) form a group in which putting one down releases the
// others. Setting Down from code runs no handler; a click puts a grouped
// button down and then runs OnClick.
class SpeedButton : public Control {
  public:
    explicit SpeedButton(Component* owner);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int g) { groupIndex_ = g; }
    bool Down() const { return down_; }
    void SetDown(bool d);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v) { allowAllUp_ = v; }
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    const Bitmap& Glyph() const { return glyph_; }
    void SetGlyph(const Bitmap& b);
    void Click();
    NotifyEvent OnClick;

  private:
    void Sync();
    AnsiString caption_;
    int groupIndex_ = 0;
    bool down_ = false, allowAllUp_ = false, flat_ = false;
    Bitmap glyph_;
};

// Check box. Every change of Checked runs OnClick, whether the user or the
// program makes it; setting the value it already has runs nothing.
class CheckBox : public Control {
  public:
    explicit CheckBox(Component* owner);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    NotifyEvent OnClick;

  protected:
    void ColorChanged() override;
    void FontChanged() override;

  private:
    AnsiString caption_;
    bool checked_ = false;
};

// One-line edit box. Setting Text runs OnChange (when it changes the text),
// as typing does. Typed characters pass OnKeyDown and OnKeyPress (which may
// replace or refuse them, backspace #8 included) before they reach the text.
class Edit : public Control {
  public:
    explicit Edit(Component* owner);
    AnsiString Text() const;
    void SetText(const AnsiString& t);
    // Caret position (0-based) and selection, in characters.
    int SelStart() const;
    void SetSelStart(int s);
    int SelLength() const;
    void SetSelLength(int n);
    AnsiString SelText() const;
    void SelectAll();
    // Replaces the selection (or inserts at the caret), as typing would, so
    // it can be undone.
    void ReplaceSelection(const AnsiString& t);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    NotifyEvent OnChange;

  protected:
    void ColorChanged() override;
    void FontChanged() override;

  private:
    int maxLength_ = 0;
    bool readOnly_ = false;
};

class ComboBox;
// A combo box's list of item texts.
class ComboItems {
  public:
    explicit ComboItems(ComboBox& box) : box_(box) {}
    int Add(const AnsiString& s);
    void Clear();
    int Count() const { return int(items_.size()); }
    const AnsiString& operator[](int i) const { return items_.at(std::size_t(i)); }
    void Set(int i, const AnsiString& s);
    int IndexOf(const AnsiString& s) const { return rtl::IndexOf(items_, s); }
    const StringList& Strings() const { return items_; }

  private:
    ComboBox& box_;
    StringList items_;
};

// Drop-down list (no typing). ItemIndex set by the program runs no OnChange;
// a user's choice does (also when it chooses the item already shown).
class ComboBox : public Control {
  public:
    explicit ComboBox(Component* owner);
    ComboItems& Items() { return items_; }
    const ComboItems& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);
    // The selected item's text, "" with none.
    AnsiString Text() const;
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h) { itemHeight_ = h; }
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int n) { dropDownCount_ = n; }
    // What a user's choice does: select item i, then OnChange.
    void Choose(int i);
    NotifyEvent OnChange;
    void ChangeScale(int m, int d) override;

  protected:
    void ColorChanged() override;
    void FontChanged() override;

  private:
    friend class ComboItems;
    void ItemsChanged();
    ComboItems items_;
    int itemIndex_ = -1;
    int itemHeight_ = 16;
    int dropDownCount_ = 8;
};

class ProgressBar : public Control {
  public:
    explicit ProgressBar(Component* owner);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v);
    void SetMax(int v);
    // Kept inside Min..Max.
    void SetPosition(int v);

  private:
    void Sync();
    int min_ = 0, max_ = 100, position_ = 0;
};

// A drawing area with a canvas that keeps what is drawn on it, also outside
// OnPaint (drawing at once is how the windows update a preview). OnPaint
// runs when the area is invalidated or first shown.
class PaintBox : public Control {
  public:
    explicit PaintBox(Component* owner);
    ~PaintBox() override;
    ui::Canvas& Canvas();
    NotifyEvent OnPaint;

  protected:
    void Resized() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ui
