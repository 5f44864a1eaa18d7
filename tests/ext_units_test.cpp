// The extra-units dialog: conversions at opening, keeping a column in step
// while typing, the '-' rules, picking a unit, the result at OK, scaling.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/Except.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf/editors/ExtEdCalcForm.h"
#include "tavconf/project/Globals.h"

using rtl::cp1251;
namespace Simulate = ui::testing::Simulate;

namespace {

std::string Utf8(const std::string& s) {
    return rtl::Cp1251ToUtf8(s);
}

// A current in mA with the extra units A (x1000 to mA) and uA (/1000).
struct Units {
    // The base unit is row 1 of the grid, and entry i of the three lists belongs to row i + 2.
    rtl::AnsiString base = cp1251("мА");
    rtl::StringList names{cp1251("А"), cp1251("мкА")};
    rtl::StringList toBase{"x*1000", "x/1000"};
    // Goes from the base unit outwards: 20 mA gives 20/1000 = 0.02 A and 20*1000 = 20000 uA.
    rtl::StringList fromBase{"x/1000", "x*1000"};
};

class ExtUnits : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        // The scale changes the grid's sizes and the separator changes its number texts, so both
        // are fixed before each test.
        UiScaleFactor = 1.0f;
        rtl::SetDecimalSeparator('.');
    }
    void TearDown() override { ResetGlobalsForTests(); }

    // Runs the dialog with the range, the user played by `act`.
    void Run(bool selectable, std::function<void(TzExtEdCalcForm&)> act) {
        // The user's part is queued first because the dialog call returns only after the dialog
        // has closed.
        script.Form<TzExtEdCalcForm>(std::move(act));
        ShowExtUnitsDialog(nullptr, cp1251("Единицы эквивалента"), u.base, u.names, u.toBase, u.fromBase, lo,
                           hi, selectable, unit, changed);
        // Fails if the dialog never opened, in which case the checks inside `act` would not have
        // run at all.
        EXPECT_TRUE(script.Finished());
    }
    // Joins the cells of one column below the header row, base unit first, as in "4|0.004|4000".
    // Column 1 is the lower limit and column 2 the upper.
    static std::string Column(TzExtEdCalcForm& f, int c) {
        std::string s;
        for (int r = 1; r < f.StringGrid1->RowCount(); ++r)
            s += (r > 1 ? "|" : "") + Utf8(f.StringGrid1->Cells(c, r));
        return s;
    }
    static void Ok(TzExtEdCalcForm& f) { ASSERT_TRUE(Simulate::Click(*f.BitBtn2)); }
    static void ClickName(TzExtEdCalcForm& f, int row) {
        // Sends only the button release, at the middle of the cell, as that is the event that
        // picks a unit.
        const ui::Rect r = f.StringGrid1->CellRect(0, row);
        Simulate::MouseUp(*f.StringGrid1, ui::mbLeft, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }
    // The colour and style the unit names were drawn in.
    static ui::Font NameFont(TzExtEdCalcForm& f, const char* utf8) {
        // Drops the earlier drawing operations, so the font found comes from this repaint and
        // shows the present selection.
        f.StringGrid1->Canvas().ClearLog();
        f.StringGrid1->Repaint();
        for (const ui::CanvasOp& op : ui::testing::OpsOf(f.StringGrid1->Canvas(), ui::CanvasOp::DrawText))
            if (op.text == cp1251(utf8)) return op.font;
        ADD_FAILURE() << "unit name not drawn: " << utf8;
        return {};
    }

    ui::testing::Environment env{120};
    ui::testing::ModalScript script;
    Units u;
    double lo = 4, hi = 20;
    int32_t unit = 7; // a value the dialog must leave alone when not selectable
    // Neither 0 nor 1, so a test can see whether the dialog wrote the flag.
    uint8_t changed = 9;
};

TEST_F(ExtUnits, NotSelectableTakesBaseValuesAndReturnsTheBaseRow) {
    Run(false, [](TzExtEdCalcForm& f) {
        EXPECT_EQ(Utf8(f.Caption()), "Единицы эквивалента");
        EXPECT_EQ(f.StringGrid1->RowCount(), 4);
        EXPECT_EQ(Column(f, 1), "4|0.004|4000");
        EXPECT_EQ(Column(f, 2), "20|0.02|20000");
        const ui::Font base = NameFont(f, "мА");
        EXPECT_EQ(base.Color, ui::clGreen);
        EXPECT_EQ(base.Style & (ui::fsBold | ui::fsUnderline), ui::fsBold | ui::fsUnderline);
        EXPECT_NE(NameFont(f, "мкА").Color, ui::clGreen);
        ui::testing::SavePng(f, "ext_units_dialog");
        ClickName(f, 3); // picking is for the selectable mode only
        EXPECT_EQ(f.SelectedUnit, 0);
        Ok(f);
    });
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 20);
    // OK writes the flag even when nothing was edited: 9 becomes 0.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(unit, 7);
}

