// The main window's channel editing through the window test harness: the
// processing-type box bound to the selected row, the in/out and F/D choices,
// copying, pasting and clearing a channel's logical part by pop-up menu and
// keys, the converter check boxes, and which of them count as a change of
// the project. A small channel table held in memory serves them all; the
// clipboard's life across two runs of the export uses the demo.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/testing/Testing.h"
#include "tavconf.h"
#include "tavconf/api/Dllfunctions.h"
#include "tavconf/mainwindow/Chanels.h"
#include "tavconf/mainwindow/ReqOrdUnit.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"

namespace {

namespace T = ui::testing;
namespace S = ui::testing::Simulate;
using rtl::cp1251;

// Interface strings and channel texts are held in cp1251, while the literals in this source are
// UTF-8. Converting the actual value lets an expectation be written as a plain literal and keeps
// failure messages readable.
std::string Utf8(const std::string& s) {
    return rtl::Cp1251ToUtf8(s);
}
// Taking the array by reference keeps its size N in the type, so a field of any length can be
// passed without naming that length.
template <std::size_t N> std::string Text(const char (&field)[N]) {
    return GetFixedText(field);
}

// Row positions of the table below.
enum Row {
    // The values are indexes into the table and row numbers of the list at once, so inserting a
    // row shifts all those behind it. This one has to stay 0: Open() treats 0 as the row that
    // needs no selecting.
    kDefined,   // Ui, defined, icon 1-5, from the sensor database
    kUndefined, // Ui, nothing set
    kInOut,     // UIo, a current input that can be an output
    kDChosen,   // fD, the D side of an F/D channel: bound to the special object
    kDir,       // -U, a direct channel
    kSpecial,   // DI, defined, bound to the special object
    kSpecial2,  // DI, another defined one
    kLowerCase, // ui, defined: the name differs from Ui in letter case only
    // The number of rows, which SmallTable() uses as the size of the table; it must stay last.
    kRows
};

// Builds the part of a channel that a paste or a clear must leave alone, with nothing described
// yet. Starting from ZeroChannel() gives the remaining fields a known content, which the byte
// comparisons below depend on. The icon "0-0" stands for no icon, and object 7 is the first entry
// of the fixture's object table.
TavChannel Physical(const char* name, int32_t eqv, uint8_t type) {
    TavChannel c = ZeroChannel();
    c.FILE_N = c.FRAME_N = 255;
    PutFixedText(c.GR_NAME, name);
    c.N_GR = 1;
    c.EqvIndex = eqv;
    c.EqvUnitsIndex = 0;
    c.MIN = 4;
    c.MAX = 20;
    PutFixedText(c.ED_IZM, cp1251("мА"));
    c.c_type = type;
    c.C_ID = 11;
    c._ID_RES = 12;
    c._N_TABLE = 13;
    c.MeasObjectId = 7;
    PutFixedText(c.IconRef, "0-0");
    return c;
}

// Adds the logical part to a channel. The argument is a copy, so the caller's channel is not
// touched. Name, icon and k0 are passed in and differ from row to row, which lets a test tell
// which row a pasted value came from.
TavChannel Described(TavChannel c, const char* nm, const char* icon, double k0) {
    c.Defined = 1;
    c.ProcessingType = 1;
    c.FromSensorDB = 1;
    PutFixedText(c.IconRef, icon);
    PutFixedText(c.cov_nm, cp1251(nm));
    PutFixedText(c.cov_ed, cp1251("атм"));
    PutFixedText(c.cov_rem, cp1251("вход"));
    PutFixedText(c.SensorName, cp1251("Датчик"));
    PutFixedText(c.MeasUnitText, cp1251("МПа"));
    // Differs from the 7 that Physical() sets, so a clear that puts back the first measured object
    // can be told from one that leaves the field alone.
    c.MeasObjectId = 8;
    c.c_Fmin = 4;
    c.c_Fmax = 20;
    c.c_Lmin = -1;
    c.c_Lmax = 2.5;
    c.c_k0 = k0;
    return c;
}

// Returns a new table by value. Loops assign it to ChannelTable before a case, so that edits made
// by the previous case do not carry over.
std::vector<TavChannel> SmallTable() {
    std::vector<TavChannel> t(kRows);
    t[kDefined] = Described(Physical("Ui", 0, CL_TYPE_L), "P1", "1-5", 1.5);
    t[kUndefined] = Physical("Ui", 0, CL_TYPE_L);
    // Group number, minimum and C_ID differ from those of the defined Ui row (2, 0 and 21 against
    // 1, 4 and 11). A paste that overwrote the target's physical part would therefore show.
    t[kUndefined].N_GR = 2;
    t[kUndefined].MIN = 0;
    t[kUndefined].C_ID = 21;
    t[kInOut] = Described(Physical("UIo", 0, CL_TYPE_L), "P3", "1-6", 3);
    // The stored choice is one more than the index in the box: 1 is item 0 (UIo), 2 is item 1
    // (UiO). FDChoice below counts the same way.
    t[kInOut].InOutChoice = 1;
    t[kDChosen] = Described(Physical("fD", SpecialEqvIndex, CL_TYPE_D_INP), "K4", "1-60", 4);
    t[kDChosen].FDChoice = 2;
    t[kDir] = Described(Physical("-U", 0, CL_TYPE_DIR), "DIR", "1-1", 5);
    t[kSpecial] = Described(Physical("DI", SpecialEqvIndex, CL_TYPE_D_INP), "S6", "1-61", 6);
    t[kSpecial2] = Described(Physical("DI", SpecialEqvIndex, CL_TYPE_D_INP), "S7", "1-62", 7);
    // Range and sensor name are set apart from those of kSpecial (0 to 1 against 4 to 20), so a
    // paste between the two reveals which fields were carried over.
    t[kSpecial2].c_Fmin = 0;
    t[kSpecial2].c_Fmax = 1;
    PutFixedText(t[kSpecial2].SensorName, "other");
    t[kLowerCase] = Described(Physical("ui", 0, CL_TYPE_L), "L8", "1-8", 8);
    return t;
}

// Stricter than comparing fields: bytes behind the end of a text count too, so leftovers of a
// longer old text make two channels differ.
bool SameBytes(const TavChannel& a, const TavChannel& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Fills the global tables that the window works on and owns the window itself. The member order
// matters: members are destroyed in reverse, so the window goes before the script and the
// environment it was created in.
class MainWindowEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        EqvInfo current, frequency, frequency2;
        current.NAME = cp1251("Ток");
        current.SIGN = "U";
        current.BASE_ED = cp1251("мА");
        frequency.NAME = cp1251("Частота");
        frequency.SIGN = "F";
        frequency.BASE_ED = cp1251("Гц");
        // Two equivalents share the sign F, at index 1 (Гц) and index 2 (кГц). The F/D test needs
        // both to tell a lookup that takes the first match from one that takes the last.
        frequency2 = frequency;
        frequency2.BASE_ED = cp1251("кГц");
        EquivTable = {current, frequency, frequency2};
        IzmObjInfo pressure, level;
        pressure.NAME = cp1251("Давление");
        pressure.OBJ_ID = 7;
        level.NAME = cp1251("Уровень");
        level.OBJ_ID = 8;
        MeasObjectTable = {pressure, level};
        // Kept outside MeasObjectTable. Channels refer to it through SpecialEqvIndex in EqvIndex,
        // not by a position in EquivTable.
        SpecialMeasObject.NAME = cp1251("Дискретный");
        SpecialMeasObject.SIGN = "D";
        SpecialMeasObject.OBJ_ID = 99;
        ChannelTable = SmallTable();
        PollOrderList = std::make_unique<rtl::StringList>(rtl::StringList{"1", "2", "0"});
        // Matches the three entries of PollOrderList; the poll order dialog is expected to show
        // three columns.
        ReqListLength = 3;
        CurrentChannelCount = 2;
        CreateScratchBitmap();
    }
    void TearDown() override {
        // The window goes first, while the channels and global tables it works on still exist.
        f.reset();
        FreeChannelConfig();
        ResetGlobalsForTests();
    }
    // The window on the table, shown, with a row selected by the user.
    TzMainForm& Open(int row = 0) {
        // Loops call Open() again and again. The new window is built before the old one is
        // released, and a reference from an earlier call must not be used after this line.
        f.reset(new TzMainForm(nullptr));
        f->Show();
        ui::FlushPaints();
        // A previous case may have left the flag at 1, so this also demands that opening a window
        // brings it back to 0. Later checks of the flag rest on that. EXPECT is used because an
        // ASSERT cannot return from a function that yields a value.
        EXPECT_EQ(ProjectModified, 0);
        // Row 0 is current as soon as the window is shown, so it is not selected again.
        if (row != 0) {
            EXPECT_TRUE(S::SelectRow(*f->ListView1, row));
        }
        return *f;
    }
    T::Environment env{96, std::make_shared<T::FixedMetrics>(23, 7)};
    T::ModalScript script;
    ui::Ptr<TzMainForm> f;
};

