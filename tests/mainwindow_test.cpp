// The main window TzMainForm through the window test harness: its design and
// creation on the demo configuration, the icon lists cut from the bitmaps,
// the large-font and resize rules, the drawing of the channel rows with the
// in-row controls, and the export _ChCfgMainForm that runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/testing/TempDir.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf.h"
#include "tavconf/api/Dllfunctions.h"
#include "tavconf/mainwindow/Chanels.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/HeaderConstants.h"

namespace {

namespace T = ui::testing;
using rtl::cp1251;
using ui::Point;
using ui::Rect;

const std::string kDemo = std::string(TAV_SOURCE_DIR) + "/examples/demo";
const std::string kDemoConfig = kDemo + "/config/";

// Texts inside the program are held in CP1251, while the literals in this file are UTF-8, so
// nearly every comparison of a Russian text goes through here first.
std::string Utf8(const std::string& s) {
    return rtl::Cp1251ToUtf8(s);
}

// Where the programs and libraries of this build are; snapshots go beside it.
std::string BinDir() {
    // A set but empty TAV_BIN_DIR counts as not set, so the directory fixed at build time is used
    // then too.
    const char* bin = std::getenv("TAV_BIN_DIR");
    return bin && *bin ? bin : TAV_BINARY_DIR "/bin";
}

// Every test starts from a freshly loaded library, with a modal script that
// fails on any box or window nobody expects.
class MainWindow : public ::testing::Test {
  protected:
    // The globals are reset before TAVDEMO is set. The variable is needed because the database
    // path passed to the export is written as %TAVDEMO%/db and is expanded at run time.
    void SetUp() override {
        ResetGlobalsForTests();
        setenv("TAVDEMO", kDemo.c_str(), 1);
    }
    // Windows are locals of the test bodies, so they are already destroyed when the tables they
    // read are freed here. The title is put back because one test sets it to "Channel", which
    // would switch the windows of later tests into the test run.
    void TearDown() override {
        FreeChannelConfig();
        ResetGlobalsForTests();
        unsetenv("TAVDEMO");
        ui::app().SetTitle(rtl::ApplicationTitle());
    }
    // With fixed metrics each text line is 23 pixels high and each character 7 wide, so expected
    // positions can be worked out by hand, whatever fonts the machine has. Call this before
    // creating a window. The new environment is built before the assignment destroys the old one,
    // so a test that needs several resets env first.
    void Use(int ppi, bool fixedMetrics) {
        env = std::make_unique<T::Environment>(ppi, fixedMetrics ? std::make_shared<T::FixedMetrics>(23, 7)
                                                                 : nullptr);
    }
    // LoadChannelConfig takes no arguments and works from the two global paths, so both are set
    // first. A failed ASSERT leaves only this helper; the calling test carries on.
    void LoadDemo() {
        IniPath = kDemoConfig + "tavdemo.ini";
        ProjectPath = kDemoConfig + "demo._cl";
        ASSERT_EQ(LoadChannelConfig(), 1);
    }
    static ui::Ptr<TzMainForm> NewWindow() { return ui::Ptr<TzMainForm>(new TzMainForm(nullptr)); }

