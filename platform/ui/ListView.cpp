// The report list on a QAbstractScrollArea whose viewport the layer paints.
#include "platform/ui/ListView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

// Shows rows of items in columns, painting header, cells and grid itself on the viewport of a
// scroll area. Edits that can change the layout go through Changed(), which resets the scroll
// ranges and the top row, while those that alter only the look call Invalidate(). Mouse and keys
// both end in SetSelected(), which asks OnChanging, stores the row and reports OnChange, and then
// in MakeVisible(). The vertical position is kept as a row number in top_ and copied to the scroll
// bar; the horizontal one lives only in its scroll bar, in pixels.
struct ListViewAccess {
    static void ClickRow(ListView* lv, int x, int y) { lv->ClickRow(x, y); }
};

namespace {
// Passes Qt's paint, resize, scroll and mouse events on to the ListView. Most handlers do nothing
// while dispatch is blocked for the control.
class ListWidget : public detail::Hosted<QAbstractScrollArea> {
  public:
    explicit ListWidget(ListView* l) : Hosted<QAbstractScrollArea>(l), lv(l) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        setFocusPolicy(Qt::StrongFocus);
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, [this](int v) {
            if (!detail::DispatchBlocked(lv)) lv->SetTopIndex(v);
        });
        // No member holds the horizontal position: Paint and DisplayRect read it from the bar, so
        // a repaint is enough.
        QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged,
                         [this](int) { viewport()->update(); });
    }
    ListView* lv;

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (detail::DispatchBlocked(lv)) return;
        QPainter p(viewport());
        QRect r = e->rect();
        // QRect's right() and bottom() are inclusive and Rect's are not: an area 100 wide at 0 has
        // right() 99 and needs Right 100. The scope is declared after the painter, so it ends
        // first and the canvas never keeps a dead painter.
        detail::PaintScope scope(lv->Canvas(), &p, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        detail::Access::Paint(lv, lv->Canvas());
    }
    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        // The number of visible rows and both scroll ranges depend on the viewport's size.
        if (!detail::DispatchBlocked(lv)) lv->Changed();
    }
    void NativeMousePress(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            QPoint p = e->position().toPoint();
            ListViewAccess::ClickRow(lv, p.x(), p.y());
        }
    }
    // The layer moves the selection itself (KeyDownDefault).
    void NativeKey(QKeyEvent*) override {}
};

// The cast relies on the constructor, which puts a ListWidget in the peer. The result is null when
// there is no peer, so callers test it.
ListWidget* WidgetOf(const ListView* lv) {
    return lv->peer() ? static_cast<ListWidget*>(lv->peer()->widget.data()) : nullptr;
}
} // namespace

// ---- columns and items -----------------------------------------------------

void ListColumn::SetWidth(int w) {
    // A limit of 0 means none. The maximum is applied last and wins a conflict: with minimum 50
    // and maximum 40, a width of 10 becomes 50 and then 40.
    if (minWidth_ > 0) w = std::max(w, minWidth_);
    if (maxWidth_ > 0) w = std::min(w, maxWidth_);
    width_ = std::max(0, w);
    lv_.Changed();
}
void ListColumn::SetMinWidth(int w) {
    minWidth_ = w;
    // Setting the present width again makes it obey the new limit at once.
    SetWidth(width_);
}
void ListColumn::SetMaxWidth(int w) {
    maxWidth_ = w;
    SetWidth(width_);
}
void ListColumn::SetCaption(const AnsiString& c) {
    caption_ = c;
    lv_.Invalidate();
}

ListColumn* ListColumns::Add() {
    cols_.push_back(std::unique_ptr<ListColumn>(new ListColumn(lv_, Count())));
    lv_.Changed();
    return cols_.back().get();
}
void ListColumns::Clear() {
    cols_.clear();
    lv_.Changed();
}
// An index past the end gives the total width: with columns of 50 and 80, LeftOf(1) is 50 and
// LeftOf(2) is 130. Paint uses this for the last grid line.
int ListColumns::LeftOf(int i) const {
    int x = 0;
    for (int k = 0; k < i && k < Count(); ++k)
        x += cols_[std::size_t(k)]->Width();
    return x;
}

