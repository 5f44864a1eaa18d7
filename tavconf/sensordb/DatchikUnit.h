// The sensor database window (TzDatchikForm) and its entry ShowSensorDB. Used
// by the export _ChCfgSensorDB, the main window's database menu item (browse
// mode) and the logical channel parameters dialog (pick mode).
#pragma once
#include "platform/rtl/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringGrid.h"
#include "tavconf.h"
#include "tavconf/sensordb/SensorFilter.h"
#include <cstdint>
#include <memory>

// Opens the sensor database window modally on the measured object whose
// OBJ_ID is `objectId` (the first object when none has it).
// - eqvIndex < 0: browse mode (callers pass -1, 0, 0.0, 0.0).
// - eqvIndex >= 0: pick mode, the filter fixed to that equivalent and to the
//   units eqvUnitsIndex (-1 any units); a range end that is not -999999.0
//   fixes a lower (rangeMin) or upper (rangeMax) bound of the signal range.
// On OK the whole database is saved and the result is a new copy of the
// record on the current row with both ranges in base units (IzmEd and EqEd 0);
// objectId then holds the OBJ_ID of the object the record belongs to. The
// result is empty (and objectId untouched) when the window is cancelled,
// closes with no record shown, or its save fails (reported in a box). The
// caller owns the copy: it is a unique_ptr, so it frees itself. A database
// file that exists but cannot be read raises its runtime error out of the call.
std::unique_ptr<DatchikInfo> ShowSensorDB(int32_t& objectId, ui::Component* owner, int32_t eqvIndex,
                                          int32_t eqvUnitsIndex, double rangeMin, double rangeMax);

// A text read as a decimal number with ',' or '.' as its point (only the
// first one before any exponent counts as the point); at most 62 characters
// are read; the empty text is 0.0. Raises rtl::EConvertError otherwise.
double ParseDecimalText(const rtl::AnsiString& text);

class TzDatchikForm;
// A new filter with the conditions of the window's filter panel.
std::unique_ptr<DBFilter> BuildDBFilter(const TzDatchikForm& form);

// The window. Grid row r > 0 shows one record of the group of the object
// selected in TypeComboBox; column 9 (zero width) holds its position.
class TzDatchikForm : public ui::TForm {
  public:
    explicit TzDatchikForm(ui::Component* owner);

    ui::Label* Label1;
    ui::ComboBox* TypeComboBox;
    ui::CheckBox* FilterCBox;
    ui::GroupBox* FilterGrBox;
    ui::ComboBox* NameFltTypeCBox;
    ui::Edit* FltNameEdit;
    ui::CheckBox* FltBaseIzmCBox;
    ui::ComboBox* IzmMinFltTypeCBox;
    ui::ComboBox* IzmMaxFltTypeCBox;
    ui::Edit* FltIzmMinEdit;
    ui::Edit* FltIzmMaxEdit;
    ui::ComboBox* FltIzmEdCBox;
    ui::Label* BaseIzmEdLabel;
    ui::ComboBox* EqvNameCBox;
    ui::CheckBox* FltBaseEqCBox;
    ui::ComboBox* EqMinFltTypeCBox;
    ui::ComboBox* EqMaxFltTypeCBox;
    ui::Edit* EqMinEdit;
    ui::Edit* EqMaxEdit;
    ui::ComboBox* EqEdCBox;
    ui::Label* BaseEqEdLabel;
    ui::ComboBox* KoefFltTypeCBox;
    ui::Edit* KoeffEdit;
    ui::SpeedButton* ApplyFilterBtn;
    ui::SpeedButton* DisFltBtn;
    ui::Bevel* Bevels[11]; // Bevel1 (the frame) to Bevel11
    ui::Panel* BkGrPanel;
    ui::StringGrid* DBStrGrid;
    ui::GroupBox* UnitOpGrBox;
    ui::Button* AddBtn;
    ui::Button* EditBtn;
    ui::Button* DelBtn;
    ui::Button* DelSelBtn;
    ui::Button* BitBtn1; // "OK"
    ui::Button* BitBtn2; // "Отмена"

    // Shows the records of group g that match the filter (all without one).
    void FillSensorGrid(int32_t group, const DBFilter* filter);
    void FillFilterCombos();
    void LockSensorGrid();
    void UnlockSensorGrid();

    void FormCreate(ui::Component* Sender);
    void TypeComboBoxChange(ui::Component* Sender);
    void FilterCBoxClick(ui::Component* Sender);
    void NameFltTypeCBoxChange(ui::Component* Sender);
    void FltBaseIzmCBoxClick(ui::Component* Sender);
    void IzmMinFltTypeCBoxChange(ui::Component* Sender);
    void IzmMaxFltTypeCBoxChange(ui::Component* Sender);
    void FltIzmMinEditKeyPress(ui::Component* Sender, char& Key);
    void FltIzmMaxEditKeyPress(ui::Component* Sender, char& Key);
    void EqvNameCBoxChange(ui::Component* Sender);
    void FltBaseEqCBoxClick(ui::Component* Sender);
    void EqMinFltTypeCBoxChange(ui::Component* Sender);
    void EqMaxFltTypeCBoxChange(ui::Component* Sender);
    void EqMinEditKeyPress(ui::Component* Sender, char& Key);
    void EqMaxEditKeyPress(ui::Component* Sender, char& Key);
    void KoefFltTypeCBoxChange(ui::Component* Sender);
    void KoeffEditKeyPress(ui::Component* Sender, char& Key);
    void ApplyFilterBtnClick(ui::Component* Sender);
    void DisFltBtnClick(ui::Component* Sender);
    void DBStrGridDrawCell(ui::Component* Sender, int ACol, int ARow, ui::Rect Rect, ui::GridDrawState State);
    void AddBtnClick(ui::Component* Sender);
    void EditBtnClick(ui::Component* Sender);
    void DelBtnClick(ui::Component* Sender);
    void DelSelBtnClick(ui::Component* Sender);

    // The group shown: the index of the object selected in TypeComboBox.
    int32_t SelectedGroup() const { return TypeComboBox->ItemIndex(); }
    // The record position on grid row r, -1 when the grid is hidden or the
    // row names no record of the shown group.
    int32_t RecordPositionAt(int row) const;
    // FltIzmEdCBox: the units of the object shown, then "все", selected.
    void FillMeasUnitsBox();

    // A refill of the shown group, with a new filter from the panel or none.
    void Refill(bool filtered);
    // How far the grid's panel moves when the filter panel opens or closes.
    int FilterShift() const;
    // Moves BkGrPanel and makes it taller; the grid follows its height.
    void MoveGridPanel(int down, int taller);
};
