// The extra-units dialog: a range kept in step across a quantity's units.
#include "tavconf/editors/ExtEdCalcForm.h"

#include "platform/rtl/Numbers.h"
#include "platform/ui/App.h"
#include "tavconf/editors/Calctransunit.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/TextRoutines.h"

using rtl::AnsiString;
using rtl::cp1251;

namespace {

// A number as every cell shows it: general format, '.' as the point.
AnsiString CellNumber(double v) {
    return DecSepToPoint(rtl::FloatToStr(v));
}

// The formula of extra unit k (from 1). A unit the lists do not hold has the
// empty formula, which evaluates to the error value instead of reading past
// the list.
const AnsiString& FormulaOf(const rtl::StringList& list, int k) {
    static const AnsiString none;
    return k >= 1 && static_cast<std::size_t>(k) <= list.size() ? list[static_cast<std::size_t>(k) - 1]
                                                                : none;
}

double Convert(const rtl::StringList& formulas, int k, double v) {
    return EvaluateFormula(FormulaOf(formulas, k), "x", v);
}

bool ReadCell(const AnsiString& text, double& v) {
    return rtl::TryStrToFloat(PointToDecSep(text), v);
}

} // namespace

bool RemoveMisplacedMinus(ui::StringGrid& grid) {
    const int c = grid.Col(), r = grid.Row();
    AnsiString t = grid.Cells(c, r);
    const std::size_t minus = t.find('-');
    if (minus == AnsiString::npos) return false;
    if (minus > 0) {
        t.erase(minus, 1);
        grid.SetCells(c, r, t);
        return true;
    }
    const std::size_t second = t.find('-', 1);
    if (second != AnsiString::npos) {
        t.erase(second, 1);
        grid.SetCells(c, r, t);
    }
    return false;
}

void FilterGridValueKey(const ui::StringGrid& grid, char& key) {
    const AnsiString text = grid.Cells(grid.Col(), grid.Row());
    const int32_t caret = key == '-' ? 0 : static_cast<int32_t>(text.size()) - 1;
    key = FilterNumericKey(key, text, caret, 6, true);
}

TzExtEdCalcForm::TzExtEdCalcForm(ui::Component* owner) : ui::TForm(owner) {
    SetName("zExtEdCalcForm");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    SetClientWidth(398);
    SetClientHeight(287);
    SetFont(ui::Font{.Name = "MS Sans Serif", .Height = -14, .Style = 0, .Color = ui::clWindowText});

    Bevel1 = ui::Make<ui::Bevel>(this, "Bevel1", {2, 1, 391, 230});
    Bevel1->SetShape(ui::bsFrame);

    StringGrid1 = ui::Make<ui::StringGrid>(this, "StringGrid1", {10, 9, 375, 209});
    StringGrid1->SetColCount(3);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetColWidths(0, 69);
    StringGrid1->SetColWidths(1, 81);
    StringGrid1->SetColWidths(2, 80);
    StringGrid1->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine |
                            ui::goRangeSelect | ui::goEditing);
    StringGrid1->OnDrawCell = [this](ui::Component* s, int c, int r, ui::Rect rect, ui::GridDrawState st) {
        StringGrid1DrawCell(s, c, r, rect, st);
    };
    StringGrid1->OnKeyPress = [this](ui::Component* s, char& k) { StringGrid1KeyPress(s, k); };
    StringGrid1->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        StringGrid1KeyUp(s, k, sh);
    };
    StringGrid1->OnMouseMove = [this](ui::Component* s, ui::ShiftState sh, int x, int y) {
        StringGrid1MouseMove(s, sh, x, y);
    };
    StringGrid1->OnMouseUp = [this](ui::Component* s, ui::MouseButton b, ui::ShiftState sh, int x, int y) {
        StringGrid1MouseUp(s, b, sh, x, y);
    };

    BitBtn2 = ui::Make<ui::Button>(this, "BitBtn2", {52, 241, 92, 31}, cp1251("ОК"));
    BitBtn2->SetModalResult(ui::mrOk);
    BitBtn1 = ui::Make<ui::Button>(this, "BitBtn1", {272, 241, 92, 31}, cp1251("Отмена"));
    BitBtn1->SetCancel(true);
    BitBtn1->SetModalResult(ui::mrCancel);
    Loaded();
}

void TzExtEdCalcForm::StringGrid1DrawCell(ui::Component*, int ACol, int ARow, ui::Rect Rect,
                                          ui::GridDrawState) {
    ui::Canvas& cv = StringGrid1->Canvas();
    const unsigned centred = ui::tfCenter | ui::tfVCenter | ui::tfSingleLine;
    if (ARow == 0) {
        if (ACol == 1) cv.DrawText(Rect, "Min", centred);
        if (ACol == 2) cv.DrawText(Rect, "Max", centred);
        return;
    }
    if (ACol == 0) {
        const int unit = ARow - 1;
        if (static_cast<std::size_t>(unit) >= UnitNames.size()) return;
        const ui::Font saved = cv.Font;
        if (unit == 0) cv.Font.Style |= ui::fsBold | ui::fsUnderline;
        if (unit == SelectedUnit) cv.Font.Color = ui::clGreen;
        cv.DrawText(Rect, UnitNames[static_cast<std::size_t>(unit)], centred);
        cv.Font = saved;
        return;
    }
    cv.FillRect(Rect);
    cv.DrawText(Rect, StringGrid1->Cells(ACol, ARow), centred);
}