// ---- processing type -------------------------------------------------------

TEST_F(MainWindowEdit, TheTypeBoxShowsEachRowsTypeAndLeavingTheRowStoresIt) {
    ChannelTable[kUndefined].ProcessingType = 1; // no icon: stored back as 0
    ChannelTable[kSpecial2].ProcessingType = 0;
    TzMainForm& w = Open();
    ui::ComboBox& box = *w.TypeObrComboBox;
    // Read anew at each call, because the text of item 1 depends on the selected row: "Измерение"
    // for a channel with an equivalent, "Определен" for one bound to the special object.
    const auto item1 = [&] { return Utf8(box.Items()[1]); };
    EXPECT_EQ(box.ItemIndex(), 1) << "row 0 loads its own type";

    ASSERT_TRUE(S::SelectRow(*w.ListView1, kSpecial));
    EXPECT_EQ(item1(), "Определен") << "a channel without an equivalent";
    EXPECT_EQ(box.ItemIndex(), 1);
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kSpecial2));
    EXPECT_EQ(box.ItemIndex(), 0);
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kUndefined));
    EXPECT_EQ(item1(), "Измерение");
    EXPECT_EQ(box.ItemIndex(), 1);
    // Moving to another row is what triggers the store. The box still shows 1 for the row being
    // left, yet its icon is "0-0", so 0 is written.
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kDefined));
    EXPECT_EQ(ChannelTable[kUndefined].ProcessingType, 0)
        << "a row without an icon keeps type 0 whatever the box shows";

    // The box's index goes back into the row that is left.
    box.SetItemIndex(0);
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kInOut));
    EXPECT_EQ(ChannelTable[kDefined].ProcessingType, 0);
    EXPECT_EQ(ChannelTable[kDefined].Defined, 1) << "leaving a row changes only its type";
    EXPECT_EQ(ProjectModified, 0);
}

