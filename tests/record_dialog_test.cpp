// The sensor record dialog: what it shows, when OK is possible, the keys of
// its boxes and cells, choosing the equivalent, the extra-units buttons, and
// what OK and Cancel leave in the record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/rtl/Numbers.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf/editors/ExtEdCalcForm.h"
#include "tavconf/project/Globals.h"
#include "tavconf/sensordb/AddEditDatUnit.h"
#include "tavconf/sensordb/SensorDB.h"

using rtl::cp1251;
namespace Simulate = ui::testing::Simulate;

namespace {

// Grid and edit texts are cp1251. Converting them lets the tests compare with plain literals and
// keeps failure messages readable.
std::string Utf8(const std::string& s) {
    return rtl::Cp1251ToUtf8(s);
}

// Sets up two equivalents, one with extra units and one without, and a measured object with one
// extra unit. In the record a unit number of 0 means the base unit and n means the nth extra unit,
// so IzmEd 1 is кПа and EqEd 0 is мА.
class RecordDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        // The reset leaves the factor at 0, so a normal scale has to be set before a dialog opens.
        // The large-font test overrides it.
        UiScaleFactor = 1.0f;
        // Fixed here so that texts such as "0.25" and the conversion of a typed comma do not
        // depend on the machine's locale.
        rtl::SetDecimalSeparator('.');
        // The last two lists run parallel to the extra units: first the formulas to the base unit,
        // then those from it. For А, 0.004 becomes 4 мА by x*1000, and 4 мА becomes 0.004 by
        // x/1000.
        EqvInfo current{cp1251("Ток"),        "U",
                        cp1251("мА"),         {cp1251("А"), cp1251("мкА")},
                        {"x*1000", "x/1000"}, {"x/1000", "x*1000"}};
        EqvInfo resistance{cp1251("Сопротивление"), "R", cp1251("Ом"), {}, {}, {}};
        EquivTable = {current, resistance};
        IzmObjInfo pressure;
        pressure.NAME = cp1251("Давление");
        pressure.OBJ_ID = 7;
        pressure.BASE_ED = cp1251("МПа");
        pressure.ExtEdNames = {cp1251("кПа")};
        pressure.ToBaseFormulas = {"x/1000"};
        pressure.FromBaseFormulas = {"x*1000"};
        MeasObjectTable = {pressure};

        record = ZeroSensorRecord();
        record.ObjId = 7;
        SetSensorName(record, cp1251("Сапфир-22"));
        record.IzmMin = 0;
        record.IzmMax = 250;
        record.IzmEd = 1;
        record.EqvIndex = 0;
        record.EqMin = 4;
        record.EqMax = 20;
        record.EqEd = 0;
        record.Koeff = 0.25;
        // A marker in bytes the dialog does not show, used to prove that OK changes fields in
        // place rather than building a new record.
        record.Reserved96[3] = 0xAB;
    }
    void TearDown() override { ResetGlobalsForTests(); }

    // The user's part: `act` on the dialog, then `nested` adds the steps of
    // the modals the dialog opens meanwhile.
    int Run(std::function<void(TzAddDatForm&)> act, std::function<void()> nested = {}) {
        // Steps are queued before the call because EditSensorRecord does not return until the
        // dialog is closed. Every act must therefore end by closing the form. The dialog's own
        // step goes in first, then those of the modals opened from it, matching the order in which
        // they appear.
        script.Form<TzAddDatForm>(std::move(act));
        if (nested) nested();
        const int result = EditSensorRecord(nullptr, cp1251("Редактирование записи"), record);
        // Fails if a queued step was left over, for instance when a button did not open the modal
        // that the test expected.
        EXPECT_TRUE(script.Finished());
        return result;
    }
    // Joins columns 1 to 4 as name, unit, Min and Max; column 0 with the row titles is left out.
    // Row 1 is the equivalent and row 2 the measured object. Row 1 starts with an empty name
    // because that name is shown in EqvNameCBox.
    static std::string Row(TzAddDatForm& f, int r) {
        std::string s;
        for (int c = 1; c <= 4; ++c)
            s += (c > 1 ? "|" : "") + Utf8(f.ParamGrid->Cells(c, r));
        return s;
    }

    ui::testing::Environment env{120};
    ui::testing::ModalScript script;
    DatchikInfo record{};
};

