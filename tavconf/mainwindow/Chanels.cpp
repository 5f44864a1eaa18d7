// The main window: its design, the creation steps, the header labels, the
// icon image lists, the resize rule, the drawing of the channel rows, and the
// handlers that edit channels and run the project commands.
#include "tavconf/mainwindow/Chanels.h"
#include "tavconf/mainwindow/IconLists.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "tavconf/api/Dllfunctions.h"
#include "tavconf/editors/LParamsEditUnit.h"
#include "tavconf/mainwindow/Load_dll.h"
#include "tavconf/mainwindow/ReqOrdUnit.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include "tavconf/project/HeaderConstants.h"
#include "tavconf/project/IncludeExport.h"
#include "tavconf/project/ProjectFile.h"
#include "tavconf/project/TextRoutines.h"
#include "tavconf/sensordb/DatchikUnit.h"

using rtl::AnsiString;
using rtl::cp1251;

// Shows ChannelTable as a list that is drawn by hand and edits it in place: list row i stands for
// table entry i, and the painting reads the record, not the list's own texts. FormCreate lays out
// the headers, builds the icon lists and adds the rows, so the table and BmpFileList must be
// filled before it runs. The handlers reach the selected record through SelectedChannel, change it
// and repaint, and the painting also moves the in-row controls onto the selected row. Icons pass
// through the shared ScratchBitmap, which CreateScratchBitmap must have made or they are left out.
std::unique_ptr<ui::Bitmap> ScratchBitmap;

void CreateScratchBitmap() {
    ScratchBitmap = std::make_unique<ui::Bitmap>();
}
// After this TakeIcon reports false, so a late paint still draws its rows, without icons.
void FreeScratchBitmap() {
    ScratchBitmap.reset();
}

namespace {

// The list's 13 columns: width and the name the design gives each.
struct ColumnDesign {
    int width;
    const char* name;
};
// The position in this array is the list column number. The widths are used twice, for the list
// columns and for the header panels above them, so a change here moves both together.
const std::array<ColumnDesign, 13> kColumns{{
    {0, ""},
    {33, "№ пп"},
    {58, "Группа"},
    {79, "Min/Max"},
    {75, "Экв. / ед. изм."},
    {70, "Иконка"},
    {105, "Обработка"},
    {193, "Описание"},
    {79, "Экв. Min/Max"},
    {79, "Изм. Min/Max"},
    {79, "Коэффициент"},
    {92, "Объект/ед. изм."},
    {1, ""},
}};

// The header label of list column i (1..11): its caption, the text it is
// centred on and its number of lines.
struct HeaderDesign {
    // Each \r starts a new line of the caption, so lines must agree with it: LayoutColumnHeaders
    // uses that count to centre the label vertically.
    const char* caption;
    const char* centredOn;
    int lines;
};
// Entries 8 and 9 have no text to centre on because LayoutColumnHeaders places those two by a rule
// of their own. Entry 0 only keeps the index equal to the column number.
const std::array<HeaderDesign, 12> kHeaders{{
    {"", "", 0},
    {"№\rпп", "пп", 2},
    {"Имя", "Имя", 1},
    {"&Min\rMax", "Max", 2},
    {"&Тип экв.\rЕд. изм.", "Тип экв.", 2},
    {"Иконка", "Иконка", 1},
    {"    Тип\rобработки", "обработки", 2},
    {"Описание", "Описание", 1},
    {"&Min\rMax", "", 2},
    {"&Min\rMax", "", 2},
    {"Коэфф.", "Коэфф.", 1},
    {"&Объект\rЕд. изм.", "Ед. изм.", 2},
}};

// The window is laid out for 120 pixels per inch; wider than this it has
// come out under large system fonts.
constexpr int kDesignedMaxWidth = 810;
// Twice kCellUsed, so a 23 pixel cell is enlarged by a whole factor of 2.
constexpr int kIconSize = 46;
constexpr int kIconCells = 10;
// Cells start 24 pixels apart but only 23 are taken, so one pixel row and column between
// neighbouring cells is skipped.
constexpr int kCellPitch = 24;
constexpr int kCellUsed = 23;

// The window's width when its header labels were laid out (program-wide,
// set again by every creation).
int rememberedWidth = 0;

ui::Font DesignFont(int height, ui::FontStyles style = 0) {
    return ui::Font{.Name = "MS Sans Serif", .Height = height, .Style = style, .Color = ui::clWindowText};
}

// Measures on a canvas of its own, so no window has to be painting and no other canvas has its
// font changed.
int TextWidthIn(const ui::Font& font, const AnsiString& text) {
    ui::Canvas measure;
    measure.Font = font;
    return measure.TextWidth(text);
}

int TextHeightIn(const ui::Font& font, const AnsiString& text) {
    ui::Canvas measure;
    measure.Font = font;
    return measure.TextHeight(text);
}

// Icon `index` of the window's icon list `listNumber` into ScratchBitmap.
// False, and ScratchBitmap untouched, when the window has no such icon.
bool TakeIcon(const ui::TForm& window, int listNumber, int index) {
    if (!ScratchBitmap) return false;
    // The bounds are checked against the list itself, so references read from a project may carry
    // a negative or too large index. Callers must use ScratchBitmap at once, as the next icon
    // overwrites it.
    ui::ImageList* list = FindIconList(window, listNumber);
    if (!list || index < 0 || index >= list->Count()) return false;
    list->GetBitmap(index, *ScratchBitmap);
    return true;
}

// A type index outside the type names counts as no type at all.
bool IsDirChannel(const TavChannel& c) {
    const auto& names = HeaderConstants().ChannelTypeNames;
    // The type is recognised by its name in the header constants, not by a fixed number. The size
    // check must come first, because it guards the array access after it.
    return c.c_type < names.size() && names[c.c_type] == "CL_TYPE_DIR";
}

} // namespace

int RememberedMainFormWidth() {
    return rememberedWidth;
}

// Eight significant digits, with the decimal separator passed through DecSepToPoint so that the
// rows show a point.
AnsiString RowNumberText(double v) {
    return DecSepToPoint(rtl::FloatToStrG(v, 8));
}

// Avoids exponents for small coefficients: a value that the general format writes as 2E-6 becomes
// 0.0000020 with seven decimals and then 0.000002 once the trailing zeros are cut. Text without an
// exponent is returned as it is.
AnsiString CoefficientText(double v) {
    AnsiString text = RowNumberText(v);
    if (text.find('E') == AnsiString::npos) return text;
    text = DecSepToPoint(rtl::FloatToStrFixed(v, 8, 7));
    // Fixed notation falls back to the general one for large values; its
    // exponent digits are no trailing zeros.
    if (text.find('E') != AnsiString::npos || text.find('.') == AnsiString::npos) return text;
    // The decimal point, checked for above, stops this loop at the latest. Without that check a
    // whole number such as 100 would shrink to 1.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    return text;
}

// Breaks by width alone, at a character and not at a word. With characters of 8 pixels and a width
// of 100, a text of 20 characters gives 12 on the first line (96 pixels) and the other 8 on the
// second, which is drawn without another width check.
void DrawCellText2Lines(int x, int y, int width, const AnsiString& text, ui::Canvas& canvas) {
    if (canvas.TextWidth(text) <= width) {
        canvas.TextOut(x, y, text);
        return;
    }
    // Starts one short of the full length, since the whole text is already known not to fit. A
    // single character that is too wide gives an empty first line and goes to the second.
    std::size_t first = text.empty() ? 0 : text.size() - 1;
    while (first > 0 && canvas.TextWidth(text.substr(0, first)) > width)
        --first;
    canvas.TextOut(x, y, text.substr(0, first));
    canvas.TextOut(x, y + canvas.TextHeight("W"), text.substr(first));
}

