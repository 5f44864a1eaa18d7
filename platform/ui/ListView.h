// Report-style list view, drawn by the layer through Canvas so that owner
// drawing per sub-item, selection and row geometry follow the old rules.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Core.h"
#include "platform/ui/Graphics.h"

namespace ui {

class ListView;

class ListColumn {
  public:
    int Width() const { return width_; }
    // Kept inside MinWidth..MaxWidth when those are set (> 0).
    void SetWidth(int w);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int w);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int w);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    int Index() const { return index_; }

  private:
    friend class ListColumns;
    friend class ListView;
    ListColumn(ListView& lv, int index) : lv_(lv), index_(index) {}
    ListView& lv_;
    int index_;
    int width_ = 50, minWidth_ = 0, maxWidth_ = 0;
    AnsiString caption_;
};

class ListColumns {
  public:
    explicit ListColumns(ListView& lv) : lv_(lv) {}
    ListColumn* Add();
    int Count() const { return int(cols_.size()); }
    ListColumn* operator[](int i) const { return cols_.at(std::size_t(i)).get(); }
    void Clear();
    // Left edge of column i inside a row (sum of the widths before it).
    int LeftOf(int i) const;
    int TotalWidth() const { return LeftOf(Count()); }

  private:
    ListView& lv_;
    std::vector<std::unique_ptr<ListColumn>> cols_;
};

class ListItem {
  public:
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i);
    const StringList& SubItems() const { return subItems_; }
    void AddSubItem(const AnsiString& s);
    void SetSubItem(int i, const AnsiString& s);
    int Index() const;
    bool Selected() const;
    // Selecting from code follows the same rule as a click (OnChanging, then
    // OnChange).
    void SetSelected(bool v);
    // The row's rectangle in the list's client coordinates (all columns).
    Rect DisplayRect() const;
    void* Data = nullptr;
    ListView& Owner() const { return lv_; }

  private:
    friend class ListItems;
    explicit ListItem(ListView& lv) : lv_(lv) {}
    ListView& lv_;
    AnsiString caption_;
    int imageIndex_ = -1;
    StringList subItems_;
};

class ListItems {
  public:
    explicit ListItems(ListView& lv) : lv_(lv) {}
    ListItem* Add();
    void Clear();
    void Delete(int i);
    int Count() const { return int(items_.size()); }
    ListItem* operator[](int i) const { return items_.at(std::size_t(i)).get(); }
    int IndexOf(const ListItem* item) const;

  private:
    ListView& lv_;
    std::vector<std::unique_ptr<ListItem>> items_;
};

using CustomDrawState = unsigned;
constexpr CustomDrawState cdsSelected = 1, cdsFocused = 2, cdsGrayed = 4;
using LVChangingEvent = std::function<void(Component* Sender, ListItem* Item, bool& AllowChange)>;
using LVChangeEvent = std::function<void(Component* Sender, ListItem* Item)>;
using LVCustomDrawSubItemEvent = std::function<void(Component* Sender, ListItem* Item, int SubItem,
                                                    CustomDrawState State, bool& DefaultDraw)>;

// Report list with one selected row at most. Selecting a row, by the user or
// by the program, runs OnChanging (which may refuse) with the old row still
// selected, then OnChange; both get the newly selected row, or the row that
// loses the selection when it is cleared. Each paint of a row first fills
// the row in the highlight colour when it is selected (or in Color), then
// calls OnCustomDrawSubItem once per sub-item 1 .. columns-1 in column order,
// at once, inside the paint; nothing is painted while the list is hidden.
// Row height: the SmallImages height, at least a text line.
class ListView : public Control {
  public:
    explicit ListView(Component* owner);
    ~ListView() override;

    ListColumns& Columns() { return columns_; }
    ListItems& Items() { return items_; }
    bool ShowColumnHeaders() const { return showHeaders_; }
    void SetShowColumnHeaders(bool v);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool v) { rowSelect_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool v);
    // False keeps the selection drawn while the list has no focus.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool v) { columnClick_ = v; }
    ImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(ImageList* il);

    ListItem* Selected() const { return selected_; }
    void SetSelected(ListItem* item);
    int ItemIndex() const;
    void SetItemIndex(int i);
    ListItem* TopItem() const;
    int TopIndex() const { return top_; }
    void SetTopIndex(int i);
    void MakeVisible(int i);
    // Rows that fit whole in the client area.
    int VisibleRowCount() const;
    int RowHeight() const;
    int HeaderHeight() const;
    // Row under a client point, -1 when none.
    int RowAt(int x, int y) const;
    ui::Canvas& Canvas() { return canvas_; }
    Rect ClientRect() const override;

    LVChangingEvent OnChanging;
    LVChangeEvent OnChange;
    LVCustomDrawSubItemEvent OnCustomDrawSubItem;

    void ChangeScale(int m, int d) override;
    void Changed(); // content or geometry changed: new scroll range, repaint

  protected:
    void Paint(ui::Canvas& c) override;
    bool KeyDownDefault(Word& key, ShiftState shift) override;
    void ContextPopup(int x, int y) override;
    void Resized() override { Changed(); }

  private:
    friend class ListItems;
    friend struct ListViewAccess;
    void ItemRemoved(ListItem* item);
    void ClickRow(int x, int y);
    ListColumns columns_;
    ListItems items_;
    bool showHeaders_ = true, rowSelect_ = false, readOnly_ = false, gridLines_ = false,
         hideSelection_ = true, columnClick_ = true;
    ImageList* smallImages_ = nullptr;
    ListItem* selected_ = nullptr;
    int top_ = 0;
    ui::Canvas canvas_;
};

} // namespace ui