    // Members are destroyed in reverse order, so the script goes before the environment.
    std::unique_ptr<T::Environment> env;
    T::ModalScript script;
};

// ---- design and creation ---------------------------------------------------

TEST_F(MainWindow, CreatedOnTheDemoWithOneRowPerChannelAndTheProjectUnchanged) {
    Use(96, false);
    LoadDemo();
    AdcZeroCorrection = 1;
    UsePriorityTable = 1;
    // Set to 1 on purpose: the 0 expected below then shows that creation itself leaves the project
    // unmodified, and not merely that nobody touched the flag.
    ProjectModified = 1;
    auto f = NewWindow();
    EXPECT_EQ(Utf8(f->Caption()), "Связь \"Канал-Датчик\" (" + kDemoConfig + "demo._cl)");
    EXPECT_EQ(ProjectModified, 0) << "ticking the converter boxes during creation does not count as a change";
    EXPECT_TRUE(f->CorrNilCBox->Checked());
    EXPECT_TRUE(f->UsedReqOrdCBox->Checked());
    EXPECT_EQ(UiScaleFactor, 1.0f);
    ASSERT_EQ(f->ListView1->Items().Count(), 32);
    for (int i = 0; i < 32; ++i) {
        const ui::ListItem* item = f->ListView1->Items()[i];
        EXPECT_EQ(item->Caption(), "");
        EXPECT_EQ(item->ImageIndex(), -1);
        // The items carry no text because the rows are painted by the custom drawing. The caption
        // and 11 sub-items cover columns 0 to 11; column 12 has no sub-item.
        EXPECT_EQ(item->SubItems(), rtl::StringList(11, "")) << "row " << i;
    }
    EXPECT_EQ(f->ListView1->ItemIndex(), 0);
    EXPECT_TRUE(f->ListView1->Visible());
    for (const char* name : {"CollImageList1", "CollImageList2"}) {
        auto* list = dynamic_cast<ui::ImageList*>(f->FindComponent(name));
        ASSERT_TRUE(list) << name;
        // A bitmap is cut into 10 by 10 cells, hence 100 icons. Each cell gives 23 usable pixels,
        // doubled to 46.
        EXPECT_EQ(list->Count(), 100);
        EXPECT_EQ(list->Width(), 46);
    }
    EXPECT_FALSE(f->FindComponent("CollImageList3"));

    // An unticked box stays unticked.
    f.reset();
    // The boxes take their state from these globals during creation, so a new window is needed to
    // see the changed value. The second flag stays 1 to show that each box follows its own global.
    AdcZeroCorrection = 0;
    UsePriorityTable = 1;
    f = NewWindow();
    EXPECT_FALSE(f->CorrNilCBox->Checked());
    EXPECT_TRUE(f->UsedReqOrdCBox->Checked());
}

TEST_F(MainWindow, EveryComponentCarriesItsDesignedText) {
    Use(120, false);
    auto f = NewWindow();
    struct Named {
        const char* name;
        const char* caption;
    };
    // In these captions \r separates the two lines of a column header, and the ampersand marks the
    // access key; it takes no width when the header is placed.
    const Named captions[] = {
        {"ADCPanel", "    АЦП:"},
        {"CorrNilCBox", "Корректировка нуля"},
        {"UsedReqOrdCBox", "Использовать таблицу приоритетов "},
        {"ReqOrdBtn", "Изменить порядок"},
        {"FCPanel", "Физические каналы"},
        {"LCPanel", "Логические каналы"},
        {"CLabel9", "Экв."},
        {"CLabel10", "Изм."},
        {"DatchikBtn", "Свойства"},
        {"CustomBtn", "Создать описание"},
        {"N1", "Файл"},
        {"NewMBtn", "Новый"},
        {"OpenBtn", "Открыть"},
        {"SaveBtn", "Сохранить"},
        {"SaveAsBtn", "Сохранить как..."},
        {"N6", "-"},
        {"ExitBtn", "Выход"},
        {"DatchikDBMBtn", "БД \"Датчики\""},
        {"ExpMBtn", "Экспорт"},
        {"N9", "Справка"},
        {"AboutMBtn", "О программе"},
        {"pmCopyCh", "Копировать"},
        {"pmInsertCh", "Вставить"},
        {"pmClearCh", "Очистить"},
        {"ColLabel1", "№\rпп"},
        {"ColLabel3", "&Min\rMax"},
        {"ColLabel4", "&Тип экв.\rЕд. изм."},
        {"ColLabel6", "    Тип\rобработки"},
        {"ColLabel10", "Коэфф."},
        {"ColLabel11", "&Объект\rЕд. изм."},
    };
    for (const Named& n : captions) {
        ui::Component* c = f->FindComponent(n.name);
        ASSERT_TRUE(c) << n.name;
        // Caption is read through each concrete type, so the casts below try them in turn. A
        // component of some other type leaves this empty, and since no expected text is empty, the
        // comparison then fails.
        std::string caption;
        if (auto* p = dynamic_cast<ui::Panel*>(c))
            caption = p->Caption();
        else if (auto* b = dynamic_cast<ui::CheckBox*>(c))
            caption = b->Caption();
        else if (auto* b = dynamic_cast<ui::Button*>(c))
            caption = b->Caption();
        else if (auto* l = dynamic_cast<ui::Label*>(c))
            caption = l->Caption();
        else if (auto* m = dynamic_cast<ui::MenuItem*>(c))
            caption = m->Caption();
        EXPECT_EQ(Utf8(caption), n.caption) << n.name;
    }
    EXPECT_EQ(f->MainMenu1->Items()->Count(), 4);
    EXPECT_EQ(f->N1->Count(), 6);
    EXPECT_FALSE(f->ExpMBtn->Visible()) << "the export item is there but hidden";
    EXPECT_EQ(f->Menu(), f->MainMenu1);
    EXPECT_EQ(f->ListView1->PopupMenu(), f->CopyPopupMenu);
    EXPECT_EQ(f->ListView1->SmallImages(), f->ImageList3);

    const auto items = [](const ui::ComboBox* box) {
        std::vector<std::string> out;
        for (const auto& s : box->Items().Strings())
            out.push_back(Utf8(s));
        return out;
    };
    EXPECT_EQ(items(f->TypeObrComboBox), (std::vector<std::string>{"Не опрелен", "Измерение"}));
    EXPECT_EQ(f->TypeObrComboBox->ItemIndex(), 0);
    EXPECT_EQ(items(f->IOSelCBox), (std::vector<std::string>{"вх.", "вых."}));
    EXPECT_EQ(items(f->FDSelCBox), (std::vector<std::string>{"F", "D"}));
    EXPECT_FALSE(f->CustomBtn->Visible());

    // Added up, the widths give the left edges used by the drawing tests: 0 + 33 + 58 = 91 for
    // column 3, then 170, 245, 315, 420, 613, 692, 771 and 850. The total is 943, the width of a
    // row.
    const int widths[] = {0, 33, 58, 79, 75, 70, 105, 193, 79, 79, 79, 92, 1};
    ASSERT_EQ(f->ListView1->Columns().Count(), 13);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(f->ListView1->Columns()[k]->Width(), widths[k]) << "column " << k;
    // Column 12 is the one whose drawing step paints the whole row, and the positions on the row
    // count on its width of 1, so an attempt to widen it must have no effect.
    f->ListView1->Columns()[12]->SetWidth(40);
    EXPECT_EQ(f->ListView1->Columns()[12]->Width(), 1) << "the last column stays 1 wide";

    EXPECT_EQ(Utf8(f->OpenDialog->Title()), "Открыть проект");
    EXPECT_EQ(Utf8(f->OpenDialog->Filter()), "Проект \"Канал-Датчик\" (*._cl)|*._cl");
    EXPECT_TRUE(f->OpenDialog->Options() & ui::ofFileMustExist);
    EXPECT_TRUE(f->OpenDialog->Options() & ui::ofPathMustExist);
    EXPECT_EQ(Utf8(f->SaveDialog->Title()), "Сохранить проект как...");
    EXPECT_EQ(Utf8(f->SaveDialog->Filter()), "Проект \"Канал-Датчик\" (*._lc)|*._lc");
    EXPECT_EQ(f->SaveDialog->DefaultExt(), "*._lc");

    EXPECT_EQ(f->Font().Height, -14);
    EXPECT_EQ(f->ListView1->Font().Height, -15);
    EXPECT_EQ(f->ADCPanel->Font().Height, -18);
    EXPECT_TRUE(f->ADCPanel->Font().Style & ui::fsBold);
    EXPECT_EQ(f->FCPanel->Font().Height, -20);
    EXPECT_EQ(f->BorderStyle(), ui::bsSingle);
    EXPECT_EQ(f->ClientWidth(), 975);
    EXPECT_EQ(f->ClientHeight(), 537);
}

// At 120 pixels per inch the design comes out as drawn, wider than 810
// pixels, so the large-font branch is taken as well.
TEST_F(MainWindow, ControlsOverTheListArePlacedFromTheColumns) {
    Use(120, true);
    auto f = NewWindow();
    // Compared with the constant itself and not with a number, so the test follows a change of the
    // scale.
    EXPECT_EQ(UiScaleFactor, HeaderConstants().LargeFontScale);
    struct Placed {
        ui::Control* c;
        int left, width, height; // -1: not checked
    };
    // The parts join without gaps: the left panel runs from 2 to 2 + 314 = 316, the divider from
    // there to 321, and the right panel from 321 to 945, which is 2 plus the row width of 943.
    // CustomBtn starts at 321 + 104 = 425, just after the properties button, and is as wide as
    // column 7.
    const Placed placed[] = {
        {f->TypeObrComboBox, 321, 104, -1}, {f->DatchikBtn, 321, 104, 26}, {f->FCDivPanel, 316, 5, -1},
        {f->FCPanel, 2, 314, 29},           {f->LCPanel, 321, 624, 29},    {f->CustomBtn, 425, 193, 26},
        {f->IOSelCBox, 37, 60, -1},         {f->FDSelCBox, 37, 60, -1},
    };
    for (const Placed& p : placed) {
        EXPECT_EQ(p.c->Left(), p.left) << p.c->Name();
        EXPECT_EQ(p.c->Width(), p.width) << p.c->Name();
        if (p.height >= 0) {
            EXPECT_EQ(p.c->Height(), p.height) << p.c->Name();
        }
    }
    // Header labels: 7 pixels a character, 23 a line; the window font's "W"
    // sets the line height.
    struct Header {
        int i, left, top;
    };
    // A label is centred by its widest line, without the ampersand: "&Min\rMax" counts 3
    // characters, 21 pixels, so it stands at (79 - 21) / 2 = 29. In columns 8 and 9 a 28-pixel
    // label comes first and the header is centred in what remains: 28 + (79 - 28 - 21) / 2 = 43,
    // the same as (79 + 28 - 21) / 2.
    const Header headers[] = {
        {1, (33 - 14) / 2, 0},      // centred on "пп"
        {2, (58 - 21) / 2, 12},     // "Имя"
        {3, (79 - 21) / 2, 0},      // "Max"
        {4, (75 - 56) / 2, 0},      // "Тип экв."
        {6, (105 - 63) / 2, 0},     // "обработки"
        {7, (193 - 56) / 2, 12},    // "Описание"
        {8, (79 + 28 - 21) / 2, 0}, // right of "Экв."
        {9, (79 + 28 - 21) / 2, 0}, // right of "Изм."
        {11, (92 - 56) / 2, 0},     // "Ед. изм."
    };
    for (const Header& h : headers) {
        auto* label = dynamic_cast<ui::Label*>(f->FindComponent("ColLabel" + std::to_string(h.i)));
        ASSERT_TRUE(label) << h.i;
        // Each label sits in the panel of its own column, so the positions checked next count from
        // the panel's edge and hold no column offset.
        EXPECT_EQ(label->Parent(), f->FindComponent("ColPanel" + std::to_string(h.i))) << h.i;
        EXPECT_EQ(label->Left(), h.left) << "ColLabel" << h.i;
        EXPECT_EQ(label->Top(), h.top) << "ColLabel" << h.i;
    }
}

// The densities are picked around the limit: 99 ppi gives a window of exactly 810 pixels, which
// still counts as small, and 100 ppi gives 819, the first large one here.
TEST_F(MainWindow, RowsGrowByTheLargeFontScaleOnlyAboveEightHundredTenPixels) {
    struct Case {
        int ppi, width;
        bool large;
    };
    for (const Case c :
         {Case{96, 786, false}, Case{99, 810, false}, Case{100, 819, true}, Case{120, 981, true}}) {
        Use(c.ppi, true);
        auto f = NewWindow();
        ASSERT_EQ(f->Width(), c.width) << c.ppi;
        // The row height comes from the size of the images in ImageList3, so list, images and
        // button must change together. The button takes a fifth in whole pixels: 110 / 5 = 22 and
        // 134 / 5 = 26.
        const int image = c.large ? 134 : 110;
        EXPECT_EQ(UiScaleFactor, c.large ? HeaderConstants().LargeFontScale : 1.0f) << c.ppi;
        EXPECT_EQ(f->ImageList3->Width(), image) << c.ppi;
        EXPECT_EQ(f->ImageList3->Height(), image) << c.ppi;
        EXPECT_EQ(f->ListView1->RowHeight(), image) << c.ppi;
        EXPECT_EQ(f->DatchikBtn->Height(), image / 5) << c.ppi;
        f.reset();
        // The window has to go before the environment it was created in, and the environment
        // before the next Use builds another.
        env.reset();
    }
}

TEST_F(MainWindow, ResizingKeepsTheWidthAndFitsTheListToTheHeight) {
    Use(120, true);
    auto f = NewWindow();
    f->Show();
    ASSERT_EQ(f->Width(), 981);
    EXPECT_EQ(RememberedMainFormWidth(), 981);
    // The width is tried both wider and narrower than 981, and each time it must come back to the
    // remembered width while the new height is accepted.
    f->SetBounds(f->Left(), f->Top(), 1200, 800);
    EXPECT_EQ(f->Width(), 981);
    EXPECT_EQ(f->Height(), 800);
    ASSERT_EQ(f->MainPanel->Height(), f->ClientHeight());
    // The list gets what the fixed parts leave over: 29 + 47 + 29 + 2 = 107 pixels are taken off
    // the panel height. The second resize below uses the sum directly.
    EXPECT_EQ(f->ListView1->Height(), f->MainPanel->Height() - 29 - 47 - 29 - 2);
    EXPECT_EQ(f->FCDivPanel->Height(), f->MainPanel->Height());
    f->SetBounds(f->Left(), f->Top(), 700, 400);
    EXPECT_EQ(f->Width(), 981);
    EXPECT_EQ(f->ListView1->Height(), f->MainPanel->Height() - 107);
}

TEST_F(MainWindow, OnlyTheExactTitleChannelIsTheStandAloneTestRun) {
    Use(96, true);
    struct Case {
        const char* title;
        bool testRun;
    };
    for (const Case c : {Case{"Channel", true}, Case{"CHANNEL", false}, Case{"channel", false}}) {
        // Recognisable values are set first, so that a normal run can be seen to keep them and the
        // test run to replace them. The title has to be set before the window is created, since
        // creation is where it is examined.
        ExportPath = "kept.dat";
        AdcExportPath = "kept_adc.dat";
        IniPath = "kept.ini";
        ui::app().SetTitle(c.title);
        // The test run loads its fixed files, which are not here.
        if (c.testRun) script.Box(rtl::IdOk, "Не найден файл описания объектов измерения!");
        auto f = NewWindow();
        EXPECT_EQ(ExportPath, c.testRun ? "chanels.dat" : "kept.dat") << c.title;
        EXPECT_EQ(AdcExportPath, c.testRun ? "_ADC_SPC.dat" : "kept_adc.dat") << c.title;
        // Only the end of the path is compared, because the directory in front of the file name
        // depends on where the test runs.
        EXPECT_EQ(IniPath.ends_with("syscfg.ini"), c.testRun) << c.title;
        EXPECT_EQ(ProjectPath.empty(), !c.testRun) << c.title;
        // The test run leaves a project path behind, and the next case expects it to be empty, so
        // it is cleared by hand between cases.
        ProjectPath.clear();
    }
}

// ---- icon lists --------------------------------------------------------------

ui::Color CellColour(int r, int c) {
    // Row and column go into different channels, so swapped indexes are noticed: cell (2, 3) is
    // (60, 80, 200) and cell (3, 2) is (80, 60, 200). With blue fixed at 200 no cell matches the
    // red, green, black or white used as markers.
    return ui::RGB(20 + 20 * r, 20 + 20 * c, 200);
}

// A bitmap of 24-pixel cells, each in its own colour, with its first pixel
// red, its last used pixel (22, 22) green and its 24th column and row black.
std::string WriteIconBitmap(const rtl::testing::TempDir& dir, const std::string& name, int size) {
    // All 100 cells are drawn whatever the size. With size 100, cells that start at 120 or beyond
    // fall outside the bitmap, and those starting at 96 keep only 4 pixels, which gives the test a
    // partly filled sheet.
    ui::Bitmap b(size, size);
    ui::Canvas& cv = b.Canvas();
    cv.Brush = ui::Brush{ui::clBlack, ui::bsSolid};
    cv.FillRect({0, 0, size, size});
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            cv.Brush.Color = CellColour(r, c);
            // The fill is 23 by 23 in a cell of 24, so column and row 23 keep the black
            // background. Black in an icon would mean that the cut took one pixel too many.
            cv.FillRect(ui::Bounds(24 * c, 24 * r, 23, 23));
            cv.SetPixel(24 * c, 24 * r, ui::clRed);
            cv.SetPixel(24 * c + 22, 24 * r + 22, ui::clLime);
        }
    const std::string path = dir.File(name);
    b.SaveToFile(path);
    return path;
}

