// Canvas on QPainter (with recording), bitmaps on QImage, image lists.
#include "platform/ui/Graphics.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "platform/rtl/Except.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

namespace {
// Draws shapes, text and images through a QPainter and keeps an optional log of the calls. A
// drawing call records itself before it fetches the painter, and stops there if it gets none, so
// the log also works without a surface. A widget lends its painter through PaintScope for one
// paint, while a Bitmap's canvas opens one on its own QImage on demand. Code that reads the pixels
// of that QImage or replaces it must finish the painter first, through End() or Image(). Text
// sizes come from the installed TextMetrics if there is one, else from the real font.
std::shared_ptr<TextMetrics>& Metrics() {
    static std::shared_ptr<TextMetrics> m;
    return m;
}
bool& RecordAll() {
    static bool on = false;
    return on;
}
Color FromQRgb(QRgb c) {
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Splits text into the lines DrawText shows: explicit breaks always (unless
// single-line), and at blanks where a line would pass width.
std::vector<AnsiString> LayoutLines(const Canvas& c, const AnsiString& text, int width, unsigned format) {
    std::vector<AnsiString> out;
    // Breaks are dropped, not turned into blanks: "a\r\nb" becomes "ab". This branch returns
    // first, so tfWordBreak has no effect together with tfSingleLine.
    if (format & tfSingleLine) {
        AnsiString one;
        for (char ch : text)
            if (ch != '\r' && ch != '\n') one += ch;
        out.push_back(one);
        return out;
    }
    // Starting with one paragraph means empty text still gives one empty line, so DrawText reports
    // one line height for it. A break at the end of the text adds an empty line too.
    std::vector<AnsiString> paragraphs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // CR LF counts as one break; without this skip it would give an extra empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += text[i];
        }
    }
    for (const AnsiString& p : paragraphs) {
        if (!(format & tfWordBreak)) {
            out.push_back(p);
            continue;
        }
        AnsiString line;
        std::size_t i = 0;
        while (i < p.size()) {
            std::size_t j = p.find(' ', i);
            if (j == AnsiString::npos) j = p.size();
            AnsiString word = p.substr(i, j - i);
            AnsiString candidate = line.empty() ? word : line + " " + word;
            // A line that just fits is kept. At 10 pixels a character and width 50, "aa bb cc"
            // gives "aa bb" (50) and then "cc". The empty check lets a single word wider than
            // width stand whole on its own line instead of pushing an empty line before it.
            if (!line.empty() && c.TextWidth(candidate) > width) {
                out.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = j + 1;
        }
        out.push_back(line);
    }
    return out;
}
} // namespace

std::shared_ptr<TextMetrics> SetTextMetrics(std::shared_ptr<TextMetrics> metrics) {
    // The old provider is handed back so that a caller can put it back when done.
    auto old = Metrics();
    Metrics() = std::move(metrics);
    return old;
}

namespace detail {
// The old painter and clip are saved and put back by the destructor, so scopes on one canvas may
// nest. The painter must outlive the scope.
PaintScope::PaintScope(Canvas& canvas, QPainter* painter, Rect clip)
    : canvas_(canvas), saved_(canvas.impl()->painter), savedClip_(canvas.impl()->clip),
      savedSet_(canvas.impl()->clipSet) {
    canvas.impl()->painter = painter;
    canvas.impl()->clip = clip;
    canvas.impl()->clipSet = true;
}
PaintScope::~PaintScope() {
    canvas_.impl()->painter = saved_;
    canvas_.impl()->clip = savedClip_;
    canvas_.impl()->clipSet = savedSet_;
}
} // namespace detail

Canvas::Canvas() : impl_(std::make_unique<detail::CanvasImpl>()) {}
Canvas::~Canvas() = default;

void Canvas::SetRecordAll(bool on) {
    RecordAll() = on;
}
bool Canvas::Recording() const {
    return recording_ || RecordAll();
}

void Canvas::Record(CanvasOp::Kind k, const Rect& r, const AnsiString& text, unsigned format) {
    // The tools are copied into the entry as they stand at the call; later changes to Brush, Pen
    // or Font don't alter the log.
    if (!Recording()) return;
    CanvasOp op;
    op.kind = k;
    op.rect = r;
    op.text = text;
    op.format = format;
    op.brush = Brush;
    op.pen = Pen;
    op.font = Font;
    log_.push_back(std::move(op));
}

// Every drawing call ends here, telling a paint box that it has new pixels.
#define TAV_PAINTER(p)                                                                                       \
    QPainter* p = impl_->get();                                                                              \
    struct Notify {                                                                                          \
        detail::CanvasImpl* i;                                                                               \
        ~Notify() {                                                                                          \
            if (i->changed) i->changed();                                                                    \
        }                                                                                                    \
    } notify{impl_.get()};                                                                                   \
    if (!p) return

void Canvas::FillRect(const Rect& r) {
    Record(CanvasOp::FillRect, r);
    // The macro declares its notifier before it tests the painter, so the changed callback runs as
    // the method returns, after the pixels are drawn, and also when there is no painter.
    TAV_PAINTER(p);
    if (Brush.Style == bsSolid)
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), detail::QCol(Brush.Color));
}

