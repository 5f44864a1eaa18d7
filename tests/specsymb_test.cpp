// The special symbol picker: the grid built from the table, what OK, Cancel
// and the title bar give back, the empty table, and the hidden pickers left
// with their owner.
#include <gtest/gtest.h>

#include "platform/ui/testing/Testing.h"
#include "tavconf/editors/SpecSymbUnit.h"
#include "tavconf/project/Globals.h"

using rtl::cp1251;
namespace T = ui::testing;

namespace {

// Members are destroyed in reverse order, so the owner form goes before the script and the
// environment; TearDown drops it earlier still. Tests start with the symbols a, b and g in grid
// rows 1 to 3, because row 0 holds the captions.
class SpecSymbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset has to come first, or it could wipe the table filled below. Tests that leave
        // SpecSymbolPrefix alone expect "^", so a "~" set by an earlier test must not reach them.
        ResetGlobalsForTests();
        SpecSymbolTable = {{"a", 1, cp1251("альфа")}, {"b", 2, cp1251("бета")}, {"g", 130, cp1251("гамма")}};
        owner.reset(new ui::TForm(nullptr));
    }
    void TearDown() override {
        // The hidden pickers belong to the owner and go with it, while the table they were built
        // from is still there.
        owner.reset();
        ResetGlobalsForTests();
    }
    // One picker run, the user's part done by `act` on the picker.
    rtl::AnsiString Pick(std::function<void(TzSpecSymbForm&)> act) {
        // Queued before the call, because PickSpecialSymbol returns once the picker has closed.
        // `act` must therefore close the form itself, by a button or the title bar.
        script.Form<TzSpecSymbForm>(std::move(act));
        return PickSpecialSymbol(owner.get());
    }

    T::Environment env{96, std::make_shared<T::FixedMetrics>()};
    T::ModalScript script;
    ui::Ptr<ui::TForm> owner;
};

TEST_F(SpecSymbTest, GridHoldsCaptionsThenOneRowPerSymbol) {
    // This pointer is still good after the call because the owner keeps the picker; with a null
    // owner it would dangle.
    TzSpecSymbForm* seen = nullptr;
    Pick([&](TzSpecSymbForm& f) {
        seen = &f;
        const ui::StringGrid& g = *f.StringGrid1;
        EXPECT_EQ(f.Caption(), cp1251("Выберите спецсимвол:"));
        EXPECT_EQ(g.RowCount(), 4);
        EXPECT_EQ(g.FixedRows(), 1);
        EXPECT_EQ(g.FixedCols(), 0);
        EXPECT_EQ(g.Cells(0, 0), cp1251("Шифр"));
        EXPECT_EQ(g.Cells(1, 0), cp1251("Код"));
        EXPECT_EQ(g.Cells(2, 0), cp1251("Комментарий"));
        // Cells takes the column first and the row second, so the third symbol is in row 3, below
        // the captions.
        EXPECT_EQ(g.Cells(0, 3), "g");
        EXPECT_EQ(g.Cells(1, 3), "130");
        EXPECT_EQ(g.Cells(2, 3), cp1251("гамма"));
        EXPECT_EQ(g.Row(), 1) << "the selection starts on the first symbol";
        EXPECT_EQ(g.ColWidths(2), 187) << "designed at 96 pixels per inch, shown at 96";
        T::SavePng(f, "specsymb_picker");
        T::Simulate::Click(*f.BitBtn2);
    });
    // The picker stays, hidden, with its owner; the next call makes another.
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(owner->FindComponent("zSpecSymbForm"), seen);
    EXPECT_FALSE(seen->IsShown());
    // Counted with the first picker already in place, so the difference is what the second call
    // alone adds.
    const int before = owner->ComponentCount();
    Pick([](TzSpecSymbForm& f) { T::Simulate::Click(*f.BitBtn2); });
    EXPECT_EQ(owner->ComponentCount(), before + 1);
}

