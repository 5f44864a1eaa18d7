// The logical channel parameters dialog: parameters group, OK rule and the
// returned record; the description group with its icon list, description
// lines and preview.
#include "tavconf/editors/LParamsEditUnit.h"

#include <array>
#include <cmath>

#include "platform/rtl/Numbers.h"
#include "platform/ui/App.h"
#include "tavconf/editors/ExtEdCalcForm.h"
#include "tavconf/editors/SpecSymbUnit.h"
#include "tavconf/mainwindow/IconLists.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/TextRoutines.h"
#include "tavconf/sensordb/DatchikUnit.h"
#include "tavconf/sensordb/SensorDB.h"

using rtl::AnsiString;
using rtl::cp1251;

int32_t EditEqvIndex = -1;
int32_t EditEqvUnitsIndex = -1;
double EditPhysMin = 0.0, EditPhysMax = 0.0;
uint8_t EditFromSensorDB = 0;
int32_t EditIconIndex = 0;
uint8_t EditUsesFramesIn = 0;
ui::ImageList* EditIconList = nullptr;
int32_t PicViewListHeight = 0;

namespace {

constexpr int32_t kSpecialObjectEqv = -777;
constexpr uint8_t kTypeL = 2, kTypeDInp = 4, kTypeRtdTc = 17;
constexpr int kSensorNameKeys = 29;
constexpr std::array<int32_t, 3> kLineLimits = {9, 5, 20};

// A number as the dialog shows it: general format, '.' as the point.
AnsiString NumberText(double v) {
    return DecSepToPoint(rtl::FloatToStr(v));
}
// Typed ',' or '.' both read as the point; raises rtl::EConvertError.
double ReadNumber(const AnsiString& text) {
    return rtl::StrToFloat(PointToDecSep(text));
}
bool ReadsAsNumber(const AnsiString& text) {
    double v;
    return rtl::TryStrToFloat(PointToDecSep(text), v);
}

const IzmObjInfo* MeasObjectAt(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < MeasObjectTable.size()
               ? &MeasObjectTable[static_cast<std::size_t>(index)]
               : nullptr;
}
const EqvInfo* EquivAt(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < EquivTable.size()
               ? &EquivTable[static_cast<std::size_t>(index)]
               : nullptr;
}

// The icon references allowed for the open dialog's channel: FRAMES_IN or
// FRAMES_OUT, as EditUsesFramesIn says, of the special object or of the
// object selected in the box; nullptr when no object is selected.
const rtl::StringList* IconReferenceList(const TzLParamsForm& f) {
    const IzmObjInfo* o =
        EditEqvIndex == kSpecialObjectEqv ? &SpecialMeasObject : MeasObjectAt(f.DIzmObjCBox->ItemIndex());
    if (!o) return nullptr;
    return EditUsesFramesIn ? &o->FRAMES_IN : &o->FRAMES_OUT;
}

// The 16 x 16 picture of the extra-units buttons: a white plus sign outlined
// in black inside a bevelled circle, grey at the upper left and white at
// the lower right, on the button's face.
ui::Bitmap PlusGlyph() {
    ui::Bitmap bmp(16, 16);
    ui::Canvas& c = bmp.Canvas();
    c.Brush = ui::Brush{ui::clBtnFace, ui::bsSolid};
    c.FillRect({0, 0, 16, 16});
    const auto inPlus = [](int x, int y) {
        return (x >= 7 && x <= 8 && y >= 4 && y <= 11) || (y >= 7 && y <= 8 && x >= 4 && x <= 11);
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double r = std::hypot(x - 7.5, y - 7.5);
            if (r >= 6.3 && r <= 7.6) c.SetPixel(x, y, x + y < 15 ? ui::clGray : ui::clWhite);
            if (inPlus(x, y))
                c.SetPixel(x, y, ui::clWhite);
            else if (inPlus(x - 1, y) || inPlus(x + 1, y) || inPlus(x, y - 1) || inPlus(x, y + 1))
                c.SetPixel(x, y, ui::clBlack);
        }
    return bmp;
}

ui::Font FontOf(int height, ui::FontStyles style = 0, ui::Color color = ui::clWindowText,
                const char* name = "MS Sans Serif") {
    return ui::Font{.Name = name, .Height = height, .Style = style, .Color = color};
}

// One item per image of the icon list, each showing its own image.
void FillIconListView(ui::ListView& lv, const ui::ImageList& images) {
    lv.Items().Clear();
    for (int i = 0; i < images.Count(); ++i)
        lv.Items().Add()->SetImageIndex(i);
}

int LineLimitOf(const TzLParamsForm& f, const ui::Component* line) {
    if (line == f.Line1Edit) return kLineLimits[0];
    if (line == f.Line2Edit) return kLineLimits[1];
    return kLineLimits[2];
}

// Ctrl+I in a description line: a special symbol from the picker at the
// caret while the line is below its limit.
void InsertSpecialSymbol(TzLParamsForm& f, ui::Edit& line, ui::Word key, ui::ShiftState shift) {
    if (key != 73 || !(shift & ui::ssCtrl)) return;
    const AnsiString symbol = PickSpecialSymbol(&f);
    if (VisibleTextLength(line.Text()) < LineLimitOf(f, &line)) line.ReplaceSelection(symbol);
}

void LimitLine(const TzLParamsForm& f, const ui::Edit& line, char& key) {
    if (VisibleTextLength(line.Text()) >= LineLimitOf(f, &line) && key != 8) key = 0;
}

// The range of grid row `row` through the extra-units dialog of a quantity
// (a measured object or an equivalent); a cell that does not read raises
// rtl::EConvertError before the dialog opens. The values come back in base
// units, no other unit being selectable.
template <class Quantity>
void ConvertRowRange(TzLParamsForm& f, int row, const AnsiString& caption, const Quantity& q) {
    double rangeMin = ReadNumber(f.ParamGrid->Cells(3, row));
    double rangeMax = ReadNumber(f.ParamGrid->Cells(4, row));
    int32_t unit = 0;
    uint8_t changed = 0;
    ShowExtUnitsDialog(&f, caption, q.BASE_ED, q.ExtEdNames, q.ToBaseFormulas, q.FromBaseFormulas, rangeMin,
                       rangeMax, false, unit, changed);
    if (!changed) return;
    EditFromSensorDB = 0;
    f.ValidateLParams();
    f.ParamGrid->SetCells(3, row, NumberText(rangeMin));
    f.ParamGrid->SetCells(4, row, NumberText(rangeMax));
}

} // namespace