TEST_F(ExtUnits, SelectableOpensInTheCallersUnitAndReturnsItsRow) {
    unit = 2;
    // Unit 2 is grid row 3. On opening 4000/1000 gives 4 mA for the base row, and OK hands back
    // the value of the selected row, again 4000.
    lo = 4000; // uA
    hi = 20000;
    Run(true, [](TzExtEdCalcForm& f) {
        EXPECT_EQ(Column(f, 1), "4|0.004|4000");
        EXPECT_EQ(NameFont(f, "мкА").Color, ui::clGreen);
        EXPECT_NE(NameFont(f, "мА").Color, ui::clGreen);
        Ok(f);
    });
    EXPECT_EQ(lo, 4000);
    EXPECT_EQ(hi, 20000);
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(changed, 0);
}

TEST_F(ExtUnits, CancelWritesNothingButTheRangeStaysInTheBaseUnit) {
    unit = 1;
    // The caller's range is converted in place on opening, 0.004*1000 = 4, and Cancel does not
    // convert it back. After Cancel the limits are in mA while the unit index is still 1.
    lo = 0.004; // A
    hi = 0.02;
    Run(true, [](TzExtEdCalcForm& f) {
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.StringGrid1, 1, 2, "1"));
        ASSERT_TRUE(Simulate::Click(*f.BitBtn1));
    });
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 20);
    EXPECT_EQ(unit, 1);
    // Typing had changed a cell, but only OK hands the flag to the caller.
    EXPECT_EQ(changed, 9);
}

TEST_F(ExtUnits, TypingKeepsTheEditedColumnInStep) {
    // The unit is still 7, which matches no row here; the dialog then starts with the base unit
    // selected, so the limits come back in mA.
    Run(true, [](TzExtEdCalcForm& f) {
        ui::StringGrid& g = *f.StringGrid1;
        ASSERT_TRUE(Simulate::TypeIntoCell(g, 1, 1, "5"));
        EXPECT_EQ(Column(f, 1), "5|0.005|5000");
        EXPECT_EQ(Column(f, 2), "20|0.02|20000") << "the other column keeps its values";
        ASSERT_TRUE(Simulate::TypeIntoCell(g, 2, 2, "0.03"));
        // Typed in the A row: 0.03*1000 = 30 mA first, then 30*1000 = 30000 uA from that base
        // value.
        EXPECT_EQ(Column(f, 2), "30|0.03|30000") << "the typed cell keeps the user's text";
        EXPECT_EQ(f.ChangedFlag, 1);
        Ok(f);
    });
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 30);
    EXPECT_EQ(changed, 1);
}

TEST_F(ExtUnits, MinusRules) {
    Run(true, [](TzExtEdCalcForm& f) {
        ui::StringGrid& g = *f.StringGrid1;
        // Setting a cell from code starts no recalculation, so the other rows still hold their
        // numbers at this point.
        g.SetCells(1, 3, "");
        ASSERT_TRUE(Simulate::SelectCell(g, 1, 3));
        ASSERT_TRUE(Simulate::Key(g, ui::VK_F2)); // edit the empty cell in place
        f.ChangedFlag = 0;
        ASSERT_TRUE(Simulate::TypeText(g, "-"));
        // Text that is not a number empties the other cells of the column instead of leaving old
        // values beside it.
        EXPECT_EQ(Column(f, 1), "||-") << "a lone '-' reads as no number";
        ASSERT_TRUE(Simulate::TypeText(g, "2"));
        // With the digit the text is a number again: -2/1000 = -0.002 mA, and that divided by 1000
        // is -2E-6 A.
        EXPECT_EQ(Column(f, 1), "-0.002|-2E-6|-2");

        ASSERT_TRUE(Simulate::TypeIntoCell(g, 1, 2, "3"));
        // Typing the 3 had raised the flag; clearing it lets the check below show that the refused
        // '-' does not raise it again.
        f.ChangedFlag = 0;
        ASSERT_TRUE(Simulate::TypeText(g, "-"));
        EXPECT_EQ(Utf8(g.Cells(1, 2)), "3") << "a '-' after a digit is taken back";
        EXPECT_EQ(Column(f, 1), "3000|3|3000000") << "without a recalculation";
        EXPECT_EQ(f.ChangedFlag, 0);

        g.SetCells(2, 1, "--7");
        ASSERT_TRUE(Simulate::SelectCell(g, 2, 1));
        // Shift enters no character, yet its key event is enough to reduce the leading signs to
        // one and to recalculate the column from -7.
        ASSERT_TRUE(Simulate::Key(g, ui::VK_SHIFT));
        EXPECT_EQ(Utf8(g.Cells(2, 1)), "-7");
        EXPECT_EQ(Column(f, 2), "-7|-0.007|-7000");
        EXPECT_EQ(f.ChangedFlag, 1);
        Ok(f);
    });
}

