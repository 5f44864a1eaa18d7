// The special symbol picker TzSpecSymbForm and its entry PickSpecialSymbol:
// the symbols of the ini file's table in a grid, the one picked coming back
// as the text to insert. Used by the description lines of the logical
// channel dialog (Ctrl+I).
#pragma once
#include "platform/rtl/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringGrid.h"

class TzSpecSymbForm : public ui::TForm {
  public:
    // Builds the designed form (96 pixels per inch) and fills the grid from
    // SpecSymbolTable: captions in row 0, one row per symbol below.
    explicit TzSpecSymbForm(ui::Component* owner);

    ui::Bevel* Bevel1;
    ui::Panel* Panel1;
    ui::StringGrid* StringGrid1; // "Шифр", "Код", "Комментарий"
    ui::Button* BitBtn1;         // "OK"
    ui::Button* BitBtn2;         // "Отмена"
};

// Runs a new picker modally. OK gives SpecSymbolPrefix followed by the
// symbol of the selected row; any other way of closing, and OK over an empty
// table, give the empty text. The picker stays, hidden, until its owner is
// freed (each call makes another); without an owner it is freed at once.
rtl::AnsiString PickSpecialSymbol(ui::Component* owner);