TzLParamsForm::TzLParamsForm(ui::Component* owner) : ui::TForm(owner) {
    SetName("zLParamsForm");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    SetClientWidth(642);
    SetClientHeight(502);
    SetColor(ui::clBtnFace);
    SetFont(FontOf(-14));
    SetCaption(cp1251("Логический канал: параметры и описание"));

    // Parameters group. Its caption is bold; the controls in it keep the
    // form's plain font unless they have their own.
    GroupBox1 = ui::Make<ui::GroupBox>(this, "GroupBox1", {15, 4, 607, 154}, cp1251("Параметры"));
    GroupBox1->SetFont(FontOf(-15, ui::fsBold));
    // The object box is made before the grid and then raised over it: when
    // the grid's cell editor closes, the window layer lets the focus pass
    // for a moment to the control made after the grid, and that must not
    // be the box, whose OnEnter moves the grid's current cell.
    DIzmObjCBox = ui::Make<ui::ComboBox>(GroupBox1, "DIzmObjCBox", {124, 82, 149, 24});
    DIzmObjCBox->SetFont(FontOf(-14));
    DIzmObjCBox->SetItemHeight(16);
    ParamGrid = ui::Make<ui::StringGrid>(GroupBox1, "ParamGrid", {10, 22, 582, 91});
    ParamGrid->SetFont(FontOf(-15));
    ParamGrid->SetColCount(5);
    ParamGrid->SetRowCount(3);
    ParamGrid->SetFixedCols(1);
    ParamGrid->SetFixedRows(1);
    ParamGrid->SetScrollBars(ui::ssNone); // its three rows and five columns fit
    ParamGrid->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine |
                          ui::goEditing);
    DIzmObjCBox->BringToFront();
    const ui::Bitmap glyph = PlusGlyph();
    ExtEqvEdBtn = ui::Make<ui::Button>(GroupBox1, "ExtEqvEdBtn", {347, 52, 22, 26});
    ExtIzmEdBtn = ui::Make<ui::Button>(GroupBox1, "ExtIzmEdBtn", {347, 81, 22, 25});
    for (ui::Button* b : {ExtEqvEdBtn, ExtIzmEdBtn}) {
        b->SetGlyph(glyph);
        b->SetHint(cp1251("Дополнительные единицы "));
        b->SetFont(FontOf(-20, ui::fsBold, ui::clMaroon));
    }
    DatchikBtn = ui::Make<ui::Button>(GroupBox1, "DatchikBtn", {10, 118, 111, 25}, cp1251("Датчик"));
    DatchikBtn->SetFont(FontOf(-14));
    DatchikBtn->SetHint(cp1251("БД \"Датчики\"."));
    DatchikBtn->SetShowHint(true);
    DNameEdit = ui::Make<ui::Edit>(GroupBox1, "DNameEdit", {123, 118, 212, 25});
    DNameEdit->SetFont(FontOf(-14));
    DNameEdit->SetHint(cp1251("Наименование датчика "));
    DNameEdit->SetShowHint(true);
    Label9 = ui::Make<ui::Label>(GroupBox1, "Label9", {359, 122, 95, 20}, cp1251("Коэффициент "));
    Label9->SetFont(FontOf(-14));
    KoeffEdit = ui::Make<ui::Edit>(GroupBox1, "KoeffEdit", {463, 118, 128, 24});
    KoeffEdit->SetFont(FontOf(-14));
    KoeffEdit->SetHint(cp1251("Поправочный/масштабный коэффициент "));
    KoeffEdit->SetShowHint(true);

    // Description group.
    GroupBox5 = ui::Make<ui::GroupBox>(this, "GroupBox5", {16, 161, 607, 294}, cp1251("Описание"));
    GroupBox5->SetFont(FontOf(-15, ui::fsBold));
    Label15 = ui::Make<ui::Label>(GroupBox5, "Label15", {12, 20, 91, 16}, cp1251("Внешний вид :"));
    Label15->SetFont(FontOf(-14));
    Label1 = ui::Make<ui::Label>(GroupBox5, "Label1", {206, 15, 212, 16},
                                 cp1251("Ctrl + I - ввод спец. символов"));
    Label1->SetFont(FontOf(-14, ui::fsBold, ui::clGray));
    PicPanel = ui::Make<ui::Panel>(GroupBox5, "PicPanel", {12, 41, 406, 144});
    PicPanel->SetBevelInner(ui::bvRaised);
    PicPanel->SetBorderStyle(ui::bsSingle);
    PicPanel->SetColor(ui::clWhite);
    PicBox = ui::Make<ui::PaintBox>(PicPanel, "PicBox", {2, 2, 398, 136});
    PicBox->SetAlign(ui::alClient);
    PicBox->SetFont(FontOf(-20, 0, ui::clWindowText, "Courier New"));
    GroupBox3 = ui::Make<ui::GroupBox>(GroupBox5, "GroupBox3", {14, 186, 419, 100}, cp1251("Текст описания"));
    GroupBox3->SetFont(FontOf(-14));
    Label12 = ui::Make<ui::Label>(GroupBox3, "Label12", {15, 17, 30, 16}, cp1251("Имя "));
    Label13 = ui::Make<ui::Label>(GroupBox3, "Label13", {14, 43, 100, 16}, cp1251("Ед. измерения "));
    Label14 = ui::Make<ui::Label>(GroupBox3, "Label14", {14, 66, 90, 16}, cp1251("Комментарий"));
    Line1Edit = ui::Make<ui::Edit>(GroupBox3, "Line1Edit", {142, 14, 260, 24});
    Line2Edit = ui::Make<ui::Edit>(GroupBox3, "Line2Edit", {142, 41, 260, 24});
    Line3Edit = ui::Make<ui::Edit>(GroupBox3, "Line3Edit", {142, 66, 260, 24});
    for (ui::Edit* e : {Line1Edit, Line2Edit, Line3Edit})
        e->SetFont(FontOf(-15));
    GroupBox4 = ui::Make<ui::GroupBox>(GroupBox5, "GroupBox4", {449, 12, 144, 274}, cp1251("Иконки"));
    GroupBox4->SetFont(FontOf(-14));
    PicViewList = ui::Make<ui::ListView>(GroupBox4, "PicViewList", {14, 21, 112, 246});
    PicViewList->SetShowColumnHeaders(false);
    PicViewList->SetColumnClick(false);
    PicViewList->SetGridLines(true);
    PicViewList->SetHideSelection(false);
    PicViewList->SetReadOnly(true);

    OkBtn = ui::Make<ui::Button>(this, "OkBtn", {140, 464, 93, 31}, "OK");
    OkBtn->SetModalResult(ui::mrOk);
    BitBtn1 = ui::Make<ui::Button>(this, "BitBtn1", {415, 464, 93, 31}, cp1251("Отмена"));
    BitBtn1->SetModalResult(ui::mrCancel);

    OnPaint = [this](ui::Component* s) { FormPaint(s); };
    ParamGrid->OnDrawCell = [this](ui::Component* s, int c, int r, ui::Rect rect, ui::GridDrawState st) {
        ParamGridDrawCell(s, c, r, rect, st);
    };
    ParamGrid->OnKeyPress = [this](ui::Component* s, char& k) { ParamGridKeyPress(s, k); };
    ParamGrid->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        ParamGridKeyUp(s, k, sh);
    };
    ParamGrid->OnSelectCell = [this](ui::Component* s, int c, int r, bool& can) {
        ParamGridSelectCell(s, c, r, can);
    };
    ExtEqvEdBtn->OnClick = [this](ui::Component* s) { ExtEqvEdBtnClick(s); };
    ExtIzmEdBtn->OnClick = [this](ui::Component* s) { ExtIzmEdBtnClick(s); };
    DIzmObjCBox->OnChange = [this](ui::Component* s) { DIzmObjCBoxChange(s); };
    DIzmObjCBox->OnEnter = [this](ui::Component* s) { DIzmObjCBoxEnter(s); };
    DatchikBtn->OnClick = [this](ui::Component* s) { DatchikBtnClick(s); };
    DNameEdit->OnKeyPress = [this](ui::Component* s, char& k) { DNameEditKeyPress(s, k); };
    DNameEdit->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        DNameEditKeyUp(s, k, sh);
    };
    KoeffEdit->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        KoeffEditKeyUp(s, k, sh);
    };
    PicBox->OnPaint = [this](ui::Component* s) { PicBoxPaint(s); };
    PicViewList->OnChange = [this](ui::Component* s, ui::ListItem* it) { PicViewListChange(s, it); };
    Line1Edit->OnChange = [this](ui::Component* s) { Line1EditChange(s); };
    Line2Edit->OnChange = [this](ui::Component* s) { Line2EditChange(s); };
    Line3Edit->OnChange = [this](ui::Component* s) { Line3EditChange(s); };
    Line1Edit->OnKeyDown = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        Line1EditKeyDown(s, k, sh);
    };
    Line2Edit->OnKeyDown = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        Line2EditKeyDown(s, k, sh);
    };
    Line3Edit->OnKeyDown = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        Line3EditKeyDown(s, k, sh);
    };
    Line1Edit->OnKeyPress = [this](ui::Component* s, char& k) { Line1EditKeyPress(s, k); };
    Line2Edit->OnKeyPress = [this](ui::Component* s, char& k) { Line2EditKeyPress(s, k); };
    Line3Edit->OnKeyPress = [this](ui::Component* s, char& k) { Line3EditKeyPress(s, k); };
    OkBtn->OnClick = [this](ui::Component* s) { OkBtnClick(s); };
    Loaded();

    // The grid's cells are sized in screen pixels, after the design is
    // scaled to the screen: the dialog itself widens them by UiScaleFactor
    // under large fonts, and the object box and the two extra-units
    // buttons are placed for cells of these sizes.
    ParamGrid->SetDefaultRowHeight(22);
    for (int c = 0; const int w : {91, 118, 79, 78, 76})
        ParamGrid->SetColWidths(c++, w);
    // The grid starts on the equivalent's name cell, which is not edited.
    ParamGrid->SetOptions(ParamGrid->Options() & ~ui::goEditing);
}

