// Canvas semantics on real pixels, the recording canvas, bitmaps and image
// lists, the list view's custom draw, the paint box, and a gallery snapshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/testing/Testing.h"

using namespace ui;
namespace T = ui::testing;

namespace {
// Runs each canvas test at 96 ppi with a fixed font, 23 px high and 7 px a character, so text
// boxes can be asserted as exact numbers on any machine.
class UiDraw : public ::testing::Test {
  protected:
    T::Environment env{96, std::make_shared<T::FixedMetrics>(23, 7)};
};

// Pixels of one row of a bitmap as '#' (colour c) and '.' (anything else).
std::string Row(const Bitmap& b, int y, Color c) {
    std::string s;
    // The string gets one character per pixel of width, so an expected value for a bitmap 8 wide
    // must be 8 characters long.
    for (int x = 0; x < b.Width(); ++x)
        s += b.Pixel(x, y) == c ? '#' : '.';
    return s;
}
} // namespace

TEST_F(UiDraw, LinesLeaveOutTheirLastPixelAndFramesExcludeRightAndBottom) {
    Bitmap b(8, 6);
    Canvas& c = b.Canvas();
    c.Pen.Color = clRed;
    c.MoveTo(1, 0);
    // Paints x = 1 to 5 and leaves x = 6 alone, which gives ".#####..".
    c.LineTo(6, 0);
    c.MoveTo(0, 1);
    c.LineTo(4, 5); // diagonal: (0,1) .. (3,4)
    EXPECT_EQ(Row(b, 0, clRed), ".#####..");
    EXPECT_EQ(b.Pixel(3, 4), clRed);
    EXPECT_NE(b.Pixel(4, 5), clRed);
    // The pen stands on the end point although that pixel was not painted, so a following LineTo
    // would start at (4, 5) and leave no gap.
    EXPECT_EQ(c.PenPos(), (Point{4, 5}));

    Bitmap f(6, 5);
    f.Canvas().Brush.Color = clBlack;
    // The frame is drawn with the brush, not the pen. {1, 1, 5, 4} covers columns 1 to 4 and rows
    // 1 to 3, so row 4 stays empty.
    f.Canvas().FrameRect({1, 1, 5, 4});
    EXPECT_EQ(Row(f, 1, clBlack), ".####.");
    EXPECT_EQ(Row(f, 2, clBlack), ".#..#.");
    EXPECT_EQ(Row(f, 3, clBlack), ".####.");
    EXPECT_EQ(Row(f, 4, clBlack), "......");
}

TEST_F(UiDraw, TextOutFillsItsBoxWithTheBrushUnlessClear) {
    Bitmap b(60, 30);
    Canvas& c = b.Canvas();
    c.Brush.Color = clRed;
    c.TextOut(2, 2, "ab"); // fixed metrics: 14 x 23
    EXPECT_EQ(b.Pixel(2, 2), clRed);
    EXPECT_EQ(b.Pixel(15, 24), clRed);
    // The box spans x = 2 to 15, so x = 16 is the first pixel past it and still has the white of a
    // new bitmap.
    EXPECT_EQ(b.Pixel(16, 2), clWhite);
    c.Brush.Style = bsClear;
    // x = 30 lies well right of the first box, so red found here could only come from this second
    // call.
    c.TextOut(30, 2, "ab");
    EXPECT_NE(b.Pixel(30, 2), clRed);
    ASSERT_EQ(T::OpsOf(c, CanvasOp::TextOut).size(), 2u);
    // The logged rect is the text box, not the call's arguments: 2 + 2 * 7 = 16 and 2 + 23 = 25.
    EXPECT_EQ(T::OpsOf(c, CanvasOp::TextOut)[0].rect, (Rect{2, 2, 16, 25}));
    EXPECT_EQ(T::OpsOf(c, CanvasOp::TextOut)[0].brush.Color, clRed);
}

TEST_F(UiDraw, DrawTextWrapsAtBlanksAndCentresBothWays) {
    Canvas c; // a recording canvas with no surface
    c.SetRecording(true);
    // "Min измер." at 7 px a char is 70 wide; a 50 wide cell breaks it.
    AnsiString text = rtl::cp1251("Min измер.");
    // Returns the height of the wrapped text: "Min" takes 21 px and "измер." 42, so each fits in
    // 50 on its own line, and two lines of 23 make 46.
    EXPECT_EQ(c.DrawText({0, 0, 50, 100}, text, tfCenter | tfVCenter | tfWordBreak | tfCalcRect), 46);
    EXPECT_EQ(c.DrawText({0, 0, 100, 100}, text, tfCenter | tfVCenter | tfSingleLine | tfCalcRect), 23);
    EXPECT_TRUE(c.Log().empty()) << "measuring draws nothing";
    // Without tfCalcRect the same call draws. It leaves one log entry for the whole call, not one
    // for each wrapped line, with the flags as they were passed.
    c.DrawText({0, 0, 50, 100}, text, tfCenter | tfWordBreak);
    ASSERT_EQ(c.Log().size(), 1u);
    EXPECT_EQ(c.Log()[0].format, tfCenter | tfWordBreak);
}

