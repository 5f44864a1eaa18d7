// The sensor database window: browse and edit the sensors of each measured
// object, filter them, and pick one for a channel.
#include "tavconf/sensordb/DatchikUnit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rtl/Except.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "platform/ui/App.h"
#include "tavconf/editors/Calctransunit.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/HeaderConstants.h"
#include "tavconf/project/TextRoutines.h"
#include "tavconf/sensordb/AddEditDatUnit.h"
#include "tavconf/sensordb/SensorDB.h"

using rtl::AnsiString;
using rtl::cp1251;

namespace {

// Hidden column with each row's index in the group's record list, as text. FillSensorGrid writes
// it and RecordPositionAt reads it back; under a filter the row number alone does not tell which
// record a row shows.
constexpr int kPositionCol = 9;
constexpr int kKoeffCol = 8;
// Marks a range end or filter value that holds no number. It is compared with == and !=, so it has
// to be assigned as it stands, never reached by arithmetic.
constexpr double kUnset = -999999.0;

// Null for -1 (nothing chosen) and for anything past the table. The equivalent box's last item,
// "все", has the index EquivTable.size() and so gives null too, which EqvNameCBoxChange relies on.
const EqvInfo* EquivalentAt(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < EquivTable.size()
               ? &EquivTable[static_cast<std::size_t>(index)]
               : nullptr;
}
// The same index counts the items of TypeComboBox, the rows of MeasObjectTable and the lists of
// SensorDB, so the three have to keep one order.
const IzmObjInfo* MeasObjectAt(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < MeasObjectTable.size()
               ? &MeasObjectTable[static_cast<std::size_t>(index)]
               : nullptr;
}

// Unit k of a quantity (0 the base unit); empty for a unit it does not have.
AnsiString UnitName(const AnsiString& base, const rtl::StringList& names, int32_t k) {
    if (k == 0) return base;
    // Negative values are turned away before the cast, which would make them huge. With two extra
    // units k = 1 and 2 give names[0] and names[1], while k = 3 gives an empty text.
    if (k < 0 || static_cast<std::size_t>(k) > names.size()) return {};
    return names[static_cast<std::size_t>(k) - 1];
}

AnsiString NumberText(double v) {
    return DecSepToPoint(rtl::FloatToStr(v));
}
AnsiString RangeText(double v) {
    return v == kUnset ? HeaderConstants().UnsetValueText : NumberText(v);
}

// A range end turned into the base unit with to-base formula k; a unit that
// has no formula gives the unset value.
double ToBase(const rtl::StringList& formulas, int32_t k, double v) {
    // Unit 0 has no formula either and would give the unset value, so callers convert only when
    // the units index is above 0.
    if (k < 1 || static_cast<std::size_t>(k) > formulas.size()) return kUnset;
    return EvaluateFormula(formulas[static_cast<std::size_t>(k) - 1], "x", v);
}

// A filter value box: its number with ',' or '.' as the point, else unset.
double FilterValue(const ui::Edit& edit) {
    double v = 0.0;
    // An empty box or a text that is not a number ends up as kUnset, not as 0, which is a
    // legitimate limit.
    return rtl::TryStrToFloat(PointToDecSep(edit.Text()), v) ? v : kUnset;
}

// The units box's item index, or any units on its last item, "все".
int32_t UnitsChoice(const ui::ComboBox& box) {
    const int i = box.ItemIndex();
    // With a base unit and two extra ones the items are 0, 1, 2 and "все" at 3: 3 becomes
    // AnyUnitsIndex, the others are already the units indices that records use. An empty box
    // returns its item index unchanged.
    return box.Items().Count() > 0 && i == box.Items().Count() - 1 ? AnyUnitsIndex : i;
}

void FillOperators(ui::ComboBox& box) {
    // The "no condition" text has to be an item of its own: ShowValueBox compares the chosen text
    // with it, and BuildDBFilter passes the text on as the operator.
    box.Items().Add(HeaderConstants().NoOpText);
    for (const char* op : {">", ">=", "=", "<", "<="})
        box.Items().Add(op);
    box.SetItemIndex(0);
}

// Base unit first, then the extra ones in table order, so that an item's index equals the units
// index stored in a record. The box is not cleared here; callers do that first.
void AddUnits(ui::ComboBox& box, const AnsiString& base, const rtl::StringList& names) {
    box.Items().Add(base);
    for (const AnsiString& n : names)
        box.Items().Add(n);
}

// The value box of an operator box shows only while an operator is chosen.
void ShowValueBox(const ui::ComboBox& op, ui::Edit& value) {
    value.SetVisible(op.Text() != HeaderConstants().NoOpText);
}

// Coefficients written with an exponent are shown in fixed notation: eight
// decimals with the trailing zeros dropped (the character before them stays).
bool FixedCoefficientText(const AnsiString& text, AnsiString& out) {
    // ParseDecimalText throws on a malformed text. This runs while a grid cell is being painted,
    // so the failure is turned into false and the cell keeps its text.
    try {
        const float f = static_cast<float>(ParseDecimalText(text));
        if (!std::isfinite(f)) return false;
        // For example 1.5E-5 becomes 0.00001500, and cutting after the last character that is not
        // '0' leaves 0.000015.
        out = rtl::FormatDecimals(static_cast<double>(f), 8);
        const std::size_t last = out.find_last_not_of('0');
        // Without this test npos + 1 would wrap round to 0 and the erase would empty the whole
        // text.
        if (last == AnsiString::npos) return false;
        out.erase(last + 1);
        return true;
    } catch (...) {
        return false;
    }
}

ui::Bitmap ApplyGlyph() {
    ui::Bitmap b(18, 18);
    ui::Canvas& cv = b.Canvas();
    cv.Brush.Color = ui::clBtnFace;
    cv.FillRect({0, 0, 18, 18});
    cv.Pen.Color = ui::clGreen;
    // The tick is drawn twice, the second time one pixel lower, to make its line thicker.
    for (int w = 0; w < 2; ++w) {
        cv.MoveTo(3, 9 + w);
        cv.LineTo(7, 13 + w);
        cv.LineTo(15, 4 + w);
    }
    return b;
}

ui::Bitmap CancelGlyph() {
    ui::Bitmap b(18, 18);
    ui::Canvas& cv = b.Canvas();
    cv.Brush.Color = ui::clBtnFace;
    cv.FillRect({0, 0, 18, 18});
    cv.Pen.Color = ui::clRed;
    // Both strokes of the cross are drawn again one pixel to the right, for the same thickness as
    // the tick.
    for (int w = 0; w < 2; ++w) {
        cv.MoveTo(4 + w, 4);
        cv.LineTo(14 + w, 14);
        cv.MoveTo(14 + w, 4);
        cv.LineTo(4 + w, 14);
    }
    return b;
}

// A heading of the sensor grid; wrapped ones may break over two lines in the taller heading row,
// the others are drawn on a single line.
struct ColumnCaption {
    const char* text;
    bool wrapped;
};
// Indexed by grid column, so the order has to match the cells FillSensorGrid writes. There is no
// entry for the position column; DBStrGridDrawCell checks the array's size before indexing.
const ColumnCaption kCaptions[] = {
    {"Наименование", false},        {"Min измер.", true},       {"Max измер.", true},
    {"Единицы объекта изм.", true}, {"Эквивалент", false},      {"Min эквивал.", true},
    {"Max эквивал.", true},         {"Единицы эквивал.", true}, {"Коэфф.", false},
};

} // namespace