// ---- parameters group ------------------------------------------------------

void TzLParamsForm::ValidateLParams() {
    if (!GroupBox1->Enabled()) {
        OkBtn->SetEnabled(true);
        return;
    }
    OkBtn->SetEnabled(ReadsAsNumber(ParamGrid->Cells(3, 1)) && ReadsAsNumber(ParamGrid->Cells(4, 1)) &&
                      ReadsAsNumber(ParamGrid->Cells(3, 2)) && ReadsAsNumber(ParamGrid->Cells(4, 2)) &&
                      ReadsAsNumber(KoeffEdit->Text()));
}

void TzLParamsForm::DatchikBtnClick(ui::Component*) {
    int32_t objectId = MeasObjectIdAt(DIzmObjCBox->ItemIndex());
    const std::unique_ptr<DatchikInfo> sensor =
        ShowSensorDB(objectId, this, EditEqvIndex, EditEqvUnitsIndex, EditPhysMin, EditPhysMax);
    if (sensor) {
        EditFromSensorDB = 1;
        const int k = FindMeasObjectIndex(objectId);
        DIzmObjCBox->SetItemIndex(k);
        if (const IzmObjInfo* o = MeasObjectAt(k)) ParamGrid->SetCells(2, 2, o->BASE_ED);
        DNameEdit->SetText(SensorName(*sensor));
        ParamGrid->SetCells(3, 1, NumberText(sensor->EqMin));
        ParamGrid->SetCells(4, 1, NumberText(sensor->EqMax));
        ParamGrid->SetCells(3, 2, NumberText(sensor->IzmMin));
        ParamGrid->SetCells(4, 2, NumberText(sensor->IzmMax));
        KoeffEdit->SetText(NumberText(sensor->Koeff));
        ValidateLParams();
    }
    DIzmObjCBoxChange(this);
}