// If the list does not exist the result is an empty bitmap, which fails the caller's check of the
// size or of the pixels instead of crashing.
ui::Bitmap Icon(const TzMainForm& f, int list, int index) {
    ui::Bitmap icon;
    auto* il = dynamic_cast<ui::ImageList*>(f.FindComponent("CollImageList" + std::to_string(list)));
    if (il) il->GetBitmap(index, icon);
    return icon;
}

TEST_F(MainWindow, IconListsDoubleEachCellAndNumberThemTenRowsPlusColumn) {
    Use(96, true);
    rtl::testing::TempDir dir;
    const std::string bad = dir.Write("broken.bmp", "this is no bitmap");
    // A list takes its number from the position in this file list. The unreadable second file must
    // keep its place, or the third bitmap would become list 2 and every icon reference after it
    // would point to the wrong sheet.
    BmpFileList = std::make_unique<rtl::StringList>(
        rtl::StringList{WriteIconBitmap(dir, "icons.bmp", 240), bad, WriteIconBitmap(dir, "small.bmp", 100)});
    // The box comes up while the window is being created, so the answer has to be queued before
    // NewWindow.
    script.Box([&](const rtl::MessageRequest& r) {
        EXPECT_NE(r.text.find(bad), std::string::npos) << "the box names the file: " << Utf8(r.text);
        EXPECT_EQ(r.icon, rtl::MsgIcon::Error);
        return int(rtl::IdOk);
    });
    auto f = NewWindow();
    EXPECT_TRUE(f->ListView1->Items().Count() == 0) << "an empty channel table gives an empty list";
    for (int n = 1; n <= 3; ++n) {
        auto* il = dynamic_cast<ui::ImageList*>(f->FindComponent("CollImageList" + std::to_string(n)));
        ASSERT_TRUE(il) << n;
        // The window owns the lists, so they are freed together with it.
        EXPECT_EQ(il->Owner(), f.get());
        EXPECT_EQ(il->Count(), 100) << n;
        EXPECT_EQ(il->Width(), 46);
        EXPECT_EQ(il->Height(), 46);
    }
    // Icon index is 10 * row + column. Cells (2, 3) and (3, 2), indexes 23 and 32, tell rows from
    // columns, and the others are corners of the sheet.
    for (auto [r, c] : {std::pair{0, 0}, {2, 3}, {3, 2}, {9, 9}, {0, 9}}) {
        const ui::Bitmap icon = Icon(*f, 1, 10 * r + c);
        ASSERT_EQ(icon.Width(), 46);
        const std::string at = "cell " + std::to_string(r) + "," + std::to_string(c);
        // Doubling turns source pixel (0, 0) into the four pixels 0 and 1 in both directions, and
        // the last used pixel (22, 22) into 44 and 45. Smoothing while stretching would blend
        // these corners with their neighbours.
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
            EXPECT_EQ(icon.Pixel(x, y), ui::clRed) << at;
        for (auto [x, y] : {std::pair{44, 44}, {45, 45}, {44, 45}})
            EXPECT_EQ(icon.Pixel(x, y), ui::clLime) << at;
        // The pixels next to the doubled corners, and the last column and row
        // (the 24th of the cell is left out).
        for (auto [x, y] : {std::pair{2, 0}, {0, 2}, {43, 43}, {45, 0}, {0, 45}, {20, 45}})
            EXPECT_EQ(icon.Pixel(x, y), CellColour(r, c)) << at << " pixel " << x << "," << y;
    }
    const ui::Bitmap blank = Icon(*f, 2, 55);
    EXPECT_EQ(blank.Pixel(0, 0), ui::clWhite) << "the unreadable bitmap gives blank icons";
    EXPECT_EQ(blank.Pixel(30, 30), ui::clWhite);
    // The 100 x 100 bitmap: cell (0, 4) starts at pixel 96, so only its first
    // four columns are there; cells further right are blank.
    EXPECT_EQ(Icon(*f, 3, 0).Pixel(10, 10), CellColour(0, 0));
    // The four source columns 96 to 99 become eight icon columns, 0 to 7. Pixel 7 is therefore the
    // last coloured one and pixel 8 the first blank one.
    EXPECT_EQ(Icon(*f, 3, 4).Pixel(7, 10), CellColour(0, 4));
    EXPECT_EQ(Icon(*f, 3, 4).Pixel(8, 10), ui::clWhite);
    EXPECT_EQ(Icon(*f, 3, 5).Pixel(0, 0), ui::clWhite);
    // Cell (4, 4) starts at (96, 96), so just 4 by 4 source pixels exist, 8 by 8 after doubling,
    // and (20, 20) lies outside them.
    EXPECT_EQ(Icon(*f, 3, 44).Pixel(20, 20), ui::clWhite);
}