// Finds the panels by the names the constructor gave them, so a renamed ColPanel silently loses
// its label. The labels are made here and not in the constructor because their places depend on
// measured text widths.
void LayoutColumnHeaders(TzMainForm* window) {
    const int h = TextHeightIn(window->Font(), "W");
    for (int i = 1; i <= 11; ++i) {
        auto* panel = dynamic_cast<ui::Panel*>(window->FindComponent("ColPanel" + rtl::IntToStr(i)));
        if (!panel) continue;
        const HeaderDesign& d = kHeaders[std::size_t(i)];
        const AnsiString name = "ColLabel" + rtl::IntToStr(i);
        auto* label = ui::Make<ui::Label>(panel, name.c_str(), {0, 0, 0, 0}, cp1251(d.caption));
        const ui::Font font = label->Font();
        const int max = TextWidthIn(font, "Max");
        int left;
        // Columns 8 and 9 already carry a side label at the left, so "Max" is centred in what
        // remains. With a panel of 79, a side label of 28 and "Max" of 26 the result is (79 + 28 -
        // 26) / 2 = 40.
        if (i == 8)
            left = (panel->Width() + TextWidthIn(font, cp1251("Экв.")) - max) / 2;
        else if (i == 9)
            left = (panel->Width() + TextWidthIn(font, cp1251("Изм.")) - max) / 2;
        else
            left = (panel->Width() - TextWidthIn(font, cp1251(d.centredOn))) / 2;
        label->SetLeft(left);
        // Two lines of 16 pixels in a panel of 47 start at (47 - 32) / 2 = 7.
        label->SetTop((panel->Height() - d.lines * h) / 2);
    }
    // FormResize forces the window back to this width, so it has to be stored before a resize is
    // handled.
    rememberedWidth = window->Width();
}

// Makes one list of 100 icons per file, named prefix plus the file's position counted from 1,
// which is how FindIconList can tell them apart. Icons are added row by row, so the cell in row r
// and column c gets index 10 * r + c.
void BuildIconLists(ui::TForm* window, const rtl::StringList& paths, const AnsiString& prefix) {
    ui::Bitmap source;
    ui::Bitmap cell(kCellUsed, kCellUsed);
    ui::Bitmap target(kIconSize, kIconSize);
    for (std::size_t k = 0; k < paths.size(); ++k) {
        // Reset for each file. When loading fails, source must not be drawn, as it may still hold
        // the sheet of the file before.
        bool readable = true;
        try {
            source.LoadFromFile(paths[k]);
        } catch (const rtl::Exception&) {
            // The list is still made, of blank icons, so that the lists
            // after it keep their numbers.
            readable = false;
            rtl::MessageBox(cp1251("Не удалось прочитать файл иконок ") + paths[k], cp1251("Ошибка!"),
                            rtl::MsgButtons::Ok, rtl::MsgIcon::Error);
        }
        const AnsiString name = prefix + rtl::IntToStr(static_cast<long long>(k) + 1);
        auto* list = ui::Make<ui::ImageList>(window, name.c_str());
        list->SetWidth(kIconSize);
        list->SetHeight(kIconSize);
        for (int r = 0; r < kIconCells; ++r) {
            for (int c = 0; c < kIconCells; ++c) {
                // Parts of a cell that lie outside a smaller bitmap stay blank.
                cell.Canvas().Brush = ui::Brush{ui::clWhite, ui::bsSolid};
                cell.Canvas().FillRect({0, 0, kCellUsed, kCellUsed});
                // Shifting the sheet to the left and up brings the wanted cell to the origin. For
                // r = 2 and c = 3 it is drawn at (-72, -48), and the result becomes icon 23.
                if (readable) cell.Canvas().Draw(-kCellPitch * c, -kCellPitch * r, source);
                target.Canvas().StretchDraw({0, 0, kIconSize, kIconSize}, cell);
                list->Add(target);
            }
        }
    }
}