// Reads a number written with either ',' or '.', whatever the system's separator: "1,5E-3" gives
// 0.0015. Only the first separator ahead of an exponent is replaced, and a text that still does
// not convert throws EConvertError.
double ParseDecimalText(const AnsiString& text) {
    // Only the first 62 characters count; anything beyond them is dropped without an error.
    AnsiString s = text.substr(0, 62);
    bool exponent = false, point = false;
    for (char& ch : s) {
        if (ch == 'e' || ch == 'E') exponent = true;
        if (!exponent && !point && (ch == ',' || ch == '.')) {
            ch = '.';
            point = true;
        }
    }
    // An empty text counts as 0 and does not reach the conversion, which would end in the
    // exception.
    if (s.empty()) return 0.0;
    double v = 0.0;
    if (!rtl::TryStrToFloat(s, v, '.'))
        throw rtl::EConvertError("'" + s + "' is not a valid floating point value");
    return v;
}

// Takes a snapshot of the filter panel. Refill builds a new one for each filtered fill, so later
// changes in the panel have no effect on the rows until the next fill.
std::unique_ptr<DBFilter> BuildDBFilter(const TzDatchikForm& f) {
    auto filter = std::make_unique<DBFilter>();
    DatchikInfo& v = filter->Values;
    // Fields that no control of the panel supplies keep the values of this blank record instead of
    // being left undefined.
    v = ZeroSensorRecord();
    // The item order of NameFltTypeCBox is the code stored here: 0 "starts with", 1 exact match, 2
    // no name condition. Reordering the items would change what the filter means.
    filter->NameMode = static_cast<uint8_t>(f.NameFltTypeCBox->ItemIndex());
    filter->IzmMinOp = f.IzmMinFltTypeCBox->Text();
    filter->IzmMaxOp = f.IzmMaxFltTypeCBox->Text();
    filter->EqMinOp = f.EqMinFltTypeCBox->Text();
    filter->EqMaxOp = f.EqMaxFltTypeCBox->Text();
    filter->KoeffOp = f.KoefFltTypeCBox->Text();
    // The record holds the object's id, not its place in the table, hence the conversion from the
    // item index.
    v.ObjId = MeasObjectIdAt(f.TypeComboBox->ItemIndex());
    SetSensorName(v, f.FltNameEdit->Text());
    // Unlike the units boxes this index is stored as it is: with "все" chosen it is
    // EquivTable.size(), which no equivalent has.
    v.EqvIndex = f.EqvNameCBox->ItemIndex();
    v.EqEd = UnitsChoice(*f.EqEdCBox);
    v.IzmEd = UnitsChoice(*f.FltIzmEdCBox);
    // Value boxes are read even while hidden, so a number left from an earlier operator still
    // lands here, next to an operator text that says "no condition".
    v.IzmMin = FilterValue(*f.FltIzmMinEdit);
    v.IzmMax = FilterValue(*f.FltIzmMaxEdit);
    v.EqMin = FilterValue(*f.EqMinEdit);
    v.EqMax = FilterValue(*f.EqMaxEdit);
    v.Koeff = FilterValue(*f.KoeffEdit);
    filter->BaseIzm = f.FltBaseIzmCBox->Checked() ? 1 : 0;
    filter->BaseEq = f.FltBaseEqCBox->Checked() ? 1 : 0;
    return filter;
}