void TzLParamsForm::DNameEditKeyPress(ui::Component*, char& Key) {
    if (static_cast<int>(DNameEdit->Text().size()) >= kSensorNameKeys && Key != 8) Key = 0;
}

void TzLParamsForm::DNameEditKeyUp(ui::Component*, ui::Word&, ui::ShiftState) {
    EditFromSensorDB = 0;
    ValidateLParams();
}

void TzLParamsForm::KoeffEditKeyUp(ui::Component*, ui::Word&, ui::ShiftState) {
    ValidateLParams();
}

void TzLParamsForm::ParamGridSelectCell(ui::Component*, int ACol, int ARow, bool&) {
    // The object box lies over cell (1, 2): selecting the cell means the box.
    if (ACol == 1 && ARow == 2) DIzmObjCBox->SetFocus();
    if (ACol == 1 || ACol == 2)
        ParamGrid->SetOptions(ParamGrid->Options() & ~ui::goEditing);
    else if (ACol == 3 || ACol == 4)
        ParamGrid->SetOptions(ParamGrid->Options() | ui::goEditing);
}

void TzLParamsForm::ParamGridDrawCell(ui::Component*, int ACol, int ARow, ui::Rect Rect, ui::GridDrawState) {
    static const std::array<AnsiString, 5> columnCaptions = {"", cp1251("Имя"), cp1251("Единицы"), "Min",
                                                             "Max"};
    static const std::array<AnsiString, 3> rowCaptions = {"", cp1251("Эквивалент"), cp1251("Объект измер.")};
    ui::Canvas& cv = ParamGrid->Canvas();
    const unsigned centred = ui::tfCenter | ui::tfVCenter | ui::tfSingleLine;
    if (ARow == 0) {
        if (ACol >= 1 && ACol <= 4)
            cv.DrawText(Rect, columnCaptions[static_cast<std::size_t>(ACol)], centred);
        return;
    }
    if (ACol == 0) {
        if (ARow <= 2) cv.DrawText(Rect, rowCaptions[static_cast<std::size_t>(ARow)], centred);
        return;
    }
    // The grid's own colours, also on the selected cell: no highlight.
    cv.Brush = ui::Brush{ParamGrid->Color(), ui::bsSolid};
    cv.Font = ParamGrid->Font();
    cv.FillRect(Rect);
    cv.DrawText(Rect, ParamGrid->Cells(ACol, ARow), centred);
}

