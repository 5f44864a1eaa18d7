// The sensor record dialog: one DatchikInfo edited in a small grid, with the
// extra-units dialog for either range.
#include "tavconf/sensordb/AddEditDatUnit.h"

#include "platform/rtl/Numbers.h"
#include "platform/ui/App.h"
#include "tavconf/editors/ExtEdCalcForm.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/TextRoutines.h"
#include "tavconf/sensordb/SensorDB.h"

using rtl::AnsiString;
using rtl::cp1251;

namespace {

// Row 0 holds the headings and column 0 the row captions. Column 1 takes the names, so a range's
// values sit at (kMinCol, row) and (kMaxCol, row). These positions must agree with the headings in
// ParamGridDrawCell.
constexpr int kEqvRow = 1, kIzmRow = 2;
constexpr int kUnitsCol = 2, kMinCol = 3, kMaxCol = 4;

// Cells carry '.' whatever the locale: with ',' as the separator 2.5 is formatted as "2,5" and
// stored as "2.5". ReadNumber and StrictNumber turn it back, so a cell should be filled through
// here and read through one of them.
AnsiString CellNumber(double v) {
    return DecSepToPoint(rtl::FloatToStr(v));
}

// The reader for text still being typed: an empty or half-written number gives false instead of an
// exception, which suits a check run at each key released.
bool ReadNumber(const AnsiString& text, double& v) {
    return rtl::TryStrToFloat(PointToDecSep(text), v);
}
// The reader for values about to be used: text that is no number raises a conversion error instead
// of passing on a made-up value.
double StrictNumber(const AnsiString& text) {
    return rtl::StrToFloat(PointToDecSep(text));
}

// The name of unit `index` (0 the base unit); false for an index that names
// no unit, whose cell is then left as it is.
bool UnitName(const AnsiString& base, const rtl::StringList& names, int32_t index, AnsiString& out) {
    if (index < 0) return false;
    if (index == 0) {
        out = base;
        return true;
    }
    // Index 0 is taken by the base unit, so the extra names count from 1: with two names, index 2
    // gives names[1] and index 3 is refused.
    if (static_cast<std::size_t>(index) > names.size()) return false;
    out = names[static_cast<std::size_t>(index) - 1];
    return true;
}

// The index is a position in EquivTable. A combo box without a choice reports -1 and so ends here
// as a null pointer, which callers must test. The result points into the table and must not be
// kept across a change of it.
const EqvInfo* EquivalentAt(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < EquivTable.size()
               ? &EquivTable[static_cast<std::size_t>(index)]
               : nullptr;
}

// Unlike an equivalent, a measured object is named by an identifier that has to be looked up, not
// by its table position. An unknown identifier gives null.
const IzmObjInfo* MeasObjectById(int32_t id) {
    const int i = FindMeasObjectIndex(id);
    return i >= 0 ? &MeasObjectTable[static_cast<std::size_t>(i)] : nullptr;
}

// The small plus sign of the extra-units buttons.
ui::Bitmap PlusGlyph() {
    ui::Bitmap b(16, 16);
    ui::Canvas& cv = b.Canvas();
    // The background goes first because it covers the whole bitmap. The two bars, each 2 by 10
    // pixels, then cross at the centre (8, 8).
    cv.Brush.Color = ui::clBtnFace;
    cv.FillRect({0, 0, 16, 16});
    cv.Brush.Color = ui::clMaroon;
    cv.FillRect({7, 3, 9, 13});
    cv.FillRect({3, 7, 13, 9});
    return b;
}

} // namespace