// Builds the window in code: the controls with their start state, then the handlers. The tables
// are read only in FormCreate, and the records are loaded by ShowSensorDB, not here.
TzDatchikForm::TzDatchikForm(ui::Component* owner) : ui::TForm(owner) {
    SetName("zDatchikForm");
    SetCaption(cp1251("База данных \"Датчики\""));
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poDesktopCenter);
    SetClientWidth(923);
    SetClientHeight(532);
    const ui::Font base{.Name = "MS Sans Serif", .Height = -14, .Style = 0, .Color = ui::clWindowText};
    SetFont(base);
    ui::Font big = base;
    big.Height = -18;
    big.Style = ui::fsBold;

    Label1 = ui::Make<ui::Label>(this, "Label1", {10, 12, 180, 22}, cp1251("Объект измерения !"));
    Label1->SetFont(big);
    TypeComboBox = ui::Make<ui::ComboBox>(this, "TypeComboBox", {200, 8, 330, 30});
    TypeComboBox->SetFont(big);
    TypeComboBox->OnChange = [this](ui::Component* s) { TypeComboBoxChange(s); };

    // The check box stands on the panel's frame as its caption and stays
    // when the panel is hidden.
    FilterGrBox = ui::Make<ui::GroupBox>(this, "FilterGrBox", {8, 44, 904, 98});
    ui::Font bold = base;
    bold.Style = ui::fsBold;
    FilterGrBox->SetFont(bold);
    FilterCBox = ui::Make<ui::CheckBox>(this, "FilterCBox", {16, 44, 150, 21}, cp1251("Поиск (фильтр)"));
    FilterCBox->SetHint(cp1251("Вкл/ выкл панель фильтра"));
    FilterCBox->SetShowHint(true);
    FilterCBox->OnClick = [this](ui::Component* s) { FilterCBoxClick(s); };

    ui::GroupBox* p = FilterGrBox;
    Bevels[0] = ui::Make<ui::Bevel>(p, "Bevel1", {3, 16, 898, 79});
    Bevels[0]->SetShape(ui::bsFrame);
    // Separators where the grid's columns meet once they are widened.
    const int separators[] = {183, 261, 339, 433, 548, 628, 706, 785, 866};
    // Bevels[0] is the frame and Bevels[10] the horizontal line, so the nine separators take 1 to
    // 9; names count from 1, which makes Bevels[1] "Bevel2" at x = 183.
    for (int i = 0; i < 9; ++i) {
        const std::string name = "Bevel" + std::to_string(i + 2);
        Bevels[i + 1] = ui::Make<ui::Bevel>(p, name.c_str(), {separators[i], 18, 2, 75});
        Bevels[i + 1]->SetShape(ui::bsLeftLine);
    }
    Bevels[10] = ui::Make<ui::Bevel>(p, "Bevel11", {183, 70, 605, 2});
    Bevels[10]->SetShape(ui::bsTopLine);

    NameFltTypeCBox = ui::Make<ui::ComboBox>(p, "NameFltTypeCBox", {7, 20, 175, 24});
    for (const char* item : {"начинается с ...", "точно соответствует", "нет"})
        NameFltTypeCBox->Items().Add(cp1251(item));
    // Starts on "нет", which is why the name box below is hidden at first; NameFltTypeCBoxChange
    // shows it once another item is chosen.
    NameFltTypeCBox->SetItemIndex(2);
    NameFltTypeCBox->OnChange = [this](ui::Component* s) { NameFltTypeCBoxChange(s); };
    FltNameEdit = ui::Make<ui::Edit>(p, "FltNameEdit", {7, 48, 175, 24});
    FltNameEdit->Hide();

    IzmMinFltTypeCBox = ui::Make<ui::ComboBox>(p, "IzmMinFltTypeCBox", {186, 20, 75, 24});
    IzmMaxFltTypeCBox = ui::Make<ui::ComboBox>(p, "IzmMaxFltTypeCBox", {264, 20, 75, 24});
    FltIzmMinEdit = ui::Make<ui::Edit>(p, "FltIzmMinEdit", {186, 46, 75, 24});
    FltIzmMaxEdit = ui::Make<ui::Edit>(p, "FltIzmMaxEdit", {264, 46, 75, 24});
    // The label lies in the same place as the units box created next. Only the box is ever shown
    // or hidden: when the search goes by base units it disappears and the label with the base unit
    // comes into view. BaseEqEdLabel and EqEdCBox are paired the same way.
    BaseIzmEdLabel = ui::Make<ui::Label>(p, "BaseIzmEdLabel", {342, 22, 90, 20});
    FltIzmEdCBox = ui::Make<ui::ComboBox>(p, "FltIzmEdCBox", {342, 20, 90, 24});
    FltBaseIzmCBox =
        ui::Make<ui::CheckBox>(p, "FltBaseIzmCBox", {186, 73, 246, 20}, cp1251("Поиск в базовых единицах"));

    EqvNameCBox = ui::Make<ui::ComboBox>(p, "EqvNameCBox", {436, 20, 111, 24});
    EqMinFltTypeCBox = ui::Make<ui::ComboBox>(p, "EqMinFltTypeCBox", {551, 20, 76, 24});
    EqMaxFltTypeCBox = ui::Make<ui::ComboBox>(p, "EqMaxFltTypeCBox", {631, 20, 74, 24});
    EqMinEdit = ui::Make<ui::Edit>(p, "EqMinEdit", {551, 46, 76, 24});
    EqMaxEdit = ui::Make<ui::Edit>(p, "EqMaxEdit", {631, 46, 74, 24});
    BaseEqEdLabel = ui::Make<ui::Label>(p, "BaseEqEdLabel", {709, 22, 75, 20});
    EqEdCBox = ui::Make<ui::ComboBox>(p, "EqEdCBox", {709, 20, 75, 24});
    FltBaseEqCBox =
        ui::Make<ui::CheckBox>(p, "FltBaseEqCBox", {551, 73, 234, 20}, cp1251("Поиск в базовых единицах"));

    KoefFltTypeCBox = ui::Make<ui::ComboBox>(p, "KoefFltTypeCBox", {788, 20, 76, 24});
    KoeffEdit = ui::Make<ui::Edit>(p, "KoeffEdit", {788, 46, 76, 24});

    for (ui::Label* l : {BaseIzmEdLabel, BaseEqEdLabel}) {
        // The fixed width is needed for centring; a label that shrank to its text would sit at the
        // left of the units column.
        l->SetAutoSize(false);
        l->SetAlignment(ui::taCenter);
    }
    for (ui::ComboBox* b :
         {IzmMinFltTypeCBox, IzmMaxFltTypeCBox, EqMinFltTypeCBox, EqMaxFltTypeCBox, KoefFltTypeCBox})
        FillOperators(*b);
    for (ui::Edit* e : {FltIzmMinEdit, FltIzmMaxEdit, EqMinEdit, EqMaxEdit, KoeffEdit})
        e->Hide();

    IzmMinFltTypeCBox->OnChange = [this](ui::Component* s) { IzmMinFltTypeCBoxChange(s); };
    IzmMaxFltTypeCBox->OnChange = [this](ui::Component* s) { IzmMaxFltTypeCBoxChange(s); };
    EqMinFltTypeCBox->OnChange = [this](ui::Component* s) { EqMinFltTypeCBoxChange(s); };
    EqMaxFltTypeCBox->OnChange = [this](ui::Component* s) { EqMaxFltTypeCBoxChange(s); };
    KoefFltTypeCBox->OnChange = [this](ui::Component* s) { KoefFltTypeCBoxChange(s); };
    FltIzmMinEdit->OnKeyPress = [this](ui::Component* s, char& k) { FltIzmMinEditKeyPress(s, k); };
    FltIzmMaxEdit->OnKeyPress = [this](ui::Component* s, char& k) { FltIzmMaxEditKeyPress(s, k); };
    EqMinEdit->OnKeyPress = [this](ui::Component* s, char& k) { EqMinEditKeyPress(s, k); };
    EqMaxEdit->OnKeyPress = [this](ui::Component* s, char& k) { EqMaxEditKeyPress(s, k); };
    KoeffEdit->OnKeyPress = [this](ui::Component* s, char& k) { KoeffEditKeyPress(s, k); };
    FltBaseIzmCBox->OnClick = [this](ui::Component* s) { FltBaseIzmCBoxClick(s); };
    FltBaseEqCBox->OnClick = [this](ui::Component* s) { FltBaseEqCBoxClick(s); };
    EqvNameCBox->OnChange = [this](ui::Component* s) { EqvNameCBoxChange(s); };

    ApplyFilterBtn = ui::Make<ui::SpeedButton>(p, "ApplyFilterBtn", {870, 20, 28, 28});
    ApplyFilterBtn->SetHint(cp1251("Применить фильтр"));
    ApplyFilterBtn->SetGlyph(ApplyGlyph());
    DisFltBtn = ui::Make<ui::SpeedButton>(p, "DisFltBtn", {870, 54, 28, 28});
    DisFltBtn->SetHint(cp1251("Отменить фильтр"));
    DisFltBtn->SetGlyph(CancelGlyph());
    for (ui::SpeedButton* b : {ApplyFilterBtn, DisFltBtn}) {
        // The shared group index makes the two buttons a pair in which pressing one releases the
        // other, so ApplyFilterBtn->Down() tells whether the filter is in force.
        b->SetGroupIndex(1);
        b->SetShowHint(true);
    }
    DisFltBtn->SetDown(true);
    ApplyFilterBtn->OnClick = [this](ui::Component* s) { ApplyFilterBtnClick(s); };
    DisFltBtn->OnClick = [this](ui::Component* s) { DisFltBtnClick(s); };

    // The caption says that the section has no records. The grid covers it as a child of the
    // panel, so hiding the grid is all FillSensorGrid does to show the message.
    BkGrPanel = ui::Make<ui::Panel>(this, "BkGrPanel", {8, 144, 904, 300},
                                    cp1251("Данный раздел не содержит записей!"));
    BkGrPanel->SetFont(
        ui::Font{.Name = "MS Sans Serif", .Height = -23, .Style = ui::fsBold, .Color = ui::clMaroon});
    DBStrGrid = ui::Make<ui::StringGrid>(BkGrPanel, "DBStrGrid", {5, 5, 894, 290});
    DBStrGrid->SetFont(
        ui::Font{.Name = "MS Sans Serif", .Height = -15, .Style = 0, .Color = ui::clWindowText});
    DBStrGrid->SetColor(ui::clWhite);
    DBStrGrid->SetColCount(10);
    DBStrGrid->SetRowCount(2);
    DBStrGrid->SetFixedCols(0);
    DBStrGrid->SetFixedRows(1);
    DBStrGrid->SetDefaultRowHeight(24);
    DBStrGrid->SetRowHeights(0, 35);
    // Start widths only: ShowSensorDB sets the last column to 0 and widens the others until they
    // line up with the separators of the filter panel.
    const int widths[] = {143, 62, 62, 74, 93, 64, 62, 63, 63, 2};
    for (int c = 0; c < 10; ++c)
        DBStrGrid->SetColWidths(c, widths[c]);
    // Whole rows are selected, one at a time. ShowSensorDB adds range selection when the window is
    // opened for browsing.
    DBStrGrid->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine |
                          ui::goRowSelect | ui::goThumbTracking);
    DBStrGrid->OnDrawCell = [this](ui::Component* s, int c, int r, ui::Rect rect, ui::GridDrawState st) {
        DBStrGridDrawCell(s, c, r, rect, st);
    };

    UnitOpGrBox =
        ui::Make<ui::GroupBox>(this, "UnitOpGrBox", {8, 470, 604, 56}, cp1251("Операции с записями:"));
    AddBtn = ui::Make<ui::Button>(UnitOpGrBox, "AddBtn", {10, 20, 125, 28}, cp1251("Добавить"));
    EditBtn = ui::Make<ui::Button>(UnitOpGrBox, "EditBtn", {143, 20, 145, 28}, cp1251("Редактировать"));
    DelBtn = ui::Make<ui::Button>(UnitOpGrBox, "DelBtn", {296, 20, 145, 28}, cp1251("Удалить текущую"));
    DelSelBtn =
        ui::Make<ui::Button>(UnitOpGrBox, "DelSelBtn", {449, 20, 145, 28}, cp1251("Удалить выделенные"));
    AddBtn->OnClick = [this](ui::Component* s) { AddBtnClick(s); };
    EditBtn->OnClick = [this](ui::Component* s) { EditBtnClick(s); };
    DelBtn->OnClick = [this](ui::Component* s) { DelBtnClick(s); };
    DelSelBtn->OnClick = [this](ui::Component* s) { DelSelBtnClick(s); };

    BitBtn1 = ui::Make<ui::Button>(this, "BitBtn1", {660, 486, 110, 34}, "OK");
    BitBtn1->SetDefault(true);
    BitBtn1->SetModalResult(ui::mrOk);
    BitBtn2 = ui::Make<ui::Button>(this, "BitBtn2", {790, 486, 110, 34}, cp1251("Отмена"));
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(ui::mrCancel);

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    // Comes last, when every control exists and OnCreate is set.
    Loaded();
}