void ListItem::SetCaption(const AnsiString& c) {
    caption_ = c;
    lv_.Invalidate();
}
void ListItem::SetImageIndex(int i) {
    imageIndex_ = i;
    lv_.Invalidate();
}
void ListItem::AddSubItem(const AnsiString& s) {
    subItems_.push_back(s);
    lv_.Invalidate();
}
void ListItem::SetSubItem(int i, const AnsiString& s) {
    // Any gap is filled with empty strings. Sub item i is shown in column i + 1, as column 0 holds
    // the caption.
    if (i >= int(subItems_.size())) subItems_.resize(std::size_t(i) + 1);
    subItems_[std::size_t(i)] = s;
    lv_.Invalidate();
}
int ListItem::Index() const {
    return lv_.Items().IndexOf(this);
}
bool ListItem::Selected() const {
    return lv_.Selected() == this;
}
void ListItem::SetSelected(bool v) {
    if (v)
        lv_.SetSelected(this);
    else if (Selected())
        lv_.SetSelected(nullptr);
}
Rect ListItem::DisplayRect() const {
    int sx = WidgetOf(&lv_) ? WidgetOf(&lv_)->horizontalScrollBar()->value() : 0;
    // With a header of 20, rows of 18 and top row 3, row 5 starts at 20 + 2 * 18 = 56. Rows above
    // the top row get a place above the header's lower edge, so the result isn't limited to what
    // is visible.
    int y = lv_.HeaderHeight() + (Index() - lv_.TopIndex()) * lv_.RowHeight();
    return Bounds(-sx, y, lv_.Columns().TotalWidth(), lv_.RowHeight());
}

ListItem* ListItems::Add() {
    // Items are held by pointer, so growing the vector doesn't move them and selected_ stays
    // valid.
    items_.push_back(std::unique_ptr<ListItem>(new ListItem(lv_)));
    lv_.Changed();
    return items_.back().get();
}
void ListItems::Clear() {
    // Null stands for all rows. The selection must be dropped before the items are destroyed, or
    // selected_ would point to a dead one; Delete keeps the same order.
    lv_.ItemRemoved(nullptr);
    items_.clear();
    lv_.Changed();
}
void ListItems::Delete(int i) {
    if (i < 0 || i >= Count()) return;
    lv_.ItemRemoved(items_[std::size_t(i)].get());
    items_.erase(items_.begin() + i);
    lv_.Changed();
}
int ListItems::IndexOf(const ListItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[std::size_t(i)].get() == item) return i;
    return -1;
}

// ---- ListView --------------------------------------------------------------

ListView::ListView(Component* owner) : Control(owner), columns_(*this), items_(*this) {
    SetColor(clWindow);
    auto* w = new ListWidget(this);
    auto* peer = new detail::Peer(this, w);
    // A scroll area shows its content on the viewport, so painting is directed there and not to
    // the outer widget.
    peer->paintWidget = w->viewport();
    AttachPeer(peer);
}

ListView::~ListView() = default;

void ListView::ItemRemoved(ListItem* item) {
    // Removing rows changes the selection without OnChanging/OnChange.
    if (!item || item == selected_) selected_ = nullptr;
}

void ListView::SetShowColumnHeaders(bool v) {
    showHeaders_ = v;
    // The header takes height from the rows, so the number of visible rows changes with it.
    Changed();
}
void ListView::SetGridLines(bool v) {
    gridLines_ = v;
    Invalidate();
}
void ListView::SetHideSelection(bool v) {
    hideSelection_ = v;
    Invalidate();
}
void ListView::SetSmallImages(ImageList* il) {
    smallImages_ = il;
    // The images' height is part of RowHeight, so a new list can change the layout.
    Changed();
}

Rect ListView::ClientRect() const {
    // The viewport has its size only once shown; before that the frame is
    // taken off by hand.
    ListWidget* w = WidgetOf(this);
    if (w && w->isVisible()) return {0, 0, w->viewport()->width(), w->viewport()->height()};
    // The frame is 2 pixels wide on each side, as the widget's constructor sets it: a control 200
    // wide has 196 inside.
    return {0, 0, std::max(0, Width() - 4), std::max(0, Height() - 4)};
}

int ListView::RowHeight() const {
    // A canvas of its own allows measuring outside a paint and leaves the font of the control's
    // canvas alone.
    ui::Canvas measure;
    measure.Font = Font();
    int text = measure.TextHeight("W") + 2;
    return std::max(smallImages_ ? smallImages_->Height() : 0, text);
}

int ListView::HeaderHeight() const {
    if (!showHeaders_) return 0;
    ui::Canvas measure;
    measure.Font = Font();
    return measure.TextHeight("W") + 8;
}

int ListView::VisibleRowCount() const {
    int rh = RowHeight();
    // Only whole rows count: 200 pixels with a header of 20 and rows of 18 give 10. A view too low
    // for its header gives 0.
    return rh > 0 ? std::max(0, (ClientRect().Height() - HeaderHeight()) / rh) : 0;
}