// ---- row drawing -------------------------------------------------------------

// A small configuration held in memory: one equivalent, one measured
// object, the special object and one icon bitmap.
class RowDrawing : public MainWindow {
  protected:
    // The base set-up comes first because it resets the globals filled in below. No configuration
    // file is loaded: the tables are written directly, and each test adds its own ChannelTable
    // before creating the window.
    void SetUp() override {
        MainWindow::SetUp();
        Use(120, true);
        EqvInfo current;
        current.NAME = cp1251("Ток");
        current.SIGN = "I";
        current.BASE_ED = cp1251("мА");
        EquivTable = {current};
        IzmObjInfo pressure;
        pressure.NAME = cp1251("Давление");
        // Channels refer to a measured object by this id and not by its place in the table;
        // Defined uses the same 7. The equivalent, in contrast, is referred to by its index, 0.
        pressure.OBJ_ID = 7;
        MeasObjectTable = {pressure};
        SpecialMeasObject.NAME = cp1251("Дискретный");
        SpecialMeasObject.SIGN = "D";
        SpecialMeasObject.BASE_ED = cp1251("ед.");
        BmpFileList =
            std::make_unique<rtl::StringList>(rtl::StringList{WriteIconBitmap(dir, "icons.bmp", 240)});
        // The row drawing copies icons through this shared bitmap, so it must exist before the
        // first paint.
        CreateScratchBitmap();
    }