void TzDatchikForm::FormCreate(ui::Component*) {
    // Items are added in table order and never sorted, because the item index is used as the index
    // into MeasObjectTable.
    for (const IzmObjInfo& o : MeasObjectTable)
        TypeComboBox->Items().Add(o.NAME);
    TypeComboBox->SetItemIndex(0);
}

// Turns a grid row into an index in SensorDB for the selected group, or -1 for the heading, a
// hidden grid and cells that name no existing record. The edit, delete and pick code all go
// through it before touching a record.
int32_t TzDatchikForm::RecordPositionAt(int row) const {
    const int32_t g = SelectedGroup();
    // A hidden grid shows no record, whatever its cells still hold.
    if (!DBStrGrid->Visible() || g < 0 || static_cast<std::size_t>(g) >= SensorDB.size() || row < 1 ||
        row >= DBStrGrid->RowCount())
        return -1;
    int position = -1;
    if (!rtl::TryStrToInt(DBStrGrid->Cells(kPositionCol, row), position)) return -1;
    // The cell is only text from the last fill, so the number is checked against the present size
    // of the list.
    if (position < 0 || static_cast<std::size_t>(position) >= SensorDB[static_cast<std::size_t>(g)].size())
        return -1;
    return position;
}

// Writes the records that pass the filter into rows 1, 2 and so on without gaps. If only records 1
// and 4 of five pass, they stand in rows 1 and 2 with "1" and "4" in the position column, and the
// row count becomes 3.
void TzDatchikForm::FillSensorGrid(int32_t group, const DBFilter* filter) {
    const IzmObjInfo* object = MeasObjectAt(group);
    if (!object || static_cast<std::size_t>(group) >= SensorDB.size() ||
        SensorDB[static_cast<std::size_t>(group)].empty()) {
        DelBtn->SetEnabled(false);
        EditBtn->SetEnabled(false);
        DBStrGrid->Hide();
        return;
    }
    const std::vector<DatchikInfo>& records = SensorDB[static_cast<std::size_t>(group)];
    ui::StringGrid& g = *DBStrGrid;
    // The grid is first made large enough for the unfiltered list, since the number of matches is
    // not known yet; the surplus rows are cut after the loop.
    if (g.RowCount() < static_cast<int>(records.size()) + 1)
        g.SetRowCount(static_cast<int>(records.size()) + 1);
    int row = 1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DatchikInfo& r = records[i];
        if (!SensorMatchesFilter(r, filter)) continue;
        const EqvInfo* e = EquivalentAt(r.EqvIndex);
        g.SetCells(0, row, SensorName(r));
        g.SetCells(1, row, RangeText(r.IzmMin));
        g.SetCells(2, row, RangeText(r.IzmMax));
        // A negative measured units index is shown as the base unit here, while a negative EqEd
        // below gives an empty cell.
        g.SetCells(3, row, UnitName(object->BASE_ED, object->ExtEdNames, std::max(r.IzmEd, 0)));
        g.SetCells(4, row, e ? e->NAME : AnsiString());
        g.SetCells(5, row, RangeText(r.EqMin));
        g.SetCells(6, row, RangeText(r.EqMax));
        g.SetCells(7, row, e ? UnitName(e->BASE_ED, e->ExtEdNames, r.EqEd) : AnsiString());
        g.SetCells(kKoeffCol, row, NumberText(r.Koeff));
        g.SetCells(kPositionCol, row, rtl::IntToStr(static_cast<long long>(i)));
        ++row;
    }
    // Nothing passed the filter. The grid is hidden with its old cells still in it, which is why
    // RecordPositionAt looks at its visibility first.
    if (row == 1) {
        DelBtn->SetEnabled(false);
        EditBtn->SetEnabled(false);
        g.Hide();
        return;
    }
    g.SetRowCount(row);
    // The buttons are switched on only when the grid reappears, to undo what an empty list did. A
    // disabled FilterCBox marks the window opened for a channel, where records may not be edited
    // or deleted.
    if (!g.Visible()) {
        g.Show();
        if (FilterCBox->Enabled()) {
            DelBtn->SetEnabled(true);
            EditBtn->SetEnabled(true);
        }
    }
}

