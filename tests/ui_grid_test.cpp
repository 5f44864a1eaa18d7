// The string grid: selection rules, drawing order, the in-place editor.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/testing/Testing.h"

using namespace ui;
namespace T = ui::testing;

namespace {

// A 3 x 4 grid with one fixed row and column and editing switched on. Its handler logs every
// selection it is asked about and refuses exactly one cell, (2, 3).
struct GridForm : TForm {
    StringGrid* grid;
    std::vector<std::string> log;
    // The design density is a parameter so that the scaling test can build the same layout as if
    // it had been drawn at 120 ppi.
    explicit GridForm(Component* owner, int designPpi = 96) : TForm(owner) {
        SetDesignPpi(designPpi);
        SetClientWidth(400);
        SetClientHeight(300);
        grid = Make<StringGrid>(this, "StringGrid1", {10, 9, 375, 209});
        grid->SetColCount(3);
        grid->SetRowCount(4);
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        grid->SetColWidths(0, 69);
        grid->SetColWidths(1, 81);
        grid->SetColWidths(2, 80);
        grid->SetOptions(grid->Options() | goEditing);
        grid->OnSelectCell = [this](Component*, int c, int r, bool& can) {
            // Logged before the decision, so refused attempts show up in the log as well.
            log.push_back("select " + std::to_string(c) + "," + std::to_string(r));
            can = !(c == 2 && r == 3);
        };
        Loaded();
    }
};

// Members are built in the order of declaration: the environment has to exist before the form, and
// g refers to the grid inside f, so f must not be replaced during a test. Each test gets a new
// fixture and so starts with an empty log.
class UiGrid : public ::testing::Test {
  protected:
    T::Environment env{96, std::make_shared<T::FixedMetrics>(23, 7)};
    T::ModalScript script;
    Ptr<GridForm> f{new GridForm(nullptr)};
    StringGrid& g = *f->grid;
    void SetUp() override { f->Show(); }
};

} // namespace

TEST_F(UiGrid, SettingColOrRowRunsOnSelectCellWhichMayRefuse) {
    // The current cell starts at (1, 1), the first one that is not fixed, so this asks for (1, 2).
    g.SetRow(2);
    g.SetCol(2);
    EXPECT_EQ(g.Col(), 2);
    // The column is already 2, so the request is for (2, 3). Refusal leaves the row at 2.
    g.SetRow(3); // refused for (2, 3)
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(f->log, (std::vector<std::string>{"select 1,2", "select 2,2", "select 2,3"}));
    EXPECT_FALSE(g.FocusCell(0, 2, false)) << "fixed cells are not selectable";
    g.SetOptions(g.Options() | goRowSelect);
    // The column falls back from 2 to 1 and the selection runs over columns 1 to 2 of row 1,
    // leaving out the fixed column.
    g.SetRow(1);
    EXPECT_EQ(g.Col(), 1) << "row select: the first non-fixed column";
    EXPECT_EQ(g.Selection(), (GridRect{1, 1, 2, 1}));
}

TEST_F(UiGrid, RangeSelectionAndMouseToCell) {
    g.SetRowCount(6);
    ASSERT_TRUE(T::Simulate::SelectCell(g, 1, 1));
    // Shift keeps (1, 1) as the anchor and stretches the range to the clicked cell.
    ASSERT_TRUE(T::Simulate::SelectCell(g, 2, 4, ssShift));
    EXPECT_EQ(g.Selection(), (GridRect{1, 1, 2, 4}));
    int c, r;
    Rect cell = g.CellRect(2, 3);
    // Each column and row is followed by a grid line of 1 px. The left edge is 69 + 1 + 81 + 1 =
    // 152, the top is 3 * 25 = 75, and the cell itself is 80 x 24.
    EXPECT_EQ(cell, (Rect{69 + 1 + 81 + 1, 3 * 25, 69 + 1 + 81 + 1 + 80, 3 * 25 + 24}));
    g.MouseToCell(cell.Left, cell.Bottom - 1, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 3));
    // The right edge of the rect is exclusive, so this x is on the line itself, which still counts
    // as part of column 2.
    g.MouseToCell(cell.Right, cell.Top, c, r); // the grid line right of the cell
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 3));
    // y = 5 is inside row 0, but a miss in one direction makes both results -1.
    g.MouseToCell(1000, 5, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(-1, -1));
}

