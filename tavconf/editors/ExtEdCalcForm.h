// The extra-units dialog (TzExtEdCalcForm) and its entry ShowExtUnitsDialog:
// a range shown in the base unit and every extra unit at once. Used by the
// sensor record dialog (selectable) and the logical channel parameters dialog.
#pragma once
#include "platform/rtl/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringGrid.h"
#include <cstdint>

// Runs the dialog modally. The three lists hold one entry per extra unit, in
// the same order; unitIndex lies between 0 and their size.
// - Selectable with unitIndex k > 0: the range is first converted in place to
//   the base unit with to-base formula k (the caller's values stay converted
//   even on Cancel), and on OK unitIndex receives the unit the user picked.
// - Not selectable: the incoming range is taken as base values; unitIndex is
//   never written.
// On OK, rangeMin/rangeMax receive the values of the selected unit's row and
// `changed` whether the user typed or picked a unit; on Cancel nothing more
// is written. A row cell that does not read as a number at OK raises
// rtl::EConvertError and writes none of them.
void ShowExtUnitsDialog(ui::Component* owner, const rtl::AnsiString& caption,
                        const rtl::AnsiString& baseUnitName, const rtl::StringList& unitNames,
                        const rtl::StringList& toBaseFormulas, const rtl::StringList& fromBaseFormulas,
                        double& rangeMin, double& rangeMax, bool selectable, int32_t& unitIndex,
                        uint8_t& changed);

// The '-' rule of a value cell at a key release, on the grid's current cell:
// a '-' that is not the first character is removed and the result is true
// (the key did nothing else); of two '-' at the start the second is removed.
bool RemoveMisplacedMinus(ui::StringGrid& grid);
// The key filter of a value cell at a key press, on the grid's current cell:
// six decimals, any first character, the caret taken as standing at the end
// (a '-' as standing at the start).
void FilterGridValueKey(const ui::StringGrid& grid, char& key);

// The dialog form. Grid row u + 1 holds unit u (0 the base unit, k the k-th
// extra unit); column 1 the minimum, column 2 the maximum, as '.' texts.
class TzExtEdCalcForm : public ui::TForm {
  public:
    explicit TzExtEdCalcForm(ui::Component* owner);

    ui::Bevel* Bevel1;
    ui::StringGrid* StringGrid1;
    ui::Button* BitBtn2; // "ОК"
    ui::Button* BitBtn1; // "Отмена"

    // Dialog state while the form runs.
    rtl::StringList UnitNames; // base unit first
    rtl::StringList ToBaseFormulas;
    rtl::StringList FromBaseFormulas;
    bool Selectable = false;
    int32_t SelectedUnit = 0;
    uint8_t ChangedFlag = 0;

    void StringGrid1DrawCell(ui::Component* Sender, int ACol, int ARow, ui::Rect Rect,
                             ui::GridDrawState State);
    void StringGrid1KeyPress(ui::Component* Sender, char& Key);
    void StringGrid1KeyUp(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void StringGrid1MouseMove(ui::Component* Sender, ui::ShiftState Shift, int X, int Y);
    void StringGrid1MouseUp(ui::Component* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X,
                            int Y);

  private:
    // The unit name in column 0 under a grid point that a click would select,
    // as its unit index; -1 when none.
    int SelectableUnitAt(int x, int y) const;
};