void TzDatchikForm::FillMeasUnitsBox() {
    FltIzmEdCBox->Items().Clear();
    if (const IzmObjInfo* o = MeasObjectAt(TypeComboBox->ItemIndex()))
        AddUnits(*FltIzmEdCBox, o->BASE_ED, o->ExtEdNames);
    // "все" has to be the last item, since UnitsChoice recognises it by its place and
    // FltBaseIzmCBoxClick selects it that way.
    FltIzmEdCBox->Items().Add(HeaderConstants().AllItemsText);
    FltIzmEdCBox->SetItemIndex(FltIzmEdCBox->Items().Count() - 1);
}

// The measured units depend on the chosen object, so TypeComboBox has to be set before this is
// called. The units of the equivalent start with those of table row 0; EqvNameCBoxChange replaces
// them.
void TzDatchikForm::FillFilterCombos() {
    const AnsiString& all = HeaderConstants().AllItemsText;
    FillMeasUnitsBox();
    EqvNameCBox->Items().Clear();
    for (const EqvInfo& e : EquivTable)
        EqvNameCBox->Items().Add(e.NAME);
    EqvNameCBox->Items().Add(all);
    EqEdCBox->Items().Clear();
    if (const EqvInfo* e = EquivalentAt(0)) AddUnits(*EqEdCBox, e->BASE_ED, e->ExtEdNames);
    EqEdCBox->Items().Add(all);
    for (ui::ComboBox* b : {EqvNameCBox, EqEdCBox})
        b->SetItemIndex(b->Items().Count() - 1);
}

// State while the filter panel is open but no filter is applied: the grid takes the colour of its
// headings and its panel is disabled, so no row can be chosen.
void TzDatchikForm::LockSensorGrid() {
    DBStrGrid->SetColor(DBStrGrid->FixedColor());
    BkGrPanel->SetEnabled(false);
    AddBtn->SetEnabled(false);
    DelBtn->SetEnabled(false);
    EditBtn->SetEnabled(false);
}

void TzDatchikForm::UnlockSensorGrid() {
    BkGrPanel->SetEnabled(true);
    DBStrGrid->SetColor(ui::clWhite);
    AddBtn->SetEnabled(true);
    DelBtn->SetEnabled(true);
    EditBtn->SetEnabled(true);
}

void TzDatchikForm::Refill(bool filtered) {
    if (filtered) {
        // The filter lives only for this call; FillSensorGrid uses it while filling and does not
        // keep the pointer.
        const std::unique_ptr<DBFilter> filter = BuildDBFilter(*this);
        FillSensorGrid(SelectedGroup(), filter.get());
    } else {
        FillSensorGrid(SelectedGroup(), nullptr);
    }
}

int TzDatchikForm::FilterShift() const {
    // With the constructor's sizes 98 - 21 - 2 = 75: the panel's height less the strip that the
    // check box keeps when the panel is hidden.
    return FilterGrBox->Height() - FilterCBox->Height() - 2;
}

// Equal and opposite arguments keep the bottom edge in place. After the start in ShowSensorDB the
// panel has top 69 and height 398; opening the filter with (75, -75) gives 144 and 323, and the
// bottom stays at 467.
void TzDatchikForm::MoveGridPanel(int down, int taller) {
    BkGrPanel->SetBounds(BkGrPanel->Left(), BkGrPanel->Top() + down, BkGrPanel->Width(),
                         BkGrPanel->Height() + taller);
    DBStrGrid->SetHeight(BkGrPanel->Height() - 10);
}