TEST_F(UiGrid, RowCountMayEqualFixedRows) {
    g.SetRowCount(1);
    EXPECT_EQ(g.RowCount(), 1);
    // Painting must cope with a grid that has only its fixed row.
    f->grid->Repaint();
    EXPECT_FALSE(g.FocusCell(1, 1, false));
    g.SetRowCount(3);
    EXPECT_TRUE(g.FocusCell(1, 2, false));
}

TEST_F(UiGrid, DrawCellComesAfterDefaultPaintingWithBrushAndFontPrepared) {
    g.SetFixedColor(clSilver);
    g.SetCells(1, 1, "x");
    g.SetCol(1);
    g.SetRow(1);
    g.SetSelection({1, 1, 2, 2});
    // Keeps the brush colour each cell had when OnDrawCell was entered, to be checked once the
    // repaint is over.
    std::map<std::pair<int, int>, Color> brush;
    g.OnDrawCell = [&](Component*, int c, int r, Rect rect, GridDrawState st) {
        Canvas& cv = g.Canvas();
        brush[{c, r}] = cv.Brush.Color;
        if (c == 1 && r == 1) {
            // Default painting already there: the cell's own text was drawn.
            ASSERT_FALSE(cv.Log().empty());
            EXPECT_EQ(cv.Log().back().kind, CanvasOp::TextRect);
            EXPECT_EQ(cv.Log().back().rect, rect);
            EXPECT_FALSE(st & gdSelected) << "the current cell is not highlighted";
        }
        if (c == 2 && r == 2) {
            EXPECT_TRUE(st & gdSelected);
            EXPECT_EQ(cv.Font.Color, clHighlightText);
        }
        if (r == 0) {
            EXPECT_TRUE(st & gdFixed);
        }
    };
    g.Repaint();
    EXPECT_EQ(brush[std::make_pair(0, 0)], clSilver);
    EXPECT_EQ(brush[std::make_pair(1, 1)], clWindow);
    // (2, 2) is in the selection without being the current cell, so it gets the highlight, while
    // (1, 1) keeps the window colour.
    EXPECT_EQ(brush[std::make_pair(2, 2)], clHighlight);
    EXPECT_EQ(brush[std::make_pair(1, 3)], clWindow);
}

TEST_F(UiGrid, EditorKeysPassTheGridsFiltersAndCellsFollowByKeyUp) {
    std::vector<std::string> log;
    g.OnKeyPress = [&](Component*, char& ch) {
        // The key is logged before it is changed, which is why the log shows "press ," although
        // the cell receives a point.
        log.push_back(std::string("press ") + (ch == 8 ? "BS" : std::string(1, ch)));
        if (ch == 'x') ch = 0;   // swallowed
        if (ch == ',') ch = '.'; // replaced
    };
    g.OnKeyUp = [&](Component*, Word&, ShiftState) {
        log.push_back("up " + rtl::Cp1251ToUtf8(g.Cells(g.Col(), g.Row())));
        // A key-up rule that rewrites the cell: the editor shows it.
        AnsiString t = g.Cells(g.Col(), g.Row());
        // Cuts the text at the first minus after position 0, so a leading minus survives: "-5"
        // stays, while "1.5-" becomes "1.5".
        if (t.size() > 1 && t.find('-', 1) != AnsiString::npos)
            g.SetCells(g.Col(), g.Row(), t.substr(0, t.find('-', 1)));
    };
    // Traced through the filters: "1" goes in, "x" is dropped, "," turns into "." and "5" follows,
    // giving "1.5". The cell already holds the new text at each key-up, and the swallowed key
    // still produces one.
    ASSERT_TRUE(T::Simulate::TypeIntoCell(g, 1, 2, "1x,5"));
    EXPECT_TRUE(g.EditorMode());
    EXPECT_EQ(g.Cells(1, 2), "1.5");
    EXPECT_EQ(log, (std::vector<std::string>{"press 1", "up 1", "press x", "up 1", "press ,", "up 1.",
                                             "press 5", "up 1.5"}));
    T::Simulate::TypeText(g, "-");
    EXPECT_EQ(g.Cells(1, 2), "1.5");
    // Shows that the editor took over the rewritten text: removing one character from "1.5" gives
    // "1.", whereas an editor still holding "1.5-" would give "1.5".
    T::Simulate::Key(g, VK_BACK);
    EXPECT_EQ(g.Cells(1, 2), "1.");
    EXPECT_EQ(log.back(), "up 1.");
    // The arrow moves the cell before KeyUp; the editor closes.
    log.clear();
    T::Simulate::Key(g, VK_DOWN);
    EXPECT_EQ(g.Row(), 3);
    // The key-up reads the cell that is current by then, the empty (1, 3), so nothing follows "up
    // ".
    EXPECT_EQ(log, (std::vector<std::string>{"up "}));
    EXPECT_FALSE(g.EditorMode());
    // Esc puts the text back.
    T::Simulate::TypeText(g, "7");
    EXPECT_EQ(g.Cells(1, 3), "7");
    T::Simulate::Key(g, VK_ESCAPE);
    EXPECT_EQ(g.Cells(1, 3), "");
    EXPECT_FALSE(g.EditorMode());
}