TEST_F(UiDraw, StretchDrawCopiesNearestNeighbourExactly) {
    // A 240 x 240 sheet of 24-pixel cells; cell (r, c) cut 23 x 23 and
    // doubled becomes an exact 46 x 46 icon.
    Bitmap sheet(48, 48);
    // Red follows x, green follows y, and blue flips with every step to a neighbour, so a copy
    // that is off by one pixel cannot match. The largest value is 47 * 5 = 235, which stays within
    // a colour byte.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            sheet.Canvas().SetPixel(x, y, RGB(x * 5, y * 5, (x + y) % 2 ? 255 : 0));
    std::string path = (std::filesystem::temp_directory_path() / "tav_ui_sheet.bmp").string();
    sheet.SaveToFile(path);
    Bitmap loaded;
    loaded.LoadFromFile(path);
    // The icon is compared with the loaded bitmap further down, so the round trip through the file
    // has to be exact before that comparison means anything.
    ASSERT_TRUE(loaded.SameImage(sheet));
    EXPECT_THROW(loaded.LoadFromFile(path + ".missing"), rtl::EFOpenError);

    Bitmap cell(23, 23), icon(46, 46);
    // The negative offset moves the sheet's pixel (24, 24) to the cell's origin. The 23 x 23
    // target cuts off the rest, including the cell's 24th row and column.
    cell.Canvas().Draw(-24, -24, loaded);
    icon.Canvas().StretchDraw({0, 0, 46, 46}, cell);
    // Integer division pairs the target pixels: x = 0 and 1 both read column 24, and x = 45 reads
    // 24 + 22 = 46. Column 47 is never read.
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 46; ++x)
            ASSERT_EQ(icon.Pixel(x, y), loaded.Pixel(24 + x / 2, 24 + y / 2)) << x << "," << y;
    std::filesystem::remove(path);
}

TEST_F(UiDraw, ImageListKeepsCopiesAndLeavesTheBitmapAloneOutOfRange) {
    Ptr<Component> owner(new Component(nullptr));
    auto* il = Make<ImageList>(owner.get(), "ImageList3");
    il->SetWidth(4);
    il->SetHeight(4);
    Bitmap red(6, 6);
    red.Canvas().Brush.Color = clRed;
    red.Canvas().FillRect({0, 0, 6, 6});
    EXPECT_EQ(il->Add(red), 0);
    Bitmap out(2, 2);
    // The target starts at 2 x 2 and takes the list's 4 x 4 size, so a caller need not size it
    // first. The 6 x 6 source was stored at the list's size as well.
    il->GetBitmap(0, out);
    EXPECT_EQ(out.Width(), 4);
    EXPECT_EQ(out.Pixel(3, 3), clRed);
    Bitmap keep(3, 3);
    // With one image in the list both 7 and -1 are out of range. The bitmap must keep its own size
    // and its white pixels, and neither call may throw.
    il->GetBitmap(7, keep);
    il->GetBitmap(-1, keep);
    EXPECT_EQ(keep.Width(), 3);
    EXPECT_EQ(keep.Pixel(0, 0), clWhite);
    il->SetWidth(5); // a new size empties the list
    EXPECT_EQ(il->Count(), 0);
    // Scaling 5 from 96 to 120 ppi would give about 6, so an unchanged 5 shows that the list
    // ignores the screen's density.
    screen().SetPixelsPerInch(120);
    EXPECT_EQ(il->Width(), 5) << "image lists never scale";
    screen().SetPixelsPerInch(96);
}

