// The string grid on a QAbstractScrollArea painted by the layer, with a
// QLineEdit over the current cell as its in-place editor.
#include "platform/ui/StringGrid.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

// Draws and drives a grid of text cells. StringGrid holds the texts, sizes, current cell,
// selection anchor and first scrolled row and column; GridWidget hands Qt's paint, mouse, key and
// scroll-bar events to it through GridAccess, and EditorWidget edits the current cell in place.
// Setters that alter the layout end in Changed, which refits the scroll bars, moves an open editor
// and repaints. Moves by key, click or drag go through FocusCell, where OnSelectCell may refuse
// them. Typed text reaches the cell at once, so closing the editor commits nothing; Esc writes
// back the text saved at opening.
struct GridAccess {
    static void MouseDown(StringGrid* g, int x, int y, ShiftState s) { g->MouseDown(x, y, s); }
    static void MouseDrag(StringGrid* g, int x, int y) { g->MouseDrag(x, y); }
    static bool TypeChar(StringGrid* g, char ch) { return g->TypeChar(ch); }
    static bool SettingBars(const StringGrid* g);
};

namespace {

class GridWidget : public detail::Hosted<QAbstractScrollArea> {
  public:
    explicit GridWidget(StringGrid* g) : Hosted<QAbstractScrollArea>(g), grid(g) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        setFocusPolicy(Qt::StrongFocus);
        // Both bars start hidden; UpdateScrollBars switches them on when the rows or columns do
        // not fit.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A bar's value counts from the first free row or column, so 3 with one fixed row means
        // TopRow 4. Changes the grid makes itself while setting up the bars are ignored, or they
        // would feed back into the scroll position.
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, [this](int v) {
            if (!detail::DispatchBlocked(grid) && !GridAccess::SettingBars(grid))
                grid->SetTopRow(v + grid->FixedRows());
        });
        QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, [this](int v) {
            if (!detail::DispatchBlocked(grid) && !GridAccess::SettingBars(grid))
                grid->SetLeftCol(v + grid->FixedCols());
        });
    }
    StringGrid* grid;

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (detail::DispatchBlocked(grid)) return;
        QPainter p(viewport());
        QRect r = e->rect();
        // QRect's right and bottom name the last pixel inside, while Rect's lie one past it: an
        // area 100 wide from 0 has right() 99 and becomes Right 100.
        detail::PaintScope scope(grid->Canvas(), &p, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        detail::Access::Paint(grid, grid->Canvas());
    }
    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        if (!detail::DispatchBlocked(grid)) detail::Access::Resized(grid);
    }
    void NativeMousePress(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        QPoint p = e->position().toPoint();
        GridAccess::MouseDown(grid, p.x(), p.y(), detail::ShiftFromQt(e->modifiers(), e->buttons()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Moves count as a drag while the left button is held, so MouseDrag needs no release event
        // to stop it.
        if (!detail::DispatchBlocked(grid) && (e->buttons() & Qt::LeftButton)) {
            QPoint p = e->position().toPoint();
            GridAccess::MouseDrag(grid, p.x(), p.y());
        }
        Hosted::mouseMoveEvent(e);
    }
    bool TypeChar(char ch) override { return GridAccess::TypeChar(grid, ch); }
    void NativeKey(QKeyEvent*) override {}
};

// Keys typed into the editor reach the grid's handlers (ctl is the grid).
// The mouse stays with the editor (caret, selection): the grid's mouse
// events, in the grid's coordinates, come from the grid's own area only.
class EditorWidget : public detail::Hosted<QLineEdit> {
  public:
    EditorWidget(StringGrid* g, QWidget* parent) : Hosted<QLineEdit>(g, parent) {
        setFrame(false);
        setMouseTracking(false);
    }

  protected:
    // The base class runs first so the caret and selection work; accepting the event afterwards
    // stops Qt from passing it on to the viewport below.
    void mousePressEvent(QMouseEvent* e) override {
        QLineEdit::mousePressEvent(e);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        QLineEdit::mouseMoveEvent(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        e->accept();
    }
    // Backspace and printable characters change the text, which fires textChanged and so updates
    // the cell. Other control characters are swallowed. The cast matters where char is signed:
    // byte 0xE9 would be -23 and fail the test for 32.
    bool TypeChar(char ch) override {
        if (ch == 8)
            backspace();
        else if (static_cast<unsigned char>(ch) >= 32)
            insert(detail::Q(std::string(1, ch)));
        return true;
    }
};

} // namespace

// The Qt side of the grid and its editing state. The editor is a child of the widget's viewport,
// so its geometry is in the same coordinates as CellRect.
struct StringGrid::Impl {
    GridWidget* widget = nullptr;
    EditorWidget* editor = nullptr;
    bool editing = false;
    // Set while the grid itself loads text into the editor, so that the textChanged handler does
    // not write it back into a cell.
    bool syncing = false;
    // Set by a press on a free cell when goRangeSelect is on; MouseDrag does nothing without it.
    bool dragging = false;
    // The scroll bars the grid shows, decided by the grid itself, and a
    // guard while it sets their ranges and positions.
    bool vbar = false, hbar = false;
    bool settingBars = false;
    // The cell's text when the editor opened, which Esc restores.
    AnsiString original;
};

StringGrid::StringGrid(Component* owner) : Control(owner), impl_(std::make_unique<Impl>()) {
    SetColor(clWindow);
    impl_->widget = new GridWidget(this);
    impl_->editor = new EditorWidget(this, impl_->widget->viewport());
    impl_->editor->hide();
    // Each edit goes straight into the current cell. The range test is needed because row_ equals
    // rowCount_ when SetRowCount leaves nothing but fixed rows.
    QObject::connect(impl_->editor, &QLineEdit::textChanged, [this](const QString& t) {
        if (impl_->syncing || detail::DispatchBlocked(this)) return;
        if (row_ < rowCount_ && col_ < colCount_) cells_[std::size_t(row_)][std::size_t(col_)] = detail::A(t);
    });
    auto* peer = new detail::Peer(this, impl_->widget);
    peer->paintWidget = impl_->widget->viewport();
    AttachPeer(peer);
    // The sizes and cells must be filled before Changed, which measures rows and columns by
    // indexing these vectors up to the counts.
    colWidths_.assign(std::size_t(colCount_), defColWidth_);
    rowHeights_.assign(std::size_t(rowCount_), defRowHeight_);
    cells_.assign(std::size_t(rowCount_), std::vector<AnsiString>(std::size_t(colCount_)));
    Changed();
}

StringGrid::~StringGrid() = default;

bool GridAccess::SettingBars(const StringGrid* g) {
    return g->impl_ && g->impl_->settingBars;
}

// The area inside the frame and bars, with its origin at 0,0. A visible widget gives its real
// viewport size; before that it is worked out from the control's size, so a width of 200 with a
// frame of 2 and a 17-pixel bar gives 200 - 4 - 17 = 179.
Rect StringGrid::ClientRect() const {
    if (!impl_ || !impl_->widget) return {0, 0, std::max(0, Width() - 4), std::max(0, Height() - 4)};
    if (impl_->widget->isVisible())
        return {0, 0, impl_->widget->viewport()->width(), impl_->widget->viewport()->height()};
    // Before the widget is laid out: inside the frame, less the bars the
    // grid has decided to show.
    QAbstractScrollArea* w = impl_->widget;
    int fw = w->frameWidth();
    int vExt = impl_->vbar ? w->verticalScrollBar()->sizeHint().width() : 0;
    int hExt = impl_->hbar ? w->horizontalScrollBar()->sizeHint().height() : 0;
    return {0, 0, std::max(0, Width() - 2 * fw - vExt), std::max(0, Height() - 2 * fw - hExt)};
}

// Width of the line to the right of column c, 1 or 0. Fixed and free columns have separate
// options. Every sum of column widths must add it, or drawing, hit testing and scrolling disagree.
int StringGrid::VLine(int c) const {
    return (options_ & (c < fixedCols_ ? goFixedVertLine : goVertLine)) ? 1 : 0;
}
int StringGrid::HLine(int r) const {
    return (options_ & (r < fixedRows_ ? goFixedHorzLine : goHorzLine)) ? 1 : 0;
}

// Keeps at least one column and lowers the fixed count if needed. Each row is resized too, since
// the cell lookups rely on every row having colCount_ entries. Texts in removed columns are lost;
// added columns start empty at the default width.
void StringGrid::SetColCount(int n) {
    colCount_ = std::max(1, n);
    colWidths_.resize(std::size_t(colCount_), defColWidth_);
    for (auto& row : cells_)
        row.resize(std::size_t(colCount_));
    fixedCols_ = std::min(fixedCols_, colCount_);
    col_ = std::clamp(col_, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    anchorCol_ = std::clamp(anchorCol_, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    Changed();
}

void StringGrid::SetRowCount(int n) {
    // The row count never falls below the fixed rows. With one fixed row, asking for 0 gives 1,
    // and row_ is then clamped to 1, just past the last row: there is no free row to be current,
    // and the editor will not open.
    rowCount_ = std::max({1, n, fixedRows_});
    rowHeights_.resize(std::size_t(rowCount_), defRowHeight_);
    cells_.resize(std::size_t(rowCount_), std::vector<AnsiString>(std::size_t(colCount_)));
    row_ = std::clamp(row_, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    anchorRow_ = std::clamp(anchorRow_, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    Changed();
}

void StringGrid::SetFixedCols(int n) {
    // The current cell and the scrolling start again at the first free column.
    fixedCols_ = std::clamp(n, 0, colCount_);
    col_ = anchorCol_ = leftCol_ = std::min(fixedCols_, colCount_ - 1);
    Changed();
}

void StringGrid::SetFixedRows(int n) {
    // When all rows become fixed, the current row rests on the last of them, as there is no free
    // row to start at.
    fixedRows_ = std::clamp(n, 0, rowCount_);
    row_ = anchorRow_ = topRow_ = std::min(fixedRows_, std::max(0, rowCount_ - 1));
    Changed();
}

void StringGrid::SetDefaultColWidth(int w) {
    defColWidth_ = w;
    // A new default replaces the widths set for single columns as well, so SetColWidths has to
    // come after this call.
    std::fill(colWidths_.begin(), colWidths_.end(), w);
    Changed();
}
void StringGrid::SetDefaultRowHeight(int h) {
    defRowHeight_ = h;
    std::fill(rowHeights_.begin(), rowHeights_.end(), h);
    Changed();
}
int StringGrid::ColWidths(int c) const {
    return c >= 0 && c < colCount_ ? colWidths_[std::size_t(c)] : defColWidth_;
}
void StringGrid::SetColWidths(int c, int w) {
    if (c < 0 || c >= colCount_) return;
    colWidths_[std::size_t(c)] = std::max(0, w);
    Changed();
}
int StringGrid::RowHeights(int r) const {
    return r >= 0 && r < rowCount_ ? rowHeights_[std::size_t(r)] : defRowHeight_;
}
void StringGrid::SetRowHeights(int r, int h) {
    if (r < 0 || r >= rowCount_) return;
    rowHeights_[std::size_t(r)] = std::max(0, h);
    Changed();
}

AnsiString StringGrid::Cells(int c, int r) const {
    if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return {};
    return cells_[std::size_t(r)][std::size_t(c)];
}

void StringGrid::SetCells(int c, int r, const AnsiString& s) {
    if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return;
    AnsiString& cell = cells_[std::size_t(r)][std::size_t(c)];
    // Equal text stops here, with no repaint and no change to an open editor's caret.
    if (cell == s) return;
    cell = s;
    // An open editor on this cell must show the new text too. The flag keeps setText from coming
    // back through the textChanged handler.
    if (impl_->editing && c == col_ && r == row_) {
        impl_->syncing = true;
        impl_->editor->setText(detail::Q(s));
        impl_->syncing = false;
    }
    Invalidate();
}

// Anchor and current cell may lie in either order, so each side takes the smaller or larger of the
// two: anchor column 3, row 5 with current column 1, row 2 gives 1, 2, 3, 5. With goRowSelect the
// range covers all free columns whatever the anchor column is.
GridRect StringGrid::Selection() const {
    if (options_ & goRowSelect)
        return {fixedCols_, std::min(anchorRow_, row_), colCount_ - 1, std::max(anchorRow_, row_)};
    return {std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
            std::max(anchorRow_, row_)};
}

// Left and Top become the current cell, Right and Bottom the anchor. Unlike FocusCell this runs no
// OnSelectCell and does not scroll.
void StringGrid::SetSelection(const GridRect& g) {
    col_ = std::clamp(g.Left, fixedCols_, colCount_ - 1);
    row_ = std::clamp(g.Top, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    anchorCol_ = std::clamp(g.Right, fixedCols_, colCount_ - 1);
    anchorRow_ = std::clamp(g.Bottom, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    Invalidate();
}

// Makes a cell current and returns false if it is fixed, out of range or refused by OnSelectCell.
// With extend and goRangeSelect the anchor stays, which stretches the selection; otherwise it
// moves along and the selection shrinks to the new cell. Asking for the cell that is already
// current runs the handler again.
bool StringGrid::FocusCell(int c, int r, bool extend) {
    if (options_ & goRowSelect) c = fixedCols_;
    if (c < fixedCols_ || c >= colCount_ || r < fixedRows_ || r >= rowCount_) return false;
    bool can = true;
    Invoke(OnSelectCell, this, c, r, can);
    if (!can) return false;
    bool wasEditing = impl_->editing;
    // The editor closes before the cell changes: left open, it would be moved over the new cell
    // with the old cell's text, and SetEditorMode(true) below would return without loading
    // anything.
    if (wasEditing) SetEditorMode(false);
    col_ = c;
    row_ = r;
    if (!extend || !(options_ & goRangeSelect)) {
        anchorCol_ = c;
        anchorRow_ = r;
    }
    EnsureVisible(c, r);
    // The editor opens on the new cell when goEditing and goAlwaysShowEditor are both set;
    // otherwise a move leaves it closed.
    if ((wasEditing || (options_ & goAlwaysShowEditor)) && (options_ & goEditing) &&
        (options_ & goAlwaysShowEditor))
        SetEditorMode(true);
    Invalidate();
    return true;
}

void StringGrid::SetOptions(GridOptions o) {
    options_ = o;
    if (!(o & goEditing) && impl_->editing) SetEditorMode(false);
    if (o & goRowSelect) col_ = fixedCols_;
    Changed();
}

void StringGrid::SetFixedColor(ui::Color c) {
    fixedColor_ = c;
    Invalidate();
}

void StringGrid::SetScrollBars(ScrollStyle s) {
    scrollBars_ = s;
    Changed();
}

void StringGrid::SetTopRow(int r) {
    // The limit is the last row, not MaxTopRow, so code can scroll further than the bar's range
    // reaches.
    r = std::clamp(r, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    if (r == topRow_) return;
    topRow_ = r;
    Changed();
}
void StringGrid::SetLeftCol(int c) {
    c = std::clamp(c, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    if (c == leftCol_) return;
    leftCol_ = c;
    Changed();
}

// Counts the scrolled rows that fit whole below the fixed ones; a row cut off at the bottom does
// not count. With height 100, one fixed row and all rows 24 plus a 1-pixel line, the sums run 25,
// 50, 75, 100, so three rows fit.
int StringGrid::VisibleRowCount() const {
    int y = 0;
    for (int r = 0; r < fixedRows_; ++r)
        y += RowHeights(r) + HLine(r);
    int n = 0, h = ClientRect().Height();
    for (int r = topRow_; r < rowCount_; ++r) {
        y += RowHeights(r) + HLine(r);
        if (y > h) break;
        ++n;
    }
    return n;
}

int StringGrid::VisibleColCount() const {
    int x = 0;
    for (int c = 0; c < fixedCols_; ++c)
        x += ColWidths(c) + VLine(c);
    int n = 0, w = ClientRect().Width();
    for (int c = leftCol_; c < colCount_; ++c) {
        x += ColWidths(c) + VLine(c);
        if (x > w) break;
        ++n;
    }
    return n;
}

// The cell's area without its lines, or an empty rect for a cell that is out of range or scrolled
// away behind the fixed ones. Cells beyond the right or bottom edge still get their position. With
// one fixed column, LeftCol 3 and columns of 64 plus 1, column 4 starts at 65 + 65 = 130.
Rect StringGrid::CellRect(int c, int r) const {
    if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return {};
    if ((c >= fixedCols_ && c < leftCol_) || (r >= fixedRows_ && r < topRow_)) return {};
    int x = 0;
    for (int k = 0; k < std::min(c, fixedCols_); ++k)
        x += ColWidths(k) + VLine(k);
    for (int k = leftCol_; k < c; ++k)
        x += ColWidths(k) + VLine(k);
    int y = 0;
    for (int k = 0; k < std::min(r, fixedRows_); ++k)
        y += RowHeights(k) + HLine(k);
    for (int k = topRow_; k < r; ++k)
        y += RowHeights(k) + HLine(k);
    return Bounds(x, y, ColWidths(c), RowHeights(r));
}

void StringGrid::MouseToCell(int x, int y, int& c, int& r) const {
    c = r = -1;
    auto find = [](int pos, int fixed, int first, int count, auto size, auto line) {
        int p = 0;
        for (int k = 0; k < count; ++k) {
            // Columns or rows scrolled away take no space. With one fixed column, first 3 and
            // steps of 65, position 70 skips 1 and 2 and falls in column 3. A line belongs to the
            // cell before it.
            if (k >= fixed && k < first) continue;
            int next = p + size(k) + line(k);
            if (pos >= p && pos < next) return k;
            p = next;
        }
        return -1;
    };
    if (x < 0 || y < 0) return;
    c = find(
        x, fixedCols_, leftCol_, colCount_, [this](int k) { return ColWidths(k); },
        [this](int k) { return VLine(k); });
    r = find(
        y, fixedRows_, topRow_, rowCount_, [this](int k) { return RowHeights(k); },
        [this](int k) { return HLine(k); });
    // The result is a whole cell or -1 for both, never a column without a row.
    if (c < 0 || r < 0) c = r = -1;
}

// Scrolls as little as needed: a row above the view becomes the top row, and one below raises
// topRow_ step by step until it fits. The count is taken anew at each step because row heights
// differ. With three rows showing from row 1, row 5 moves the top to 3. Counting at least one row
// keeps a row taller than the view as the top row.
void StringGrid::EnsureVisible(int c, int r) {
    if (r >= fixedRows_) {
        if (r < topRow_)
            topRow_ = r;
        else
            while (topRow_ < r && r >= topRow_ + std::max(1, VisibleRowCount()))
                ++topRow_;
    }
    if (c >= fixedCols_) {
        if (c < leftCol_)
            leftCol_ = c;
        else
            while (leftCol_ < c && c >= leftCol_ + std::max(1, VisibleColCount()))
                ++leftCol_;
    }
    Changed();
}

// The smallest top row from which everything to the end fits, found by adding rows from the last
// one upwards. Height 100 with one fixed row and ten rows of 25 leaves 75, room for rows 7 to 9,
// so the answer is 7. A result above fixedRows_ means that not all rows fit. The last row is
// accepted even when it is too tall.
int StringGrid::MaxTopRow(int height) const {
    for (int r = 0; r < fixedRows_; ++r)
        height -= RowHeights(r) + HLine(r);
    if (rowCount_ <= fixedRows_) return fixedRows_;
    int top = rowCount_ - 1, used = RowHeights(top) + HLine(top);
    while (top > fixedRows_ && used + RowHeights(top - 1) + HLine(top - 1) <= height) {
        --top;
        used += RowHeights(top) + HLine(top);
    }
    return top;
}

int StringGrid::MaxLeftCol(int width) const {
    for (int c = 0; c < fixedCols_; ++c)
        width -= ColWidths(c) + VLine(c);
    if (colCount_ <= fixedCols_) return fixedCols_;
    int left = colCount_ - 1, used = ColWidths(left) + VLine(left);
    while (left > fixedCols_ && used + ColWidths(left - 1) + VLine(left - 1) <= width) {
        --left;
        used += ColWidths(left) + VLine(left);
    }
    return left;
}

// The grid decides its scroll bars from its rows and columns, as the old
// grid did, and shows exactly those (Qt's "as needed" would decide from
// ranges it learns of only later). A bar shows when, with the other bar
// taken into account, the rows (columns) do not all fit.
void StringGrid::UpdateScrollBars() {
    QAbstractScrollArea* w = impl_->widget;
    int fw = w->frameWidth();
    // Measured from the control's own size, not the viewport, whose size depends on the bars being
    // decided here.
    int inW = std::max(0, Width() - 2 * fw), inH = std::max(0, Height() - 2 * fw);
    int vExt = w->verticalScrollBar()->sizeHint().width(),
        hExt = w->horizontalScrollBar()->sizeHint().height();
    bool allowV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    bool allowH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    bool v = false, h = false;
    // Showing one bar can only make the other needed, so two rounds settle.
    for (int round = 0; round < 2; ++round) {
        v = allowV && MaxTopRow(inH - (h ? hExt : 0)) > fixedRows_;
        h = allowH && MaxLeftCol(inW - (v ? vExt : 0)) > fixedCols_;
    }
    // Stored before the page steps are set, because ClientRect reads both flags while the widget
    // is not visible.
    impl_->vbar = v;
    impl_->hbar = h;
    // Covers the policy changes, which can resize the viewport, and setRange, which can move the
    // value. If a range shrinks to 0..5 while the value is 7, Qt sets it to 5 and signals that,
    // which would overwrite topRow_ if it were let through.
    impl_->settingBars = true;
    Qt::ScrollBarPolicy vp = v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    Qt::ScrollBarPolicy hp = h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (w->verticalScrollBarPolicy() != vp) w->setVerticalScrollBarPolicy(vp);
    if (w->horizontalScrollBarPolicy() != hp) w->setHorizontalScrollBarPolicy(hp);
    int cw = inW - (v ? vExt : 0), ch = inH - (h ? hExt : 0);
    QScrollBar* vs = w->verticalScrollBar();
    vs->setRange(0, std::max(0, MaxTopRow(ch) - fixedRows_));
    vs->setPageStep(std::max(1, VisibleRowCount()));
    vs->setValue(topRow_ - fixedRows_);
    QScrollBar* hs = w->horizontalScrollBar();
    hs->setRange(0, std::max(0, MaxLeftCol(cw) - fixedCols_));
    hs->setPageStep(std::max(1, VisibleColCount()));
    hs->setValue(leftCol_ - fixedCols_);
    impl_->settingBars = false;
}

// Common end of every layout change. The bars come first, so that the editor is placed and the
// grid repainted for the final layout.
void StringGrid::Changed() {
    if (!impl_ || !impl_->widget) return;
    // Showing or hiding a bar resizes the viewport, which comes back here;
    // the bars do not depend on the viewport, so that call has nothing to do.
    if (!impl_->settingBars) UpdateScrollBars();
    if (impl_->editing) {
        Rect r = CellRect(col_, row_);
        impl_->editor->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    }
    Invalidate();
}

void StringGrid::Resized() {
    Changed();
}

void StringGrid::ChangeScale(int m, int d) {
    // Single widths are scaled along with the defaults, so columns sized by hand keep their
    // proportions: at 5/4 a width of 64 becomes 80.
    if (m != d) {
        defColWidth_ = MulDiv(defColWidth_, m, d);
        defRowHeight_ = MulDiv(defRowHeight_, m, d);
        for (int& w : colWidths_)
            w = MulDiv(w, m, d);
        for (int& h : rowHeights_)
            h = MulDiv(h, m, d);
    }
    Control::ChangeScale(m, d);
    Changed();
}

bool StringGrid::EditorMode() const {
    return impl_->editing;
}

void StringGrid::SetEditorMode(bool v) {
    if (v == impl_->editing) return;
    if (v) {
        // Refuses silently without goEditing or a free row, so a caller that needs the editor has
        // to check editing afterwards.
        if (!(options_ & goEditing) || rowCount_ <= fixedRows_) return;
        impl_->editing = true;
        impl_->original = Cells(col_, row_);
        // Scrolling has to come before the rectangle is taken, because a cell outside the view has
        // no usable position.
        EnsureVisible(col_, row_);
        Rect r = CellRect(col_, row_);
        impl_->syncing = true;
        impl_->editor->setText(detail::Q(impl_->original));
        impl_->syncing = false;
        impl_->editor->setFont(detail::QFnt(Font()));
        impl_->editor->setGeometry(r.Left, r.Top, r.Width(), r.Height());
        // With the whole text selected, the first typed character replaces it.
        impl_->editor->selectAll();
        impl_->editor->show();
        impl_->editor->setFocus();
    } else {
        impl_->editing = false;
        // The focus goes back to the grid before the editor hides: hiding
        // the focused editor first would let Qt hand the focus to the next
        // widget of the window, which would become the form's active
        // control (OnExit of the grid, OnEnter of that control).
        if (impl_->editor->hasFocus()) impl_->widget->setFocus();
        impl_->editor->hide();
        Invalidate();
    }
}

// Enter is claimed whenever the grid can edit, since it opens and closes the editor; Esc is
// claimed only while there is an edit to undo.
bool StringGrid::WantsDialogKey(Word key) const {
    if (key == VK_RETURN) return (options_ & goEditing) != 0;
    return key == VK_ESCAPE && impl_->editing;
}

// Works out a target cell, clamps it to the free cells and goes there. True means that the key is
// used up, even when the target is the current cell, as with Tab in the last column under goTabs.
// Page Up from row 12 with five rows visible goes to row 7. During an edit Shift does not extend
// the selection.
bool StringGrid::KeyDownDefault(Word& key, ShiftState shift) {
    bool extend = (shift & ssShift) && (options_ & goRangeSelect) && !impl_->editing;
    int pageRows = std::max(1, VisibleRowCount());
    int c = col_, r = row_;
    switch (key) {
    case VK_UP:
        r -= 1;
        break;
    case VK_DOWN:
        r += 1;
        break;
    case VK_PRIOR:
        r -= pageRows;
        break;
    case VK_NEXT:
        r += pageRows;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        if (impl_->editing) return false; // the editor moves its caret
        if (key == VK_LEFT)
            c -= 1;
        else if (key == VK_RIGHT)
            c += 1;
        else if (key == VK_HOME)
            c = fixedCols_;
        else
            c = colCount_ - 1;
        break;
    case VK_TAB:
        if (!(options_ & goTabs)) return false;
        c += (shift & ssShift) ? -1 : 1;
        break;
    case VK_F2:
        SetEditorMode(true);
        return true;
    case VK_RETURN:
        SetEditorMode(!impl_->editing);
        return true;
    case VK_ESCAPE:
        if (!impl_->editing) return false;
        // Restored while the editor is still open, so its text and the cell change back together.
        SetCells(col_, row_, impl_->original);
        SetEditorMode(false);
        return true;
    default:
        return false;
    }
    if (options_ & goRowSelect) c = fixedCols_;
    c = std::clamp(c, fixedCols_, colCount_ - 1);
    r = std::clamp(r, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    // A move stopped at the edge runs no OnSelectCell.
    if (c != col_ || r != row_) FocusCell(c, r, extend);
    return true;
}

// Typing on a cell without an open editor opens it and replaces the old text; backspace empties
// the cell. Once the editor is open this returns false, and EditorWidget takes the characters
// itself.
bool StringGrid::TypeChar(char ch) {
    if (!(options_ & goEditing) || impl_->editing) return false;
    if (static_cast<unsigned char>(ch) < 32 && ch != 8) return false;
    SetEditorMode(true);
    // SetEditorMode may have refused, for instance with no free row.
    if (!impl_->editing) return false;
    impl_->editor->selectAll();
    if (ch == 8)
        impl_->editor->backspace();
    else
        impl_->editor->insert(detail::Q(std::string(1, ch)));
    return true;
}

void StringGrid::MouseDown(int x, int y, ShiftState s) {
    SetFocus();
    int c, r;
    MouseToCell(x, y, c, r);
    // Also catches the -1 of a press outside the cells. A fixed cell takes the focus but is never
    // made current.
    if (c < fixedCols_ || r < fixedRows_) return;
    if ((s & ssShift) && (options_ & goRangeSelect)) {
        FocusCell(c, r, true);
    } else {
        // Compared before FocusCell changes the current cell: a first click selects a cell, and a
        // click on the cell already current opens the editor.
        bool same = c == col_ && r == row_;
        if (FocusCell(c, r, false) && same && (options_ & goEditing)) SetEditorMode(true);
    }
    impl_->dragging = (options_ & goRangeSelect) != 0;
}

void StringGrid::MouseDrag(int x, int y) {
    if (!impl_->dragging) return;
    int c, r;
    MouseToCell(x, y, c, r);
    // Moves within the current cell are ignored; a new one extends the selection from the anchor
    // set at the press.
    if (c >= fixedCols_ && r >= fixedRows_ && (c != col_ || r != row_)) FocusCell(c, r, true);
}

void StringGrid::Paint(ui::Canvas& cv) {
    Rect cr = ClientRect();
    cv.Brush = Brush{Color(), bsSolid};
    cv.FillRect(cr);
    GridRect sel = Selection();
    bool focused = Focused();
    bool anyRows = rowCount_ > fixedRows_;
    std::vector<int> rows, cols;
    // Lists the fixed rows and those from topRow_ on. They are in order of position, so the loops
    // below can stop at the first one past the edge.
    for (int r = 0; r < rowCount_; ++r)
        if (r < fixedRows_ || r >= topRow_) rows.push_back(r);
    for (int c = 0; c < colCount_; ++c)
        if (c < fixedCols_ || c >= leftCol_) cols.push_back(c);
    for (int r : rows) {
        Rect probe = CellRect(cols.empty() ? 0 : cols.front(), r);
        if (probe.Top >= cr.Bottom) break;
        for (int c : cols) {
            Rect rect = CellRect(c, r);
            if (rect.Left >= cr.Right) break;
            bool fixed = c < fixedCols_ || r < fixedRows_;
            bool inSel =
                !fixed && anyRows && c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom;
            bool current = c == col_ && r == row_;
            // The current cell keeps its plain colours inside a selection unless goRowSelect or
            // goDrawFocusSelected is set, and gdSelected follows the same rule.
            bool highlight = inSel && (!current || (options_ & (goRowSelect | goDrawFocusSelected)));
            GridDrawState state =
                (highlight ? gdSelected : 0) | (current && focused ? gdFocused : 0) | (fixed ? gdFixed : 0);
            // Font, pen and brush are set again for every cell, since OnDrawCell may have left the
            // canvas changed.
            cv.Font = Font();
            if (highlight) cv.Font.Color = clHighlightText;
            cv.Pen = Pen{};
            cv.Brush = Brush{fixed ? fixedColor_ : highlight ? clHighlight : Color(), bsSolid};
            cv.TextRect(rect, rect.Left + 2, rect.Top + 2, cells_[std::size_t(r)][std::size_t(c)]);
            // The handler runs after the default background and text, so it paints over them; the
            // lines follow and stay on top.
            Invoke(OnDrawCell, this, c, r, rect, state);
            ui::Pen line{fixed ? clGray : clSilver, 1, psSolid};
            if (VLine(c)) {
                cv.Pen = line;
                cv.MoveTo(rect.Right, rect.Top);
                // The extra pixel fills the corner where the two lines meet.
                cv.LineTo(rect.Right, rect.Bottom + HLine(r));
            }
            if (HLine(r)) {
                cv.Pen = line;
                cv.MoveTo(rect.Left, rect.Bottom);
                cv.LineTo(rect.Right + VLine(c), rect.Bottom);
            }
        }
    }
}

} // namespace ui