TEST_F(UiGrid, ScalesWithThePpiAndScrollsToTheCurrentCell) {
    screen().SetPixelsPerInch(120);
    // Designed and shown at the same density, so the width stays 81, and it still does after the
    // screen goes back to 96.
    Ptr<GridForm> big(new GridForm(nullptr, 120));
    screen().SetPixelsPerInch(96);
    EXPECT_EQ(big->grid->ColWidths(1), 81);
    Ptr<GridForm> small(new GridForm(nullptr, 120));
    // 81 * 96 / 120 = 64.8, rounded to 65. In the same way the default row height of 24 becomes
    // 19.2 and then 19.
    EXPECT_EQ(small->grid->ColWidths(1), 65) << "81 designed at 120 ppi";
    EXPECT_EQ(small->grid->DefaultRowHeight(), 19);
    g.SetRowCount(40);
    g.SetScrollBars(ssVertical);
    g.SetRow(30);
    EXPECT_GT(g.TopRow(), 1);
    EXPECT_LE(g.TopRow(), 30);
    // The current row has to lie between the top row and the last visible one. The exact top row
    // is left open.
    EXPECT_LT(30, g.TopRow() + g.VisibleRowCount());
}

namespace {

// A grid with an edit made after it, so that the edit is the next widget in
// the focus chain when the grid's editor closes.
struct GridAndEditForm : TForm {
    StringGrid* grid;
    Edit* edit;
    // Both must stay 0 while the editor opens and closes, and each becomes 1 when the edit is
    // focused on purpose.
    int editEntered = 0, gridExited = 0;
    explicit GridAndEditForm(Component* owner) : TForm(owner) {
        SetDesignPpi(96);
        SetClientWidth(400);
        SetClientHeight(300);
        grid = Make<StringGrid>(this, "StringGrid1", {10, 10, 300, 150});
        grid->SetColCount(3);
        grid->SetRowCount(4);
        grid->SetOptions(grid->Options() | goEditing);
        edit = Make<Edit>(this, "Edit1", {10, 200, 100, 24});
        edit->OnEnter = [this](Component*) { ++editEntered; };
        grid->OnExit = [this](Component*) { ++gridExited; };
        Loaded();
    }
};

} // namespace

