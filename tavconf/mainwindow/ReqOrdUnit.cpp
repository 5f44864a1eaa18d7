// The poll order dialog.
#include "tavconf/mainwindow/ReqOrdUnit.h"

#include <algorithm>

#include "platform/rtl/Numbers.h"
#include "platform/ui/App.h"

using rtl::AnsiString;
using rtl::cp1251;

int32_t ReqOrdMaxChannel = 0;

namespace {

// A cell's text as a poll entry: the project writer and the converter
// include file read every entry as a number, so a cell without one (left
// empty, its digits deleted) stands for no channel.
AnsiString EntryOfCell(const AnsiString& text) {
    int value = 0;
    // The number itself is not used, only whether there is one: "007" is kept as typed, while an
    // empty text becomes "0".
    return rtl::TryStrToInt(text, value) ? text : AnsiString("0");
}

} // namespace

TReqOrdForm::TReqOrdForm(ui::Component* owner) : ui::TForm(owner) {
    SetName("ReqOrdForm");
    SetCaption(cp1251("Порядок опроса токовых каналов"));
    SetBorderStyle(ui::bsToolWindow);
    SetPosition(ui::poDesigned);
    SetLeft(418);
    SetTop(387);
    SetClientWidth(655);
    SetClientHeight(161);
    SetFont(ui::Font{.Name = "MS Sans Serif", .Height = -14, .Style = 0, .Color = ui::clWindowText});

    Bevel1 = ui::Make<ui::Bevel>(this, "Bevel1", {6, 5, 641, 109});
    Bevel1->SetShape(ui::bsFrame);

    StringGrid1 = ui::Make<ui::StringGrid>(this, "StringGrid1", {15, 15, 621, 90});
    StringGrid1->SetDefaultColWidth(28);
    StringGrid1->SetRowCount(2);
    // No column is fixed because column 0 already holds the first poll entry; the fixed row keeps
    // the position numbers from being edited.
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine |
                            ui::goRangeSelect | ui::goEditing);
    StringGrid1->OnKeyPress = [this](ui::Component* s, char& k) { StringGrid1KeyPress(s, k); };
    StringGrid1->OnKeyUp = [this](ui::Component* s, ui::Word& k, ui::ShiftState sh) {
        StringGrid1KeyUp(s, k, sh);
    };

    BitBtn1 = ui::Make<ui::Button>(this, "BitBtn1", {97, 123, 93, 31}, cp1251("ОК"));
    BitBtn1->SetModalResult(ui::mrOk);
    BitBtn2 = ui::Make<ui::Button>(this, "BitBtn2", {462, 123, 92, 31}, cp1251("Отмена"));
    BitBtn2->SetModalResult(ui::mrCancel);
    Loaded();
}

void TReqOrdForm::StringGrid1KeyPress(ui::Component*, char& Key) {
    const bool digit = Key >= '0' && Key <= '9';
    // Setting Key to 0 discards the character. With ten columns, digits are accepted in columns 0
    // to 8 and dropped in column 9.
    if (!digit || StringGrid1->Col() == StringGrid1->ColCount() - 1) Key = 0;
}

void TReqOrdForm::StringGrid1KeyUp(ui::Component*, ui::Word&, ui::ShiftState) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const AnsiString text = StringGrid1->Cells(c, r);
    // An empty cell has no number to check. A text too long for an integer
    // is larger than any channel number.
    if (text.empty()) return;
    int value = 0;
    // Checked on key up because the cell does not yet hold the new character at key press. With a
    // largest channel of 16, "16" stays, and "17" turns into "0" once the second digit is entered.
    if (!rtl::TryStrToInt(text, value) || value > ReqOrdMaxChannel) StringGrid1->SetCells(c, r, "0");
}

int32_t ShowReqOrderDialog(ui::Component* owner, int32_t entries, int32_t maxChannel,
                           rtl::StringList& orderList) {
    const int n = std::max(0, static_cast<int>(entries));
    ui::Ptr<TReqOrdForm> form(new TReqOrdForm(owner));
    // Has to be set before ShowModal, since the key-up handler reads it while the dialog runs. It
    // is one global, not a value per form.
    ReqOrdMaxChannel = maxChannel;

    ui::StringGrid& grid = *form->StringGrid1;
    grid.SetColCount(n);
    for (int i = 0; i < n; ++i) {
        grid.SetCells(i, 0, rtl::IntToStr(i + 1));
        // Guards against reading past a shorter list: with 8 positions and 5 entries, columns 5 to
        // 7 stay empty and are stored as "0" on OK.
        if (static_cast<std::size_t>(i) < orderList.size())
            grid.SetCells(i, 1, orderList[static_cast<std::size_t>(i)]);
    }

    int32_t result = 0;
    // The list is changed only after OK, and the cells are read while the form that owns the grid
    // still exists. Clearing first drops old entries beyond n, and EntryOfCell also covers cells
    // that no key-up ever checked.
    if (form->ShowModal() == ui::mrOk) {
        orderList.clear();
        for (int i = 0; i < n; ++i)
            orderList.push_back(EntryOfCell(grid.Cells(i, 1)));
        result = 1;
    }
    return result;
}