// Item 0 clears Defined. Item 1 sets it when the channel has an icon and otherwise leaves it as it
// was, which is why the two cases without an icon go 0 to 0 and 1 to 1.
TEST_F(MainWindowEdit, ChoosingAProcessingTypeSetsTypeDefinedAndTheButton) {
    struct Case {
        const char* name;
        Row row;
        int choice;
        uint8_t definedBefore, definedAfter;
        bool button;
    };
    const Case cases[] = {
        {"not defined, with an icon", kDefined, 0, 1, 0, false},
        {"measuring, with an icon", kDefined, 1, 0, 1, true},
        {"measuring, no icon: not defined", kUndefined, 1, 0, 0, true},
        {"measuring, no icon: still defined", kUndefined, 1, 1, 1, true},
        {"not defined, no icon", kUndefined, 0, 1, 0, false},
        // The row drawing shows the button for item 1 on any channel but a
        // direct one.
        {"measuring, special object", kSpecial, 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelTable = SmallTable();
        // Starts from the opposite type, for example 0 when item 1 will be chosen, so that the
        // expected value can come only from the choice.
        ChannelTable[c.row].ProcessingType = uint8_t(1 - c.choice);
        ChannelTable[c.row].Defined = c.definedBefore;
        TzMainForm& w = Open(c.row);
        ASSERT_TRUE(w.TypeObrComboBox->Visible());
        ASSERT_TRUE(S::Choose(*w.TypeObrComboBox, c.choice));
        const TavChannel& ch = ChannelTable[c.row];
        EXPECT_EQ(ch.ProcessingType, c.choice);
        EXPECT_EQ(ch.Defined, c.definedAfter);
        // Follows the chosen item, not Defined: in the third case the button is shown although the
        // channel stays undefined.
        EXPECT_EQ(w.DatchikBtn->Visible(), c.button);
        EXPECT_TRUE(w.ListView1->Focused());
        EXPECT_EQ(ProjectModified, 0) << "a processing type is no change of the project";
    }
}

// ---- in/out and F/D choices ------------------------------------------------

TEST_F(MainWindowEdit, TheInOutChoiceRewritesNameAndType) {
    TzMainForm& w = Open(kInOut);
    ASSERT_TRUE(w.IOSelCBox->Visible());
    ASSERT_TRUE(S::Choose(*w.IOSelCBox, 1));
    // A reference into the table, so the checks after the second choice read the current state
    // without fetching the row again.
    TavChannel& c = ChannelTable[kInOut];
    // The capital letter marks the chosen side. Item 1 turns UIo into UiO and the type from
    // CL_TYPE_L into CL_TYPE_A_OUT; item 0 reverses both.
    EXPECT_EQ(Text(c.GR_NAME), "UiO");
    EXPECT_EQ(c.InOutChoice, 2);
    EXPECT_EQ(c.c_type, CL_TYPE_A_OUT);
    EXPECT_EQ(c.Defined, 1) << "the description stays";
    EXPECT_EQ(ProjectModified, 0);
    EXPECT_TRUE(w.ListView1->Focused());

    ASSERT_TRUE(S::Choose(*w.IOSelCBox, 0));
    EXPECT_EQ(Text(c.GR_NAME), "UIo");
    EXPECT_EQ(c.c_type, CL_TYPE_L);
    EXPECT_EQ(ProjectModified, 0);
}

// Going from D to F changes the type from CL_TYPE_D_INP to CL_TYPE_L and drops the description.
// The in/out choice changes the type as well but keeps it, so the two boxes must not be given one
// common rule.
TEST_F(MainWindowEdit, TheFDChoiceTakesTheEquivalentOfTheNewName) {
    TzMainForm& w = Open(kDChosen);
    ASSERT_TRUE(w.FDSelCBox->Visible());
    EXPECT_EQ(Utf8(w.TypeObrComboBox->Items()[1]), "Определен");

    // F: the rewrite stores the last F equivalent (2); the name's first
    // equivalent (1) wins.
    ASSERT_TRUE(S::Choose(*w.FDSelCBox, 0));
    TavChannel& c = ChannelTable[kDChosen];
    EXPECT_EQ(Text(c.GR_NAME), "Fd");
    EXPECT_EQ(c.FDChoice, 1);
    EXPECT_EQ(c.c_type, CL_TYPE_L);
    EXPECT_EQ(c.EqvIndex, 1);
    EXPECT_EQ(Utf8(Text(c.ED_IZM)), "кГц") << "the unit that the rewrite took from the last F equivalent";
    EXPECT_EQ(c.Defined, 0) << "a change of type clears the description";
    EXPECT_EQ(Text(c.cov_nm), "");
    EXPECT_EQ(Text(c.IconRef), "0-0");
    EXPECT_EQ(ProjectModified, 0);
    // The box is loaded only when a row becomes selected: item 1 names the
    // new equivalent once the row is selected again.
    EXPECT_EQ(Utf8(w.TypeObrComboBox->Items()[1]), "Определен");
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kDefined));
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kDChosen));
    EXPECT_EQ(Utf8(w.TypeObrComboBox->Items()[1]), "Измерение");

    // D: the capital D binds it to the special object.
    ASSERT_TRUE(S::Choose(*w.FDSelCBox, 1));
    EXPECT_EQ(Text(c.GR_NAME), "fD");
    EXPECT_EQ(c.c_type, CL_TYPE_D_INP);
    EXPECT_EQ(c.EqvIndex, SpecialEqvIndex);
    EXPECT_EQ(ProjectModified, 0);
    EXPECT_TRUE(w.ListView1->Focused());
}