TEST_F(SpecSymbTest, OkGivesThePrefixAndTheSelectedSymbolAnythingElseNothing) {
    struct Case {
        const char* what;
        const char* prefix;
        int row; // 0: leave the selection alone
        int how; // 0 OK, 1 Cancel, 2 title bar
        const char* result;
    } cases[] = {
        {"OK untouched", "^", 0, 0, "^a"},
        {"OK on a clicked row", "^", 3, 0, "^g"},
        {"another prefix from the ini file", "~", 2, 0, "~b"},
        {"Cancel", "^", 2, 1, ""},
        {"title bar", "^", 2, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecSymbolPrefix = c.prefix;
        const rtl::AnsiString got = Pick([&](TzSpecSymbForm& f) {
            if (c.row) {
                // The click lands in the code column, yet the result takes the first column of
                // that row: row 3 gives "^" + "g", not 130.
                EXPECT_TRUE(T::Simulate::SelectCell(*f.StringGrid1, 1, c.row));
            }
            if (c.how == 0)
                T::Simulate::Click(*f.BitBtn1);
            else if (c.how == 1)
                T::Simulate::Click(*f.BitBtn2);
            else
                T::Simulate::CloseByTitleBar(f);
        });
        EXPECT_EQ(got, c.result);
    }
}

TEST_F(SpecSymbTest, KeysMoveTheSelection) {
    EXPECT_EQ(Pick([](TzSpecSymbForm& f) {
                  f.StringGrid1->SetFocus();
                  // One step down from the initial row 1 reaches row 2, which holds "b".
                  T::Simulate::Key(*f.StringGrid1, ui::VK_DOWN);
                  T::Simulate::Click(*f.BitBtn1);
              }),
              "^b");
}

TEST_F(SpecSymbTest, EmptyTableShowsCaptionsOnlyAndOkInsertsNothing) {
    SpecSymbolTable.clear();
    EXPECT_EQ(Pick([](TzSpecSymbForm& f) {
                  EXPECT_EQ(f.StringGrid1->RowCount(), 1);
                  EXPECT_EQ(f.StringGrid1->Cells(0, 0), cp1251("Шифр"));
                  // With no symbol row there is nothing to insert, and the prefix does not come
                  // back on its own either.
                  T::Simulate::Click(*f.BitBtn1);
              }),
              "");
}

TEST_F(SpecSymbTest, ThirtySymbolsScrollVertically) {
    SpecSymbolTable.clear();
    // The names are a letter and the index: A0, B1 and so on. For i = 29, 29 % 26 = 3 gives 'D',
    // so grid row 30 holds "D29".
    for (int i = 0; i < 30; ++i)
        SpecSymbolTable.push_back({std::string(1, char('A' + i % 26)) + std::to_string(i), 200 + i, "c"});
    EXPECT_EQ(Pick([](TzSpecSymbForm& f) {
                  const ui::StringGrid& g = *f.StringGrid1;
                  EXPECT_EQ(g.RowCount(), 31);
                  EXPECT_EQ(g.ScrollBars(), ui::ssVertical);
                  EXPECT_LT(g.VisibleRowCount(), 30) << "the rows need the scroll bar";
                  T::Simulate::SelectCell(*f.StringGrid1, 0, 30);
                  EXPECT_GT(g.TopRow(), 1) << "the grid scrolled to the last row";
                  T::Simulate::Click(*f.BitBtn1);
              }),
              "^D29");
}

TEST_F(SpecSymbTest, WithoutAnOwnerThePickerIsFreedAtOnce) {
    // Bypasses Pick, which would pass the fixture's owner. The action keeps no pointer to the
    // form, since nothing holds it after the call.
    script.Form<TzSpecSymbForm>([](TzSpecSymbForm& f) { T::Simulate::Click(*f.BitBtn1); });
    EXPECT_EQ(PickSpecialSymbol(nullptr), "^a");
}

} // namespace