void Canvas::FrameRect(const Rect& r) {
    Record(CanvasOp::FrameRect, r);
    TAV_PAINTER(p);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    QColor c = detail::QCol(Brush.Color);
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    // Right and bottom are exclusive, so the far edges lie one pixel inside: a rectangle 0,0,10,5
    // has its bottom edge at y 4 and its right edge at x 9.
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void Canvas::Rectangle(const Rect& r) {
    Record(CanvasOp::Rectangle, r);
    TAV_PAINTER(p);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (Brush.Style == bsSolid)
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), detail::QCol(Brush.Color));
    // A clear pen leaves just the fill, which covers the whole rectangle, edges included.
    if (Pen.Style == psClear) return;
    QColor c = detail::QCol(Pen.Color);
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void Canvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void Canvas::LineTo(int x, int y) {
    Point from = penPos_;
    // The pen moves before any early return, so a chain of LineTo calls records the right start
    // points even with a clear pen or no painter.
    penPos_ = {x, y};
    Record(CanvasOp::Line, {from.X, from.Y, x, y});
    TAV_PAINTER(p);
    if (Pen.Style == psClear) return;
    // Qt's raster engine leaves out the end point of a thin aliased line,
    // as GDI does (tested in the layer's suite).
    QPen pen(detail::QCol(Pen.Color));
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's transform. The flat cap
    // keeps wider lines from reaching past their end points.
    pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
    pen.setCapStyle(Qt::FlatCap);
    if (Pen.Style == psDot) pen.setStyle(Qt::DotLine);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pen);
    p->drawLine(QPoint(from.X, from.Y), QPoint(x, y));
    p->restore();
}

namespace {
// One line of text at x, y (top), its box filled with the brush when solid.
void PaintText(QPainter* p, const Canvas& c, int x, int y, const AnsiString& text) {
    QFont f = detail::QFnt(c.Font);
    QFontMetrics fm(f);
    if (c.Brush.Style == bsSolid)
        p->fillRect(QRect(x, y, c.TextWidth(text), c.TextHeight(text)), detail::QCol(c.Brush.Color));
    p->setFont(f);
    p->setPen(detail::QCol(c.Font.Color));
    // Qt places text by its baseline, while y is the top of the line, hence the added ascent.
    p->drawText(x, y + fm.ascent(), detail::Q(text));
}
} // namespace

void Canvas::TextOut(int x, int y, const AnsiString& text) {
    Record(CanvasOp::TextOut, Bounds(x, y, TextWidth(text), TextHeight(text)), text);
    TAV_PAINTER(p);
    PaintText(p, *this, x, y, text);
}

