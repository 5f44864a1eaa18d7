// Drawing: pen, brush, canvas, bitmap and image list. The windows paint
// their own rows, cells and previews through Canvas; a canvas draws with the
// Qt painter of a widget or bitmap and can record every call for tests.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/Core.h"

namespace ui {

enum class BrushStyle { Solid, Clear };
constexpr BrushStyle bsSolid = BrushStyle::Solid, bsClear = BrushStyle::Clear;
enum class PenStyle { Solid, Dot, Clear };
constexpr PenStyle psSolid = PenStyle::Solid, psDot = PenStyle::Dot, psClear = PenStyle::Clear;

struct Brush {
    ui::Color Color = clWhite;
    BrushStyle Style = bsSolid;
    bool operator==(const Brush&) const = default;
};
struct Pen {
    ui::Color Color = clBlack;
    int Width = 1;
    PenStyle Style = psSolid;
    bool operator==(const Pen&) const = default;
};

// Measures text. The layer measures with the real font unless a provider is
// installed (tests install fixed metrics so positions are exact numbers).
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual int TextWidth(const Font& font, std::string_view text) = 0;
    virtual int TextHeight(const Font& font, std::string_view text) = 0;
};
// Returns the provider it replaces; nullptr = the real fonts.
std::shared_ptr<TextMetrics> SetTextMetrics(std::shared_ptr<TextMetrics> metrics);

// DrawText format flags.
constexpr unsigned tfLeft = 0, tfCenter = 1, tfRight = 2, tfVCenter = 4, tfBottom = 8, tfWordBreak = 16,
                   tfSingleLine = 32, tfCalcRect = 64;

// One recorded drawing call: what, where, and the tools in use.
struct CanvasOp {
    enum Kind { FillRect, FrameRect, Rectangle, TextOut, TextRect, DrawText, Line, Draw, StretchDraw, Pixel };
    Kind kind = FillRect;
    Rect rect;       // the rectangle (Draw: the image's place; Line: from Left,Top to Right,Bottom)
    AnsiString text; // cp1251
    unsigned format = 0;
    ui::Brush brush;
    ui::Pen pen;
    ui::Font font;
};

class Bitmap;
namespace detail {
class CanvasImpl;
}

// Drawing surface with the old library's semantics: FillRect/FrameRect with
// the brush, right and bottom edges exclusive; LineTo leaves out the last
// pixel; TextOut paints the text's box in the brush colour unless the brush
// is clear; StretchDraw copies nearest-neighbour.
class Canvas {
  public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    ui::Font Font;
    ui::Pen Pen;
    ui::Brush Brush;

    void FillRect(const Rect& r);
    void FrameRect(const Rect& r);
    // Outline in the pen colour, filled with the brush unless it is clear.
    void Rectangle(const Rect& r);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    Point PenPos() const { return penPos_; }
    void TextOut(int x, int y, const AnsiString& text);
    // Text at x, y clipped to r, whose background is filled first.
    void TextRect(const Rect& r, int x, int y, const AnsiString& text);
    // Text placed in r by tf* flags: one line, or broken at blanks
    // (tfWordBreak); tfVCenter centres the block of lines vertically in both
    // cases. Returns the height of the text; with tfCalcRect nothing is drawn.
    int DrawText(const Rect& r, const AnsiString& text, unsigned format);
    int TextWidth(const AnsiString& text) const;
    int TextHeight(const AnsiString& text) const;
    void Draw(int x, int y, const Bitmap& bmp);
    void StretchDraw(const Rect& r, const Bitmap& bmp);
    void SetPixel(int x, int y, ui::Color c);
    // The area being painted; the whole surface outside a paint.
    Rect ClipRect() const;

    // Recording: every call above is appended to Log() while recording is on.
    // SetRecordAll turns it on for every canvas, as the test harness does.
    void SetRecording(bool on) { recording_ = on; }
    bool Recording() const;
    const std::vector<CanvasOp>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    static void SetRecordAll(bool on);

    detail::CanvasImpl* impl() const { return impl_.get(); }

  private:
    void Record(CanvasOp::Kind k, const Rect& r, const AnsiString& text = {}, unsigned format = 0);
    std::unique_ptr<detail::CanvasImpl> impl_;
    std::vector<CanvasOp> log_;
    Point penPos_;
    bool recording_ = false;
};

// A pixel image with its own canvas; copies are deep.
class Bitmap {
  public:
    Bitmap();
    Bitmap(int width, int height);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    ~Bitmap();

    // Reads a BMP (or any image Qt reads); throws rtl::EFOpenError when the
    // file cannot be read as an image.
    void LoadFromFile(const AnsiString& path);
    void SaveToFile(const AnsiString& path) const; // format from the extension
    int Width() const;
    int Height() const;
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // New pixels are white; kept pixels stay.
    void SetSize(int w, int h);
    bool Empty() const { return Width() == 0 || Height() == 0; }
    ui::Canvas& Canvas();
    ui::Color Pixel(int x, int y) const;
    bool SameImage(const Bitmap& other) const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

  private:
    std::unique_ptr<Impl> impl_;
};

// A list of equally sized images (no masks). Never scaled with the ppi.
class ImageList : public Component {
  public:
    explicit ImageList(Component* owner);
    ~ImageList() override;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size empties the list, as the old library does.
    void SetWidth(int w);
    void SetHeight(int h);
    int Count() const { return int(images_.size()); }
    // Adds the top-left Width x Height of bmp; returns its index.
    int Add(const Bitmap& bmp, const Bitmap* mask = nullptr);
    void Clear() { images_.clear(); }
    // bmp becomes image i; an index outside the list leaves bmp unchanged.
    void GetBitmap(int i, Bitmap& bmp) const;
    void Draw(ui::Canvas& canvas, int x, int y, int i) const;

  private:
    int width_ = 16, height_ = 16;
    std::vector<Bitmap> images_;
};

} // namespace ui