// Builds the controls first and attaches their handlers near the end, so no setter on the way can
// call a handler that uses a pointer not yet set. Positions given here are the design values;
// FormCreate works out several of them again from the real column widths.
TzMainForm::TzMainForm(ui::Component* owner) : ui::TForm(owner) {
    SetName("zMainForm");
    SetCaption(cp1251("Связь \"Канал-датчик\""));
    SetClientWidth(975);
    SetClientHeight(537);
    SetBorderStyle(ui::bsSingle);
    SetPosition(ui::poDesktopCenter);
    SetColor(ui::clBtnFace);
    SetFont(DesignFont(-14));

    MainPanel = ui::Make<ui::Panel>(this, "MainPanel", {0, 0, 975, 537});
    MainPanel->SetAlign(ui::alClient);
    MainPanel->SetBevelOuter(ui::bvLowered);
    MainPanel->SetColor(ui::clSilver);

    ADCPanel = ui::Make<ui::Panel>(MainPanel, "ADCPanel", {1, 1, 973, 29}, cp1251("    АЦП:"));
    ADCPanel->SetAlign(ui::alTop);
    ADCPanel->SetAlignment(ui::taLeftJustify);
    ADCPanel->SetFont(DesignFont(-18, ui::fsBold));
    CorrNilCBox =
        ui::Make<ui::CheckBox>(ADCPanel, "CorrNilCBox", {104, 5, 190, 20}, cp1251("Корректировка нуля"));
    CorrNilCBox->SetFont(DesignFont(-15));
    UsedReqOrdCBox = ui::Make<ui::CheckBox>(ADCPanel, "UsedReqOrdCBox", {312, 5, 300, 20},
                                            cp1251("Использовать таблицу приоритетов "));
    UsedReqOrdCBox->SetFont(DesignFont(-15));
    ReqOrdBtn = ui::Make<ui::Button>(ADCPanel, "ReqOrdBtn", {630, 2, 160, 25}, cp1251("Изменить порядок"));
    ReqOrdBtn->SetFont(DesignFont(-15));

    FCPanel = ui::Make<ui::Panel>(MainPanel, "FCPanel", {2, 30, 314, 29}, cp1251("Физические каналы"));
    FCPanel->SetFont(DesignFont(-20, ui::fsBold));
    LCPanel = ui::Make<ui::Panel>(MainPanel, "LCPanel", {321, 30, 624, 29}, cp1251("Логические каналы"));
    LCPanel->SetFont(DesignFont(-20, ui::fsBold));
    FCDivPanel = ui::Make<ui::Panel>(MainPanel, "FCDivPanel", {316, 30, 5, 506});

    // One header panel above each list column, edge to edge like the columns.
    ui::Panel** colPanels[] = {&ColPanel1, &ColPanel2, &ColPanel3, &ColPanel4,  &ColPanel5, &ColPanel6,
                               &ColPanel7, &ColPanel8, &ColPanel9, &ColPanel10, &ColPanel11};
    // Each panel starts where the one before ends: 3, then 3 + 33 = 36, then 36 + 58 = 94. The
    // names matter as well, since LayoutColumnHeaders looks the panels up by them.
    int left = 3;
    for (int i = 1; i <= 11; ++i) {
        const AnsiString name = "ColPanel" + rtl::IntToStr(i);
        const int width = kColumns[std::size_t(i)].width;
        *colPanels[i - 1] = ui::Make<ui::Panel>(MainPanel, name.c_str(), {left, 59, width, 47});
        left += width;
    }
    // Side labels of the two range columns; LayoutColumnHeaders measures the same words to leave
    // room for them.
    CLabel9 = ui::Make<ui::Label>(ColPanel8, "CLabel9", {2, 15, 0, 0}, cp1251("Экв."));
    CLabel10 = ui::Make<ui::Label>(ColPanel9, "CLabel10", {2, 15, 0, 0}, cp1251("Изм."));

    ComboImageList = ui::Make<ui::ImageList>(this, "ComboImageList");
    ComboImageList->SetWidth(46);
    ComboImageList->SetHeight(46);
    ImageList3 = ui::Make<ui::ImageList>(this, "ImageList3");
    ImageList3->SetWidth(110);
    ImageList3->SetHeight(110);

    CopyPopupMenu = ui::Make<ui::PopupMenu>(this, "CopyPopupMenu");
    pmCopyCh =
        CopyPopupMenu->Add("pmCopyCh", cp1251("Копировать"), [this](ui::Component* s) { pmCopyChClick(s); });
    pmInsertCh = CopyPopupMenu->Add("pmInsertCh", cp1251("Вставить"),
                                    [this](ui::Component* s) { pmInsertChClick(s); });
    pmClearCh =
        CopyPopupMenu->Add("pmClearCh", cp1251("Очистить"), [this](ui::Component* s) { pmClearChClick(s); });
    CopyPopupMenu->OnPopup = [this](ui::Component* s) { CopyPopupMenuPopup(s); };

    ListView1 = ui::Make<ui::ListView>(MainPanel, "ListView1", {2, 106, 969, 430});
    // The panels above the list serve as headers, so its own are switched off.
    ListView1->SetShowColumnHeaders(false);
    ListView1->SetRowSelect(true);
    ListView1->SetReadOnly(true);
    ListView1->SetGridLines(true);
    ListView1->SetHideSelection(false);
    // In a report list the height of the small images sets the row height. This list is therefore
    // what makes the rows 110 pixels high, and FormCreate scales it to scale the rows.
    ListView1->SetSmallImages(ImageList3);
    ListView1->SetPopupMenu(CopyPopupMenu);
    ListView1->SetColor(ui::clBtnHighlight);
    ListView1->SetFont(DesignFont(-15));
    for (const ColumnDesign& d : kColumns) {
        ui::ListColumn* column = ListView1->Columns().Add();
        column->SetCaption(cp1251(d.name));
        column->SetWidth(d.width);
    }
    // The painting hook draws a whole row when the last column is requested, so this column must
    // exist even though it shows nothing. Fixing it at 1 pixel keeps it out of sight.
    ListView1->Columns()[12]->SetMinWidth(1);
    ListView1->Columns()[12]->SetMaxWidth(1);
    ListView1->Hide();

    TypeObrComboBox = ui::Make<ui::ComboBox>(MainPanel, "TypeObrComboBox", {321, 140, 104, 24});
    TypeObrComboBox->SetFont(DesignFont(-15));
    // The item order is part of the data: the item number is stored as the channel's
    // ProcessingType, 0 for undefined and 1 for measurement.
    TypeObrComboBox->Items().Add(cp1251("Не опрелен"));
    TypeObrComboBox->Items().Add(cp1251("Измерение"));
    TypeObrComboBox->SetItemIndex(0);
    TypeObrComboBox->Hide();
    IOSelCBox = ui::Make<ui::ComboBox>(MainPanel, "IOSelCBox", {37, 190, 60, 24});
    // The stored InOutChoice is the item number plus 1, because 0 in the record means that the row
    // offers no choice. FDSelCBox follows the same rule with FDChoice.
    IOSelCBox->Items().Add(cp1251("вх."));
    IOSelCBox->Items().Add(cp1251("вых."));
    IOSelCBox->Hide();
    FDSelCBox = ui::Make<ui::ComboBox>(MainPanel, "FDSelCBox", {37, 190, 60, 24});
    FDSelCBox->Items().Add("F");
    FDSelCBox->Items().Add("D");
    FDSelCBox->Hide();
    DatchikBtn = ui::Make<ui::Button>(MainPanel, "DatchikBtn", {321, 220, 104, 22}, cp1251("Свойства"));
    CustomBtn = ui::Make<ui::Button>(MainPanel, "CustomBtn", {425, 220, 193, 22}, cp1251("Создать описание"));
    CustomBtn->Hide();

    MainMenu1 = ui::Make<ui::MainMenu>(this, "MainMenu1");
    N1 = MainMenu1->Add("N1", cp1251("Файл"));
    NewMBtn = N1->Add("NewMBtn", cp1251("Новый"), [this](ui::Component* s) { NewMBtnClick(s); });
    OpenBtn = N1->Add("OpenBtn", cp1251("Открыть"), [this](ui::Component* s) { OpenBtnClick(s); });
    SaveBtn = N1->Add("SaveBtn", cp1251("Сохранить"), [this](ui::Component* s) { SaveBtnClick(s); });
    SaveAsBtn =
        N1->Add("SaveAsBtn", cp1251("Сохранить как..."), [this](ui::Component* s) { SaveAsBtnClick(s); });
    N6 = N1->Add("N6", "-");
    ExitBtn = N1->Add("ExitBtn", cp1251("Выход"), [this](ui::Component* s) { ExitBtnClick(s); });
    DatchikDBMBtn = MainMenu1->Add("DatchikDBMBtn", cp1251("БД \"Датчики\""),
                                   [this](ui::Component* s) { DatchikDBMBtnClick(s); });
    ExpMBtn = MainMenu1->Add("ExpMBtn", cp1251("Экспорт"), [this](ui::Component* s) { ExpMBtnClick(s); });
    ExpMBtn->SetVisible(false);
    N9 = MainMenu1->Add("N9", cp1251("Справка"));
    AboutMBtn = N9->Add("AboutMBtn", cp1251("О программе"), [this](ui::Component* s) { AboutMBtnClick(s); });
    SetMenu(MainMenu1);

    OpenDialog = ui::Make<ui::OpenDialog>(this, "OpenDialog");
    OpenDialog->SetTitle(cp1251("Открыть проект"));
    OpenDialog->SetFilter(cp1251("Проект \"Канал-Датчик\" (*._cl)|*._cl"));
    OpenDialog->SetOptions(OpenDialog->Options() | ui::ofPathMustExist | ui::ofFileMustExist);
    SaveDialog = ui::Make<ui::SaveDialog>(this, "SaveDialog");
    SaveDialog->SetTitle(cp1251("Сохранить проект как..."));
    SaveDialog->SetFilter(cp1251("Проект \"Канал-Датчик\" (*._lc)|*._lc"));
    SaveDialog->SetDefaultExt("*._lc");

    CorrNilCBox->OnClick = [this](ui::Component* s) { CorrNilCBoxClick(s); };
    UsedReqOrdCBox->OnClick = [this](ui::Component* s) { UsedReqOrdCBoxClick(s); };
    ReqOrdBtn->OnClick = [this](ui::Component* s) { ReqOrdBtnClick(s); };
    ListView1->OnChange = [this](ui::Component* s, ui::ListItem* item) { ListView1Change(s, item); };
    ListView1->OnChanging = [this](ui::Component* s, ui::ListItem* item, bool& allow) {
        ListView1Changing(s, item, allow);
    };
    ListView1->OnCustomDrawSubItem = [this](ui::Component* s, ui::ListItem* item, int sub,
                                            ui::CustomDrawState st, bool& defaultDraw) {
        ListView1CustomDrawSubItem(s, item, sub, st, defaultDraw);
    };
    ListView1->OnKeyDown = [this](ui::Component* s, ui::Word& key, ui::ShiftState shift) {
        ListView1KeyDown(s, key, shift);
    };
    TypeObrComboBox->OnChange = [this](ui::Component* s) { TypeObrComboBoxChange(s); };
    IOSelCBox->OnChange = [this](ui::Component* s) { IOSelCBoxChange(s); };
    FDSelCBox->OnChange = [this](ui::Component* s) { FDSelCBoxChange(s); };
    DatchikBtn->OnClick = [this](ui::Component* s) { DatchikBtnClick(s); };
    CustomBtn->OnClick = [this](ui::Component* s) { CustomBtnClick(s); };

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnResize = [this](ui::Component* s) { FormResize(s); };
    OnClose = [this](ui::Component* s, ui::CloseAction& action) { FormClose(s, action); };
    OnDestroy = [this](ui::Component* s) { FormDestroy(s); };
    // Comes last so that the form is complete, handlers included, when loading is announced.
    Loaded();
}

