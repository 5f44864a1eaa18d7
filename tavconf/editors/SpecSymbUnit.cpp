// The special symbol picker.
#include "tavconf/editors/SpecSymbUnit.h"

#include "platform/rtl/Numbers.h"
#include "tavconf/project/Globals.h"

using rtl::cp1251;

// Turns one row of SpecSymbolTable, chosen in a modal grid, into text for the caller. The
// constructor copies the whole table into the grid, so a picker shows the symbols as they stood
// when it was made. PickSpecialSymbol then reads the answer back from column 0 of the grid, not
// from the table, so the symbol must stay in that column.
TzSpecSymbForm::TzSpecSymbForm(ui::Component* owner) : ui::TForm(owner) {
    SetName("zSpecSymbForm");
    SetDesignPpi(96);
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    SetClientWidth(324);
    SetClientHeight(428);
    SetCaption(cp1251("Выберите спецсимвол:"));
    SetFont(ui::Font{.Name = "MS Sans Serif", .Height = -11, .Style = 0, .Color = ui::clWindowText});

    Bevel1 = ui::Make<ui::Bevel>(this, "Bevel1", {6, 3, 314, 383});
    Bevel1->SetShape(ui::bsFrame);
    Panel1 = ui::Make<ui::Panel>(this, "Panel1", {16, 8, 297, 369});
    Panel1->SetBevelOuter(ui::bvNone);

    StringGrid1 = ui::Make<ui::StringGrid>(Panel1, "StringGrid1", {1, 8, 288, 353});
    StringGrid1->SetColor(ui::clBtnHighlight);
    StringGrid1->SetColCount(3);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetDefaultRowHeight(20);
    StringGrid1->SetColWidths(0, 36);
    StringGrid1->SetColWidths(1, 39);
    StringGrid1->SetColWidths(2, 187);
    StringGrid1->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine |
                            ui::goRowSelect | ui::goThumbTracking);
    StringGrid1->SetScrollBars(ui::ssVertical);

    BitBtn1 = ui::Make<ui::Button>(this, "BitBtn1", {42, 397, 75, 25}, "OK");
    BitBtn1->SetModalResult(ui::mrOk);
    BitBtn2 = ui::Make<ui::Button>(this, "BitBtn2", {203, 397, 75, 25}, cp1251("Отмена"));
    BitBtn2->SetModalResult(ui::mrCancel);

    // One row more than there are symbols, for the captions: 5 symbols give 6 rows, and table
    // entry i stands in row i + 1.
    StringGrid1->SetRowCount(1 + static_cast<int>(SpecSymbolTable.size()));
    StringGrid1->SetCells(0, 0, cp1251("Шифр"));
    StringGrid1->SetCells(1, 0, cp1251("Код"));
    StringGrid1->SetCells(2, 0, cp1251("Комментарий"));
    for (std::size_t i = 0; i < SpecSymbolTable.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        StringGrid1->SetCells(0, row, SpecSymbolTable[i].Symbol);
        StringGrid1->SetCells(1, row, rtl::IntToStr(SpecSymbolTable[i].Code));
        StringGrid1->SetCells(2, row, SpecSymbolTable[i].Comment);
    }
    // Starts the selection on the first symbol. An empty table has only row 0, so there is no row
    // 1 to select.
    if (!SpecSymbolTable.empty()) StringGrid1->SetRow(1);
    Loaded();
}

rtl::AnsiString PickSpecialSymbol(ui::Component* owner) {
    // The form belongs to the caller's dialog and is freed with it.
    auto* form = new TzSpecSymbForm(owner);
    // Owns the form only when there is no owner, and then frees it on each return path. With an
    // owner it holds null, so the form is not deleted twice.
    ui::Ptr<TzSpecSymbForm> orphan(owner ? nullptr : form);
    if (form->ShowModal() != ui::mrOk) return {};
    const ui::StringGrid& grid = *form->StringGrid1;
    // With an empty table only the caption row is there: nothing to insert.
    if (grid.RowCount() <= grid.FixedRows() || grid.Row() < grid.FixedRows()) return {};
    return SpecSymbolPrefix + grid.Cells(0, grid.Row());
}