void TzLParamsForm::ParamGridKeyPress(ui::Component*, char& Key) {
    FilterGridValueKey(*ParamGrid, Key);
}

void TzLParamsForm::ParamGridKeyUp(ui::Component*, ui::Word&, ui::ShiftState) {
    const int c = ParamGrid->Col();
    if (c != 3 && c != 4) return;
    // A sign typed after the start goes again, without further effect.
    if (RemoveMisplacedMinus(*ParamGrid)) return;
    EditFromSensorDB = 0;
    ValidateLParams();
}

void TzLParamsForm::DIzmObjCBoxEnter(ui::Component*) {
    ParamGrid->SetRow(1);
    ParamGrid->SetCol(1);
}

void TzLParamsForm::ExtIzmEdBtnClick(ui::Component*) {
    if (const IzmObjInfo* o = MeasObjectAt(DIzmObjCBox->ItemIndex()))
        ConvertRowRange(*this, 2, cp1251("Единицы объекта измерения"), *o);
}

void TzLParamsForm::ExtEqvEdBtnClick(ui::Component*) {
    // Nothing for a channel without an equivalent (EditEqvIndex negative).
    if (const EqvInfo* e = EquivAt(EditEqvIndex))
        ConvertRowRange(*this, 1, cp1251("Единицы эквивалента"), *e);
}

// A number changed without a key released in its box (pasted with the
// mouse) has not been validated: OK then stays open rather than return a
// half-written record.
void TzLParamsForm::OkBtnClick(ui::Component*) {
    if (EditEqvIndex < 0 || !GroupBox1->Enabled()) return;
    ValidateLParams();
    if (!OkBtn->Enabled()) SetModalResult(ui::mrNone);
}

// ---- description group -----------------------------------------------------