TEST_F(RecordDialog, ShowsTheRecordAndOkWritesTheInputBack) {
    const int result = Run([](TzAddDatForm& f) {
        EXPECT_EQ(Utf8(f.Caption()), "Редактирование записи");
        EXPECT_EQ(Utf8(f.EqvNameCBox->Text()), "Ток");
        EXPECT_EQ(Row(f, 1), "|мА|4|20");
        EXPECT_EQ(Row(f, 2), "Давление|кПа|0|250");
        EXPECT_EQ(Utf8(f.DNameEdit->Text()), "Сапфир-22");
        EXPECT_EQ(f.KoeffEdit->Text(), "0.25");
        EXPECT_TRUE(f.OkBtn->Enabled());
        EXPECT_TRUE(f.ExtEqvEdBtn->Enabled());
        EXPECT_TRUE(f.ExtIzmEdBtn->Enabled());
        ui::testing::SavePng(f, "sensor_record_dialog");

        ASSERT_TRUE(Simulate::TypeIntoCell(*f.ParamGrid, 4, 1, "5"));
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.ParamGrid, 3, 1, "1"));
        // Moves the caret to the end, so that the M is appended to the name.
        ASSERT_TRUE(Simulate::Key(*f.DNameEdit, ui::VK_END));
        ASSERT_TRUE(Simulate::TypeText(*f.DNameEdit, "M"));
        // Picking another equivalent after typing must change the unit to Ом but keep the typed 1
        // and 5.
        ASSERT_TRUE(Simulate::Choose(*f.EqvNameCBox, 1));
        EXPECT_EQ(Row(f, 1), "|Ом|1|5");
        ASSERT_TRUE(Simulate::Click(*f.OkBtn));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Utf8(SensorName(record)), "Сапфир-22M");
    EXPECT_EQ(record.EqvIndex, 1);
    EXPECT_EQ(record.EqMin, 1);
    EXPECT_EQ(record.EqMax, 5);
    EXPECT_EQ(record.EqEd, 0);
    EXPECT_EQ(record.IzmEd, 1);
    EXPECT_EQ(record.IzmMax, 250);
    EXPECT_EQ(record.Koeff, 0.25);
    EXPECT_EQ(record.ObjId, 7);
    EXPECT_EQ(record.Reserved96[3], 0xAB) << "the rest of the record stays";
}

TEST_F(RecordDialog, CancelOrTitleBarCloseLeavesTheRecordUntouchedAndEscDoesNotClose) {
    // Both passes of the loop compare with this one copy. That works because the first pass must
    // leave the record as it was for the second.
    const DatchikInfo before = record;
    for (bool titleBar : {false, true}) {
        const int result = Run(
            [titleBar](TzAddDatForm& f) {
                // The click opens the units modal, whose queued step runs before Click returns.
                // The row is therefore already converted on the next line: 4 and 20 мА divided by
                // 1000 are 0.004 and 0.02 А. Cancel then has real changes to discard.
                ASSERT_TRUE(Simulate::Click(*f.ExtEqvEdBtn));
                EXPECT_EQ(Row(f, 1), "|А|0.004|0.02");
                ASSERT_TRUE(Simulate::TypeText(*f.DNameEdit, "x"));
                ASSERT_TRUE(Simulate::Key(*f.DNameEdit, ui::VK_ESCAPE));
                EXPECT_EQ(f.ModalResult(), ui::mrNone) << "Отмена is not the form's Cancel button: Esc stays";
                if (titleBar)
                    Simulate::CloseByTitleBar(f);
                else
                    ASSERT_TRUE(Simulate::Click(*f.BitBtn1));
            },
            [this] {
                script.Form<TzExtEdCalcForm>([](TzExtEdCalcForm& u) {
                    // In this grid row 1 is the base unit and row 2 the first extra one, here А.
                    // The 3 pixel offset puts the mouse inside the cell, clear of its border.
                    const ui::Rect r = u.StringGrid1->CellRect(0, 2);
                    Simulate::MouseUp(*u.StringGrid1, ui::mbLeft, r.Left + 3, r.Top + 3);
                    ASSERT_TRUE(Simulate::Click(*u.BitBtn2));
                });
            });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    }
}