// Builds the controls and connects their events, but puts no record data in them; EditSensorRecord
// does that before showing the form.
TzAddDatForm::TzAddDatForm(ui::Component* owner) : ui::TForm(owner) {
    SetName("zAddDatForm");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    SetClientWidth(620);
    SetClientHeight(210);
    SetFont(ui::Font{.Name = "MS Sans Serif", .Height = -14, .Style = 0, .Color = ui::clWindowText});
    const ui::Font inner{.Name = "MS Sans Serif", .Height = -15, .Style = 0, .Color = ui::clWindowText};

    GroupBox1 = ui::Make<ui::GroupBox>(this, "GroupBox1", {9, 7, 601, 154});
    GroupBox1->SetFont(
        ui::Font{.Name = "MS Sans Serif", .Height = -14, .Style = ui::fsBold, .Color = ui::clWindowText});

    ParamGrid = ui::Make<ui::StringGrid>(GroupBox1, "ParamGrid", {10, 20, 582, 91});
    ParamGrid->SetFont(inner);
    ParamGrid->SetColCount(5);
    ParamGrid->SetRowCount(3);
    ParamGrid->SetFixedCols(1);
    ParamGrid->SetFixedRows(1);
    ParamGrid->SetDefaultRowHeight(22);
    const int widths[] = {91, 118, 79, 78, 76};
    for (int c = 0; c < 5; ++c)
        ParamGrid->SetColWidths(c, widths[c]);
    // Editing starts switched on, and ParamGridSelectCell then switches it for each cell entered.
    ParamGrid->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine |
                          ui::goEditing);
    ParamGrid->OnDrawCell = [this](ui::Component* s, int c, int r, ui::Rect rect, ui::GridDrawState st) {
        ParamGridDrawCell(s, c, r, rect, st);
    };
    // The key travels by reference, so the handler can replace it or set it to 0 to swallow it.
    ParamGrid->OnKeyPress = [this](ui::Component* s, char& k) { ParamGridKeyPress(s, k); };
    ParamGrid->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        ParamGridKeyUp(s, k, sh);
    };
    ParamGrid->OnSelectCell = [this](ui::Component* s, int c, int r, bool& can) {
        ParamGridSelectCell(s, c, r, can);
    };

    EqvNameCBox = ui::Make<ui::ComboBox>(GroupBox1, "EqvNameCBox", {124, 50, 149, 24});
    EqvNameCBox->SetFont(inner);
    EqvNameCBox->SetItemHeight(16);
    EqvNameCBox->OnChange = [this](ui::Component* s) { EqvNameCBoxChange(s); };

    const ui::Font buttonFont{
        .Name = "MS Sans Serif", .Height = -20, .Style = ui::fsBold, .Color = ui::clMaroon};
    const ui::Bitmap glyph = PlusGlyph();
    ExtEqvEdBtn = ui::Make<ui::Button>(GroupBox1, "ExtEqvEdBtn", {347, 50, 22, 26});
    ExtIzmEdBtn = ui::Make<ui::Button>(GroupBox1, "ExtIzmEdBtn", {347, 79, 22, 26});
    for (ui::Button* b : {ExtEqvEdBtn, ExtIzmEdBtn}) {
        b->SetHint(cp1251("Дополнительные единицы "));
        b->SetShowHint(true);
        b->SetFont(buttonFont);
        b->SetGlyph(glyph);
    }
    ExtEqvEdBtn->OnClick = [this](ui::Component* s) { ExtEqvEdBtnClick(s); };
    ExtIzmEdBtn->OnClick = [this](ui::Component* s) { ExtIzmEdBtnClick(s); };

    Label12 = ui::Make<ui::Label>(GroupBox1, "Label12", {11, 119, 100, 18}, cp1251("Наименование "));
    Label12->SetFont(inner);
    DNameEdit = ui::Make<ui::Edit>(GroupBox1, "DNameEdit", {124, 116, 212, 26});
    DNameEdit->SetFont(inner);
    DNameEdit->SetHint(cp1251("Наименование датчика "));
    DNameEdit->SetShowHint(true);
    DNameEdit->OnKeyPress = [this](ui::Component* s, char& k) { DNameEditKeyPress(s, k); };
    DNameEdit->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        DNameEditKeyUp(s, k, sh);
    };

    Label11 = ui::Make<ui::Label>(GroupBox1, "Label11", {366, 119, 90, 18}, cp1251("Погрешность "));
    Label11->SetFont(inner);
    KoeffEdit = ui::Make<ui::Edit>(GroupBox1, "KoeffEdit", {464, 116, 128, 24});
    KoeffEdit->SetFont(inner);
    KoeffEdit->SetHint(cp1251("Погрешность датчика "));
    KoeffEdit->SetShowHint(true);
    KoeffEdit->OnKeyPress = [this](ui::Component* s, char& k) { KoeffEditKeyPress(s, k); };
    // The coefficient is checked at every key released, as the name is.
    KoeffEdit->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        DNameEditKeyUp(s, k, sh);
    };

    OkBtn = ui::Make<ui::Button>(this, "OkBtn", {128, 172, 92, 30}, "OK");
    OkBtn->SetModalResult(ui::mrOk);
    BitBtn1 = ui::Make<ui::Button>(this, "BitBtn1", {404, 172, 92, 30}, cp1251("Отмена"));
    // Not the form's Cancel button: Esc does not close this dialog.
    BitBtn1->SetModalResult(ui::mrCancel);
    Loaded();
}