    // A defined measuring channel taken from the sensor database.
    static TavChannel Defined() {
        // Starting from a zeroed channel leaves the in/out and F/D choices unset, so a row made
        // here shows no choice boxes unless a test sets them.
        TavChannel c = ZeroChannel();
        // Sheet 1, icon 23 is the physical icon, drawn in the colour of cell (2, 3). The logical
        // icon comes from IconRef below, written as sheet and icon: "1-5" is cell (0, 5).
        // Different icons let a test see which one was drawn last.
        c.FILE_N = 1;
        c.FRAME_N = 23;
        PutFixedText(c.GR_NAME, "_Ui");
        // The group number is added to the group name when the row is drawn, giving "_Ui3".
        c.N_GR = 3;
        c.EqvIndex = 0;
        c.MIN = -10;
        c.MAX = 10;
        PutFixedText(c.ED_IZM, cp1251("мА"));
        c.c_type = 2;
        c.Defined = 1;
        c.FromSensorDB = 1;
        c.ProcessingType = 1;
        c.c_Fmin = 4;
        c.c_Fmax = 20;
        c.c_Lmin = 0;
        c.c_Lmax = 2.5;
        c.c_k0 = 1;
        c.MeasObjectId = 7;
        PutFixedText(c.MeasUnitText, cp1251("МПа"));
        PutFixedText(c.IconRef, "1-5");
        PutFixedText(c.cov_nm, cp1251("Р1"));
        PutFixedText(c.cov_ed, cp1251("атм"));
        PutFixedText(c.cov_rem, cp1251("Вход 1"));
        return c;
    }

    struct Picture {
        std::vector<std::pair<std::string, Point>> texts;
        // Of all drawing calls only those with a meaning for the tests are kept: silver lines,
        // black and red frames, and bitmaps. The order of drawing is preserved within each list.
        std::vector<Rect> greyLines, blackFrames, redFrames, icons;
        // Whole texts are compared, so looking for "Определен" does not find "Не определен".
        bool HasText(const std::string& t) const {
            for (const auto& [s, p] : texts)
                if (s == t) return true;
            return false;
        }
        bool HasTextAt(const std::string& t, Point at) const {
            for (const auto& [s, p] : texts)
                if (s == t && p == at) return true;
            return false;
        }
    };
    // What painting the list draws now.
    static Picture Paint(TzMainForm& f) {
        ui::Canvas& cv = f.ListView1->Canvas();
        // The log gathers everything drawn since the last clearing, so it is emptied right before
        // the repaint. Otherwise marks of earlier paints would be counted too.
        cv.ClearLog();
        f.ListView1->Repaint();
        Picture p;
        for (const ui::CanvasOp& op : cv.Log()) {
            switch (op.kind) {
            case ui::CanvasOp::TextOut:
                p.texts.emplace_back(Utf8(op.text), Point{op.rect.Left, op.rect.Top});
                break;
            case ui::CanvasOp::Line:
                if (op.pen.Color == ui::clSilver) p.greyLines.push_back(op.rect);
                break;
            case ui::CanvasOp::FrameRect:
                if (op.brush.Color == ui::clBlack) p.blackFrames.push_back(op.rect);
                if (op.brush.Color == ui::clRed) p.redFrames.push_back(op.rect);
                break;
            case ui::CanvasOp::Draw:
                p.icons.push_back(op.rect);
                break;
            default:
                break;
            }
        }
        return p;
    }
    // The first paint is carried out here, so nothing pending can slip into a log that a test
    // reads later. The first row is selected on return.
    ui::Ptr<TzMainForm> Shown() {
        auto f = NewWindow();
        f->Show();
        ui::FlushPaints();
        return f;
    }

    rtl::testing::TempDir dir;
};

// Designed columns at 120 ppi: L3 91, L4 170, L5 245, L6 315, L7 420, L8 613,
// L9 692, L10 771, L11 850; rows 134 high (large fonts), text 23 high, 7
// pixels a character: thirds at 37 and 74, middle 55, centre line 67; icon
// left 254, description left 425.
struct At {
    const char* text;
    // Upper left corner of the text, in pixels of the list. A line of 23 in a row of 134 leaves
    // 111 to share: a third is 37, two thirds 74, half 55, and 111 - 23 = 88 is the line under the
    // group name in sequence groups.
    int x, y;
};
struct RowCase {
    const char* name;
    // Applied to a fresh channel from Defined, so a case states only how it differs from a
    // complete, measuring channel.
    std::function<void(TavChannel&)> change;
    std::vector<At> present;
    // Texts that must appear nowhere in the row, at whatever position.
    std::vector<const char*> absent;
    bool descriptionFrame;
    bool redFrame;
    int crossFrom;            // -1: not crossed out
    std::vector<Point> icons; // where icons are drawn
};

// Centred in the height of the row: (134 - 46) / 2 = 44.
const Point kPhysicalIcon{254, 44};
// The description is stacked without gaps from y = 3: the name takes 23 pixels, the icon starts at
// 26, the unit follows at 26 + 46 = 72 and the remark at 72 + 23 = 95.
const Point kDescriptionIcon{425, 26};