TEST_F(RecordDialog, OkNeedsNumbersInOrderAndAName) {
    struct Case {
        const char *eqMin, *eqMax, *izmMin, *izmMax, *koeff, *name;
        bool ok;
    };
    // Equal limits are accepted, while Min above Max is refused in either row. "1,5" counts as a
    // number although the separator is a point. An empty or non-numeric field blocks OK, and so
    // does a name made of spaces, whereas " b " passes.
    const Case cases[] = {
        {"3", "3", "7", "7", "0", "a", true},   {"4", "3", "0", "1", "0", "a", false},
        {"0", "1", "2", "1", "0", "a", false},  {"-1", "1,5", "0", "1.5", "1", "a", true},
        {"", "1", "0", "1", "0", "a", false},   {"0", "1", "0", "x", "0", "a", false},
        {"0", "1", "0", "1", "", "a", false},   {"0", "1", "0", "1", "0", "   ", false},
        {"0", "1", "0", "1", "0", " b ", true},
    };
    Run([&](TzAddDatForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.eqMin) + " " + c.eqMax + " " + c.izmMin + " " + c.izmMax + " [" +
                         c.name + "]");
            // Setting texts from code releases no key, so the form does not check them by itself.
            // That is why ValidateSensorInput is called directly once all six values are in place.
            f.ParamGrid->SetCells(3, 1, c.eqMin);
            f.ParamGrid->SetCells(4, 1, c.eqMax);
            f.ParamGrid->SetCells(3, 2, c.izmMin);
            f.ParamGrid->SetCells(4, 2, c.izmMax);
            f.KoeffEdit->SetText(c.koeff);
            f.DNameEdit->SetText(c.name);
            f.ValidateSensorInput();
            EXPECT_EQ(f.OkBtn->Enabled(), c.ok);
        }
        ASSERT_TRUE(Simulate::Click(*f.BitBtn1));
    });
}

TEST_F(RecordDialog, ChecksRunAtKeyReleases) {
    Run([](TzAddDatForm& f) {
        // 300 is above the Max of 250, so OK goes off. Putting 0 back must turn it on again, which
        // shows that the check works in both directions.
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.ParamGrid, 3, 2, "300"));
        EXPECT_FALSE(f.OkBtn->Enabled()) << "Min above Max";
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.ParamGrid, 3, 2, "0"));
        EXPECT_TRUE(f.OkBtn->Enabled());
        f.KoeffEdit->SetFocus();
        // With the whole text selected, one Delete empties the box, and releasing that key runs
        // the check.
        f.KoeffEdit->SelectAll();
        ASSERT_TRUE(Simulate::Key(*f.KoeffEdit, ui::VK_DELETE));
        EXPECT_EQ(f.KoeffEdit->Text(), "");
        EXPECT_FALSE(f.OkBtn->Enabled()) << "an empty coefficient";
        // The filter drops the x and turns the comma into the decimal separator set in SetUp, so
        // the box holds "1.5".
        ASSERT_TRUE(Simulate::TypeText(*f.KoeffEdit, "x1,5"));
        EXPECT_EQ(f.KoeffEdit->Text(), "1.5") << "the numeric key filter";
        EXPECT_TRUE(f.OkBtn->Enabled());
        ASSERT_TRUE(Simulate::Click(*f.OkBtn));
    });
    EXPECT_EQ(record.Koeff, 1.5);
}

TEST_F(RecordDialog, NameTakesTwentyNineTypedCharacters) {
    SetSensorName(record, "");
    Run([](TzAddDatForm& f) {
        EXPECT_FALSE(f.OkBtn->Enabled()) << "no name yet";
        // The thirtieth character is refused. Backspace must still work at the limit, or a full
        // name could not be corrected from the keyboard.
        ASSERT_TRUE(Simulate::TypeText(*f.DNameEdit, std::string(30, 'n')));
        EXPECT_EQ(f.DNameEdit->Text(), std::string(29, 'n'));
        ASSERT_TRUE(Simulate::Key(*f.DNameEdit, ui::VK_BACK));
        EXPECT_EQ(f.DNameEdit->Text(), std::string(28, 'n'));
        // A pasted name longer than the field is cut to its 35 characters.
        f.DNameEdit->SetText(std::string(40, 'p'));
        // The limit of 29 applies to typing; text set directly gets past it, and the 40 characters
        // are cut when OK stores the name.
        ASSERT_TRUE(Simulate::Click(*f.OkBtn));
    });
    EXPECT_EQ(SensorName(record), std::string(35, 'p'));
}