// ---- pop-up menu, copy, paste, clear ---------------------------------------

TEST_F(MainWindowEdit, ThePopUpOffersWhatTheSelectedChannelAllows) {
    struct Case {
        const char* name;
        int row;     // -1: no row selected
        bool copied; // the defined Ui channel is on the clipboard
        bool copy, paste, clear;
    };
    // Copy and clear need a defined channel, paste needs a filled clipboard and exactly the same
    // name, and a direct channel allows none of the three even when it is defined, as kDir is.
    const Case cases[] = {
        {"defined, empty clipboard", kDefined, false, true, false, true},
        {"defined, clipboard of the same name", kDefined, true, true, true, true},
        {"undefined, clipboard of the same name", kUndefined, true, false, true, false},
        {"name differs in letter case", kLowerCase, true, true, false, true},
        {"direct channel", kDir, true, false, false, false},
        {"no row selected", -1, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clipboard is global and outlives the window, so without this the case with an empty
        // clipboard could inherit a copy from an earlier one.
        ChannelClipboardFilled = 0;
        TzMainForm& w = Open();
        // Row 0, the defined Ui channel, is still selected here, so that is what gets copied. The
        // row under test is selected afterwards.
        if (c.copied) w.pmCopyChClick(w.pmCopyCh);
        ASSERT_EQ(ChannelClipboardFilled, c.copied ? 1 : 0);
        if (c.row >= 0)
            ASSERT_TRUE(S::SelectRow(*w.ListView1, c.row));
        else
            w.ListView1->SetItemIndex(-1);
        // The handler that sets the Enabled states is called directly; no menu has to be opened to
        // check them.
        w.CopyPopupMenuPopup(w.CopyPopupMenu);
        EXPECT_EQ(w.pmCopyCh->Enabled(), c.copy);
        EXPECT_EQ(w.pmInsertCh->Enabled(), c.paste);
        EXPECT_EQ(w.pmClearCh->Enabled(), c.clear);
        if (c.row < 0) {
            // Nothing runs without a channel.
            for (ui::MenuItem* item : {w.pmCopyCh, w.pmInsertCh, w.pmClearCh})
                item->Click();
            EXPECT_EQ(ProjectModified, 0);
        }
    }
}

TEST_F(MainWindowEdit, PasteWritesTheLogicalPartAndLeavesThePhysicalOne) {
    TzMainForm& w = Open();
    ASSERT_TRUE(S::PopupRow(*w.ListView1, kDefined, cp1251("Копировать")));
    EXPECT_EQ(ChannelClipboardFilled, 1);
    EXPECT_TRUE(SameBytes(ChannelClipboard, ChannelTable[kDefined]));
    EXPECT_EQ(ProjectModified, 0) << "copying is no change";

    ASSERT_TRUE(S::SelectRow(*w.ListView1, kUndefined));
    ASSERT_EQ(w.TypeObrComboBox->ItemIndex(), 0);
    // A copy, not a reference: the paste below overwrites the row, and its old physical values are
    // needed to build the expected result.
    const TavChannel before = ChannelTable[kUndefined];
    ASSERT_TRUE(S::PopupRow(*w.ListView1, kUndefined, cp1251("Вставить")));
    EXPECT_EQ(ProjectModified, 1);
    // Everything of the copy but the target's physical part.
    TavChannel expected = ChannelTable[kDefined];
    // These three are the physical fields in which the two rows differ: the result keeps 2, 21 and
    // 0 and takes the rest from the source. The other physical fields are equal in both rows, so
    // they need no line here.
    expected.N_GR = before.N_GR;
    expected.C_ID = before.C_ID;
    expected.MIN = before.MIN;
    EXPECT_TRUE(SameBytes(ChannelTable[kUndefined], expected)) << Text(ChannelTable[kUndefined].cov_nm);

    // The box shows the pasted type, so leaving the row keeps it.
    EXPECT_EQ(w.TypeObrComboBox->ItemIndex(), 1);
    // Leaving the row writes the box's index back. A box still showing 0 would wipe out the pasted
    // type at this point.
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kInOut));
    EXPECT_EQ(ChannelTable[kUndefined].ProcessingType, 1);
}