void TzMainForm::FormCreate(ui::Component*) {
    // A developer's stand-alone run of the window on a fixed test project.
    if (ui::app().Title() == "Channel") {
        ProjectPath = "channel-test/test._cl";
        IniPath = "channel-test/syscfg.ini";
        ExportPath = "chanels.dat";
        AdcExportPath = "_ADC_SPC.dat";
        (void)LoadChannelConfig();
    }

    CorrNilCBox->SetChecked(AdcZeroCorrection != 0);
    UsedReqOrdCBox->SetChecked(UsePriorityTable != 0);

    // Set to 1 first, as the factor is shared by the program and an earlier window may have left
    // another value in it.
    UiScaleFactor = 1.0f;
    if (Width() > kDesignedMaxWidth) {
        const float scale = HeaderConstants().LargeFontScale;
        // Must precede the layout below, which derives the button heights from the image height.
        // The fraction is cut off: a factor of 1.25 would turn 110 into 137.
        ImageList3->SetWidth(int(float(ImageList3->Width()) * scale));
        ImageList3->SetHeight(int(float(ImageList3->Height()) * scale));
        ListView1->Changed();
        UiScaleFactor = scale;
    }

    LayoutColumnHeaders(this);
    if (BmpFileList) BuildIconLists(this, *BmpFileList, kIconListPrefix);

    // Columns 1 to 11 get a sub-item: 13 columns less column 0, which is the item itself, and the
    // last one. The texts stay empty because the painting takes everything from ChannelTable.
    const int subItems = ListView1->Columns().Count() - 2;
    for (std::size_t i = 0; i < ChannelTable.size(); ++i) {
        ui::ListItem* item = ListView1->Items().Add();
        for (int k = 0; k < subItems; ++k)
            item->AddSubItem("");
    }
    if (ListView1->Items().Count() > 0) ListView1->SetItemIndex(0);

    ui::ListColumns& columns = ListView1->Columns();
    const int imageHeight = ImageList3->Height();
    // At the design widths the columns before column 6 add up to 315, so the box lands at 2 + 315
    // + 4 = 321. The buttons and group panels below take their places from this box, so it has to
    // be placed first.
    TypeObrComboBox->SetBounds(ListView1->Left() + columns.LeftOf(6) + 4, TypeObrComboBox->Top(),
                               columns[6]->Width() - 1, TypeObrComboBox->Height());
    DatchikBtn->SetBounds(TypeObrComboBox->Left(), DatchikBtn->Top(), TypeObrComboBox->Width(),
                          imageHeight / 5);
    // The divider ends where the processing column begins, and the two title panels then fill the
    // space on either side. At the design widths it stands at 321 - 5 = 316, and the right title
    // is 945 - 321 = 624 wide.
    FCDivPanel->SetLeft(TypeObrComboBox->Left() - FCDivPanel->Width());
    FCPanel->SetBounds(ListView1->Left(), FCPanel->Top(), FCDivPanel->Left() - ListView1->Left(),
                       FCPanel->Height());
    const int logicalLeft = FCDivPanel->Left() + FCDivPanel->Width();
    LCPanel->SetBounds(logicalLeft, LCPanel->Top(), ColPanel11->Left() + ColPanel11->Width() - logicalLeft,
                       LCPanel->Height());
    CustomBtn->SetBounds(TypeObrComboBox->Left() + TypeObrComboBox->Width(), CustomBtn->Top(),
                         columns[7]->Width(), imageHeight / 5);
    for (ui::ComboBox* box : {IOSelCBox, FDSelCBox})
        box->SetBounds(ListView1->Left() + columns[1]->Width() + 2, box->Top(), columns[2]->Width() + 2,
                       box->Height());

    // The list was hidden until now, and the painting returns early while it is, so no row is
    // drawn with half-placed controls.
    ListView1->Show();
    SetCaption(cp1251("Связь \"Канал-Датчик\" (") + ProjectPath + ")");

    if (ListView1->Items().Count() > 0) ListView1->SetItemIndex(0);
    ListView1->Repaint();
    ListView1->Show();
    // Cleared last, because setting the two check boxes above can run their click handlers, which
    // mark the project as changed.
    ProjectModified = 0;
}

// Only the height can really change. The list gets what the panels above it leave: at the design
// size 537 - 29 - 47 - 29 - 2 = 430. The width goes back to the one the headers were laid out for.
void TzMainForm::FormResize(ui::Component*) {
    ListView1->SetHeight(MainPanel->Height() - LCPanel->Height() - ColPanel1->Height() - ADCPanel->Height() -
                         2);
    FCDivPanel->SetHeight(MainPanel->Height());
    SetWidth(rememberedWidth);
}