TEST_F(RecordDialog, ValueCellsMendAMisplacedMinus) {
    Run([](TzAddDatForm& f) {
        // A minus after a digit is dropped, leaving "9".
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.ParamGrid, 4, 2, "9-"));
        EXPECT_EQ(f.ParamGrid->Cells(4, 2), "9");
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.ParamGrid, 3, 2, "-"));
        // Typed into the cell editor that is still open, so it adds to the "-" already there. A
        // second minus has no effect, and the 2 that follows gives "-2".
        ASSERT_TRUE(Simulate::TypeText(*f.ParamGrid, "-"));
        EXPECT_EQ(f.ParamGrid->Cells(3, 2), "-");
        ASSERT_TRUE(Simulate::TypeText(*f.ParamGrid, "2"));
        EXPECT_EQ(f.ParamGrid->Cells(3, 2), "-2");
        EXPECT_TRUE(f.OkBtn->Enabled());
        ASSERT_TRUE(Simulate::Click(*f.OkBtn));
    });
    EXPECT_EQ(record.IzmMin, -2);
    EXPECT_EQ(record.IzmMax, 9);
}

// Editing is an option of the whole grid, so the form has to switch it at each selection: off for
// the unit column, on for Min and Max. Selecting the equivalent's name cell passes the focus to
// the combo box that stands for it.
TEST_F(RecordDialog, CellSelectionSwitchesEditingAndTheFocus) {
    Run([](TzAddDatForm& f) {
        ui::StringGrid& g = *f.ParamGrid;
        ASSERT_TRUE(Simulate::SelectCell(g, 2, 2));
        EXPECT_FALSE(g.Options() & ui::goEditing);
        ASSERT_TRUE(Simulate::SelectCell(g, 3, 1));
        EXPECT_TRUE(g.Options() & ui::goEditing);
        ASSERT_TRUE(Simulate::SelectCell(g, 1, 1));
        EXPECT_TRUE(f.EqvNameCBox->Focused());
        EXPECT_FALSE(g.Options() & ui::goEditing);
        ASSERT_TRUE(Simulate::Click(*f.BitBtn1));
    });
}

TEST_F(RecordDialog, AnotherEquivalentResetsTheUnitsAndKeepsTheNumbers) {
    // Starts from Сопротивление, which has no extra units, so that the button is disabled when the
    // dialog opens.
    record.EqvIndex = 1;
    Run([](TzAddDatForm& f) {
        EXPECT_FALSE(f.ExtEqvEdBtn->Enabled()) << "no extra units";
        // The typed 30 has not been saved when the equivalent changes, so it shows that the choice
        // keeps the grid's numbers and does not reload them from the record. Nothing is converted
        // either: 4 and 30 are simply read as мА.
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.ParamGrid, 4, 1, "30"));
        ASSERT_TRUE(Simulate::Choose(*f.EqvNameCBox, 0));
        EXPECT_EQ(Row(f, 1), "|мА|4|30");
        EXPECT_FALSE(f.ExtEqvEdBtn->Enabled()) << "the button keeps its state for this opening";
        ASSERT_TRUE(Simulate::Click(*f.OkBtn));
    });
    EXPECT_EQ(record.EqvIndex, 0);
    EXPECT_EQ(record.EqEd, 0);
    EXPECT_EQ(record.EqMax, 30);
}

TEST_F(RecordDialog, ExtraUnitsDialogsConvertARow) {
    // Unit 2 is the second extra unit, мкА, so the 4000 and 20000 below are the same range as 4 to
    // 20 мА.
    record.EqEd = 2; // uA
    record.EqMin = 4000;
    record.EqMax = 20000;
    Run(
        [](TzAddDatForm& f) {
            EXPECT_EQ(Row(f, 1), "|мкА|4000|20000");
            // The object's button comes first and the equivalent's second, and the two nested
            // steps below are queued in that order. Swapping the clicks would hand each modal the
            // wrong step. Choosing МПа here turns 250 кПа into 0.25.
            ASSERT_TRUE(Simulate::Click(*f.ExtIzmEdBtn));
            EXPECT_EQ(Row(f, 2), "Давление|МПа|0|0.25");
            ASSERT_TRUE(Simulate::Click(*f.ExtEqvEdBtn));
            EXPECT_EQ(Row(f, 1), "|мкА|4000|20000");
            ASSERT_TRUE(Simulate::Click(*f.OkBtn));
        },
        [this] {
            script.Form<TzExtEdCalcForm>([](TzExtEdCalcForm& u) {
                EXPECT_EQ(Utf8(u.Caption()), "Единицы объекта измерения");
                EXPECT_EQ(u.SelectedUnit, 1);
                EXPECT_EQ(u.StringGrid1->Cells(2, 1), "0.25") << "opened in kPa, shown in MPa too";
                // Row 1 is the base unit, МПа, so accepting it must store IzmEd 0 together with
                // the converted limits.
                const ui::Rect r = u.StringGrid1->CellRect(0, 1);
                Simulate::MouseUp(*u.StringGrid1, ui::mbLeft, r.Left + 3, r.Top + 3);
                ASSERT_TRUE(Simulate::Click(*u.BitBtn2));
            });
            script.Form<TzExtEdCalcForm>([](TzExtEdCalcForm& u) {
                EXPECT_EQ(Utf8(u.Caption()), "Единицы эквивалента");
                EXPECT_EQ(u.SelectedUnit, 2);
                ASSERT_TRUE(Simulate::Click(*u.BitBtn1)); // Cancel changes nothing
            });
        });
    EXPECT_EQ(record.IzmEd, 0);
    EXPECT_EQ(record.IzmMax, 0.25);
    EXPECT_EQ(record.EqEd, 2);
    EXPECT_EQ(record.EqMax, 20000);
}

