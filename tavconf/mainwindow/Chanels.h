// The main window TzMainForm: every physical channel of the project beside
// its logical description, one owner-drawn list row per channel. Created and
// run by the export _ChCfgMainForm; the dialogs of the editors find its icon
// image lists ("CollImageList" + n) by name.
#pragma once
#include <memory>

#include "platform/ui/FileDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TzMainForm : public ui::TForm {
  public:
    // Builds the designed window (120 pixels per inch) and runs FormCreate.
    explicit TzMainForm(ui::Component* owner);

    ui::Panel* MainPanel;
    ui::Panel* ADCPanel;
    ui::CheckBox* CorrNilCBox;
    ui::CheckBox* UsedReqOrdCBox;
    ui::Button* ReqOrdBtn;
    ui::Panel* FCPanel;
    ui::Panel* LCPanel;
    ui::Panel* FCDivPanel;
    ui::Panel* ColPanel1;
    ui::Panel* ColPanel2;
    ui::Panel* ColPanel3;
    ui::Panel* ColPanel4;
    ui::Panel* ColPanel5;
    ui::Panel* ColPanel6;
    ui::Panel* ColPanel7;
    ui::Panel* ColPanel8;
    ui::Panel* ColPanel9;
    ui::Panel* ColPanel10;
    ui::Panel* ColPanel11;
    ui::Label* CLabel9;
    ui::Label* CLabel10;
    ui::ListView* ListView1;
    ui::ComboBox* TypeObrComboBox;
    ui::ComboBox* IOSelCBox;
    ui::ComboBox* FDSelCBox;
    ui::Button* DatchikBtn;
    ui::Button* CustomBtn;

    ui::MainMenu* MainMenu1;
    ui::MenuItem* N1;
    ui::MenuItem* NewMBtn;
    ui::MenuItem* OpenBtn;
    ui::MenuItem* SaveBtn;
    ui::MenuItem* SaveAsBtn;
    ui::MenuItem* N6;
    ui::MenuItem* ExitBtn;
    ui::MenuItem* DatchikDBMBtn;
    ui::MenuItem* ExpMBtn;
    ui::MenuItem* N9;
    ui::MenuItem* AboutMBtn;
    ui::PopupMenu* CopyPopupMenu;
    ui::MenuItem* pmCopyCh;
    ui::MenuItem* pmInsertCh;
    ui::MenuItem* pmClearCh;

    ui::OpenDialog* OpenDialog;
    ui::SaveDialog* SaveDialog;
    ui::ImageList* ComboImageList; // icons allowed for the selected channel, 46 x 46
    ui::ImageList* ImageList3;     // small images of ListView1: their height is the row height

    // Window events.
    void FormCreate(ui::Component* Sender);
    void FormResize(ui::Component* Sender);
    void FormClose(ui::Component* Sender, ui::CloseAction& Action);
    void FormDestroy(ui::Component* Sender);

    // The channel list.
    void ListView1Change(ui::Component* Sender, ui::ListItem* Item);
    void ListView1Changing(ui::Component* Sender, ui::ListItem* Item, bool& AllowChange);
    void ListView1CustomDrawSubItem(ui::Component* Sender, ui::ListItem* Item, int SubItem,
                                    ui::CustomDrawState State, bool& DefaultDraw);
    void ListView1KeyDown(ui::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

    // The in-row controls, the converter controls and the buttons.
    void TypeObrComboBoxChange(ui::Component* Sender);
    void IOSelCBoxChange(ui::Component* Sender);
    void FDSelCBoxChange(ui::Component* Sender);
    void DatchikBtnClick(ui::Component* Sender);
    void CustomBtnClick(ui::Component* Sender);
    void CorrNilCBoxClick(ui::Component* Sender);
    void UsedReqOrdCBoxClick(ui::Component* Sender);
    void ReqOrdBtnClick(ui::Component* Sender);

    // Menus.
    void NewMBtnClick(ui::Component* Sender);
    void OpenBtnClick(ui::Component* Sender);
    void SaveBtnClick(ui::Component* Sender);
    void SaveAsBtnClick(ui::Component* Sender);
    void ExitBtnClick(ui::Component* Sender);
    void DatchikDBMBtnClick(ui::Component* Sender);
    void ExpMBtnClick(ui::Component* Sender);
    void AboutMBtnClick(ui::Component* Sender);
    void CopyPopupMenuPopup(ui::Component* Sender);
    void pmCopyChClick(ui::Component* Sender);
    void pmInsertChClick(ui::Component* Sender);
    void pmClearChClick(ui::Component* Sender);
};

// Creates the header labels ColLabel1..ColLabel11 in ColPanel1..ColPanel11
// and remembers the window's width for FormResize.
void LayoutColumnHeaders(TzMainForm* window);
// One image list per bitmap path, owned by the window and named prefix +
// (k + 1): 100 icons of 46 x 46, icon 10 r + c being cell (r, c) of the
// bitmap's 10 x 10 grid of 24-pixel cells (23 x 23 pixels used, doubled).
void BuildIconLists(ui::TForm* window, const rtl::StringList& paths, const rtl::AnsiString& prefix);
// The window width LayoutColumnHeaders last remembered.
int RememberedMainFormWidth();

// Draws text at x, y, on two lines when it is wider than width: the first
// holds the longest beginning that fits, the second the rest.
void DrawCellText2Lines(int x, int y, int width, const rtl::AnsiString& text, ui::Canvas& canvas);

// The text of a number in the channel rows (8 significant digits, '.') and
// of the coefficient (never with an exponent when fixed notation can hold it).
rtl::AnsiString RowNumberText(double v);
rtl::AnsiString CoefficientText(double v);

// The work bitmap of the row drawing: created by LoadChannelConfig, freed by
// FreeChannelConfig; it holds the icon last drawn.
extern std::unique_ptr<ui::Bitmap> ScratchBitmap;
void CreateScratchBitmap();
void FreeScratchBitmap();