int ListView::RowAt(int x, int y) const {
    if (y < HeaderHeight() || x < 0) return -1;
    // This is the reverse of DisplayRect: with header 20, row height 18 and top row 3, y 56 gives
    // row 5. x has no right limit, so a point beyond the last column still finds its row.
    int i = top_ + (y - HeaderHeight()) / RowHeight();
    return i < items_.Count() ? i : -1;
}

int ListView::ItemIndex() const {
    return selected_ ? items_.IndexOf(selected_) : -1;
}

void ListView::SetItemIndex(int i) {
    SetSelected(i >= 0 && i < items_.Count() ? items_[i] : nullptr);
}

void ListView::SetSelected(ListItem* item) {
    // Selecting the same row again fires no events.
    if (item == selected_) return;
    // Both events name the row whose state changes: the new one, or the
    // old one when the selection is cleared (never nullptr while a row
    // takes part).
    ListItem* changing = item ? item : selected_;
    bool allow = true;
    Invoke(OnChanging, this, changing, allow);
    if (!allow) return;
    // OnChanging runs with the old selection still in place and can refuse the change; OnChange
    // runs with the new one.
    selected_ = item;
    Invalidate();
    Invoke(OnChange, this, changing);
}

ListItem* ListView::TopItem() const {
    return top_ < items_.Count() ? items_[top_] : nullptr;
}

void ListView::SetTopIndex(int i) {
    // The last page stays full: 30 rows with 10 visible allow a top row of 20 at most.
    int maxTop = std::max(0, items_.Count() - VisibleRowCount());
    i = std::clamp(i, 0, maxTop);
    if (ListWidget* w = WidgetOf(this)) {
        // Without the block, setValue would emit valueChanged and call this method again. The bar
        // is set even when top_ stays the same, as it may stand at a value that was just clamped.
        QSignalBlocker block(w->verticalScrollBar());
        w->verticalScrollBar()->setValue(i);
    }
    if (i == top_) return;
    top_ = i;
    Invalidate();
}

void ListView::MakeVisible(int i) {
    // At least one row is assumed; with 0 the second branch would scroll one past row i.
    int vis = std::max(1, VisibleRowCount());
    if (i < top_)
        SetTopIndex(i);
    else if (i >= top_ + vis)
        SetTopIndex(i - vis + 1);
}

void ListView::Changed() {
    if (ListWidget* w = WidgetOf(this)) {
        int vis = VisibleRowCount();
        QScrollBar* v = w->verticalScrollBar();
        QSignalBlocker bv(v);
        v->setRange(0, std::max(0, items_.Count() - vis));
        v->setPageStep(std::max(1, vis));
        QScrollBar* h = w->horizontalScrollBar();
        QSignalBlocker bh(h);
        h->setRange(0, std::max(0, columns_.TotalWidth() - ClientRect().Width()));
        h->setPageStep(std::max(1, ClientRect().Width()));
    }
    // Qt pulls the bar's value into the new range by itself, but its signal is blocked here, so
    // top_ must be clamped separately.
    top_ = std::clamp(top_, 0, std::max(0, items_.Count() - VisibleRowCount()));
    Invalidate();
}

void ListView::ChangeScale(int m, int d) {
    if (m != d) {
        for (int i = 0; i < columns_.Count(); ++i) {
            ListColumn* c = columns_[i];
            // The limits are scaled before the width because SetWidth applies them. Scaling by 3/2
            // with width 60 and maximum 80 gives 90 under a maximum of 120; the other way round
            // the width would stop at 80.
            if (c->minWidth_ > 0) c->minWidth_ = MulDiv(c->minWidth_, m, d);
            if (c->maxWidth_ > 0) c->maxWidth_ = MulDiv(c->maxWidth_, m, d);
            c->SetWidth(MulDiv(c->width_, m, d));
        }
    }
    Control::ChangeScale(m, d);
}