void TzMainForm::ListView1CustomDrawSubItem(ui::Component*, ui::ListItem* Item, int SubItem,
                                            ui::CustomDrawState, bool&) {
    // The whole row is drawn when the platform asks for the last column.
    ui::ListColumns& columns = ListView1->Columns();
    if (SubItem != columns.Count() - 1 || !ListView1->Visible()) return;
    const int index = Item->Index();
    if (index < 0 || std::size_t(index) >= ChannelTable.size()) return;
    // A copy, so the whole row is drawn from one state of the record.
    const TavChannel ch = ChannelTable[std::size_t(index)];

    ui::Canvas& cv = ListView1->Canvas();
    const ui::Rect row = Item->DisplayRect();
    const int x = row.Left, y = row.Top, rh = row.Height(), rw = row.Width();
    const bool selected = Item->Selected();
    cv.Font = ListView1->Font();
    const int th = cv.TextHeight("W");
    const auto L = [&](int k) { return columns.LeftOf(k); };
    const auto W = [&](int k) { return columns[k]->Width(); };
    // With the design widths this is 245 + 35 - 26 = 254, and descLeft becomes 254 + 35 + 105 + 31
    // = 425, which is 5 pixels inside column 7. The fixed parts are tuned to these widths, so
    // check both after changing a column.
    const int iconLeft = L(5) + W(5) / 2 - 26;
    const int descLeft = iconLeft + W(5) / 2 + W(6) + 31;
    // Heights for cells with two texts. In a row of 110 pixels with text 16 high they start at 31
    // and 62, and the grey line at 55 runs between them; a single text starts at 47.
    const int firstThird = y + (rh - th) / 3;
    const int secondThird = y + (2 * (rh - th)) / 3;
    const int middle = y + (rh - th) / 2;
    const int centreLine = y + rh / 2;
    const int processingLeft = TypeObrComboBox->Left();

    const bool dir = IsDirChannel(ch);
    // An equivalent index beyond the table is drawn as no equivalent.
    const int eqv = ch.EqvIndex >= 0 && std::size_t(ch.EqvIndex) >= EquivTable.size() ? -1 : ch.EqvIndex;

    const ui::Color background = selected ? ui::clWhite : ListView1->Color();
    // Frames leave their own colour in the brush, so each text sets its tools again. Otherwise a
    // text drawn after a frame would get a black or red background.
    const auto textTools = [&] {
        cv.Brush = ui::Brush{background, ui::bsSolid};
        cv.Font = ListView1->Font();
    };
    const auto text = [&](int tx, int ty, const AnsiString& s) {
        textTools();
        cv.TextOut(tx, ty, s);
    };
    // The width is measured before text() sets the font. That works because nothing in this method
    // puts a different font on the canvas.
    const auto centred = [&](int p, int ty, const AnsiString& s) { text(p - cv.TextWidth(s) / 2, ty, s); };
    const auto greyLine = [&](int x1, int y1, int x2, int y2) {
        cv.Pen = ui::Pen{ui::clSilver, 1, ui::psSolid};
        cv.MoveTo(x1, y1);
        cv.LineTo(x2, y2);
    };
    const auto frame = [&](const ui::Rect& r, ui::Color color) {
        cv.Brush = ui::Brush{color, ui::bsSolid};
        cv.FrameRect(r);
    };
    // A missing icon is left out rather than drawn from what the work
    // bitmap held before.
    const auto icon = [&](int listNumber, int iconIndex, int ix, int iy) {
        if (TakeIcon(*this, listNumber, iconIndex)) cv.Draw(ix, iy, *ScratchBitmap);
    };
    // Stacks name, icon, unit and remark from the top of the row. With text 16 high they start at
    // 3, 19, 65 and 81; the remark may take two lines and is kept 12 pixels narrower than its
    // column.
    const auto description = [&](int listNumber, int iconIndex) {
        text(x + descLeft, y + 3, GetFixedText(ch.cov_nm));
        icon(listNumber, iconIndex, x + descLeft, y + th + 3);
        text(x + descLeft, y + th + 3 + kIconSize, GetFixedText(ch.cov_ed));
        textTools();
        DrawCellText2Lines(x + descLeft, y + 2 * th + 3 + kIconSize, W(7) - 12, GetFixedText(ch.cov_rem), cv);
    };

    if (selected) {
        // Painted before any text or line, which it would otherwise cover. The margin of 3 pixels
        // leaves the grid lines visible.
        cv.Brush = ui::Brush{ui::clWhite, ui::bsSolid};
        cv.FillRect(row.Inflated(-3, -3));
    }
    greyLine(x + L(3) + 6, centreLine, x + L(3) + W(3) - 9, centreLine);
    greyLine(x + L(4) + 6, centreLine, x + L(4) + W(4) - 9, centreLine);
    // This is the icon from FILE_N and FRAME_N. The description further right uses the one named
    // by IconRef, except for a CL_TYPE_DIR channel, which shows this same icon twice.
    icon(ch.FILE_N, ch.FRAME_N, x + iconLeft, y + (rh - kIconSize) / 2);

    if (dir) {
        description(ch.FILE_N, ch.FRAME_N);
        text(x + processingLeft, middle, cp1251("Измерение"));
    }

    centred(x + W(1) / 2 - 1, middle, rtl::IntToStr(index + 1));
    const AnsiString group = GetFixedText(ch.GR_NAME);
    text(x + (5 * W(1)) / 4 + 1, middle, group + rtl::IntToStr(ch.N_GR));
    // The empty check guards the access to the first character.
    if (!group.empty() && (group[0] == 's' || group[0] == 'S'))
        text(x + W(1) + 3, y + (4 * (rh - th)) / 5, cp1251("послед."));

    const auto equivalentTexts = [&](const AnsiString& name, const AnsiString& unit) {
        text(x + L(4) + (W(4) - cv.TextWidth(name)) / 2 - 2, firstThird, name);
        text(x + L(4) + (W(4) - cv.TextWidth(unit)) / 2 - 2, secondThird, unit);
    };
    // Any other negative index draws neither limits nor equivalent, leaving just the grey lines in
    // columns 3 and 4.
    if (eqv >= 0) {
        centred(x + L(3) + W(3) / 2 - 2, firstThird, RowNumberText(ch.MIN));
        centred(x + L(3) + W(3) / 2 - 2, secondThird, RowNumberText(ch.MAX));
        equivalentTexts(EquivTable[std::size_t(eqv)].NAME, GetFixedText(ch.ED_IZM));
    } else if (eqv == -777) {
        text(x + L(3) + W(3) / 2 - 2, firstThird, "0");
        text(x + L(3) + W(3) / 2 - 2, secondThird, "1");
        equivalentTexts(SpecialMeasObject.NAME, SpecialMeasObject.BASE_ED);
    }

    if (!dir) {
        // The test for type 0 comes first, so a channel without an equivalent still reads as
        // undefined until a type is chosen. The wording matches what LoadTypeObrBox puts into item
        // 1 of the box.
        const char* processing = ch.ProcessingType == 0 ? "Не определен"
                                 : eqv < 0              ? "Определен"
                                                        : "Измерение";
        text(x + processingLeft, middle, cp1251(processing));
    }

    if (ch.Defined == 0 || dir) {
        // A CL_TYPE_DIR channel already has its description drawn, so its cross begins at column
        // 8. An undefined channel is crossed out from the description on.
        const int s = dir ? L(8) + 2 : descLeft - 1;
        greyLine(x + s, y, x + rw - 3, y + rh - 3);
        greyLine(x + s, y + rh - 3, x + rw - 3, y);
    } else {
        int listNumber = 0, iconIndex = 0;
        const bool readable = ParseIconRef(GetFixedText(ch.IconRef), listNumber, iconIndex);
        // An unreadable icon reference gives the description without its icon.
        if (!readable || (iconIndex >= 0 && listNumber > 0)) {
            if (readable)
                description(listNumber, iconIndex);
            else
                description(0, -1);
            // The bottom edge stays above the height of CustomBtn, and the frame is drawn after
            // the texts so that their background cannot cut into it.
            frame({x + descLeft - 3, y + 3, x + descLeft + W(7) - 7, y + rh - CustomBtn->Height() - 1},
                  ui::clBlack);
        }
        // Channels bound to the special object show no ranges, coefficient or measured object, so
        // columns 8 to 11 stay blank for them.
        if (eqv != -777) {
            for (int k : {8, 9}) {
                greyLine(x + L(k) + 7, centreLine, x + L(k) + W(k) - 7, centreLine);
                const int p = x + L(k) + W(k) / 2 - 2;
                centred(p, firstThird, RowNumberText(k == 8 ? ch.c_Fmin : ch.c_Lmin));
                centred(p, secondThird, RowNumberText(k == 8 ? ch.c_Fmax : ch.c_Lmax));
            }
            centred(x + L(10) + W(10) / 2 - 2, middle, CoefficientText(ch.c_k0));
            greyLine(x + L(11) + 6, centreLine, x + L(11) + W(11) - 17, centreLine);
            const int object = FindMeasObjectIndex(ch.MeasObjectId);
            const int p = x + L(11) + W(11) / 2 - 2;
            // An identifier that is not in the table leaves the name out; the unit below it is
            // stored in the channel and is drawn anyway.
            if (object >= 0) centred(p, firstThird, MeasObjectTable[std::size_t(object)].NAME);
            centred(p, secondThird, GetFixedText(ch.MeasUnitText));
            // One red frame around columns 8 to 11 marks a channel whose FromSensorDB is 0.
            if (ch.FromSensorDB == 0)
                frame({x + L(8) + 3, y + 3, x + L(8) + 3 + W(8) + W(9) + W(10) + W(11) - 5, y + rh - 3},
                      ui::clRed);
        }
    }

    // The in-row controls stand on the selected row while it is in view.
    // Every paint draws all rows in view in order, so the other rows leave
    // the controls to the selected row while it is drawn in full; once it is
    // scrolled away (also to the row just above the top) they go, and never
    // stay over a row that now shows another channel.
    const int top = ListView1->TopIndex(), fit = ListView1->VisibleRowCount();
    const int current = ListView1->ItemIndex();
    // With top = 5 and fit = 4 a selected row from 4 to 8 places the controls. Painting is what
    // moves them, so code that changes the selected row's state has to repaint the list.
    if (selected && index >= top - 1 && index < top + fit) {
        const int listTop = ListView1->Top();
        TypeObrComboBox->SetTop(listTop + y + 6);
        DatchikBtn->SetTop(listTop + y + rh - DatchikBtn->Height());
        const int choiceTop = listTop + y + rh - 3 * th;
        // Undoes the offset of the stored choice: 2 selects item 1, and 0 hides the box.
        const auto choice = [&](ui::ComboBox* box, uint8_t value) {
            if (value > 0) {
                box->SetTop(choiceTop);
                box->Show();
                box->SetItemIndex(value - 1);
            } else {
                box->Hide();
            }
        };
        choice(IOSelCBox, ch.InOutChoice);
        choice(FDSelCBox, ch.FDChoice);
        TypeObrComboBox->SetVisible(!dir);
        // A box without a selection would store nothing useful when the row is left, so it falls
        // back to the undefined type before the button's visibility is decided from it.
        if (TypeObrComboBox->ItemIndex() < 0) TypeObrComboBox->SetItemIndex(0);
        DatchikBtn->SetVisible(TypeObrComboBox->ItemIndex() == 1 && !dir);
    } else if (selected || current < top || current >= top + fit) {
        TypeObrComboBox->Hide();
        DatchikBtn->Hide();
    }
}

