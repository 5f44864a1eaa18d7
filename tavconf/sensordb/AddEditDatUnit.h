// The sensor record dialog (TzAddDatForm) and its entry EditSensorRecord, by
// which the sensor database window adds and edits records.
#pragma once
#include "platform/rtl/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringGrid.h"
#include "tavconf.h"
#include <cstdint>

// Shows `record` in the dialog captioned `caption`. 1 when closed with OK (the
// record then holds the input; ObjId and the reserved bytes are kept), 0
// otherwise (the record is untouched). The record's EqvIndex must index
// EquivTable, its ObjId name a measured object, its units indices 0 or an
// existing extra unit; where one does not, its cells stay empty and its
// extra-units button disabled.
int32_t EditSensorRecord(ui::Component* owner, const rtl::AnsiString& caption, DatchikInfo& record);

// The dialog form. ParamGrid cell (column, row): row 1 the equivalent, row 2
// the measured object; column 2 the units, 3 Min, 4 Max ('.' texts).
class TzAddDatForm : public ui::TForm {
  public:
    explicit TzAddDatForm(ui::Component* owner);

    ui::GroupBox* GroupBox1;
    ui::StringGrid* ParamGrid;
    ui::ComboBox* EqvNameCBox;
    ui::Button* ExtEqvEdBtn;
    ui::Button* ExtIzmEdBtn;
    ui::Label* Label12;
    ui::Edit* DNameEdit;
    ui::Label* Label11;
    ui::Edit* KoeffEdit;
    ui::Button* OkBtn;
    ui::Button* BitBtn1;

    // Dialog state: the record's measured object and the units indices of
    // the measured range and of the signal range.
    int32_t ObjId = 0;
    int32_t IzmEd = 0;
    int32_t EqEd = 0;

    // Enables OkBtn exactly while the input is complete and consistent.
    void ValidateSensorInput();

    void EqvNameCBoxChange(ui::Component* Sender);
    void KoeffEditKeyPress(ui::Component* Sender, char& Key);
    void DNameEditKeyPress(ui::Component* Sender, char& Key);
    void DNameEditKeyUp(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void ParamGridDrawCell(ui::Component* Sender, int ACol, int ARow, ui::Rect Rect, ui::GridDrawState State);
    void ParamGridKeyPress(ui::Component* Sender, char& Key);
    void ParamGridKeyUp(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void ParamGridSelectCell(ui::Component* Sender, int ACol, int ARow, bool& CanSelect);
    void ExtEqvEdBtnClick(ui::Component* Sender);
    void ExtIzmEdBtnClick(ui::Component* Sender);

  private:
    // Shared by the two extra-units buttons: grid row 1 or 2 with its lists.
    void EditRowUnits(int row, const rtl::AnsiString& caption, const rtl::AnsiString& baseUnit,
                      const rtl::StringList& names, const rtl::StringList& toBase,
                      const rtl::StringList& fromBase, int32_t& unitIndex);
};