void TzDatchikForm::TypeComboBoxChange(ui::Component*) {
    // The measured units box follows the object shown, so that its choice
    // names units of the records being filtered.
    FillMeasUnitsBox();
    // An open panel is not enough: until the apply button is down the new object's records are
    // listed unfiltered.
    Refill(FilterCBox->Checked() && ApplyFilterBtn->Down());
    // Called directly so that the base unit label changes to that of the newly chosen object.
    FltBaseIzmCBoxClick(FltBaseIzmCBox);
}

void TzDatchikForm::FilterCBoxClick(ui::Component*) {
    const int d = FilterShift();
    if (FilterCBox->Checked()) {
        FilterGrBox->Show();
        LockSensorGrid();
        MoveGridPanel(d, -d);
        // An opened panel starts with no filter in force, whatever was applied before it was last
        // closed.
        DisFltBtn->SetDown(true);
    } else {
        FilterGrBox->Hide();
        Refill(false);
        UnlockSensorGrid();
        MoveGridPanel(-d, d);
    }
}

void TzDatchikForm::NameFltTypeCBoxChange(ui::Component*) {
    FltNameEdit->SetVisible(NameFltTypeCBox->Text() != HeaderConstants().NoOpText);
}

void TzDatchikForm::FltBaseIzmCBoxClick(ui::Component*) {
    if (FltBaseIzmCBox->Checked()) {
        if (const IzmObjInfo* o = MeasObjectAt(TypeComboBox->ItemIndex()))
            BaseIzmEdLabel->SetCaption(o->BASE_ED);
        // A search in base units must not also be limited to one unit, so the hidden box is put on
        // "все" and UnitsChoice returns AnyUnitsIndex.
        FltIzmEdCBox->SetItemIndex(FltIzmEdCBox->Items().Count() - 1);
    }
    FltIzmEdCBox->SetVisible(!FltBaseIzmCBox->Checked());
}

void TzDatchikForm::IzmMinFltTypeCBoxChange(ui::Component*) {
    ShowValueBox(*IzmMinFltTypeCBox, *FltIzmMinEdit);
}
void TzDatchikForm::IzmMaxFltTypeCBoxChange(ui::Component*) {
    ShowValueBox(*IzmMaxFltTypeCBox, *FltIzmMaxEdit);
}
void TzDatchikForm::EqMinFltTypeCBoxChange(ui::Component*) {
    ShowValueBox(*EqMinFltTypeCBox, *EqMinEdit);
}
void TzDatchikForm::EqMaxFltTypeCBoxChange(ui::Component*) {
    ShowValueBox(*EqMaxFltTypeCBox, *EqMaxEdit);
}
void TzDatchikForm::KoefFltTypeCBoxChange(ui::Component*) {
    ShowValueBox(*KoefFltTypeCBox, *KoeffEdit);
}

void TzDatchikForm::FltIzmMinEditKeyPress(ui::Component*, char& Key) {
    Key = FilterNumericKey(Key, FltIzmMinEdit->Text(), FltIzmMinEdit->SelStart(), 6, true);
}
void TzDatchikForm::FltIzmMaxEditKeyPress(ui::Component*, char& Key) {
    Key = FilterNumericKey(Key, FltIzmMaxEdit->Text(), FltIzmMaxEdit->SelStart(), 6, true);
}
void TzDatchikForm::EqMinEditKeyPress(ui::Component*, char& Key) {
    Key = FilterNumericKey(Key, EqMinEdit->Text(), EqMinEdit->SelStart(), 6, false);
}
void TzDatchikForm::EqMaxEditKeyPress(ui::Component*, char& Key) {
    Key = FilterNumericKey(Key, EqMaxEdit->Text(), EqMaxEdit->SelStart(), 6, false);
}
void TzDatchikForm::KoeffEditKeyPress(ui::Component*, char& Key) {
    Key = FilterNumericKey(Key, KoeffEdit->Text(), KoeffEdit->SelStart(), 6, false);
}

// Rebuilds the units box for the chosen equivalent. ShowSensorDB calls it directly as well, and
// has to do so before it picks an item in EqEdCBox, because the items are cleared here.
void TzDatchikForm::EqvNameCBoxChange(ui::Component*) {
    const AnsiString& all = HeaderConstants().AllItemsText;
    EqEdCBox->Items().Clear();
    const EqvInfo* e = EquivalentAt(EqvNameCBox->ItemIndex());
    // "все", or no equivalent at all: any units.
    if (!e) {
        // As the only item "все" is first and last at once, so index 0 still counts as any units
        // in UnitsChoice.
        EqEdCBox->Items().Add(all);
        EqEdCBox->SetItemIndex(0);
        // Without one definite equivalent there is no base unit to search in, so the option is
        // unticked and hidden, and the call after it brings the units box back.
        FltBaseEqCBox->SetChecked(false);
        FltBaseEqCBoxClick(FltBaseEqCBox);
        FltBaseEqCBox->Hide();
        return;
    }
    FltBaseEqCBox->Show();
    FltBaseEqCBoxClick(FltBaseEqCBox);
    AddUnits(*EqEdCBox, e->BASE_ED, e->ExtEdNames);
    EqEdCBox->Items().Add(all);
    EqEdCBox->SetItemIndex(0);
}

void TzDatchikForm::FltBaseEqCBoxClick(ui::Component*) {
    if (FltBaseEqCBox->Checked()) {
        if (const EqvInfo* e = EquivalentAt(EqvNameCBox->ItemIndex())) BaseEqEdLabel->SetCaption(e->BASE_ED);
        EqEdCBox->SetItemIndex(EqEdCBox->Items().Count() - 1);
    }
    EqEdCBox->SetVisible(!FltBaseEqCBox->Checked());
}

void TzDatchikForm::ApplyFilterBtnClick(ui::Component*) {
    // A click that leaves the button up applies nothing.
    if (!ApplyFilterBtn->Down()) return;
    // The order matters: unlocking enables all three record buttons, then adding is barred while a
    // filter is in force, and the fill comes last so that it can switch off editing and deleting
    // when no record matches.
    UnlockSensorGrid();
    AddBtn->SetEnabled(false);
    Refill(true);
}

void TzDatchikForm::DisFltBtnClick(ui::Component*) {
    LockSensorGrid();
    Refill(false);
}