namespace {
// Hosts a list view whose handler logs every sub-item draw as "row:sub", with "s" added for a
// selected state and "h" when the brush is already the highlight colour on entry. "1:2sh" is thus
// row 1, sub-item 2, selected and prepared.
struct ListForm : TForm {
    ListView* list;
    ImageList* images;
    std::vector<std::string> calls;
    explicit ListForm(Component* owner) : TForm(owner) {
        SetDesignPpi(96);
        SetClientWidth(400);
        SetClientHeight(300);
        images = Make<ImageList>(this, "ImageList3");
        // The image height decides the row height, which the test below reads back as 46.
        images->SetWidth(46);
        images->SetHeight(46);
        list = Make<ListView>(this, "ListView1", {2, 2, 300, 200});
        list->SetShowColumnHeaders(false);
        list->SetRowSelect(true);
        list->SetHideSelection(false);
        list->SetSmallImages(images);
        // Column 0 has no width, so rows start visibly at sub-item 1. The widths add up to 0 + 50
        // + 60 + 1 = 111, the right edge of a row.
        for (int w : {0, 50, 60, 1})
            list->Columns().Add()->SetWidth(w);
        for (int i = 0; i < 6; ++i) {
            ListItem* it = list->Items().Add();
            for (int k = 0; k < 3; ++k)
                it->AddSubItem("");
        }
        list->OnCustomDrawSubItem = [this](Component*, ListItem* item, int sub, CustomDrawState st, bool&) {
            ui::Canvas& c = list->Canvas();
            calls.push_back(std::to_string(item->Index()) + ":" + std::to_string(sub) +
                            ((st & cdsSelected) ? "s" : "") + (c.Brush.Color == clHighlight ? "h" : ""));
            // Custom painting waits for the last sub-item because it covers the whole row. Done at
            // sub-item 1, it could be painted over by the draws that follow.
            if (sub == 3 && item->Selected()) {
                Rect r = item->DisplayRect();
                c.Brush.Color = clWhite;
                c.FillRect(r.Inflated(-3, -3));
                c.Pen.Color = clSilver;
                c.MoveTo(r.Left, r.Top);
                c.LineTo(r.Right - 3, r.Bottom - 3);
            }
        };
        Loaded();
    }
};
} // namespace

TEST_F(UiDraw, ListViewPaintsRowBackgroundThenEachSubItemInOrderOnlyWhileVisible) {
    Ptr<ListForm> f(new ListForm(nullptr));
    EXPECT_EQ(f->list->RowHeight(), 46) << "row height from the small images";
    // The frame takes 4 px of the 200, and 196 / 46 gives 4 whole rows, although the list has 6
    // items.
    EXPECT_EQ(f->list->VisibleRowCount(), (200 - 4) / 46);
    // Selecting a row while the form is hidden gives the list a reason to paint, so the empty call
    // list after FlushPaints means something.
    f->list->SetItemIndex(1);
    FlushPaints();
    EXPECT_TRUE(f->calls.empty()) << "a hidden list paints nothing";
    f->Show();
    // Showing the form may already have painted. Log and calls are both emptied so that what
    // follows comes from the one Repaint.
    f->list->Canvas().ClearLog();
    f->calls.clear();
    f->list->Repaint();
    ASSERT_GE(f->calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(f->calls.begin(), f->calls.begin() + 6),
              (std::vector<std::string>{"0:1", "0:2", "0:3", "1:1sh", "1:2sh", "1:3sh"}));
    // The recorded row 1: highlight background first, then the handler's work.
    std::vector<CanvasOp> fills = T::OpsOf(f->list->Canvas(), CanvasOp::FillRect);
    Rect row1 = f->list->Items()[1]->DisplayRect();
    EXPECT_EQ(row1, (Rect{0, 46, 111, 92}));
    // Looks for the exact row rectangle, so fills of single cells or of the whole list do not
    // match.
    auto bg = std::find_if(fills.begin(), fills.end(), [&](const CanvasOp& o) { return o.rect == row1; });
    ASSERT_NE(bg, fills.end());
    EXPECT_EQ(bg->brush.Color, clHighlight);
    auto inner = std::find_if(fills.begin(), fills.end(),
                              [&](const CanvasOp& o) { return o.rect == row1.Inflated(-3, -3); });
    ASSERT_NE(inner, fills.end());
    EXPECT_EQ(inner->brush.Color, clWhite);
    // Both iterators point into the same vector, so the difference in position is the order of
    // drawing: the background must come before the handler's white inset.
    EXPECT_GT(inner - fills.begin(), bg - fills.begin());
    std::vector<CanvasOp> lines = T::OpsOf(f->list->Canvas(), CanvasOp::Line);
    ASSERT_FALSE(lines.empty());
    // A line is logged with its start as left and top and its end as right and bottom: from (0,
    // 46) to (111 - 3, 92 - 3).
    EXPECT_EQ(lines[0].rect, (Rect{0, 46, 108, 89}));
    EXPECT_EQ(lines[0].pen.Color, clSilver);
    T::SavePng(*f, "ui_listview");
}