// ---- channel editing, clipboard and project commands ---------------------

namespace {

constexpr int32_t kSpecialEqv = SpecialEqvIndex;

// The channel at the list's selected row, or nullptr when no row is selected
// or the row has no channel behind it (the table was emptied meanwhile).
TavChannel* SelectedChannel(const TzMainForm& f) {
    const int i = f.ListView1->ItemIndex();
    if (i < 0 || std::size_t(i) >= ChannelTable.size()) return nullptr;
    return &ChannelTable[std::size_t(i)];
}

bool HasNoIcon(const TavChannel& c) {
    // "0-0" is the stored form of an empty icon reference, the same text ClearDescription writes.
    return GetFixedText(c.IconRef) == "0-0";
}

// What both Clear and New empty: the description, its icon and the
// processing type.
void ClearDescription(TavChannel& c) {
    PutFixedText(c.cov_nm, "");
    PutFixedText(c.cov_ed, "");
    PutFixedText(c.cov_rem, "");
    PutFixedText(c.IconRef, "0-0");
    c.ProcessingType = 0;
    c.Defined = 0;
}

bool SameGroupName(const TavChannel& a, const TavChannel& b) {
    return GetFixedText(a.GR_NAME) == GetFixedText(b.GR_NAME);
}

// The processing-type box shows the selected channel's type; item 1 names a
// channel without an equivalent "Определен".
void LoadTypeObrBox(TzMainForm& f) {
    const TavChannel* c = SelectedChannel(f);
    if (!c) return;
    f.TypeObrComboBox->Items().Set(1, cp1251(c->EqvIndex < 0 ? "Определен" : "Измерение"));
    f.TypeObrComboBox->SetItemIndex(c->ProcessingType);
}

void RedrawAndFocusList(TzMainForm& f) {
    f.ListView1->Repaint();
    f.ListView1->SetFocus();
}

AnsiString ProjectCaption() {
    return cp1251("Связь \"Канал-Датчик\" (") + ProjectPath + ")";
}

// Failed and Cancelled are kept apart because New and Exit stop on a failed write but go on after
// a cancelled dialog.
enum class SaveOutcome { Saved, Cancelled, Failed };

// Saving to a path: the file, then the caption and the rows.
SaveOutcome SaveToPath(TzMainForm& f, const AnsiString& path) {
    if (!SaveProject(path)) return SaveOutcome::Failed;
    f.SetCaption(ProjectCaption());
    f.ListView1->Repaint();
    return SaveOutcome::Saved;
}

SaveOutcome SaveAsCommand(TzMainForm& f) {
    // A project without a path starts the dialog in the program's own folder.
    f.SaveDialog->SetInitialDir(
        rtl::ExtractFilePath(ProjectPath.empty() ? ui::app().ExeName() : ProjectPath));
    if (!f.SaveDialog->Execute()) return SaveOutcome::Cancelled;
    ProjectPath = f.SaveDialog->FileName();
    return SaveToPath(f, ProjectPath);
}

SaveOutcome SaveCommand(TzMainForm& f) {
    // A new project has an empty path, so its first Save asks for a name.
    return ProjectPath.empty() ? SaveAsCommand(f) : SaveToPath(f, ProjectPath);
}

} // namespace

void TzMainForm::FormClose(ui::Component*, ui::CloseAction& Action) {
    // Closing the window frees it instead of hiding it.
    Action = ui::caFree;
}

void TzMainForm::FormDestroy(ui::Component*) {}

void TzMainForm::CustomBtnClick(ui::Component*) {}

// Row 0 loads its own processing type like every other row, so leaving it
// never stores the previous row's type into it.
void TzMainForm::ListView1Change(ui::Component*, ui::ListItem*) {
    LoadTypeObrBox(*this);
}

// Runs while ItemIndex still names the row being left, and stores the box's type in that record.
// The change itself is never refused.
void TzMainForm::ListView1Changing(ui::Component*, ui::ListItem*, bool& AllowChange) {
    AllowChange = true;
    TavChannel* c = SelectedChannel(*this);
    if (!c) return;
    const int items = TypeObrComboBox->Items().Count();
    // A box without a selection gives -1, which becomes 0; with two items the upper limit is 1.
    // The inner max keeps the limits in order even for an empty box.
    const int k = std::clamp(TypeObrComboBox->ItemIndex(), 0, std::max(items - 1, 0));
    // A channel without an icon cannot keep a processing type, whatever the box shows.
    c->ProcessingType = HasNoIcon(*c) ? 0 : uint8_t(k);
}