void TzLParamsForm::DIzmObjCBoxChange(ui::Component*) {
    const IzmObjInfo* o = MeasObjectAt(DIzmObjCBox->ItemIndex());
    ParamGrid->SetCells(2, 2, o ? o->BASE_ED : AnsiString());
    if (EditIconList) {
        EditIconList->Clear();
        if (o) {
            const int w = EditIconList->Width(), h = EditIconList->Height();
            for (const AnsiString& ref : EditUsesFramesIn ? o->FRAMES_IN : o->FRAMES_OUT)
                EditIconList->Add(IconOfReference(Owner(), ref, w, h));
        }
        FillIconListView(*PicViewList, *EditIconList);
        const int count = EditIconList->Count(), w = EditIconList->Width(), h = EditIconList->Height();
        const int need = count * h + w / 3;
        if (need <= PicViewListHeight) {
            PicViewList->SetWidth(static_cast<int>(w * 1.2));
            PicViewList->SetHeight(need);
        } else {
            PicViewList->SetHeight(PicViewListHeight);
            PicViewList->SetWidth(static_cast<int>(w * 1.6));
        }
    }
    EditIconIndex = 0;
    ExtIzmEdBtn->SetEnabled(o && !o->ExtEdNames.empty());
    try {
        PicBoxPaint(PicBox);
    } catch (...) {
        // A failed repaint of the preview leaves the rebuilt list in place.
    }
}

void TzLParamsForm::PicViewListChange(ui::Component*, ui::ListItem*) {
    EditIconIndex = PicViewList->ItemIndex();
    PicBoxPaint(PicBox);
}

void TzLParamsForm::PicBoxPaint(ui::Component*) {
    ui::Canvas& cv = PicBox->Canvas();
    cv.Font = PicBox->Font();
    cv.Brush = ui::Brush{PicBox->Color(), ui::bsSolid};
    ui::Bitmap icon;
    if (const ui::ImageList* images = PicViewList->SmallImages()) images->GetBitmap(EditIconIndex, icon);
    cv.FillRect(cv.ClipRect());
    const int h = cv.TextHeight("W") / 2;
    const int top = static_cast<int>(1.5 * h + 10);
    if (!icon.Empty()) cv.StretchDraw({10, top, 56, top + 46}, icon);
    cv.TextOut(10, h / 4, Line1Edit->Text());
    cv.TextOut(10, 46 + 3 * h, Line2Edit->Text());
    cv.TextOut(10, 46 + 5 * h, Line3Edit->Text());
}

void TzLParamsForm::FormPaint(ui::Component*) {
    PicBoxPaint(PicBox);
}
void TzLParamsForm::Line1EditChange(ui::Component*) {
    PicBoxPaint(PicBox);
}
void TzLParamsForm::Line2EditChange(ui::Component*) {
    PicBoxPaint(PicBox);
}
void TzLParamsForm::Line3EditChange(ui::Component*) {
    PicBoxPaint(PicBox);
}

void TzLParamsForm::Line1EditKeyDown(ui::Component*, ui::Word& Key, ui::ShiftState Shift) {
    InsertSpecialSymbol(*this, *Line1Edit, Key, Shift);
}
void TzLParamsForm::Line2EditKeyDown(ui::Component*, ui::Word& Key, ui::ShiftState Shift) {
    InsertSpecialSymbol(*this, *Line2Edit, Key, Shift);
}
void TzLParamsForm::Line3EditKeyDown(ui::Component*, ui::Word& Key, ui::ShiftState Shift) {
    InsertSpecialSymbol(*this, *Line3Edit, Key, Shift);
}
void TzLParamsForm::Line1EditKeyPress(ui::Component*, char& Key) {
    LimitLine(*this, *Line1Edit, Key);
}
void TzLParamsForm::Line2EditKeyPress(ui::Component*, char& Key) {
    LimitLine(*this, *Line2Edit, Key);
}
void TzLParamsForm::Line3EditKeyPress(ui::Component*, char& Key) {
    LimitLine(*this, *Line3Edit, Key);
}

// ---- the entry -------------------------------------------------------------