TEST_F(MainWindowEdit, PasteDoesNothingWhereTheNameOrTypeForbidsIt) {
    struct Case {
        const char* name;
        int target;
        bool copyFirst;
    };
    const Case cases[] = {
        {"empty clipboard", kUndefined, false},
        {"name differs in letter case", kLowerCase, true},
        {"direct channel of another name", kDir, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelTable = SmallTable();
        ChannelClipboardFilled = 0;
        TzMainForm& w = Open();
        if (c.copyFirst) w.pmCopyChClick(w.pmCopyCh);
        ASSERT_TRUE(S::SelectRow(*w.ListView1, c.target));
        // Taken after the selection, since leaving row 0 stores its type. The whole table is kept
        // so that a write to a wrong row is noticed too.
        const std::vector<TavChannel> before = ChannelTable;
        // Calls the handler itself, so the refusal has to come from its own checks and not from a
        // disabled menu item.
        w.pmInsertChClick(w.pmInsertCh);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(SameBytes(before[i], ChannelTable[i])) << i;
        EXPECT_EQ(ProjectModified, 0);
    }
    // A direct channel of the same name cannot be pasted onto either.
    ChannelTable = SmallTable();
    // The row keeps the name Ui and becomes direct, so the names match and the type alone must
    // stop the paste.
    ChannelTable[kUndefined].c_type = CL_TYPE_DIR;
    TzMainForm& w = Open();
    w.pmCopyChClick(w.pmCopyCh);
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kUndefined));
    w.pmInsertChClick(w.pmInsertCh);
    EXPECT_EQ(ChannelTable[kUndefined].Defined, 0);
    EXPECT_EQ(ProjectModified, 0);
}

TEST_F(MainWindowEdit, PastingBetweenChannelsOfTheSpecialObjectCopiesOnlyTheDescription) {
    TzMainForm& w = Open(kSpecial);
    ASSERT_TRUE(S::PopupRow(*w.ListView1, kSpecial, cp1251("Копировать")));
    // Holds the target's own range and sensor name, 0 to 1 and "other". The source has 4 to 20 and
    // another sensor, so a full paste would fail the checks below.
    const TavChannel target = ChannelTable[kSpecial2];
    ASSERT_TRUE(S::PopupRow(*w.ListView1, kSpecial2, cp1251("Вставить")));
    const TavChannel& c = ChannelTable[kSpecial2];
    EXPECT_EQ(Text(c.cov_nm), "S6");
    EXPECT_EQ(Text(c.IconRef), "1-61");
    EXPECT_EQ(c.Defined, 1);
    EXPECT_EQ(c.c_Fmin, target.c_Fmin);
    EXPECT_EQ(c.c_Fmax, target.c_Fmax);
    EXPECT_EQ(Text(c.SensorName), "other");
    EXPECT_EQ(ProjectModified, 1);
}

TEST_F(MainWindowEdit, ClearEmptiesTheLogicalPartOfAFocusedDefinedChannel) {
    TzMainForm& w = Open(kDefined);
    ASSERT_TRUE(w.TypeObrComboBox->ItemIndex() == 1);

    // Without the list's focus nothing happens.
    w.TypeObrComboBox->SetFocus();
    ASSERT_FALSE(w.ListView1->Focused());
    // The handler acts on the list's row only while the list has the focus. The focus was moved to
    // the type box, so the call must change nothing.
    w.pmClearChClick(w.pmClearCh);
    EXPECT_EQ(ChannelTable[kDefined].Defined, 1);
    EXPECT_EQ(ProjectModified, 0);

    const TavChannel before = ChannelTable[kDefined];
    ASSERT_TRUE(S::PopupRow(*w.ListView1, kDefined, cp1251("Очистить")));
    const TavChannel& c = ChannelTable[kDefined];
    EXPECT_EQ(ProjectModified, 1);
    EXPECT_EQ(c.Defined, 0);
    EXPECT_EQ(c.ProcessingType, 0);
    EXPECT_EQ(Text(c.IconRef), "0-0");
    for (std::string s :
         {Text(c.cov_nm), Text(c.cov_ed), Text(c.cov_rem), Text(c.MeasUnitText), Text(c.SensorName)})
        EXPECT_EQ(s, "");
    for (double v : {c.c_Fmin, c.c_Fmax, c.c_Lmin, c.c_Lmax, c.c_k0})
        EXPECT_EQ(v, 0.0);
    // Back from 8 to 7, the OBJ_ID of the first entry in MeasObjectTable; clearing does not set
    // this field to zero.
    EXPECT_EQ(c.MeasObjectId, 7) << "the first measured object";
    EXPECT_EQ(c.FromSensorDB, 0);
    EXPECT_EQ(Text(c.GR_NAME), Text(before.GR_NAME));
    EXPECT_EQ(c.MIN, before.MIN);
    EXPECT_EQ(w.TypeObrComboBox->ItemIndex(), 0);
    EXPECT_FALSE(w.DatchikBtn->Visible());

    // An undefined channel cannot be cleared again.
    ProjectModified = 0;
    // The harness cannot choose the item for an undefined channel and returns false. The direct
    // call below then checks that the handler refuses on its own as well.
    ASSERT_FALSE(S::PopupRow(*w.ListView1, kDefined, cp1251("Очистить")));
    w.pmClearChClick(w.pmClearCh);
    EXPECT_EQ(ProjectModified, 0);
}