void TzExtEdCalcForm::StringGrid1KeyPress(ui::Component*, char& Key) {
    FilterGridValueKey(*StringGrid1, Key);
}

void TzExtEdCalcForm::StringGrid1KeyUp(ui::Component*, ui::Word&, ui::ShiftState) {
    // A '-' typed after the start is taken back without a recalculation.
    if (RemoveMisplacedMinus(*StringGrid1)) return;
    ChangedFlag = 1;

    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const AnsiString t = StringGrid1->Cells(c, r);
    const int extraUnits = static_cast<int>(UnitNames.size()) - 1;
    double v = 0.0;
    const bool readable = ReadCell(t, v);
    if (r == 1) {
        for (int k = 1; k <= extraUnits; ++k)
            StringGrid1->SetCells(c, k + 1,
                                  readable ? CellNumber(Convert(FromBaseFormulas, k, v)) : AnsiString());
        return;
    }
    const double base = readable ? Convert(ToBaseFormulas, r - 1, v) : 0.0;
    StringGrid1->SetCells(c, 1, readable ? CellNumber(base) : AnsiString());
    for (int k = 1; k <= extraUnits; ++k) {
        if (k + 1 == r) continue;
        StringGrid1->SetCells(c, k + 1,
                              readable ? CellNumber(Convert(FromBaseFormulas, k, base)) : AnsiString());
    }
}

int TzExtEdCalcForm::SelectableUnitAt(int x, int y) const {
    int c = -1, r = -1;
    StringGrid1->MouseToCell(x, y, c, r);
    if (c != 0 || r < 1 || r - 1 >= static_cast<int>(UnitNames.size()) || r - 1 == SelectedUnit) return -1;
    return r - 1;
}

void TzExtEdCalcForm::StringGrid1MouseMove(ui::Component*, ui::ShiftState, int X, int Y) {
    if (!Selectable) return;
    StringGrid1->SetCursor(SelectableUnitAt(X, Y) >= 0 ? ui::crHandPoint : ui::crDefault);
}

void TzExtEdCalcForm::StringGrid1MouseUp(ui::Component*, ui::MouseButton, ui::ShiftState, int X, int Y) {
    if (!Selectable) return;
    const int unit = SelectableUnitAt(X, Y);
    if (unit < 0) return;
    SelectedUnit = unit;
    ChangedFlag = 1;
    StringGrid1->Repaint();
}

void ShowExtUnitsDialog(ui::Component* owner, const AnsiString& caption, const AnsiString& baseUnitName,
                        const rtl::StringList& unitNames, const rtl::StringList& toBaseFormulas,
                        const rtl::StringList& fromBaseFormulas, double& rangeMin, double& rangeMax,
                        bool selectable, int32_t& unitIndex, uint8_t& changed) {
    ui::Ptr<TzExtEdCalcForm> form(new TzExtEdCalcForm(owner));
    TzExtEdCalcForm& f = *form;
    f.SetCaption(caption);
    f.Selectable = selectable;
    f.SelectedUnit = 0;
    f.ChangedFlag = 0;
    // An index beyond the units the lists hold is taken as the base unit.
    if (selectable && unitIndex > 0 && static_cast<std::size_t>(unitIndex) <= unitNames.size()) {
        f.SelectedUnit = unitIndex;
        rangeMin = Convert(toBaseFormulas, unitIndex, rangeMin);
        rangeMax = Convert(toBaseFormulas, unitIndex, rangeMax);
    }
    f.UnitNames.assign(1, baseUnitName);
    f.UnitNames.insert(f.UnitNames.end(), unitNames.begin(), unitNames.end());
    f.ToBaseFormulas = toBaseFormulas;
    f.FromBaseFormulas = fromBaseFormulas;

    ui::StringGrid& g = *f.StringGrid1;
    g.SetCells(1, 1, CellNumber(rangeMin));
    g.SetCells(2, 1, CellNumber(rangeMax));
    const int extraUnits = static_cast<int>(unitNames.size());
    g.SetRowCount(2 + extraUnits);
    // A factor of 0 (no window has set it yet) would collapse the grid.
    if (UiScaleFactor != 1.0f && UiScaleFactor > 0.0f) {
        for (int c = 0; c < g.ColCount(); ++c)
            g.SetColWidths(c, static_cast<int>(g.ColWidths(c) * UiScaleFactor));
        for (int r = 0; r < g.RowCount(); ++r)
            g.SetRowHeights(r, static_cast<int>(g.RowHeights(r) * UiScaleFactor));
    }
    for (int k = 1; k <= extraUnits; ++k) {
        g.SetCells(1, k + 1, CellNumber(Convert(fromBaseFormulas, k, rangeMin)));
        g.SetCells(2, k + 1, CellNumber(Convert(fromBaseFormulas, k, rangeMax)));
    }

    if (f.ShowModal() != ui::mrOk) return;
    const int s = f.SelectedUnit;
    const double newMin = rtl::StrToFloat(PointToDecSep(g.Cells(1, s + 1)));
    const double newMax = rtl::StrToFloat(PointToDecSep(g.Cells(2, s + 1)));
    rangeMin = newMin;
    rangeMax = newMax;
    changed = f.ChangedFlag;
    if (selectable) unitIndex = s;
}