// Decides whether OK can be pressed, which is what keeps unusable input from reaching the strict
// reads after the dialog closes. It must run after each change to a number or the name, whether
// typed or set by code.
void TzAddDatForm::ValidateSensorInput() {
    double izmMin = 0, izmMax = 0, eqMin = 0, eqMax = 0, koeff = 0;
    // The chain stops at the first text that is no number, leaving later values at 0. The order
    // test therefore looks at `numbers` first and never compares those zeros.
    const bool numbers = ReadNumber(ParamGrid->Cells(kMinCol, kIzmRow), izmMin) &&
                         ReadNumber(ParamGrid->Cells(kMaxCol, kIzmRow), izmMax) &&
                         ReadNumber(ParamGrid->Cells(kMinCol, kEqvRow), eqMin) &&
                         ReadNumber(ParamGrid->Cells(kMaxCol, kEqvRow), eqMax) &&
                         ReadNumber(KoeffEdit->Text(), koeff);
    // Equal limits pass: 5 and 5 is accepted, 5 and 4 disables OK.
    const bool ordered = numbers && izmMin <= izmMax && eqMin <= eqMax;
    // A name of spaces alone counts as empty.
    OkBtn->SetEnabled(ordered && !rtl::Trim(DNameEdit->Text()).empty());
}

void TzAddDatForm::EqvNameCBoxChange(ui::Component*) {
    if (const EqvInfo* e = EquivalentAt(EqvNameCBox->ItemIndex()))
        ParamGrid->SetCells(kUnitsCol, kEqvRow, e->BASE_ED);
    // The unit index refers to the names of the equivalent chosen before, so it goes back to 0,
    // the base unit just written to the cell. The limits are left as they stand, without
    // conversion.
    EqEd = 0;
}

void TzAddDatForm::KoeffEditKeyPress(ui::Component*, char& Key) {
    // With the limit of 6, "1.234567" still takes a digit at its end, since exactly six follow the
    // point; after that, digits are refused from the point onwards. A minus is accepted at the
    // very start only, and a typed ',' becomes '.'.
    Key = FilterNumericKey(Key, KoeffEdit->Text(), KoeffEdit->SelStart(), 6, false);
}

void TzAddDatForm::DNameEditKeyPress(ui::Component*, char& Key) {
    // At 28 characters one more goes in; from 29 on, just Backspace gets through.
    if (DNameEdit->Text().size() >= 29 && Key != '\b') Key = 0;
}

// Runs on release rather than on press because the edit's text then already includes the typed
// character.
void TzAddDatForm::DNameEditKeyUp(ui::Component*, ui::Word&, ui::ShiftState) {
    ValidateSensorInput();
}

void TzAddDatForm::ParamGridDrawCell(ui::Component*, int ACol, int ARow, ui::Rect Rect,
                                     ui::GridDrawState State) {
    ui::Canvas& cv = ParamGrid->Canvas();
    const unsigned centred = ui::tfCenter | ui::tfVCenter | ui::tfSingleLine;
    static const char* const headers[] = {"", "Имя", "Единицы", "Min", "Max"};
    // Headings come from the array, not from the cells, so another column needs another entry
    // there.
    if (ARow == 0 && ACol >= 1) {
        cv.DrawText(Rect, cp1251(headers[ACol]), centred);
        return;
    }
    if (ACol == 0 && (ARow == kEqvRow || ARow == kIzmRow)) {
        cv.DrawText(Rect, cp1251(ARow == kEqvRow ? "Эквивалент" : "Объект измер."), centred);
        return;
    }
    // Replaces the highlight colours so that the selected cell looks like its neighbours. This has
    // to precede FillRect, which paints with the brush set here.
    if (State & ui::gdSelected) {
        cv.Brush.Color = ParamGrid->Color();
        cv.Font.Color = ParamGrid->Font().Color;
    }
    cv.FillRect(Rect);
    cv.DrawText(Rect, ParamGrid->Cells(ACol, ARow), centred);
}