// Here a clear removes name, icon and Defined only from the description side: range, k0, measured
// object and sensor stay. This mirrors the paste between two such channels, which leaves the same
// kind of values alone.
TEST_F(MainWindowEdit, ClearingAChannelOfTheSpecialObjectKeepsItsValues) {
    TzMainForm& w = Open(kSpecial);
    const TavChannel before = ChannelTable[kSpecial];
    ASSERT_TRUE(S::PopupRow(*w.ListView1, kSpecial, cp1251("Очистить")));
    const TavChannel& c = ChannelTable[kSpecial];
    EXPECT_EQ(c.Defined, 0);
    EXPECT_EQ(Text(c.cov_nm), "");
    EXPECT_EQ(Text(c.IconRef), "0-0");
    EXPECT_EQ(c.c_Fmax, before.c_Fmax);
    EXPECT_EQ(c.c_k0, before.c_k0);
    EXPECT_EQ(c.MeasObjectId, before.MeasObjectId);
    EXPECT_EQ(Text(c.SensorName), Text(before.SensorName));
    EXPECT_EQ(c.FromSensorDB, before.FromSensorDB);
    EXPECT_EQ(ProjectModified, 1);
}

TEST_F(MainWindowEdit, KeysCopyPasteAndClearByTheirRules) {
    struct Case {
        const char* name;
        Row copyFrom; // copied first through the menu
        Row target;
        ui::Word key;
        ui::ShiftState shift;
        // Expected effects of the key. Ctrl+X has copied set to false: it clears the channel
        // without putting it on the clipboard.
        bool copied, pasted, cleared;
    };
    const Case cases[] = {
        {"Ctrl+C", kDefined, kInOut, 'C', ui::ssCtrl, true, false, false},
        {"Ctrl+Insert", kDefined, kInOut, ui::VK_INSERT, ui::ssCtrl, true, false, false},
        {"Ctrl+C on an undefined channel", kDefined, kUndefined, 'C', ui::ssCtrl, false, false, false},
        {"C alone", kDefined, kInOut, 'C', 0, false, false, false},
        {"Ctrl+V", kDefined, kUndefined, 'V', ui::ssCtrl, false, true, false},
        {"Shift+Insert", kDefined, kUndefined, ui::VK_INSERT, ui::ssShift, false, true, false},
        {"Ctrl+V between special channels", kSpecial, kSpecial2, 'V', ui::ssCtrl, false, true, false},
        {"Ctrl+V, only the clipboard special", kSpecial, kUndefined, 'V', ui::ssCtrl, false, false, false},
        {"Ctrl+X", kDefined, kInOut, 'X', ui::ssCtrl, false, false, true},
        {"Ctrl+Delete", kDefined, kInOut, ui::VK_DELETE, ui::ssCtrl, false, false, true},
        // Ctrl+Shift+Insert: the copy rule comes first when the channel is
        // defined; on an undefined one the paste rule takes the keys.
        {"Ctrl+Shift+Insert, defined", kDefined, kInOut, ui::VK_INSERT, ui::ssCtrl | ui::ssShift, true, false,
         false},
        {"Ctrl+Shift+Insert, undefined", kDefined, kUndefined, ui::VK_INSERT, ui::ssCtrl | ui::ssShift, false,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelTable = SmallTable();
        TzMainForm& w = Open(c.copyFrom);
        // Puts another row on the clipboard first, so a paste has a source and a copy by key is
        // visible as a change of the clipboard's content.
        w.pmCopyChClick(w.pmCopyCh);
        ASSERT_TRUE(S::SelectRow(*w.ListView1, c.target));
        const TavChannel target = ChannelTable[c.target];
        // Key() is expected to return true for keys without effect too, such as C alone, so the
        // effect has to be read from the data.
        ASSERT_TRUE(S::Key(*w.ListView1, c.key, c.shift));
        const TavChannel& now = ChannelTable[c.target];
        EXPECT_EQ(SameBytes(ChannelClipboard, target), c.copied);
        // A paste is recognised by two signs together: the target now bears the source's name, and
        // its bytes differ from before. With Ctrl+V onto kUndefined the empty name becomes P1, so
        // both hold.
        EXPECT_EQ(c.pasted,
                  Text(now.cov_nm) == Text(ChannelTable[c.copyFrom].cov_nm) && !SameBytes(now, target));
        // The target must have been defined before; otherwise the undefined rows would count as
        // cleared in every case that leaves them undefined.
        EXPECT_EQ(c.cleared, now.Defined == 0 && target.Defined == 1);
        EXPECT_EQ(ProjectModified, c.pasted || c.cleared ? 1 : 0);
    }
}

// A channel of the special object and one of the same name that is not
// bound to it: the keys refuse the paste, the pop-up item pastes the
// description part.
TEST_F(MainWindowEdit, OnlyThePopUpPastesAcrossTheSpecialBinding) {
    // Renamed before the window opens, so that both rows are called DI. The name check passes, and
    // what remains is that this row's EqvIndex is 0 and not SpecialEqvIndex.
    TavChannel& unbound = ChannelTable[kUndefined];
    PutFixedText(unbound.GR_NAME, "DI");
    const TavChannel before = unbound;
    TzMainForm& w = Open(kSpecial);
    w.pmCopyChClick(w.pmCopyCh);
    ASSERT_TRUE(S::SelectRow(*w.ListView1, kUndefined));
    ASSERT_TRUE(S::Key(*w.ListView1, 'V', ui::ssCtrl));
    ASSERT_TRUE(S::Key(*w.ListView1, ui::VK_INSERT, ui::ssShift));
    EXPECT_TRUE(SameBytes(ChannelTable[kUndefined], before));
    EXPECT_EQ(ProjectModified, 0);

    ASSERT_TRUE(S::PopupRow(*w.ListView1, kUndefined, cp1251("Вставить")));
    const TavChannel& c = ChannelTable[kUndefined];
    EXPECT_EQ(Text(c.cov_nm), "S6");
    EXPECT_EQ(c.Defined, 1);
    // The source has k0 6 and object 8, so a paste of the full logical part would show in these
    // two checks.
    EXPECT_EQ(c.c_k0, before.c_k0) << "the values stay the target's";
    EXPECT_EQ(c.MeasObjectId, before.MeasObjectId);
    EXPECT_EQ(ProjectModified, 1);
}

// ---- converter check boxes and the project's changed flag ------------------

TEST_F(MainWindowEdit, TheCheckBoxesSetTheConverterFlags) {
    TzMainForm& w = Open();
    ASSERT_TRUE(S::Click(*w.CorrNilCBox));
    EXPECT_EQ(AdcZeroCorrection, 1);
    EXPECT_EQ(ProjectModified, 1);
    ASSERT_TRUE(S::Click(*w.CorrNilCBox));
    EXPECT_EQ(AdcZeroCorrection, 0);
    // Put back by hand so that the 1 expected below must come from the second check box.
    ProjectModified = 0;
    ASSERT_TRUE(S::Click(*w.UsedReqOrdCBox));
    EXPECT_EQ(UsePriorityTable, 1);
    EXPECT_EQ(ProjectModified, 1);
    ASSERT_TRUE(S::Click(*w.UsedReqOrdCBox));
    EXPECT_EQ(UsePriorityTable, 0);
    EXPECT_EQ(AdcZeroCorrection, 0);
}

TEST_F(MainWindowEdit, OnlyRealChangesMarkTheProjectModified) {
    struct Case {
        const char* name;
        // Runs on a newly opened window with row 0 current. A failed ASSERT inside ends just the
        // action; the loop still compares the flag afterwards.
        std::function<void(TzMainForm&)> act;
        uint8_t modified;
    };
    const auto popup = [](Row copy, Row onto, const char* caption) {
        // Captures by value, because the returned action runs after popup() has ended. The caption
        // is a pointer to a string literal, which lives as long as the program.
        return [=](TzMainForm& w) {
            ASSERT_TRUE(S::PopupRow(*w.ListView1, copy, cp1251("Копировать")));
            ASSERT_TRUE(S::PopupRow(*w.ListView1, onto, cp1251(caption)));
        };
    };
    const auto pollOrder = [this](bool ok) {
        return [this, ok](TzMainForm& w) {
            // Queued before the click: the button opens a modal dialog, and the click does not
            // return until the script has closed it. BitBtn1 accepts and BitBtn2 cancels.
            script.Form<TReqOrdForm>([ok](TReqOrdForm& d) {
                EXPECT_EQ(d.StringGrid1->ColCount(), 3);
                ASSERT_TRUE(S::Click(ok ? *d.BitBtn1 : *d.BitBtn2));
            });
            ASSERT_TRUE(S::Click(*w.ReqOrdBtn));
            // Fails if the dialog never appeared, which would otherwise go unnoticed in the
            // cancelled case, where the flag stays 0 anyway.
            EXPECT_TRUE(script.Finished());
        };
    };
    const Case cases[] = {
        {"paste", popup(kDefined, kUndefined, "Вставить"), 1},
        {"clear", popup(kDefined, kDefined, "Очистить"), 1},
        {"zero correction box", [](TzMainForm& w) { ASSERT_TRUE(S::Click(*w.CorrNilCBox)); }, 1},
        {"priority table box", [](TzMainForm& w) { ASSERT_TRUE(S::Click(*w.UsedReqOrdCBox)); }, 1},
        {"poll order accepted", pollOrder(true), 1},
        {"poll order cancelled", pollOrder(false), 0},
        {"copy",
         [](TzMainForm& w) { ASSERT_TRUE(S::PopupRow(*w.ListView1, kDefined, cp1251("Копировать"))); }, 0},
        {"selecting rows", [](TzMainForm& w) { ASSERT_TRUE(S::SelectRow(*w.ListView1, kInOut)); }, 0},
        {"processing type", [](TzMainForm& w) { ASSERT_TRUE(S::Choose(*w.TypeObrComboBox, 0)); }, 0},
        {"in/out choice",
         [](TzMainForm& w) {
             // The in/out box belongs to the selected row, so the UIo channel has to be selected
             // before a choice is made.
             ASSERT_TRUE(S::SelectRow(*w.ListView1, kInOut));
             ASSERT_TRUE(S::Choose(*w.IOSelCBox, 1));
         },
         0},
        {"F/D choice",
         [](TzMainForm& w) {
             ASSERT_TRUE(S::SelectRow(*w.ListView1, kDChosen));
             ASSERT_TRUE(S::Choose(*w.FDSelCBox, 0));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelTable = SmallTable();
        TzMainForm& w = Open();
        c.act(w);
        EXPECT_EQ(ProjectModified, c.modified);
    }
    // Accepting the dialog counts as a change by itself: the flag became 1 although the list is
    // the same as before.
    EXPECT_EQ(*PollOrderList, (rtl::StringList{"1", "2", "0"})) << "the accepted order kept its entries";
}

// ---- the clipboard outlives the window ---------------------------------------

TEST(MainWindowClipboard, AChannelCopiedInOneRunCanBePastedInTheNext) {
    // There is no fixture here, so the test clears the globals itself, both now and at the end,
    // where the filled clipboard would otherwise reach later tests.
    ResetGlobalsForTests();
    const std::string demo = std::string(TAV_SOURCE_DIR) + "/examples/demo";
    setenv("TAVDEMO", demo.c_str(), 1);
    const std::string project = demo + "/config/demo._cl", ini = demo + "/config/tavdemo.ini";
    T::Environment env(96, std::make_shared<T::FixedMetrics>(23, 7));
    T::ModalScript script;
    // The demo's first two channels are current inputs of the same name.
    TavChannel copied{};
    // Queued before the export is called, since the export shows the window modally and returns
    // after it has closed. The cast to a reference throws if the form is of another type.
    script.Form("zMainForm", [&](ui::TForm& form) {
        auto& w = dynamic_cast<TzMainForm&>(form);
        ASSERT_EQ(ChannelTable.at(0).Defined, 1);
        ASSERT_TRUE(S::PopupRow(*w.ListView1, 0, cp1251("Копировать")));
        // Kept by value outside the lambda: the table is emptied when the run ends, and the second
        // run compares against this copy.
        copied = ChannelTable[0];
        S::CloseByTitleBar(w);
    });
    ASSERT_EQ(_ChCfgMainForm(project.c_str(), ini.c_str(), "", "", "", ""), 1);
    // The run has released its channels but not the clipboard, which is what makes the paste in
    // the next run possible.
    EXPECT_EQ(ChannelClipboardFilled, 1);
    EXPECT_TRUE(ChannelTable.empty());

    script.Form("zMainForm", [&](ui::TForm& form) {
        auto& w = dynamic_cast<TzMainForm&>(form);
        // Paste requires equal names, so this checks the demo data first; a changed demo then
        // fails here and not at the paste.
        ASSERT_EQ(Text(ChannelTable.at(1).GR_NAME), Text(copied.GR_NAME));
        ASSERT_TRUE(S::PopupRow(*w.ListView1, 1, cp1251("Вставить")));
        EXPECT_EQ(Text(ChannelTable[1].cov_nm), Text(copied.cov_nm));
        EXPECT_EQ(Text(ChannelTable[1].IconRef), Text(copied.IconRef));
        EXPECT_EQ(ChannelTable[1].c_k0, copied.c_k0);
        EXPECT_EQ(ChannelTable[1].N_GR, 2) << "the target's own group number";
        EXPECT_EQ(ProjectModified, 1);
        // Closing by the title bar asks nothing, even with changes.
        S::CloseByTitleBar(w);
    });
    ASSERT_EQ(_ChCfgMainForm(project.c_str(), ini.c_str(), "", "", "", ""), 1);
    // Confirms that both queued steps ran, one for each call of the export.
    EXPECT_TRUE(script.Finished());
    FreeChannelConfig();
    ResetGlobalsForTests();
    unsetenv("TAVDEMO");
}

} // namespace