// Besides painting, each drawn cell brings the two delete buttons in line with the current
// selection and may rewrite a coefficient's text.
void TzDatchikForm::DBStrGridDrawCell(ui::Component*, int ACol, int ARow, ui::Rect Rect, ui::GridDrawState) {
    ui::StringGrid& g = *DBStrGrid;
    ui::Canvas& cv = g.Canvas();
    if (ARow == 0) {
        // The position column lies past the end of kCaptions and gets no heading.
        if (ACol >= 0 && ACol < static_cast<int>(std::size(kCaptions))) {
            const ColumnCaption& c = kCaptions[ACol];
            cv.DrawText(Rect, cp1251(c.text),
                        ui::tfCenter | ui::tfVCenter | (c.wrapped ? ui::tfWordBreak : ui::tfSingleLine));
        }
    } else {
        cv.FillRect(Rect);
        cv.DrawText(Rect, g.Cells(ACol, ARow), ui::tfCenter | ui::tfVCenter | ui::tfSingleLine);
    }

    // Deleting is allowed with the filter panel closed or a filter applied, and not at all when
    // FilterCBox is disabled, as it is when picking for a channel.
    const bool allowed = (!FilterCBox->Checked() || ApplyFilterBtn->Down()) && FilterCBox->Enabled();
    const ui::GridRect sel = g.Selection();
    // Several rows selected leave only the group delete available, one row only the single delete.
    if (sel.Top != sel.Bottom) {
        DelBtn->SetEnabled(false);
        DelSelBtn->SetEnabled(allowed);
    } else {
        DelBtn->SetEnabled(allowed);
        DelSelBtn->SetEnabled(false);
    }

    if (ACol == kKoeffCol && ARow >= 1) {
        const AnsiString text = g.Cells(ACol, ARow);
        AnsiString fixed;
        // The new text has no 'E', so the redraw caused by changing the cell does not rewrite it
        // again. Only the cell changes; the record keeps its coefficient.
        if (text.find('E') != AnsiString::npos && FixedCoefficientText(text, fixed))
            g.SetCells(ACol, ARow, fixed);
    }
}

void TzDatchikForm::AddBtnClick(ui::Component*) {
    const int32_t g = SelectedGroup();
    if (g < 0) return;
    DatchikInfo record = ZeroSensorRecord();
    // The dialog takes the name and units of the measured object from this id and hands it back
    // unchanged, so it has to be set beforehand.
    record.ObjId = MeasObjectIdAt(g);
    if (EditSensorRecord(this, cp1251("Добавление записи"), record) != 1) return;
    InsertSensorRecord(g, record);
    // Adding is disabled for as long as the filter panel is open, so the full list is the right
    // one to show.
    Refill(false);
}

void TzDatchikForm::EditBtnClick(ui::Component*) {
    const int32_t g = SelectedGroup();
    // With no record shown (the buttons can be enabled over a hidden grid)
    // there is nothing to edit.
    const int32_t position = RecordPositionAt(DBStrGrid->Row());
    if (position < 0) return;
    std::vector<DatchikInfo>& records = SensorDB[static_cast<std::size_t>(g)];
    // Both are copies by value: the record's place in the list is about to be removed, and the
    // original may have to go back.
    const DatchikInfo original = records[static_cast<std::size_t>(position)];
    DatchikInfo copy = original;
    if (EditSensorRecord(this, cp1251("Редактирование записи"), copy) == 1) {
        // The old version goes first, otherwise the edited record could be refused as a duplicate
        // of itself. Putting it back at the same position is valid even for the last record, where
        // that position is then the end of the list.
        DeleteSensorRecord(g, position);
        // A refused duplicate puts the original back where it stood.
        if (!InsertSensorRecord(g, copy)) records.insert(records.begin() + position, original);
    }
    Refill(FilterCBox->Checked());
}

void TzDatchikForm::DelBtnClick(ui::Component*) {
    // The position is found before the question, so no confirmation is asked for when no record is
    // shown.
    const int32_t position = RecordPositionAt(DBStrGrid->Row());
    if (position < 0) return;
    const AnsiString text = cp1251("Вы действительно хотите удалить информацию по датчику '") +
                            DBStrGrid->Cells(DBStrGrid->Col(), DBStrGrid->Row()) + "' ?";
    if (ui::app().MessageBox(text, cp1251("Подтверждение"), rtl::MsgButtons::YesNo) != rtl::IdYes) return;
    DeleteSensorRecord(SelectedGroup(), position);
    Refill(FilterCBox->Checked());
}

void TzDatchikForm::DelSelBtnClick(ui::Component*) {
    if (!DBStrGrid->Visible()) return;
    const ui::GridRect sel = DBStrGrid->Selection();
    // Both ends count: rows 2 to 5 make 4.
    const int n = std::abs(sel.Top - sel.Bottom) + 1;
    const AnsiString text = cp1251("Вы действительно хотите удалить информацию по нескольким (") +
                            rtl::IntToStr(n) + cp1251(") датчикам?'");
    if (ui::app().MessageBox(text, cp1251("Подтверждение"), rtl::MsgButtons::YesNo) != rtl::IdYes) return;
    std::vector<int32_t> positions;
    for (int r = std::min(sel.Top, sel.Bottom); r <= std::max(sel.Top, sel.Bottom); ++r) {
        // Under a filter neighbouring rows can stand for records far apart, so each row is
        // translated by itself; rows without a record are left out.
        const int32_t p = RecordPositionAt(r);
        if (p >= 0) positions.push_back(p);
    }
    // All positions are taken first; removing from the highest keeps the
    // others valid.
    std::sort(positions.begin(), positions.end());
    // A position listed twice would delete a second, unselected record.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // With positions 1 and 4, removing 1 first would move record 4 to 3 and the next step would
    // hit the wrong one.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        DeleteSensorRecord(SelectedGroup(), *it);
    Refill(FilterCBox->Checked());
}

namespace {} // namespace