TEST_F(RecordDialog, AnUnreadableRangeStopsItsExtraUnitsButton) {
    Run(
        [](TzAddDatForm& f) {
            // A lone minus can be left by typing but is not a number, so there is nothing to
            // convert. The click ends in an exception box, answered by the queued Box step, and
            // the row stays as it was.
            f.ParamGrid->SetCells(3, 1, "-");
            ASSERT_TRUE(Simulate::Click(*f.ExtEqvEdBtn)); // no dialog opens: the script has none
            EXPECT_EQ(Row(f, 1), "|мА|-|20");
            ASSERT_TRUE(Simulate::Click(*f.BitBtn1));
        },
        [this] { script.Box(rtl::IdOk, ""); });
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].kind, rtl::MsgKind::ExceptionBox);
}

TEST_F(RecordDialog, LargeFontsWidenTheGridAndNudgeItsControls) {
    // Must be set before Run, since the form takes its sizes from the factor when it opens.
    UiScaleFactor = 1.2245f;
    Run([](TzAddDatForm& f) {
        const int widths[] = {91, 118, 79, 78, 76};
        // Widths are cut to whole pixels, not rounded: 118 * 1.2245 is about 144.49 and gives 144.
        // The row height shows the difference, as 22 * 1.2245 is about 26.94 and gives 26.
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(f.ParamGrid->ColWidths(c), static_cast<int>(widths[c] * 1.2245f));
        EXPECT_EQ(f.ParamGrid->RowHeights(2), static_cast<int>(22 * 1.2245f));
        // The controls lying over the grid are not scaled here but shifted or narrowed by a few
        // fixed pixels.
        EXPECT_EQ(f.EqvNameCBox->Width(), 149 - 4);
        EXPECT_EQ(f.ExtEqvEdBtn->Left(), 347 - 4);
        EXPECT_EQ(f.ExtEqvEdBtn->Top(), 50 - 1);
        EXPECT_EQ(f.ExtIzmEdBtn->Left(), 347 - 4);
        EXPECT_EQ(f.ExtIzmEdBtn->Top(), 79 - 3);
        ASSERT_TRUE(Simulate::Click(*f.BitBtn1));
    });
}

TEST_F(RecordDialog, SelectedCellsAreDrawnWithoutHighlight) {
    Run([](TzAddDatForm& f) {
        ui::StringGrid& g = *f.ParamGrid;
        ASSERT_TRUE(Simulate::SelectCell(g, 3, 2));
        // Drops what was drawn while the dialog opened and the cell was selected, so the log holds
        // just the repaint that follows.
        g.Canvas().ClearLog();
        g.Repaint();
        bool drawn = false;
        const std::vector<ui::CanvasOp> fills = ui::testing::OpsOf(g.Canvas(), ui::CanvasOp::FillRect);
        for (const ui::CanvasOp& op : ui::testing::OpsOf(g.Canvas(), ui::CanvasOp::DrawText)) {
            // The cell's text is found by its rectangle, then its brush and font must be the
            // grid's own colours, not those of a selection.
            if (op.rect == g.CellRect(3, 2)) {
                drawn = true;
                EXPECT_EQ(op.brush.Color, g.Color());
                EXPECT_EQ(op.font.Color, g.Font().Color);
                EXPECT_EQ(op.format, ui::tfCenter | ui::tfVCenter | ui::tfSingleLine);
            }
        }
        // Without this the test would pass if the selected cell were never drawn, because the
        // checks inside the loop would not run.
        EXPECT_TRUE(drawn);
        const std::vector<std::string> texts = ui::testing::TextsOf(g.Canvas());
        for (const char* t : {"Имя", "Единицы", "Min", "Max", "Эквивалент", "Объект измер."})
            EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        ASSERT_TRUE(Simulate::Click(*f.BitBtn1));
    });
}

} // namespace