TEST_F(RowDrawing, EachKindOfChannelRowShowsWhatItHolds) {
    const std::vector<RowCase> cases = {
        {"defined from the sensor database",
         [](TavChannel&) {},
         {{"1", 12, 55},
          {"_Ui3", 42, 55},
          {"-10", 118, 37},
          {"10", 121, 74},
          {"Ток", 195, 37},
          {"мА", 198, 74},
          {"Измерение", 321, 55},
          {"Р1", 425, 3},
          {"атм", 425, 72},
          {"Вход 1", 425, 95},
          {"4", 647, 37},
          {"20", 643, 74},
          {"0", 726, 37},
          {"2.5", 719, 74},
          {"1", 805, 55},
          {"Давление", 866, 37},
          {"МПа", 884, 74}},
         {"послед.", "Определен"},
         true,
         false,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
        {"typed in, not from the database",
         [](TavChannel& c) { c.FromSensorDB = 0; },
         {{"2.5", 719, 74}, {"Р1", 425, 3}},
         {},
         true,
         true,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
        {"undefined",
         [](TavChannel& c) {
             // The physical columns are still drawn, but everything from the description on is
             // replaced by a cross that starts at 424. The processing type column then says that
             // the channel is not defined.
             c.Defined = 0;
             c.ProcessingType = 0;
         },
         {{"_Ui3", 42, 55}, {"-10", 118, 37}, {"Не определен", 321, 55}},
         {"Р1", "атм", "2.5", "Давление", "МПа", "Измерение"},
         false,
         false,
         424,
         {kPhysicalIcon}},
        {"DIR",
         [](TavChannel& c) {
             // A DIR channel keeps its description, so the cross starts only at 615, behind it. No
             // red frame is expected although the channel is not from the database, because the
             // part that would be framed is crossed out.
             c.c_type = 1;
             c.FromSensorDB = 0;
         },
         {{"Р1", 425, 3}, {"атм", 425, 72}, {"Вход 1", 425, 95}, {"Измерение", 321, 55}},
         {"2.5", "Давление", "Определен"},
         false,
         false,
         615,
         {kPhysicalIcon, kDescriptionIcon}},
        {"bound to the special object",
         [](TavChannel& c) {
             // The index -777 stands for the special object and is not looked up in the table. The
             // row shows the range 0 to 1 with the special object's name and unit, and leaves out
             // the measuring columns. There is no red frame here either.
             c.EqvIndex = -777;
             c.FromSensorDB = 0;
         },
         {{"0", 128, 37},
          {"1", 128, 74},
          {"Дискретный", 170, 37},
          {"ед.", 195, 74},
          {"Определен", 321, 55},
          {"Р1", 425, 3}},
         {"2.5", "Давление", "Ток", "Измерение"},
         true,
         false,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
        {"sequence group",
         [](TavChannel& c) { PutFixedText(c.GR_NAME, "s12"); },
         {{"s123", 42, 55}, {"послед.", 36, 88}},
         {},
         true,
         false,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
        {"sequence group, capital S",
         [](TavChannel& c) { PutFixedText(c.GR_NAME, "S7"); },
         {{"S73", 42, 55}, {"послед.", 36, 88}},
         {},
         true,
         false,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
        {"no icon chosen",
         [](TavChannel& c) { PutFixedText(c.IconRef, "0-0"); },
         {{"2.5", 719, 74}},
         {"Р1", "атм"},
         false,
         false,
         -1,
         {kPhysicalIcon}},
        {"no equivalent",
         [](TavChannel& c) { c.EqvIndex = -1; },
         {{"Определен", 321, 55}, {"2.5", 719, 74}},
         {"-10", "Ток", "Измерение"},
         true,
         false,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
        // Faults in the data: the rest of the row is drawn.
        {"icon list 255",
         [](TavChannel& c) { c.FILE_N = 255; },
         {{"_Ui3", 42, 55}, {"Р1", 425, 3}, {"2.5", 719, 74}},
         {},
         true,
         false,
         -1,
         {kDescriptionIcon}},
        {"icon number beyond the list",
         [](TavChannel& c) { c.FRAME_N = 150; },
         {{"Р1", 425, 3}, {"2.5", 719, 74}},
         {},
         true,
         false,
         -1,
         {kDescriptionIcon}},
        {"icon list beyond the bitmaps",
         [](TavChannel& c) { PutFixedText(c.IconRef, "4-1"); },
         {{"Р1", 425, 3}, {"2.5", 719, 74}},
         {},
         true,
         false,
         -1,
         {kPhysicalIcon}},
        {"icon reference not two numbers",
         [](TavChannel& c) { PutFixedText(c.IconRef, "1-x"); },
         {{"Р1", 425, 3}, {"атм", 425, 72}, {"2.5", 719, 74}},
         {},
         true,
         false,
         -1,
         {kPhysicalIcon}},
        {"equivalent beyond the table",
         [](TavChannel& c) { c.EqvIndex = 5; },
         {{"Определен", 321, 55}, {"2.5", 719, 74}},
         {"-10", "Ток"},
         true,
         false,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
        {"type beyond the names",
         [](TavChannel& c) { c.c_type = 40; },
         {{"Измерение", 321, 55}, {"Р1", 425, 3}, {"2.5", 719, 74}},
         {},
         true,
         false,
         -1,
         {kPhysicalIcon, kDescriptionIcon}},
    };
    for (const RowCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        TavChannel c = Defined();
        rc.change(c);
        ChannelTable = {c};
        auto f = Shown();
        // Every expected position counts from this rectangle, so a wrong one ends the test at once
        // instead of producing a long list of misplaced texts.
        ASSERT_EQ(f->ListView1->Items()[0]->DisplayRect(), (Rect{0, 0, 943, 134}));
        // Whatever the work bitmap held must never be drawn in place of a
        // missing icon.
        ScratchBitmap = std::make_unique<ui::Bitmap>(46, 46);
        const Picture p = Paint(*f);
        for (const At& a : rc.present)
            EXPECT_TRUE(p.HasTextAt(a.text, {a.x, a.y})) << a.text << " at " << a.x << "," << a.y;
        for (const char* t : rc.absent)
            EXPECT_FALSE(p.HasText(t)) << t;
        // The frames are set in from the column edges: the description frame runs from 420 + 2 to
        // 613 - 2, the red one from 613 + 3 to 943 - 3 and down to 134 - 3 = 131.
        const std::vector<Rect> none, description{{422, 3, 611, 107}}, red{{616, 3, 940, 131}};
        EXPECT_EQ(p.blackFrames, rc.descriptionFrame ? description : none);
        EXPECT_EQ(p.redFrames, rc.redFrame ? red : none);
        std::vector<Point> icons;
        for (const Rect& r : p.icons) {
            EXPECT_EQ(r.Width(), 46);
            icons.push_back({r.Left, r.Top});
        }
        // Comparing whole lists checks number, place and order: the physical icon is drawn before
        // the logical one.
        EXPECT_EQ(icons, rc.icons);
        // The lines of columns 3 and 4 are always there; columns 8, 9 and 11
        // have theirs when they are drawn; a crossed-out part has two more.
        const Rect col3{97, 67, 161, 67}, col4{176, 67, 236, 67}, col8{620, 67, 685, 67};
        // Guards the two indexed reads that follow.
        ASSERT_GE(p.greyLines.size(), 2u);
        EXPECT_EQ(p.greyLines[0], col3);
        EXPECT_EQ(p.greyLines[1], col4);
        const bool crossed = rc.crossFrom >= 0;
        const auto has = [&](const Rect& r) {
            return std::find(p.greyLines.begin(), p.greyLines.end(), r) != p.greyLines.end();
        };
        if (crossed) {
            // For a line the rectangle holds the start and end points, not a normalised area, so
            // the second diagonal has a top larger than its bottom.
            EXPECT_TRUE(has({rc.crossFrom, 0, 940, 131}));
            EXPECT_TRUE(has({rc.crossFrom, 131, 940, 0}));
        }
        // The line in column 8 separates two limits, so it appears just when the measuring columns
        // are drawn: not under a cross, and not for the special object.
        EXPECT_EQ(has(col8), !crossed && c.EqvIndex != -777);
    }
}

TEST_F(RowDrawing, TheWorkBitmapHoldsTheLastIconDrawn) {
    ChannelTable = {Defined()};
    auto f = Shown();
    Paint(*f);
    ASSERT_TRUE(ScratchBitmap);
    EXPECT_EQ(ScratchBitmap->Pixel(10, 10), CellColour(0, 5))
        << "the logical icon 1-5 comes after the physical one";
    // The table is changed behind the open window; the next paint reads it again. "0-0" means no
    // icon, so the physical one becomes the last to pass through the work bitmap.
    PutFixedText(ChannelTable[0].IconRef, "0-0");
    Paint(*f);
    EXPECT_EQ(ScratchBitmap->Pixel(10, 10), CellColour(2, 3)) << "the physical icon 23";
}

TEST_F(RowDrawing, TheInRowControlsStandOnTheSelectedRowOnly) {
    TavChannel choices = Defined();
    // The stored choices count from 1 and the boxes from 0: 2 selects item 1, and 1 selects item
    // 0. A row whose choices are unset shows no box.
    choices.InOutChoice = 2;
    choices.FDChoice = 1;
    // An icon reference that does not read leaves the controls placed.
    PutFixedText(choices.IconRef, "1-x");
    // This local channel hides the fixture's temporary directory of the same name until the end of
    // the test.
    TavChannel dir = Defined();
    dir.c_type = 1;
    // Six rows of 134 pixels are more than the list can show at once, so it can really be scrolled
    // to top row 3 further down.
    ChannelTable = {Defined(), choices, dir, Defined(), Defined(), Defined()};
    auto f = Shown();
    // Row 0 is selected, and the rows drawn after it leave its controls.
    Paint(*f);
    const int listTop = f->ListView1->Top();
    ASSERT_EQ(listTop, 106);
    EXPECT_TRUE(f->TypeObrComboBox->Visible());
    // The controls do not scroll with the list: their position is the list's top plus the offset
    // of the row plus 6. They must therefore be moved or hidden whenever the selection or the
    // scroll position changes.
    EXPECT_EQ(f->TypeObrComboBox->Top(), listTop + 6);
    EXPECT_TRUE(f->DatchikBtn->Visible()) << "row 0 shows its own processing type, 1";
    EXPECT_FALSE(f->IOSelCBox->Visible());
    EXPECT_FALSE(f->FDSelCBox->Visible());

    ASSERT_TRUE(T::Simulate::SelectRow(*f->ListView1, 1));
    EXPECT_EQ(f->ListView1->ItemIndex(), 1);
    EXPECT_TRUE(f->TypeObrComboBox->Visible());
    EXPECT_EQ(f->TypeObrComboBox->Top(), listTop + 134 + 6);
    EXPECT_EQ(f->TypeObrComboBox->Left(), 321);
    for (ui::ComboBox* box : {f->IOSelCBox, f->FDSelCBox}) {
        EXPECT_TRUE(box->Visible()) << box->Name();
        // The boxes are placed from the bottom of the row: row 1 ends at 134 + 134 = 268 below the
        // list's top, less three text lines of 23.
        EXPECT_EQ(box->Top(), listTop + 134 + 134 - 3 * 23) << box->Name();
    }
    EXPECT_EQ(f->IOSelCBox->ItemIndex(), 1) << "output";
    EXPECT_EQ(f->FDSelCBox->ItemIndex(), 0) << "F";

    f->TypeObrComboBox->SetItemIndex(1);
    Paint(*f);
    EXPECT_TRUE(f->DatchikBtn->Visible()) << "measuring: the properties button";
    // The button is 26 high and stands on the lower edge of the row.
    EXPECT_EQ(f->DatchikBtn->Top(), listTop + 134 + 134 - 26);

    // A DIR channel has neither the box nor the button.
    ASSERT_TRUE(T::Simulate::SelectRow(*f->ListView1, 2));
    EXPECT_FALSE(f->TypeObrComboBox->Visible());
    EXPECT_FALSE(f->DatchikBtn->Visible());

    // Back on a row without choices: the choice boxes go.
    ASSERT_TRUE(T::Simulate::SelectRow(*f->ListView1, 0));
    EXPECT_TRUE(f->TypeObrComboBox->Visible());
    EXPECT_TRUE(f->DatchikBtn->Visible());
    EXPECT_FALSE(f->IOSelCBox->Visible());
    EXPECT_FALSE(f->FDSelCBox->Visible());

    // Scrolled out of view, the selected row takes its controls with it:
    // one row up, where they would stand over the next channel, and further.
    for (int top : {1, 3}) {
        // Scrolling alone does not change the selected item, so here it is the painting that has
        // to notice that the row is out of view.
        f->ListView1->SetTopIndex(top);
        ASSERT_EQ(f->ListView1->TopIndex(), top);
        Paint(*f);
        EXPECT_FALSE(f->TypeObrComboBox->Visible()) << "top " << top;
        EXPECT_FALSE(f->DatchikBtn->Visible()) << "top " << top;
    }
    // Back in view, they return onto it.
    f->ListView1->SetTopIndex(0);
    Paint(*f);
    EXPECT_TRUE(f->TypeObrComboBox->Visible());
    EXPECT_EQ(f->TypeObrComboBox->Top(), listTop + 6);
}

TEST_F(RowDrawing, NothingIsDrawnWhileTheListIsHidden) {
    ChannelTable = {Defined()};
    auto f = Shown();
    f->ListView1->Hide();
    f->ListView1->Canvas().ClearLog();
    bool defaultDraw = true;
    // The handler is called directly, since a hidden list would not be painted and the test would
    // prove nothing. Column 12 would draw the row if the list were visible.
    f->ListView1CustomDrawSubItem(f->ListView1, f->ListView1->Items()[0], 12, ui::cdsSelected, defaultDraw);
    EXPECT_TRUE(f->ListView1->Canvas().Log().empty());
    f->ListView1->Show();
    f->ListView1CustomDrawSubItem(f->ListView1, f->ListView1->Items()[0], 11, ui::cdsSelected, defaultDraw);
    EXPECT_TRUE(f->ListView1->Canvas().Log().empty()) << "only the last column draws the row";
    // The handler leaves the flag as it was passed in both calls.
    EXPECT_TRUE(defaultDraw);
}

TEST_F(RowDrawing, TheSelectedRowIsWhiteInsideAThreePixelBorder) {
    ChannelTable = {Defined(), Defined()};
    auto f = Shown();
    Paint(*f);
    std::vector<Rect> white;
    for (const ui::CanvasOp& op : T::OpsOf(f->ListView1->Canvas(), ui::CanvasOp::FillRect))
        if (op.brush.Color == ui::clWhite) white.push_back(op.rect);
    // Exactly one white area is expected for two rows: the first row of 943 by 134, less 3 pixels
    // on each side.
    EXPECT_EQ(white, (std::vector<Rect>{{3, 3, 940, 131}}));
    // Texts stand on the row's background: white in the selected row.
    for (const ui::CanvasOp& op : T::OpsOf(f->ListView1->Canvas(), ui::CanvasOp::TextOut)) {
        // Row 0 covers y from 0 to 133, so the top of a text tells which row it belongs to.
        EXPECT_EQ(op.brush.Color, op.rect.Top < 134 ? ui::clWhite : ui::clBtnHighlight) << Utf8(op.text);
        EXPECT_EQ(op.font.Color, ui::clWindowText) << Utf8(op.text);
    }
}

TEST(RowTexts, CoefficientsAvoidTheExponentAndNumbersUseAPoint) {
    struct Case {
        double v;
        const char* number;
        const char* coefficient;
    };
    // Coefficients are written with up to seven decimals: 0.0000001 just fits, -0.00000012345 is
    // cut to -0.0000001, and 0.000000001 leaves nothing but "0.".
    const Case cases[] = {
        {2.5, "2.5", "2.5"},
        {0.0000001, "1E-7", "0.0000001"},
        {0.000000001, "1E-9", "0."},
        {0.00001, "1E-5", "0.00001"},
        {-0.00000012345, "-1.2345E-7", "-0.0000001"},
        {1.23456789, "1.2345679", "1.2345679"},
        // Too large for fixed notation: the exponent stays whole.
        {1e20, "1E20", "1E20"},
    };
    // Both texts must keep the point even when the decimal separator is a comma.
    for (char separator : {'.', ','}) {
        rtl::SetDecimalSeparator(separator);
        for (const Case& c : cases) {
            EXPECT_EQ(RowNumberText(c.v), c.number) << c.v << " separator " << separator;
            EXPECT_EQ(CoefficientText(c.v), c.coefficient) << c.v << " separator " << separator;
        }
    }
    // The separator is shared by the whole process and this test has no fixture to restore it, so
    // the point is put back for the tests that follow.
    rtl::SetDecimalSeparator('.');
}

TEST(RowTexts, TwoLineTextsSplitAtTheLastCharacterThatFits) {
    T::Environment env(96, std::make_shared<T::FixedMetrics>(23, 7));
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines; // drawn at y and at y + 23
    };
    // At 7 pixels a character, 35 pixels hold exactly five, and a text that just fits is not
    // split. Width 20 holds two, so "ab cd" breaks after "ab" and the space moves to the second
    // line. The second line is not cut, even when it is too long. If not one character fits, the
    // first line is drawn empty.
    const Case cases[] = {
        {"abcde", 35, {"abcde"}},
        {"abcdef", 35, {"abcde", "f"}},
        {"abcdefghijkl", 35, {"abcde", "fghijkl"}},
        {"ab cd", 20, {"ab", " cd"}},
        {"abc", 3, {"", "abc"}},
        {"", 0, {""}},
    };
    for (const Case& c : cases) {
        ui::Canvas cv;
        DrawCellText2Lines(10, 40, c.width, c.text, cv);
        const auto ops = T::OpsOf(cv, ui::CanvasOp::TextOut);
        // The counts must agree before the loop uses the index into the expected lines.
        ASSERT_EQ(ops.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            EXPECT_EQ(ops[i].text, c.lines[i]) << c.text;
            EXPECT_EQ(ops[i].rect.Left, 10);
            EXPECT_EQ(ops[i].rect.Top, 40 + 23 * int(i));
        }
    }
}

// ---- the export ------------------------------------------------------------

TEST_F(MainWindow, TheExportRunsTheWindowModallyAndFreesEverything) {
    Use(96, false);
    const std::string project = kDemoConfig + "demo._cl", ini = kDemoConfig + "tavdemo.ini";
    // The handler below runs inside the modal loop. This flag shows that it ran at all, since
    // otherwise none of its checks would count.
    bool shown = false;
    script.Form("zMainForm", [&](ui::TForm& form) {
        shown = true;
        auto& f = dynamic_cast<TzMainForm&>(form);
        EXPECT_EQ(_zMainForm, &f);
        EXPECT_EQ(f.ListView1->Items().Count(), 32);
        // The variable in the directory argument has been expanded and a closing slash added.
        EXPECT_EQ(SensorDBDir, kDemo + "/db/");
        ui::FlushPaints();
        // The last argument 0 keeps a value that is already set and fills in only a missing one.
        setenv("TAV_BIN_DIR", BinDir().c_str(), 0);
        const std::string png = T::SavePng(f, "mainwindow");
        EXPECT_TRUE(std::filesystem::file_size(png) > 0) << png;
        // Closing the window ends the modal loop; without it the export would not return.
        T::Simulate::CloseByTitleBar(f);
    });
    EXPECT_EQ(_ChCfgMainForm(project.c_str(), ini.c_str(), "", "", "%TAVDEMO%/db", nullptr), 1);
    EXPECT_TRUE(shown);
    // The global pointer is valid only while the window runs, as checked inside the handler, and
    // is cleared before the export returns.
    EXPECT_EQ(_zMainForm, nullptr);
    EXPECT_TRUE(ChannelTable.empty()) << "the tables are freed";
    EXPECT_FALSE(ScratchBitmap);
    EXPECT_FALSE(BmpFileList);
}

TEST_F(MainWindow, TheExportEditingOneChannelDoesNotShowTheWindow) {
    Use(96, false);
    const std::string project = kDemoConfig + "demo._cl", ini = kDemoConfig + "tavdemo.ini";
    // Only the channel dialog of position 5 comes up.
    script.Form("zLParamsForm", [](ui::TForm& d) { T::Simulate::CloseByTitleBar(d); });
    // An export path starting with ">" selects the single-channel mode. The script expects no main
    // window, so one that came up would fail the test. Closing the dialog by its title bar still
    // gives the result 1.
    EXPECT_EQ(_ChCfgMainForm(project.c_str(), ini.c_str(), ">3", "", "", ""), 1);
    EXPECT_EQ(ExportPath, ">3");
    EXPECT_EQ(_zMainForm, nullptr);
    EXPECT_TRUE(ChannelTable.empty());
}

TEST_F(MainWindow, TheExportReturnsAtOnceWhenLoadingFails) {
    Use(96, false);
    rtl::testing::TempDir dir;
    script.Box(rtl::IdOk, "Не найден файл описания объектов измерения!");
    EXPECT_EQ(_ChCfgMainForm("", dir.File("none.ini").c_str(), "", "", "", ""), -1);
    EXPECT_EQ(_zMainForm, nullptr);
    // Shows that the message really appeared; the result -1 alone would not tell this failure from
    // a silent one.
    EXPECT_TRUE(script.Finished());
}

// Without a display the host is told so, and nothing is loaded or shown.
TEST(MainFormExport, WithoutADisplayItSaysSoAndFails) {
    const std::string bin = BinDir();
    // A separate process is needed, because this one already has its user interface set up. The
    // platform variable is removed together with the display variables, as it could select a
    // platform that needs no display. Error output is joined to standard output because the pipe
    // reads only the latter.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TAVDEMO=" + kDemo +
                                " '" + bin + "/tavhost' --lib '" + bin + "' mainform '" + kDemoConfig +
                                "demo._cl' '" + kDemoConfig + "tavdemo.ini' '' '' '' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[512];
    // The output is read to its end before pclose, so the child cannot block on a full pipe while
    // this process waits for it to finish.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_NE(out.find("needs a display"), std::string::npos) << out;
    EXPECT_NE(out.find("mainform: result -1"), std::string::npos) << out;
    // The exit code has a meaning only after a normal exit, so that is tested first. The host ends
    // with 1 while the export's own result, printed in the output, is -1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
}

} // namespace