namespace {

// Sizes the icon list of a special-object channel to the icons its caller
// gave: a short list when they are fewer than its height holds.
void SizeSpecialIconList(TzLParamsForm& f, const ui::ImageList& images) {
    const int count = images.Count(), w = images.Width(), h = images.Height();
    if (count * h < PicViewListHeight) {
        f.PicViewList->SetWidth(static_cast<int>(w * 1.3));
        f.PicViewList->SetHeight(count * h + w / 3);
    } else {
        f.PicViewList->SetHeight(PicViewListHeight);
        f.PicViewList->SetWidth(static_cast<int>(w * 1.7));
    }
}

// List view, preview panel, the current icon and the three lines, before the
// dialog shows.
void PrepareDescriptionGroup(TzLParamsForm& f, const TavChannel& channel, float scale) {
    const int w = EditIconList->Width(), h = EditIconList->Height();
    f.PicViewList->SetSmallImages(EditIconList);
    f.PicViewList->Columns().Add()->SetWidth(static_cast<int>(w * 1.1));

    ui::Canvas& cv = f.PicBox->Canvas();
    cv.Font = f.PicBox->Font();
    f.PicPanel->SetHeight(static_cast<int>(5 * cv.TextHeight("W") + h * scale + 10));

    // A special-object channel takes FRAMES_IN for the D-input type; for
    // the others the list was chosen when the object box was filled.
    if (channel.EqvIndex == kSpecialObjectEqv) EditUsesFramesIn = channel.c_type == kTypeDInp ? 1 : 0;
    int found = -1;
    if (const rtl::StringList* refs = IconReferenceList(f))
        found = rtl::IndexOf(*refs, GetFixedText(channel.IconRef));
    if (found >= 0 && channel.Defined) {
        f.Line1Edit->SetText(GetFixedText(channel.cov_nm));
        f.Line2Edit->SetText(GetFixedText(channel.cov_ed));
        f.Line3Edit->SetText(GetFixedText(channel.cov_rem));
        EditIconIndex = found;
    } else {
        EditIconIndex = 0;
    }
    f.PicViewList->SetSelected(nullptr);
    f.PicBoxPaint(f.PicBox);
}

// The edited record from the closed dialog; a number that does not read
// raises before anything of the record is written.
TavChannel StoreDialog(const TzLParamsForm& f, TavChannel channel) {
    if (channel.EqvIndex >= 0) {
        const double lmin = ReadNumber(f.ParamGrid->Cells(3, 2)), lmax = ReadNumber(f.ParamGrid->Cells(4, 2));
        const double fmin = ReadNumber(f.ParamGrid->Cells(3, 1)), fmax = ReadNumber(f.ParamGrid->Cells(4, 1));
        const double k0 = ReadNumber(f.KoeffEdit->Text());
        channel.MeasObjectId = MeasObjectIdAt(f.DIzmObjCBox->ItemIndex());
        PutFixedText(channel.SensorName, f.DNameEdit->Text());
        channel.c_Lmin = lmin;
        channel.c_Lmax = lmax;
        PutFixedText(channel.MeasUnitText, f.ParamGrid->Cells(2, 2).substr(0, 9));
        channel.c_Fmin = fmin;
        channel.c_Fmax = fmax;
        channel.c_k0 = k0;
        channel.FromSensorDB = EditFromSensorDB;
    }
    // No icon selected, no reference for it, or one too long for the field
    // (a cut reference would name another icon): the old reference stays.
    const rtl::StringList* refs = IconReferenceList(f);
    if (refs && EditIconIndex >= 0 && static_cast<std::size_t>(EditIconIndex) < refs->size()) {
        const AnsiString& ref = (*refs)[static_cast<std::size_t>(EditIconIndex)];
        if (ref.size() < sizeof channel.IconRef) PutFixedText(channel.IconRef, ref);
    }
    PutFixedText(channel.cov_ed, f.Line2Edit->Text());
    PutFixedText(channel.cov_nm, f.Line1Edit->Text());
    PutFixedText(channel.cov_rem, f.Line3Edit->Text());
    channel.Defined = 1;
    channel.ProcessingType = 1;
    return channel;
}

} // namespace