// Runs the window in one of two modes. A negative eqvIndex opens it for free browsing and editing;
// otherwise the filter is preset to that equivalent, units and range and locked, leaving the user
// to pick. Returns a copy owned by the caller with its ranges in base units, or null on cancel, a
// failed save or no selected record. objectId is changed only when a record is returned.
std::unique_ptr<DatchikInfo> ShowSensorDB(int32_t& objectId, ui::Component* owner, int32_t eqvIndex,
                                          int32_t eqvUnitsIndex, double rangeMin, double rangeMax) {
    ui::Ptr<TzDatchikForm> form(new TzDatchikForm(owner));
    TzDatchikForm& f = *form;
    UiScaleFactor = f.Width() > 760 ? HeaderConstants().LargeFontScale : 1.0f;

    ResetSensorDB();
    LoadSensorDB();

    f.FilterGrBox->Hide();
    // The grid panel moves up by 75 but grows by the full 98, so its bottom edge drops from 444 to
    // 467, just above the record buttons.
    f.MoveGridPanel(-f.FilterShift(), f.FilterGrBox->Height());

    const int index = FindMeasObjectIndex(objectId);
    // An unknown id falls back to the first object. This has to precede FillFilterCombos and the
    // first fill, which both depend on the selected object.
    f.TypeComboBox->SetItemIndex(index >= 0 ? index : 0);

    f.FillFilterCombos();
    f.DBStrGrid->SetColWidths(kPositionCol, 0);

    if (eqvIndex < 0) {
        f.DBStrGrid->SetOptions(f.DBStrGrid->Options() | ui::goRangeSelect);
        f.FillSensorGrid(f.SelectedGroup(), nullptr);
    } else {
        f.FilterCBox->SetChecked(true);
        f.EqvNameCBox->SetItemIndex(eqvIndex);
        f.EqvNameCBoxChange(f.EqvNameCBox);
        // -1 stands for any units and selects the last item, "все"; other values are item indices
        // already, the base unit being 0.
        f.EqEdCBox->SetItemIndex(eqvUnitsIndex == -1 ? f.EqEdCBox->Items().Count() - 1 : eqvUnitsIndex);
        // A limit equal to kUnset adds no condition. Limits of 4 and 20 set ">=" with 4 for the
        // minimum and "<=" with 20 for the maximum.
        if (rangeMin != kUnset) {
            f.EqMinFltTypeCBox->SetItemIndex(f.EqMinFltTypeCBox->Items().IndexOf(">="));
            f.EqMinFltTypeCBoxChange(f.EqMinFltTypeCBox);
            f.EqMinEdit->SetText(rtl::FloatToStr(rangeMin));
        }
        if (rangeMax != kUnset) {
            f.EqMaxFltTypeCBox->SetItemIndex(f.EqMaxFltTypeCBox->Items().IndexOf("<="));
            f.EqMaxFltTypeCBoxChange(f.EqMaxFltTypeCBox);
            f.EqMaxEdit->SetText(rtl::FloatToStr(rangeMax));
        }
        // The button has to be down before its handler is called, as the handler returns at once
        // otherwise.
        f.ApplyFilterBtn->SetDown(true);
        f.ApplyFilterBtnClick(f.ApplyFilterBtn);
        // Done after the filter is applied, because UnlockSensorGrid enables the edit and delete
        // buttons there. The name, measured range and coefficient conditions stay usable, so the
        // user can narrow the choice further.
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 f.TypeComboBox, f.EqvNameCBox, f.FltBaseEqCBox, f.EqMinFltTypeCBox, f.EqMaxFltTypeCBox,
                 f.EqMinEdit, f.EqMaxEdit, f.DelSelBtn, f.EditBtn, f.DelBtn, f.FilterCBox, f.EqEdCBox,
                 f.DisFltBtn})
            c->SetEnabled(false);
    }
    f.EqvNameCBoxChange(f.EqvNameCBox);

    // Scales the name column to the width of the name box above it, with 3 pixels for the gap:
    // (175 + 3) / 143 is about 1.245, which turns a 62 pixel column into 77. It is worked out
    // before the loop, which changes column 0 itself.
    const float factor =
        static_cast<float>(f.FltNameEdit->Width() + 3) / static_cast<float>(f.DBStrGrid->ColWidths(0));
    // Stops short of the last column, so the position column keeps its width of 0.
    for (int c = 0; c + 1 < f.DBStrGrid->ColCount(); ++c)
        f.DBStrGrid->SetColWidths(c,
                                  static_cast<int>(static_cast<float>(f.DBStrGrid->ColWidths(c)) * factor));

    if (f.ShowModal() != ui::mrOk) return nullptr;

    // A refused save (No to the directory question) still hands back the
    // pick; a failed one, already reported, does not.
    const bool keepPick = SaveSensorDB() != SaveOutcome::Failed;
    const int32_t g = f.SelectedGroup();
    const int32_t position = f.RecordPositionAt(f.DBStrGrid->Row());
    if (!keepPick || position < 0) {
        form.reset();
        SensorDB.clear();
        return nullptr;
    }
    // Copied out before SensorDB is cleared below, which destroys the record itself.
    auto copy = std::make_unique<DatchikInfo>(
        SensorDB[static_cast<std::size_t>(g)][static_cast<std::size_t>(position)]);
    // Changes the signal range to the base unit. If the unit's formula multiplies by 1000, a range
    // of 0.02 to 0.1 comes back as 20 to 100. EqEd selects the formula, so it may be set to 0 only
    // after both ends are converted.
    if (copy->EqEd > 0) {
        const EqvInfo* e = EquivalentAt(copy->EqvIndex);
        const rtl::StringList none;
        // An equivalent that is not in the table leaves an empty list, and ToBase then gives the
        // unset value for both ends.
        const rtl::StringList& formulas = e ? e->ToBaseFormulas : none;
        copy->EqMin = ToBase(formulas, copy->EqEd, copy->EqMin);
        copy->EqMax = ToBase(formulas, copy->EqEd, copy->EqMax);
        copy->EqEd = 0;
    }
    if (copy->IzmEd > 0) {
        // The measured object is looked up by the id in the record, whereas EqvIndex above is a
        // table index already.
        const IzmObjInfo* o = MeasObjectAt(FindMeasObjectIndex(copy->ObjId));
        const rtl::StringList none;
        const rtl::StringList& formulas = o ? o->ToBaseFormulas : none;
        copy->IzmMin = ToBase(formulas, copy->IzmEd, copy->IzmMin);
        copy->IzmMax = ToBase(formulas, copy->IzmEd, copy->IzmMax);
        copy->IzmEd = 0;
    }
    // The user may have switched to another object while browsing, so the caller gets the id of
    // the one the record was picked from.
    objectId = MeasObjectIdAt(g);
    form.reset();
    SensorDB.clear();
    return copy;
}