// Closing the in-place editor keeps the focus in the grid: the control after
// it gets no OnEnter, the grid no OnExit.
TEST(UiGridEditor, ClosingTheEditorLeavesTheFocusInTheGrid) {
    T::Environment env{96, std::make_shared<T::FixedMetrics>(23, 7)};
    T::ModalScript script;
    Ptr<GridAndEditForm> f(new GridAndEditForm(nullptr));
    f->Show();
    StringGrid& g = *f->grid;
    // Each entry is one way to close the editor. The name goes into the failure trace, since all
    // the steps share the same checks.
    struct Step {
        const char* what;
        std::function<void()> close;
    } steps[] = {
        {"clicking the edited cell again", [&] { T::Simulate::SelectCell(g, 1, 1); }},
        {"Enter", [&] { T::Simulate::Key(g, VK_RETURN); }},
        {"Esc", [&] { T::Simulate::Key(g, VK_ESCAPE); }},
        {"an arrow key", [&] { T::Simulate::Key(g, VK_DOWN); }},
        {"another cell", [&] { T::Simulate::SelectCell(g, 2, 1); }},
    };
    // The steps run on one form and the counters are never reset, so a single lost focus fails
    // that step and the ones after it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(T::Simulate::TypeIntoCell(g, 1, 1, "5"));
        ASSERT_TRUE(g.EditorMode());
        s.close();
        EXPECT_EQ(f->editEntered, 0);
        EXPECT_EQ(f->gridExited, 0);
        EXPECT_TRUE(g.Focused());
        // Closes any editor the step left open, so that the next step starts typing from the same
        // state.
        T::Simulate::Key(g, VK_ESCAPE);
    }
    f->edit->SetFocus();
    EXPECT_EQ(f->editEntered, 1) << "the edit still takes the focus when given it";
    EXPECT_EQ(f->gridExited, 1);
}

// Scroll bars appear only while there is something to scroll: a visible bar
// narrows (or shortens) the client area.
TEST_F(UiGrid, ScrollBarsShowOnlyWhatDoesNotFit) {
    g.SetBounds(10, 9, 300, 73); // the frame takes 2 px each side: 69 inside
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SetDefaultRowHeight(22); // 3 x (22 + 1) = 69: the rows fit
    FlushPaints();
    EXPECT_EQ(g.ClientWidth(), 296) << "no vertical bar";
    EXPECT_EQ(g.ClientHeight(), 69) << "no horizontal bar";
    // 6 * 23 = 138 px of rows no longer fit in 69, so the vertical bar takes some of the 296 px of
    // width.
    g.SetRowCount(6);
    FlushPaints();
    EXPECT_LT(g.ClientWidth(), 296) << "rows that do not fit show the vertical bar";
    g.SetRowCount(3);
    FlushPaints();
    EXPECT_EQ(g.ClientWidth(), 296);
    // The columns now need 69 + 81 + 400 and three grid lines, 553 px in all, which is more than
    // the 296 inside.
    g.SetColWidths(2, 400);
    FlushPaints();
    EXPECT_LT(g.ClientHeight(), 69) << "columns that do not fit show the horizontal bar";
    g.SetColWidths(2, 80);
    // The rows overflow again below, but the width must stay whole because the bars are switched
    // off.
    g.SetScrollBars(ssNone);
    g.SetRowCount(6);
    FlushPaints();
    EXPECT_EQ(g.ClientWidth(), 296) << "ssNone shows none";
}

// Moves without a button reach OnMouseMove through the real dispatch, once,
// in the grid's client coordinates.
TEST_F(UiGrid, MouseMovesWithoutAButtonReachOnMouseMove) {
    std::vector<std::string> moves;
    g.OnMouseMove = [&](Component*, ShiftState s, int x, int y) {
        moves.push_back(std::to_string(x) + "," + std::to_string(y) + ((s & ssLeft) ? "+left" : ""));
    };
    int parentMoves = 0;
    // Counts moves that reach the form as well, which would mean that one move was delivered
    // twice.
    f->OnMouseMove = [&](Component*, ShiftState, int, int) { ++parentMoves; };
    T::Simulate::MouseMove(g, 30, 40);
    T::Simulate::MouseMove(g, 31, 41, ssLeft);
    EXPECT_EQ(moves, (std::vector<std::string>{"30,40", "31,41+left"}));
    EXPECT_EQ(parentMoves, 0) << "the form under the grid gets none";
}