// Keeps ProcessingType and Defined in step: choosing item 0 makes the channel undefined, while
// item 1 defines it only if it already has an icon. Without one the type is stored and Defined
// keeps its value until the properties dialog is confirmed.
void TzMainForm::TypeObrComboBoxChange(ui::Component*) {
    TavChannel* c = SelectedChannel(*this);
    const int k = TypeObrComboBox->ItemIndex();
    if (DatchikBtn->Visible())
        DatchikBtn->Hide();
    else if (k == 1 && c && !IsDirChannel(*c) && c->EqvIndex != kSpecialEqv)
        DatchikBtn->Show();
    if (c && k >= 0) {
        c->ProcessingType = uint8_t(k);
        if (k == 0)
            c->Defined = 0;
        else if (!HasNoIcon(*c))
            c->Defined = 1;
    }
    RedrawAndFocusList(*this);
}

void TzMainForm::IOSelCBoxChange(ui::Component*) {
    if (TavChannel* c = SelectedChannel(*this)) {
        // Stored before ApplyInOutChoice is called, since that gets nothing but the row number and
        // has to find the choice in the record.
        c->InOutChoice = uint8_t(IOSelCBox->ItemIndex() + 1);
        ApplyInOutChoice(ListView1->ItemIndex());
    }
    RedrawAndFocusList(*this);
}

void TzMainForm::FDSelCBoxChange(ui::Component*) {
    if (TavChannel* c = SelectedChannel(*this)) {
        c->FDChoice = uint8_t(FDSelCBox->ItemIndex() + 1);
        ApplyFDChoice(ListView1->ItemIndex());
        // The processing-type box is loaded only when a row becomes selected,
        // so item 1 names the new equivalent once the row is selected again.
        c->EqvIndex = EquivIndexOfName(GetFixedText(c->GR_NAME));
    }
    RedrawAndFocusList(*this);
}

void TzMainForm::CopyPopupMenuPopup(ui::Component*) {
    const TavChannel* c = SelectedChannel(*this);
    if (!c || IsDirChannel(*c)) {
        for (ui::MenuItem* item : {pmCopyCh, pmInsertCh, pmClearCh})
            item->SetEnabled(false);
        return;
    }
    pmCopyCh->SetEnabled(c->Defined != 0);
    pmClearCh->SetEnabled(c->Defined != 0);
    // Pasting needs a filled clipboard and a channel of the same group name, compared as trimmed
    // text rather than as raw bytes.
    pmInsertCh->SetEnabled(ChannelClipboardFilled == 1 && SameGroupName(ChannelClipboard, *c));
}

void TzMainForm::pmCopyChClick(ui::Component*) {
    const TavChannel* c = SelectedChannel(*this);
    if (!c || c->Defined == 0 || IsDirChannel(*c)) return;
    // A full copy of the record, so later edits of the row do not reach the clipboard, and one
    // copy can be pasted several times.
    ChannelClipboard = *c;
    ChannelClipboardFilled = 1;
}

void TzMainForm::pmInsertChClick(ui::Component*) {
    TavChannel* c = SelectedChannel(*this);
    // Repeats the menu's conditions, because the keyboard shortcuts come here without the menu
    // having been opened.
    if (!c || ChannelClipboardFilled != 1 || IsDirChannel(*c) || !SameGroupName(ChannelClipboard, *c)) return;
    ProjectModified = 1;
    const TavChannel& from = ChannelClipboard;
    // Whole fields are copied; both sides are of the same type, so the sizes agree. What
    // identifies the target, such as its group, number and equivalent, is left alone.
    std::memcpy(c->cov_nm, from.cov_nm, sizeof c->cov_nm);
    std::memcpy(c->cov_ed, from.cov_ed, sizeof c->cov_ed);
    std::memcpy(c->cov_rem, from.cov_rem, sizeof c->cov_rem);
    std::memcpy(c->IconRef, from.IconRef, sizeof c->IconRef);
    c->ProcessingType = from.ProcessingType;
    c->Defined = 1;
    // Ranges, coefficient, object and sensor are taken over only if neither channel is bound to
    // the special object. Otherwise just the description, icon and type are pasted.
    if (from.EqvIndex != kSpecialEqv && c->EqvIndex != kSpecialEqv) {
        c->c_Fmin = from.c_Fmin;
        c->c_Fmax = from.c_Fmax;
        c->c_Lmin = from.c_Lmin;
        c->c_Lmax = from.c_Lmax;
        c->c_k0 = from.c_k0;
        c->MeasObjectId = from.MeasObjectId;
        std::memcpy(c->MeasUnitText, from.MeasUnitText, sizeof c->MeasUnitText);
        std::memcpy(c->SensorName, from.SensorName, sizeof c->SensorName);
        c->FromSensorDB = from.FromSensorDB;
    }
    // The box shows the pasted type, so leaving the row keeps it.
    LoadTypeObrBox(*this);
    ListView1->Repaint();
}

void TzMainForm::pmClearChClick(ui::Component*) {
    TavChannel* c = SelectedChannel(*this);
    // Clearing also requires the list to have the focus and the channel to be defined, so a second
    // Clear on the same row does nothing and does not mark the project.
    if (!c || !ListView1->Focused() || IsDirChannel(*c) || c->Defined == 0) return;
    ProjectModified = 1;
    ClearDescription(*c);
    if (c->EqvIndex != kSpecialEqv) {
        c->c_Fmin = c->c_Fmax = c->c_Lmin = c->c_Lmax = c->c_k0 = 0.0;
        // Back to the first measured object, the same starting value the sensor database command
        // uses.
        c->MeasObjectId = MeasObjectIdAt(0);
        PutFixedText(c->MeasUnitText, "");
        PutFixedText(c->SensorName, "");
        c->FromSensorDB = 0;
    }
    // Also for a channel of the special object: its type is now 0.
    TypeObrComboBox->SetItemIndex(0);
    ListView1->Repaint();
}

void TzMainForm::ListView1KeyDown(ui::Component*, ui::Word& Key, ui::ShiftState Shift) {
    const TavChannel* c = SelectedChannel(*this);
    if (!c) return;
    const bool ctrl = (Shift & ui::ssCtrl) != 0, shift = (Shift & ui::ssShift) != 0;
    // True if both channels are bound to the special object or neither is. The shortcut asks for
    // this in addition to the checks in pmInsertChClick, so Ctrl+V can refuse a paste that the
    // menu allows.
    const bool sameBinding = (ChannelClipboard.EqvIndex == kSpecialEqv) == (c->EqvIndex == kSpecialEqv);
    if (ctrl && (Key == 'C' || Key == ui::VK_INSERT) && c->Defined != 0)
        pmCopyChClick(pmCopyCh);
    else if (((ctrl && Key == 'V') || (shift && Key == ui::VK_INSERT)) && sameBinding)
        pmInsertChClick(pmInsertCh);
    else if (ctrl && (Key == 'X' || Key == ui::VK_DELETE) && c->Defined != 0)
        pmClearChClick(pmClearCh);
}