void TzAddDatForm::ParamGridKeyPress(ui::Component*, char& Key) {
    FilterGridValueKey(*ParamGrid, Key);
}

void TzAddDatForm::ParamGridKeyUp(ui::Component*, ui::Word&, ui::ShiftState) {
    // Typed numbers live in these two columns, so a key released elsewhere cannot alter the
    // outcome of the check.
    if (ParamGrid->Col() != kMinCol && ParamGrid->Col() != kMaxCol) return;
    if (RemoveMisplacedMinus(*ParamGrid)) return;
    ValidateSensorInput();
}

void TzAddDatForm::ParamGridSelectCell(ui::Component*, int ACol, int ARow, bool& CanSelect) {
    // The equivalent's name is picked from the combo box, so entering its cell hands the focus
    // over.
    if (ACol == 1 && ARow == kEqvRow) EqvNameCBox->SetFocus();
    const ui::GridOptions o = ParamGrid->Options();
    // The whole || expression is the condition of the ?: operator. Names and units cannot be
    // typed, as they come from the tables, while the limits can; the other grid options are
    // carried over unchanged.
    ParamGrid->SetOptions(ACol == 1 || ACol == kUnitsCol ? o & ~ui::goEditing : o | ui::goEditing);
    CanSelect = true;
}

// Shared by both ranges. The unit index is a reference to the form's EqEd or IzmEd, so a choice
// made in the units dialog lands directly in the member that EditSensorRecord later reads.
void TzAddDatForm::EditRowUnits(int row, const AnsiString& caption, const AnsiString& baseUnit,
                                const rtl::StringList& names, const rtl::StringList& toBase,
                                const rtl::StringList& fromBase, int32_t& unitIndex) {
    // Both limits are read before the dialog opens, so a cell that is no number raises while
    // nothing has been altered yet.
    double minimum = StrictNumber(ParamGrid->Cells(kMinCol, row));
    double maximum = StrictNumber(ParamGrid->Cells(kMaxCol, row));
    uint8_t changed = 0;
    ShowExtUnitsDialog(this, caption, baseUnit, names, toBase, fromBase, minimum, maximum, true, unitIndex,
                       changed);
    if (!changed) return;
    AnsiString unit;
    if (UnitName(baseUnit, names, unitIndex, unit)) ParamGrid->SetCells(kUnitsCol, row, unit);
    ParamGrid->SetCells(kMinCol, row, CellNumber(minimum));
    ParamGrid->SetCells(kMaxCol, row, CellNumber(maximum));
    // Cells set by code cause no key event, so the check has to be called here.
    ValidateSensorInput();
}

void TzAddDatForm::ExtEqvEdBtnClick(ui::Component*) {
    // Goes by the current choice in the combo box, which may differ from the equivalent the record
    // came with.
    const EqvInfo* e = EquivalentAt(EqvNameCBox->ItemIndex());
    if (!e) return;
    EditRowUnits(kEqvRow, cp1251("Единицы эквивалента"), e->BASE_ED, e->ExtEdNames, e->ToBaseFormulas,
                 e->FromBaseFormulas, EqEd);
}

void TzAddDatForm::ExtIzmEdBtnClick(ui::Component*) {
    // The object cannot be changed in this dialog, so its identifier from the record is enough.
    const IzmObjInfo* m = MeasObjectById(ObjId);
    if (!m) return;
    EditRowUnits(kIzmRow, cp1251("Единицы объекта измерения"), m->BASE_ED, m->ExtEdNames, m->ToBaseFormulas,
                 m->FromBaseFormulas, IzmEd);
}

