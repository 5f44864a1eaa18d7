// The logical channel parameters dialog TzLParamsForm and its entry
// EditLogicalChannel: measured object, sensor, signal and measured ranges,
// coefficient, and the icon and three description lines the device shows,
// with their preview. Opened by the main window (button "Свойства" and the
// direct mode that edits one channel).
#pragma once
#include <cstdint>

#include "platform/ui/Form.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringGrid.h"
#include "tavconf.h"

class TzLParamsForm : public ui::TForm {
  public:
    // Builds the designed form (120 pixels per inch) and wires its handlers.
    explicit TzLParamsForm(ui::Component* owner);

    // Parameters group.
    ui::GroupBox* GroupBox1;
    ui::StringGrid* ParamGrid; // rows: equivalent, measured object; columns: name, units, min, max
    ui::Button* ExtEqvEdBtn;   // signal range in other units
    ui::Button* ExtIzmEdBtn;   // measured range in other units
    ui::ComboBox* DIzmObjCBox; // over cell (1, 2)
    ui::Button* DatchikBtn;
    ui::Edit* DNameEdit;
    ui::Label* Label9;
    ui::Edit* KoeffEdit;
    ui::Button* OkBtn;
    ui::Button* BitBtn1; // "Отмена"

    // Description group.
    ui::GroupBox* GroupBox5;
    ui::Label* Label15;
    ui::Label* Label1;
    ui::Panel* PicPanel;
    ui::PaintBox* PicBox; // the preview
    ui::GroupBox* GroupBox3;
    ui::Label* Label12;
    ui::Label* Label13;
    ui::Label* Label14;
    ui::Edit* Line1Edit; // cov_nm, 9 visible characters
    ui::Edit* Line2Edit; // cov_ed, 5
    ui::Edit* Line3Edit; // cov_rem, 20
    ui::GroupBox* GroupBox4;
    ui::ListView* PicViewList; // the icons allowed for the channel

    // Enables OkBtn when the parameters group is disabled or its five
    // numbers all read.
    void ValidateLParams();

    void DatchikBtnClick(ui::Component* Sender);
    void DNameEditKeyPress(ui::Component* Sender, char& Key);
    void DNameEditKeyUp(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void KoeffEditKeyUp(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void ParamGridSelectCell(ui::Component* Sender, int ACol, int ARow, bool& CanSelect);
    void ParamGridDrawCell(ui::Component* Sender, int ACol, int ARow, ui::Rect Rect, ui::GridDrawState State);
    void ParamGridKeyPress(ui::Component* Sender, char& Key);
    void ParamGridKeyUp(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void DIzmObjCBoxEnter(ui::Component* Sender);
    void ExtIzmEdBtnClick(ui::Component* Sender);
    void ExtEqvEdBtnClick(ui::Component* Sender);

    void DIzmObjCBoxChange(ui::Component* Sender);
    void PicViewListChange(ui::Component* Sender, ui::ListItem* Item);
    void PicBoxPaint(ui::Component* Sender);
    void FormPaint(ui::Component* Sender);
    void Line1EditChange(ui::Component* Sender);
    void Line2EditChange(ui::Component* Sender);
    void Line3EditChange(ui::Component* Sender);
    void Line1EditKeyDown(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void Line2EditKeyDown(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void Line3EditKeyDown(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
    void Line1EditKeyPress(ui::Component* Sender, char& Key);
    void Line2EditKeyPress(ui::Component* Sender, char& Key);
    void Line3EditKeyPress(ui::Component* Sender, char& Key);

  private:
    void OkBtnClick(ui::Component* Sender);
};

// Opens the dialog for one channel of ChannelTable (index: its position,
// shown in the caption as index + 1) and returns the record: edited, with
// Defined and ProcessingType 1, when the dialog closes with OK; otherwise
// exactly as passed. owner is the main window: its icon image lists
// "CollImageList" + n are looked up among its components. iconList (the
// main window's ComboImageList) holds the icons allowed for a channel of
// the special measured object; for any other channel the dialog refills it
// with the icons of the object chosen. *changed is set to 0 before the
// dialog shows and to 1 on OK; it is not written when the dialog does not
// show (ProcessingType above 1, or no icon: "Список иконок пуст!").
TavChannel EditLogicalChannel(ui::Component* owner, TavChannel channel, int32_t index,
                              ui::ImageList* iconList, uint8_t* changed);

// The dialog's working values, set by each call and kept afterwards.
extern int32_t EditEqvIndex;      // -1 before the first call
extern int32_t EditEqvUnitsIndex; // -1 before the first call
extern double EditPhysMin, EditPhysMax;
extern uint8_t EditFromSensorDB;
extern int32_t EditIconIndex; // -1 while no icon is selected
extern uint8_t EditUsesFramesIn;
extern ui::ImageList* EditIconList;
extern int32_t PicViewListHeight;
