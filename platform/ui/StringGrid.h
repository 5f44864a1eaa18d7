// Text grid with fixed rows and columns, row and range selection and an
// in-place editor, drawn by the layer through Canvas.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Core.h"
#include "platform/ui/Graphics.h"

namespace ui {

using GridOptions = unsigned;
constexpr GridOptions goFixedVertLine = 1, goFixedHorzLine = 2, goVertLine = 4, goHorzLine = 8,
                      goRangeSelect = 16, goDrawFocusSelected = 32, goRowSizing = 64, goColSizing = 128,
                      goEditing = 1024, goTabs = 2048, goRowSelect = 4096, goAlwaysShowEditor = 8192,
                      goThumbTracking = 16384;
using GridDrawState = unsigned;
constexpr GridDrawState gdSelected = 1, gdFocused = 2, gdFixed = 4;
enum class ScrollStyle { None, Horizontal, Vertical, Both };
constexpr ScrollStyle ssNone = ScrollStyle::None, ssHorizontal = ScrollStyle::Horizontal,
                      ssVertical = ScrollStyle::Vertical, ssBoth = ScrollStyle::Both;
// A block of cells, edges included.
struct GridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const GridRect&) const = default;
};

using DrawCellEvent = std::function<void(Component* Sender, int ACol, int ARow, Rect R, GridDrawState State)>;
using SelectCellEvent = std::function<void(Component* Sender, int ACol, int ARow, bool& CanSelect)>;

// Rules kept from the old grid:
// * setting Col or Row (from code too) runs OnSelectCell, which may refuse;
//   with goRowSelect the current column is the first non-fixed one and the
//   selection spans the row;
// * before OnDrawCell the cell has been painted by default (background and
//   text) and the canvas brush and font are left prepared: FixedColor for
//   fixed cells, highlight colours for selected cells, Color otherwise;
// * arrow keys move the current cell in KeyDown, before OnKeyUp;
// * the in-place editor writes its text into Cells as it changes, so Cells
//   shows it at KeyUp, and setting the edited cell updates the editor; the
//   grid's OnKeyDown/OnKeyPress/OnKeyUp see the keys typed into the editor;
// * RowCount may equal FixedRows (a table with no rows).
class StringGrid : public Control {
  public:
    explicit StringGrid(Component* owner);
    ~StringGrid() override;

    int ColCount() const { return colCount_; }
    void SetColCount(int n);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int DefaultColWidth() const { return defColWidth_; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return defRowHeight_; }
    void SetDefaultRowHeight(int h);
    int ColWidths(int c) const;
    void SetColWidths(int c, int w);
    int RowHeights(int r) const;
    void SetRowHeights(int r, int h);

    AnsiString Cells(int c, int r) const;
    void SetCells(int c, int r, const AnsiString& s);

    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int c) { FocusCell(c, row_, false); }
    void SetRow(int r) { FocusCell(col_, r, false); }
    GridRect Selection() const;
    void SetSelection(const GridRect& g);
    // Moves the current cell through OnSelectCell; extend keeps the anchor
    // of a range selection. Returns false when refused or out of range.
    bool FocusCell(int c, int r, bool extend);

    GridOptions Options() const { return options_; }
    void SetOptions(GridOptions o);
    ui::Color FixedColor() const { return fixedColor_; }
    void SetFixedColor(ui::Color c);
    ScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(ScrollStyle s);
    int TopRow() const { return topRow_; }
    void SetTopRow(int r);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int c);
    int VisibleRowCount() const;
    int VisibleColCount() const;
    int GridLineWidth() const { return 1; }

    // Cell rectangle in client coordinates, without its grid lines; empty
    // when the cell is scrolled out of view.
    Rect CellRect(int c, int r) const;
    // Cell under a client point; -1, -1 when none.
    void MouseToCell(int x, int y, int& c, int& r) const;

    bool EditorMode() const;
    void SetEditorMode(bool v);
    ui::Canvas& Canvas() { return canvas_; }
    Rect ClientRect() const override;

    DrawCellEvent OnDrawCell;
    SelectCellEvent OnSelectCell;

    void ChangeScale(int m, int d) override;

    struct Impl;

  protected:
    void Paint(ui::Canvas& c) override;
    bool KeyDownDefault(Word& key, ShiftState shift) override;
    bool WantsDialogKey(Word key) const override;
    void Resized() override;

  private:
    friend struct GridAccess;
    void Changed();
    void UpdateScrollBars();
    // The first row (column) to scroll to that shows the last one whole in
    // a client area this high (wide).
    int MaxTopRow(int height) const;
    int MaxLeftCol(int width) const;
    void EnsureVisible(int c, int r);
    void MouseDown(int x, int y, ShiftState s);
    void MouseDrag(int x, int y);
    bool TypeChar(char ch);
    int VLine(int c) const;
    int HLine(int r) const;

    int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
    int defColWidth_ = 64, defRowHeight_ = 24;
    std::vector<int> colWidths_, rowHeights_;
    std::vector<std::vector<AnsiString>> cells_; // [row][col]
    int col_ = 1, row_ = 1;
    int anchorCol_ = 1, anchorRow_ = 1;
    GridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    ui::Color fixedColor_ = clBtnFace;
    ScrollStyle scrollBars_ = ssBoth;
    int topRow_ = 1, leftCol_ = 1;
    ui::Canvas canvas_;
    std::unique_ptr<Impl> impl_;
};

} // namespace ui