void Canvas::TextRect(const Rect& r, int x, int y, const AnsiString& text) {
    Record(CanvasOp::TextRect, r, text);
    TAV_PAINTER(p);
    p->save();
    p->setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::IntersectClip);
    if (Brush.Style == bsSolid)
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), detail::QCol(Brush.Color));
    // PaintText would fill the text's box again with a solid brush. The fill of r is already done,
    // so the brush is made clear for the call and then put back; the log entry above already holds
    // the caller's brush.
    ui::Brush saved = Brush;
    Brush.Style = bsClear;
    PaintText(p, *this, x, y, text);
    Brush = saved;
    p->restore();
}

int Canvas::DrawText(const Rect& r, const AnsiString& text, unsigned format) {
    std::vector<AnsiString> lines = LayoutLines(*this, text, r.Width(), format);
    // Every line gets the height of "W", so empty lines take up the same room as the others.
    int lh = TextHeight("W");
    int total = lh * int(lines.size());
    // A measuring call leaves no entry in the log and needs no painter.
    if (format & tfCalcRect) return total;
    Record(CanvasOp::DrawText, r, text, format);
    // The macro ends in a bare return, so the word after it is the value returned when there is no
    // painter: the height is reported either way.
    TAV_PAINTER(p) total;
    int y = r.Top;
    if (format & tfVCenter)
        y = r.Top + (r.Height() - total) / 2;
    else if (format & tfBottom)
        y = r.Bottom - total;
    p->save();
    p->setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::IntersectClip);
    for (const AnsiString& line : lines) {
        int w = TextWidth(line);
        int x = r.Left;
        if (format & tfCenter)
            x = r.Left + (r.Width() - w) / 2;
        else if (format & tfRight)
            x = r.Right - w;
        PaintText(p, *this, x, y, line);
        y += lh;
    }
    p->restore();
    return total;
}

int Canvas::TextWidth(const AnsiString& text) const {
    if (auto& m = Metrics()) return m->TextWidth(Font, text);
    return QFontMetrics(detail::QFnt(Font)).horizontalAdvance(detail::Q(text));
}

int Canvas::TextHeight(const AnsiString& text) const {
    if (auto& m = Metrics()) return m->TextHeight(Font, text);
    // With the real font the height doesn't depend on the text; an installed provider is given the
    // text and may differ.
    return QFontMetrics(detail::QFnt(Font)).height();
}

void Canvas::Draw(int x, int y, const Bitmap& bmp) {
    Record(CanvasOp::Draw, Bounds(x, y, bmp.Width(), bmp.Height()));
    if (bmp.Empty()) return;
    // Image() finishes any painter open on bmp, so that its canvas's drawing is complete before
    // the pixels are read.
    const QImage& img = bmp.impl()->Image();
    TAV_PAINTER(p);
    p->drawImage(x, y, img);
}

void Canvas::StretchDraw(const Rect& r, const Bitmap& bmp) {
    Record(CanvasOp::StretchDraw, r);
    if (bmp.Empty() || r.Width() <= 0 || r.Height() <= 0) return;
    QImage scaled =
        bmp.impl()->Image().scaled(r.Width(), r.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    TAV_PAINTER(p);
    p->drawImage(r.Left, r.Top, scaled);
}

void Canvas::SetPixel(int x, int y, ui::Color c) {
    // The entry holds the pixel's place and the current tools, but not the colour c.
    Record(CanvasOp::Pixel, Bounds(x, y, 1, 1));
    TAV_PAINTER(p);
    p->fillRect(QRect(x, y, 1, 1), detail::QCol(c));
}

Rect Canvas::ClipRect() const {
    if (impl_->clipSet) return impl_->clip;
    // On a bitmap's canvas this may open a painter just to learn the size of its image.
    if (QPainter* p = impl_->get(); p && p->device())
        return {0, 0, p->device()->width(), p->device()->height()};
    return {};
}

#undef TAV_PAINTER

// ---- Bitmap ----------------------------------------------------------------

Bitmap::Impl::Impl() {
    // The callback holds this Impl's address, so an Impl must stay where it was created; Bitmap
    // keeps it behind a unique_ptr. A null image gives no painter, which leaves drawing calls with
    // nothing but their log entry.
    canvas.impl()->lazy = [this]() -> QPainter* {
        if (image.isNull()) return nullptr;
        painter = std::make_unique<QPainter>(&image);
        return painter.get();
    };
}
void Bitmap::Impl::End() {
    // The canvas's pointer goes first, or it would point to a destroyed QPainter. A QImage must
    // not be replaced or destroyed while a painter is active on it.
    canvas.impl()->painter = nullptr;
    painter.reset();
}
const QImage& Bitmap::Impl::Image() {
    End();
    return image;
}

Bitmap::Bitmap() : impl_(std::make_unique<Impl>()) {}
Bitmap::Bitmap(int width, int height) : Bitmap() {
    SetSize(width, height);
}
Bitmap::Bitmap(const Bitmap& other) : Bitmap() {
    impl_->image = other.impl_->Image().copy();
}
Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        impl_->End();
        impl_->image = other.impl_->Image().copy();
    }
    return *this;
}
Bitmap::~Bitmap() {
    if (impl_) impl_->End();
}