TavChannel EditLogicalChannel(ui::Component* owner, TavChannel channel, int32_t index,
                              ui::ImageList* iconList, uint8_t* changed) {
    ui::Ptr<TzLParamsForm> form(new TzLParamsForm(owner));
    TzLParamsForm& f = *form;
    ui::StringGrid& grid = *f.ParamGrid;

    // The windows set the factor when they are created; a dialog opened
    // before any of them (factor 0) keeps its design.
    const float scale = UiScaleFactor > 0.0f ? UiScaleFactor : 1.0f;
    if (scale != 1.0f) {
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.SetColWidths(c, static_cast<int>(grid.ColWidths(c) * scale));
        for (int r = 0; r < grid.RowCount(); ++r)
            grid.SetRowHeights(r, static_cast<int>(grid.RowHeights(r) * scale));
        f.DIzmObjCBox->SetBounds(f.DIzmObjCBox->Left(), f.DIzmObjCBox->Top() - 3, f.DIzmObjCBox->Width() - 4,
                                 f.DIzmObjCBox->Height());
        f.ExtEqvEdBtn->SetBounds(f.ExtEqvEdBtn->Left() - 4, f.ExtEqvEdBtn->Top() - 1, f.ExtEqvEdBtn->Width(),
                                 f.ExtEqvEdBtn->Height());
        f.ExtIzmEdBtn->SetBounds(f.ExtIzmEdBtn->Left() - 4, f.ExtIzmEdBtn->Top() - 3, f.ExtIzmEdBtn->Width(),
                                 f.ExtIzmEdBtn->Height());
    }

    f.SetCaption(cp1251(" [ № ") + rtl::IntToStr(index + 1) + ",  " + GetFixedText(channel.GR_NAME) +
                 rtl::IntToStr(channel.N_GR) + "] " + f.Caption());
    EditUsesFramesIn = 0;
    EditIconList = iconList;

    for (const auto& [c, r] : {std::pair{3, 1}, {4, 1}, {3, 2}, {4, 2}})
        grid.SetCells(c, r, "0");
    f.KoeffEdit->SetText("0");

    EditFromSensorDB = channel.FromSensorDB;
    PicViewListHeight = f.PicViewList->Height();
    EditEqvIndex = channel.EqvIndex;

    if (channel.EqvIndex == kSpecialObjectEqv) {
        grid.SetCells(1, 1, SpecialMeasObject.NAME);
        grid.SetCells(2, 1, SpecialMeasObject.BASE_ED);
        grid.SetCells(2, 2, SpecialMeasObject.BASE_ED);
        grid.SetCells(3, 2, "0");
        grid.SetCells(4, 2, "1");
        grid.SetCells(3, 1, "0");
        grid.SetCells(4, 1, "1");
        f.ExtIzmEdBtn->Hide();
        f.ExtEqvEdBtn->Hide();
        f.GroupBox1->SetEnabled(false);
        f.Label9->Hide();
        f.KoeffEdit->Hide();
        f.DNameEdit->Hide();
        if (iconList) {
            FillIconListView(*f.PicViewList, *iconList);
            SizeSpecialIconList(f, *iconList);
        }
    } else {
        for (const IzmObjInfo& o : MeasObjectTable)
            f.DIzmObjCBox->Items().Add(o.NAME);
        // An id that names no object (or none at all) selects the first.
        const int found = channel.MeasObjectId >= 0 ? FindMeasObjectIndex(channel.MeasObjectId) : -1;
        f.DIzmObjCBox->SetItemIndex(found >= 0 ? found : (MeasObjectTable.empty() ? -1 : 0));
        EditUsesFramesIn = channel.c_type == kTypeL || channel.c_type == kTypeRtdTc ? 1 : 0;
        f.DIzmObjCBoxChange(&f);
    }

    if (channel.EqvIndex >= 0) {
        const EqvInfo* e = EquivAt(channel.EqvIndex);
        grid.SetCells(1, 1, e ? e->NAME : AnsiString());
        f.ExtEqvEdBtn->SetEnabled(e && !e->ExtEdNames.empty());
        if (const IzmObjInfo* o = MeasObjectAt(FindMeasObjectIndex(channel.MeasObjectId)))
            f.ExtIzmEdBtn->SetEnabled(!o->ExtEdNames.empty());
        grid.SetCells(2, 1, e ? e->BASE_ED : AnsiString());
    } else {
        f.DatchikBtn->SetEnabled(false);
    }

    if (channel.ProcessingType > 1) return channel;

    EditEqvIndex = channel.EqvIndex;
    EditEqvUnitsIndex = channel.EqvUnitsIndex;
    EditPhysMin = channel.MIN;
    EditPhysMax = channel.MAX;

    if (channel.Defined) {
        f.DNameEdit->SetText(GetFixedText(channel.SensorName));
        grid.SetCells(3, 1, NumberText(channel.c_Fmin));
        grid.SetCells(4, 1, NumberText(channel.c_Fmax));
        grid.SetCells(3, 2, NumberText(channel.c_Lmin));
        grid.SetCells(4, 2, NumberText(channel.c_Lmax));
        f.KoeffEdit->SetText(NumberText(channel.c_k0));
    }
    f.ValidateLParams();

    if (!iconList || iconList->Count() == 0) {
        ui::app().MessageBox(cp1251("Список иконок пуст!"), cp1251("Ошибка!"));
        return channel;
    }

    PrepareDescriptionGroup(f, channel, scale);

    if (changed) *changed = 0;
    if (f.ShowModal() != ui::mrOk) return channel;
    const TavChannel edited = StoreDialog(f, channel);
    if (changed) *changed = 1;
    return edited;
}