// Fills the form from the record, shows it modally and copies the result back. Returns 1 when OK
// was pressed and the record replaced, 0 when it was left untouched.
int32_t EditSensorRecord(ui::Component* owner, const AnsiString& caption, DatchikInfo& record) {
    ui::Ptr<TzAddDatForm> form(new TzAddDatForm(owner));
    TzAddDatForm& f = *form;
    ui::StringGrid& g = *f.ParamGrid;
    // A factor of 0 (no window has set it yet) would collapse the grid.
    if (UiScaleFactor != 1.0f && UiScaleFactor > 0.0f) {
        // Sizes are cut to whole pixels: at a factor of 1.25 a width of 79 becomes 98 and a row
        // height of 22 becomes 27.
        for (int c = 0; c < g.ColCount(); ++c)
            g.SetColWidths(c, static_cast<int>(g.ColWidths(c) * UiScaleFactor));
        for (int r = 0; r < g.RowCount(); ++r)
            g.SetRowHeights(r, static_cast<int>(g.RowHeights(r) * UiScaleFactor));
        // These shifts are fixed pixel amounts, not multiplied by the factor.
        f.EqvNameCBox->SetWidth(f.EqvNameCBox->Width() - 4);
        f.ExtEqvEdBtn->SetBounds(f.ExtEqvEdBtn->Left() - 4, f.ExtEqvEdBtn->Top() - 1, f.ExtEqvEdBtn->Width(),
                                 f.ExtEqvEdBtn->Height());
        f.ExtIzmEdBtn->SetBounds(f.ExtIzmEdBtn->Left() - 4, f.ExtIzmEdBtn->Top() - 3, f.ExtIzmEdBtn->Width(),
                                 f.ExtIzmEdBtn->Height());
    }
    f.SetCaption(caption);

    const EqvInfo* e = EquivalentAt(record.EqvIndex);
    const IzmObjInfo* m = MeasObjectById(record.ObjId);
    // Without extra units there is nothing to switch to, so the button is disabled.
    f.ExtEqvEdBtn->SetEnabled(e && !e->ExtEdNames.empty());
    f.ExtIzmEdBtn->SetEnabled(m && !m->ExtEdNames.empty());

    // Names are added in table order because the item index is used directly as EqvIndex, here and
    // when reading back. Sorting or filtering the list would assign the wrong equivalent.
    for (const EqvInfo& eqv : EquivTable)
        f.EqvNameCBox->Items().Add(eqv.NAME);
    if (e) {
        f.EqvNameCBox->SetItemIndex(record.EqvIndex);
        // Called for the base unit text, but it also sets EqEd to 0. The record's own unit text
        // and index must therefore be filled in after this.
        f.EqvNameCBoxChange(f.EqvNameCBox);
    }

    AnsiString unit;
    if (e && UnitName(e->BASE_ED, e->ExtEdNames, record.EqEd, unit)) g.SetCells(kUnitsCol, kEqvRow, unit);
    if (m) {
        g.SetCells(1, kIzmRow, m->NAME);
        if (UnitName(m->BASE_ED, m->ExtEdNames, record.IzmEd, unit)) g.SetCells(kUnitsCol, kIzmRow, unit);
    }
    // The grid shows units as text only, so their indices are kept in the form, where the unit
    // buttons can update them.
    f.IzmEd = record.IzmEd;
    f.EqEd = record.EqEd;
    f.ObjId = record.ObjId;

    f.DNameEdit->SetText(SensorName(record));
    g.SetCells(kMinCol, kEqvRow, CellNumber(record.EqMin));
    g.SetCells(kMaxCol, kEqvRow, CellNumber(record.EqMax));
    g.SetCells(kMinCol, kIzmRow, CellNumber(record.IzmMin));
    g.SetCells(kMaxCol, kIzmRow, CellNumber(record.IzmMax));
    f.KoeffEdit->SetText(CellNumber(record.Koeff));

    // Gives OK its proper state before the first key is pressed.
    f.ValidateSensorInput();
    if (f.ShowModal() != ui::mrOk) return 0;

    // Read everything before writing, so the record is never left half done.
    DatchikInfo edited = record;
    // Working on a copy also preserves the fields this dialog does not edit, such as ObjId.
    SetSensorName(edited, f.DNameEdit->Text());
    edited.IzmMin = StrictNumber(g.Cells(kMinCol, kIzmRow));
    edited.IzmMax = StrictNumber(g.Cells(kMaxCol, kIzmRow));
    edited.IzmEd = f.IzmEd;
    // Without a chosen equivalent (the record named none) the index stays.
    if (f.EqvNameCBox->ItemIndex() >= 0) edited.EqvIndex = f.EqvNameCBox->ItemIndex();
    edited.EqMin = StrictNumber(g.Cells(kMinCol, kEqvRow));
    edited.EqMax = StrictNumber(g.Cells(kMaxCol, kEqvRow));
    edited.EqEd = f.EqEd;
    edited.Koeff = StrictNumber(f.KoeffEdit->Text());
    record = edited;
    return 1;
}