void ListView::Paint(ui::Canvas& c) {
    Rect cr = ClientRect();
    c.Brush = Brush{Color(), bsSolid};
    c.FillRect(cr);
    int rh = RowHeight(), hh = HeaderHeight();
    int sx = WidgetOf(this) ? WidgetOf(this)->horizontalScrollBar()->value() : 0;
    if (showHeaders_) {
        c.Font = Font();
        for (int k = 0; k < columns_.Count(); ++k) {
            Rect h = Bounds(columns_.LeftOf(k) - sx, 0, columns_[k]->Width(), hh);
            c.Brush = Brush{clBtnFace, bsSolid};
            c.TextRect(h, h.Left + 4, (hh - c.TextHeight("W")) / 2, columns_[k]->Caption());
        }
    }
    bool focused = Focused();
    // One row more than the whole ones covers a row cut off at the bottom.
    int last = std::min(items_.Count(), top_ + VisibleRowCount() + 1);
    for (int i = top_; i < last; ++i) {
        ListItem* it = items_[i];
        Rect rr = it->DisplayRect();
        bool sel = it == selected_ && (!hideSelection_ || focused);
        CustomDrawState state = (sel ? cdsSelected : 0) | (sel && focused ? cdsFocused : 0);
        // Run again before each sub item, because an OnCustomDrawSubItem handler may have changed
        // the canvas's tools for the cell before.
        auto prepare = [&] {
            c.Font = Font();
            if (sel) c.Font.Color = clHighlightText;
            c.Brush = Brush{sel ? clHighlight : Color(), bsSolid};
            c.Pen = Pen{};
        };
        prepare();
        c.FillRect(rr);
        int th = c.TextHeight("W");
        if (columns_.Count() > 0) {
            Rect cell = Bounds(rr.Left, rr.Top, columns_[0]->Width(), rh);
            int x = cell.Left + 2;
            if (smallImages_ && it->ImageIndex() >= 0) {
                smallImages_->Draw(c, x, rr.Top + (rh - smallImages_->Height()) / 2, it->ImageIndex());
                x += smallImages_->Width() + 2;
            }
            if (!it->Caption().empty()) c.TextRect(cell, x, rr.Top + (rh - th) / 2, it->Caption());
        }
        for (int sub = 1; sub < columns_.Count(); ++sub) {
            prepare();
            bool defaultDraw = true;
            Invoke(OnCustomDrawSubItem, this, it, sub, state, defaultDraw);
            std::size_t si = std::size_t(sub - 1);
            // A handler that clears defaultDraw draws the cell itself. Missing or empty texts need
            // no drawing, since the row's background is already filled.
            if (defaultDraw && si < it->SubItems().size() && !it->SubItems()[si].empty()) {
                Rect cell = Bounds(rr.Left + columns_.LeftOf(sub), rr.Top, columns_[sub]->Width(), rh);
                c.TextRect(cell, cell.Left + 6, rr.Top + (rh - th) / 2, it->SubItems()[si]);
            }
        }
    }
    if (gridLines_) {
        c.Pen = Pen{clBtnFace, 1, psSolid};
        int bottom = hh + (last - top_) * rh;
        for (int k = 1; k <= columns_.Count(); ++k) {
            // The line takes the last pixel of the column on its left: widths of 50 and 80 put
            // lines at x 49 and 129 when not scrolled. Drawing the grid after the rows keeps their
            // fills from covering it.
            int x = columns_.LeftOf(k) - sx - 1;
            c.MoveTo(x, hh);
            c.LineTo(x, std::max(bottom, cr.Bottom));
        }
        for (int i = top_; i < last; ++i) {
            int y = hh + (i - top_ + 1) * rh - 1;
            c.MoveTo(-sx, y);
            c.LineTo(columns_.TotalWidth() - sx, y);
        }
    }
}

void ListView::ClickRow(int x, int y) {
    SetFocus();
    int row = RowAt(x, y);
    // A click below the rows takes the focus but keeps the selection.
    if (row >= 0) {
        SetSelected(items_[row]);
        MakeVisible(row);
    }
}

void ListView::ContextPopup(int x, int y) {
    // The row under the pointer is selected first, so the popup opens with it as the current row.
    ClickRow(x, y);
    Control::ContextPopup(x, y);
}

bool ListView::KeyDownDefault(Word& key, ShiftState) {
    int n = items_.Count();
    if (n == 0) return false;
    int cur = ItemIndex(), vis = std::max(1, VisibleRowCount()), next;
    switch (key) {
    case VK_UP:
        next = cur < 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
        next = cur < 0 ? 0 : cur + 1;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = n - 1;
        break;
    case VK_PRIOR:
        next = cur - vis;
        break;
    case VK_NEXT:
        next = cur + vis;
        break;
    default:
        return false;
    }
    // Steps past either end stop there: with 30 rows and 10 visible, page down from row 25 gives
    // 35 and then 29. The key still counts as handled when the row doesn't change.
    next = std::clamp(next, 0, n - 1);
    SetSelected(items_[next]);
    MakeVisible(next);
    return true;
}

} // namespace ui