void TzMainForm::CorrNilCBoxClick(ui::Component*) {
    AdcZeroCorrection = CorrNilCBox->Checked() ? 1 : 0;
    // Code that sets the box itself can also end up here, which is why FormCreate and OpenBtnClick
    // put the flag right afterwards.
    ProjectModified = 1;
}

void TzMainForm::UsedReqOrdCBoxClick(ui::Component*) {
    UsePriorityTable = UsedReqOrdCBox->Checked() ? 1 : 0;
    ProjectModified = 1;
}

void TzMainForm::ReqOrdBtnClick(ui::Component*) {
    // Without a poll order there is nothing to edit. The dialog works on the list itself, and its
    // result 1 marks the project as changed.
    if (!PollOrderList) return;
    if (ShowReqOrderDialog(this, ReqListLength, CurrentChannelCount, *PollOrderList) == 1)
        ProjectModified = 1;
}

void TzMainForm::AboutMBtnClick(ui::Component*) {
    ShowAboutBox();
}

// Edits one channel in the properties dialog: picks the channel, collects the icons it may use,
// runs the dialog on a copy and stores the result. An ExportPath that starts with ">" selects the
// direct mode, where the channel comes from that text and not from the list.
void TzMainForm::DatchikBtnClick(ui::Component*) {
    const bool direct = !ExportPath.empty() && ExportPath[0] == '>';
    long long p = ListView1->ItemIndex();
    if (direct) {
        // ">N" names the channel at table position N + 2; any other text
        // names none.
        int n = 0;
        // ">3" gives position 5, while text that is not a number gives -1, so no dialog opens. The
        // sum is made in long long, so the largest int cannot overflow when 2 is added.
        p = rtl::TryStrToInt(std::string_view(ExportPath).substr(1), n) ? (long long)n + 2 : -1;
    }
    if (p < 0 || std::size_t(p) >= ChannelTable.size()) return;
    const TavChannel channel = ChannelTable[std::size_t(p)];

    // The list is shared by all channels and still holds the icons of the last one edited.
    ComboImageList->Clear();
    const rtl::StringList* allowed = nullptr;
    if (channel.EqvIndex == kSpecialEqv) {
        // Digital inputs use the input icons of the special object, other types its output icons.
        // In the branch below, CL_TYPE_L and CL_TYPE_RTD_TC count as inputs.
        allowed =
            channel.c_type == CL_TYPE_D_INP ? &SpecialMeasObject.FRAMES_IN : &SpecialMeasObject.FRAMES_OUT;
    } else if (const int object = FindMeasObjectIndex(channel.MeasObjectId); object >= 0) {
        const IzmObjInfo& o = MeasObjectTable[std::size_t(object)];
        allowed =
            channel.c_type == CL_TYPE_L || channel.c_type == CL_TYPE_RTD_TC ? &o.FRAMES_IN : &o.FRAMES_OUT;
    }
    // An unknown measured object leaves the pointer null and the icon list empty.
    if (allowed)
        for (const AnsiString& ref : *allowed)
            ComboImageList->Add(
                IconOfReference(this, ref, ComboImageList->Width(), ComboImageList->Height()));

    // Preset here because the dialog leaves it unwritten when it does not open.
    uint8_t changed = 0;
    const TavChannel edited = EditLogicalChannel(this, channel, int32_t(p), ComboImageList, &changed);
    // The position is checked again, since the dialog ran in between. After Cancel the returned
    // record equals the one passed in, so storing it changes nothing.
    if (edited.Defined != 0 && std::size_t(p) < ChannelTable.size()) ChannelTable[std::size_t(p)] = edited;
    if (changed == 1) ProjectModified = 1;

    if (direct) {
        // The direct mode has no later moment to save, so a confirmed edit is written at once and
        // the list is left untouched.
        if (changed == 1) SaveBtnClick(SaveBtn);
        return;
    }
    LoadTypeObrBox(*this);
    ListView1->SetFocus();
    ListView1->Repaint();
}

void TzMainForm::NewMBtnClick(ui::Component*) {
    const int answer = ui::app().MessageBox(cp1251("Текущий проект будет закрыт. Хотите его сохранить?"),
                                            Caption(), rtl::MsgButtons::YesNoCancel, rtl::MsgIcon::Question);
    if (answer == rtl::IdCancel) return;
    // A project that could not be written is kept open rather than lost; a
    // cancelled Save As dialog goes on, as the user chose not to save.
    if (answer == rtl::IdYes && SaveCommand(*this) == SaveOutcome::Failed) return;
    // The table keeps its size, so the list rows still match it. CL_TYPE_DIR channels are passed
    // over and keep their description.
    for (TavChannel& c : ChannelTable) {
        if (IsDirChannel(c)) continue;
        ClearDescription(c);
        PutFixedText(c.SensorName, "");
    }
    // With no path, the next Save turns into Save As and cannot overwrite the project just closed.
    ProjectPath.clear();
    SetCaption(cp1251("Связь \"Канал-датчик\""));
    ProjectModified = 0;
    LoadTypeObrBox(*this);
    ListView1->Repaint();
}

void TzMainForm::OpenBtnClick(ui::Component*) {
    OpenDialog->SetInitialDir(rtl::ExtractFilePath(ui::app().ExeName()));
    if (!OpenDialog->Execute()) return;
    ProjectPath = OpenDialog->FileName();
    LoadProject(ProjectPath);
    // The window shows what was loaded: its path, the converter flags (whose
    // boxes' click handlers must not count as a change) and the rows.
    const uint8_t modified = ProjectModified;
    CorrNilCBox->SetChecked(AdcZeroCorrection != 0);
    UsedReqOrdCBox->SetChecked(UsePriorityTable != 0);
    ProjectModified = modified;
    SetCaption(ProjectCaption());
    // The selected row stays selected but may now hold another type, and leaving it with the old
    // box would write that back.
    LoadTypeObrBox(*this);
    ListView1->Repaint();
}

void TzMainForm::SaveBtnClick(ui::Component*) {
    (void)SaveCommand(*this);
}

void TzMainForm::SaveAsBtnClick(ui::Component*) {
    (void)SaveAsCommand(*this);
}

void TzMainForm::ExitBtnClick(ui::Component*) {
    if (ProjectModified != 0) {
        const int answer =
            ui::app().MessageBox(cp1251("Хотите ли вы сохранить проект перед закрытием?"), Caption(),
                                 rtl::MsgButtons::YesNoCancel, rtl::MsgIcon::Question);
        // Cancel keeps the window open, while No goes on to Close without writing.
        if (answer == rtl::IdCancel) return;
        // A failed write keeps the window open, so the changes are not lost.
        if (answer == rtl::IdYes && SaveCommand(*this) == SaveOutcome::Failed) return;
    }
    Close();
}

void TzMainForm::DatchikDBMBtnClick(ui::Component*) {
    // Opened from the menu, the database starts at the first measured object instead of one taken
    // from a channel, and its result is not used.
    int32_t objectId = MeasObjectIdAt(0);
    (void)ShowSensorDB(objectId, this, -1, 0, 0.0, 0.0);
}

void TzMainForm::ExpMBtnClick(ui::Component*) {
    // The message appears only for a positive result.
    if (ExportChannels() > 0)
        ui::app().MessageBox(cp1251("Данные успешно экспортированы!"), cp1251("Подтверждение"),
                             rtl::MsgButtons::Ok, rtl::MsgIcon::Information);
}