TEST_F(ExtUnits, AnArrowKeyRecalculatesFromTheCellItReaches) {
    Run(true, [](TzExtEdCalcForm& f) {
        ui::StringGrid& g = *f.StringGrid1;
        ASSERT_TRUE(Simulate::SelectCell(g, 1, 1));
        g.SetCells(1, 2, "1"); // as if typed without its key release
        // The move goes from row 1 to row 2 before the recalculation. Taking the cell that was
        // left would give 4 mA; taking the one reached gives 1*1000 = 1000 mA.
        ASSERT_TRUE(Simulate::Key(g, ui::VK_DOWN));
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(Column(f, 1), "1000|1|1000000");
        EXPECT_EQ(f.ChangedFlag, 1);
        Ok(f);
    });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(lo, 1000);
}

TEST_F(ExtUnits, ClickingAUnitNamePicksIt) {
    Run(true, [](TzExtEdCalcForm& f) {
        ui::StringGrid& g = *f.StringGrid1;
        const ui::Rect corner = g.CellRect(0, 0), value = g.CellRect(1, 2), name = g.CellRect(0, 2),
                       selected = g.CellRect(0, 1);
        Simulate::MouseMove(g, name.Left + 3, name.Top + 3);
        EXPECT_EQ(g.Cursor(), ui::crHandPoint);
        // The header corner, a value cell and the name already selected are not pickable: the
        // cursor stays normal and a click has no effect.
        for (ui::Rect r : {corner, value, selected}) {
            Simulate::MouseMove(g, r.Left + 3, r.Top + 3);
            EXPECT_EQ(g.Cursor(), ui::crDefault);
            Simulate::MouseUp(g, ui::mbLeft, r.Left + 3, r.Top + 3);
        }
        EXPECT_EQ(f.SelectedUnit, 0);
        EXPECT_EQ(f.ChangedFlag, 0) << "clicks beside the other names change nothing";
        ClickName(f, 2);
        // The selected unit is the grid row minus one, so row 2 gives 1.
        EXPECT_EQ(f.SelectedUnit, 1);
        EXPECT_EQ(f.ChangedFlag, 1);
        EXPECT_EQ(NameFont(f, "А").Color, ui::clGreen);
        Ok(f);
    });
    EXPECT_EQ(unit, 1);
    // Picking a unit keeps the quantity and changes how it is returned: 4 mA comes back as 0.004
    // A.
    EXPECT_DOUBLE_EQ(lo, 0.004);
    EXPECT_DOUBLE_EQ(hi, 0.02);
    EXPECT_EQ(changed, 1);
}

TEST_F(ExtUnits, AnUnreadableCellAtOkRaisesAndWritesNothing) {
    // Run is not used here because the exception leaves the dialog call, and the checks after it
    // would be skipped.
    script.Form<TzExtEdCalcForm>([](TzExtEdCalcForm& f) {
        f.StringGrid1->SetCells(2, 1, "");
        // Raised by hand so that the caller's 9 below shows that no output was written before the
        // exception.
        f.ChangedFlag = 1;
        Ok(f);
    });
    EXPECT_THROW(
        ShowExtUnitsDialog(nullptr, "", u.base, u.names, u.toBase, u.fromBase, lo, hi, true, unit, changed),
        rtl::EConvertError);
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 20);
    EXPECT_EQ(changed, 9);
    EXPECT_EQ(unit, 7);
}

TEST_F(ExtUnits, EachOpeningStartsUnchanged) {
    Run(true, [](TzExtEdCalcForm& f) {
        ASSERT_TRUE(Simulate::TypeIntoCell(*f.StringGrid1, 1, 1, "6"));
        Ok(f);
    });
    EXPECT_EQ(changed, 1);
    // The second opening takes the 6 left by the first as its input. The flag is 0 again because
    // it describes one opening only.
    Run(true, [](TzExtEdCalcForm& f) { Ok(f); });
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(lo, 6);
}

TEST_F(ExtUnits, LargeFontsWidenColumnsAndRowsOnce) {
    UiScaleFactor = 1.2245f;
    Run(false, [](TzExtEdCalcForm& f) {
        ui::StringGrid& g = *f.StringGrid1;
        EXPECT_EQ(g.ColWidths(0), 84);
        EXPECT_EQ(g.ColWidths(1), 99);
        EXPECT_EQ(g.ColWidths(2), 97);
        // The scaled height is cut to whole pixels: 24*1.2245 is about 29.39 and gives 29.
        EXPECT_EQ(g.RowHeights(3), static_cast<int>(24 * 1.2245f));
        Ok(f);
    });
}

TEST_F(ExtUnits, FormulaErrorsShowAsTheirValue) {
    // Entry 1 is the uA formula, so only row 3 gets the error value -999999; the other rows are
    // converted as usual.
    u.fromBase[1] = "x/0";
    Run(false, [](TzExtEdCalcForm& f) {
        EXPECT_EQ(Column(f, 1), "4|0.004|-999999");
        Ok(f);
    });
}

} // namespace