TEST_F(UiDraw, PaintBoxKeepsWhatIsDrawnOutsideOnPaint) {
    Ptr<TForm> f(new TForm(nullptr));
    auto* panel = Make<Panel>(f.get(), "PicPanel", {0, 0, 100, 100});
    panel->SetColor(clWhite);
    auto* box = Make<PaintBox>(panel, "PicBox", {10, 10, 60, 40});
    int paints = 0;
    box->OnPaint = [&](Component*) {
        ++paints;
        Canvas& c = box->Canvas();
        EXPECT_EQ(c.Brush.Color, clWhite) << "the brush comes from the parent's colour";
        c.FillRect(c.ClipRect());
    };
    f->Show();
    FlushPaints();
    EXPECT_GE(paints, 1);
    // Showing may paint more than once, so the count is taken here and compared later instead of
    // being expected to be 1.
    int before = paints;
    box->Canvas().Brush.Color = clRed;
    box->Canvas().FillRect({0, 0, 5, 5});
    FlushPaints();
    EXPECT_EQ(paints, before) << "drawing outside OnPaint shows without running it";
    // OnPaint fills too, so if it had run after the red square its own fill would be the last
    // entry.
    EXPECT_EQ(T::OpsOf(box->Canvas(), CanvasOp::FillRect).back().rect, (Rect{0, 0, 5, 5}));
}

TEST_F(UiDraw, GalleryOfEveryControlInRussian) {
    T::ModalScript script;
    Ptr<TForm> f(new TForm(nullptr));
    f->SetCaption(rtl::cp1251("Галерея"));
    f->SetClientWidth(520);
    f->SetClientHeight(420);
    auto* menu = Make<MainMenu>(f.get(), "MainMenu1");
    menu->Add("N1", rtl::cp1251("Файл"))->Add("NewMBtn", rtl::cp1251("Новый"));
    menu->Add("N9", rtl::cp1251("Справка"));
    f->SetMenu(menu);
    auto* top = Make<Panel>(f.get(), "ADCPanel", {0, 0, 520, 29}, rtl::cp1251("    АЦП:"));
    top->SetAlign(alTop);
    top->SetAlignment(taLeftJustify);
    Make<CheckBox>(top, "CorrNilCBox", {120, 5, 180, 20}, rtl::cp1251("Корректировка нуля"))
        ->SetChecked(true);
    auto* group =
        Make<GroupBox>(f.get(), "GroupBox1", {8, 36, 250, 150}, rtl::cp1251("Операции с записями:"));
    Make<Label>(group, "Label1", {10, 24, 0, 0}, rtl::cp1251("&Тип экв.\rЕд. изм."));
    Make<Edit>(group, "Edit1", {10, 70, 175, 24})->SetText(rtl::cp1251("Давление"));
    auto* combo = Make<ComboBox>(group, "Combo1", {10, 100, 175, 24});
    combo->Items().Add(rtl::cp1251("Измерение"));
    combo->SetItemIndex(0);
    Make<Button>(f.get(), "AddBtn", {270, 40, 110, 28}, rtl::cp1251("Добавить"));
    auto* sb = Make<SpeedButton>(f.get(), "ApplyFilterBtn", {390, 40, 28, 28});
    sb->SetGroupIndex(1);
    sb->SetDown(true);
    auto* bar = Make<ProgressBar>(f.get(), "Gauge", {270, 80, 200, 14});
    bar->SetPosition(40);
    // Surrounds the progress bar with a margin of 4 px: it starts 4 px further left and up, and is
    // 8 px wider and higher.
    auto* bev = Make<Bevel>(f.get(), "Bevel1", {266, 76, 208, 22});
    bev->SetShape(bsFrame);
    auto* grid = Make<StringGrid>(f.get(), "DBStrGrid", {8, 195, 500, 120});
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetFixedCols(0);
    grid->SetCells(0, 0, rtl::cp1251("Наименование"));
    grid->SetCells(0, 1, rtl::cp1251("Датчик"));
    auto* list = Make<ListView>(f.get(), "ListView1", {8, 320, 300, 90});
    list->SetGridLines(true);
    list->Columns().Add()->SetCaption(rtl::cp1251("№"));
    list->Columns().Add()->SetCaption(rtl::cp1251("Имя"));
    list->Items().Add()->SetCaption("1");
    auto* pb = Make<PaintBox>(f.get(), "PicBox", {320, 320, 180, 90});
    pb->OnPaint = [pb](Component*) {
        Canvas& c = pb->Canvas();
        c.Brush.Color = clWhite;
        c.FillRect(c.ClipRect());
        c.Pen.Color = clSilver;
        c.MoveTo(0, 0);
        c.LineTo(180, 90);
    };
    f->Show();
    std::string path = T::SavePng(*f, "ui_gallery");
    EXPECT_TRUE(std::filesystem::exists(path));
    // The picture is not compared with a reference. The size limit only catches an empty or
    // cut-off file, so changes in looks have to be judged by eye.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}
