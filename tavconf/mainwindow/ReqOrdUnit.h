// The poll order dialog TReqOrdForm and its entry ShowReqOrderDialog: the
// converter's poll priority list edited as one grid column per poll
// position. Opened by the main window's button "Изменить порядок".
#pragma once
#include <cstdint>

#include "platform/rtl/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringGrid.h"

// Runs the dialog modally over `entries` poll positions (a negative count
// counts as none) with the entries of `orderList`; cells beyond the list
// start empty and entries beyond `entries` are not shown. OK replaces the
// list with exactly `entries` cell texts and returns 1; Cancel or the title
// bar leave it untouched and return 0. A cell left empty at OK is stored
// as "0" (no channel), since every reader of the list needs a number.
int32_t ShowReqOrderDialog(ui::Component* owner, int32_t entries, int32_t maxChannel,
                           rtl::StringList& orderList);

// Row 0 of StringGrid1 holds the poll positions 1 to n, row 1 the entries.
class TReqOrdForm : public ui::TForm {
  public:
    explicit TReqOrdForm(ui::Component* owner);

    ui::Bevel* Bevel1;
    ui::StringGrid* StringGrid1;
    ui::Button* BitBtn1; // "ОК"
    ui::Button* BitBtn2; // "Отмена"

    // Only digits are taken, and none in the last column.
    void StringGrid1KeyPress(ui::Component* Sender, char& Key);
    // A number above the largest channel number becomes "0".
    void StringGrid1KeyUp(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
};

// The largest channel number the key-up check allows; set by every
// ShowReqOrderDialog.
extern int32_t ReqOrdMaxChannel;