void Bitmap::LoadFromFile(const AnsiString& path) {
    QImage img;
    // Loading goes into a local image, so a failed load leaves the bitmap as it was.
    if (!img.load(detail::Q(path))) throw rtl::EFOpenError("Cannot open file \"" + path + "\"");
    impl_->End();
    // This is the format SetSize uses too, and QImage's comparison in SameImage takes images of
    // different formats as unequal.
    impl_->image = img.convertToFormat(QImage::Format_RGB32);
}

void Bitmap::SaveToFile(const AnsiString& path) const {
    if (!impl_->Image().save(detail::Q(path)))
        throw rtl::EFCreateError("Cannot create file \"" + path + "\"");
}

int Bitmap::Width() const {
    return impl_->image.width();
}
int Bitmap::Height() const {
    return impl_->image.height();
}

void Bitmap::SetSize(int w, int h) {
    if (w == Width() && h == Height()) return;
    impl_->End();
    // A width or height of zero or less drops all pixels and leaves a null image, whose size is 0
    // x 0.
    if (w <= 0 || h <= 0) {
        impl_->image = QImage();
        return;
    }
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!impl_->image.isNull()) {
        QPainter p(&img);
        // The old image goes in at the top left: growing leaves white at the right and bottom,
        // shrinking cuts off what no longer fits.
        p.drawImage(0, 0, impl_->image);
    }
    impl_->image = img;
}

ui::Canvas& Bitmap::Canvas() {
    return impl_->canvas;
}

ui::Color Bitmap::Pixel(int x, int y) const {
    const QImage& img = impl_->Image();
    // A null image has width and height 0, so every position in it gives clNone.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return clNone;
    return FromQRgb(img.pixel(x, y));
}

bool Bitmap::SameImage(const Bitmap& other) const {
    return impl_->Image() == other.impl_->Image();
}

// ---- ImageList -------------------------------------------------------------

ImageList::ImageList(Component* owner) : Component(owner) {}
ImageList::~ImageList() = default;

void ImageList::SetWidth(int w) {
    if (w == width_) return;
    width_ = w;
    images_.clear();
}
void ImageList::SetHeight(int h) {
    if (h == height_) return;
    height_ = h;
    images_.clear();
}

int ImageList::Add(const Bitmap& bmp, const Bitmap*) {
    // The new image starts white, so a 10 x 10 bmp in a 16 x 16 list keeps white at the right and
    // bottom. The second argument is ignored.
    Bitmap img(width_, height_);
    img.Canvas().Draw(0, 0, bmp);
    images_.push_back(std::move(img));
    return Count() - 1;
}

void ImageList::GetBitmap(int i, Bitmap& bmp) const {
    if (i < 0 || i >= Count()) return;
    // The assignment copies the pixels, so drawing on bmp later doesn't change the list.
    bmp = images_[std::size_t(i)];
}

void ImageList::Draw(ui::Canvas& canvas, int x, int y, int i) const {
    if (i < 0 || i >= Count()) return;
    canvas.Draw(x, y, images_[std::size_t(i)]);
}

} // namespace ui
