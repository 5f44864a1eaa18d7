// The poll order dialog, driven as a user drives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/testing/Testing.h"
#include "tavconf/mainwindow/ReqOrdUnit.h"

using rtl::AnsiString;
using rtl::cp1251;
namespace T = ui::testing;

namespace {

// Members are built in the order written and destroyed in reverse, so the environment exists
// before the owner form is created and outlives it. Keep `env` first when adding members that hold
// forms or controls.
class ReqOrd : public ::testing::Test {
  protected:
    T::Environment env{96, std::make_shared<T::FixedMetrics>()};
    T::ModalScript script;
    ui::Ptr<ui::TForm> owner{new ui::TForm(nullptr)};

    // Opens the dialog over n positions and lets `user` act on it.
    int32_t Run(int32_t n, int32_t maxChannel, rtl::StringList& list,
                std::function<void(TReqOrdForm&)> user) {
        // The action has to be registered before the dialog opens: the call below returns only
        // once the dialog has closed, so code placed after it could no longer reach the form.
        script.Form<TReqOrdForm>(std::move(user));
        // The tests below expect 1 after OK and 0 after a cancel. The list is changed in place,
        // and only by OK.
        return ShowReqOrderDialog(owner.get(), n, maxChannel, list);
    }
};

// Takes the width from the grid itself, so comparing a whole row also checks the number of
// columns.
std::vector<std::string> Row(const ui::StringGrid& g, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < g.ColCount(); ++c)
        out.push_back(g.Cells(c, row));
    return out;
}

// The fatal assertion needs a function returning void, and on failure it leaves only this helper,
// not the lambda that called it.
void ClickOk(TReqOrdForm& f) {
    ASSERT_TRUE(T::Simulate::Click(*f.BitBtn1));
}

} // namespace

TEST_F(ReqOrd, OpensWithPositionsAndEntriesAndLeavesTheListOnCancel) {
    struct Case {
        const char* how;
        std::function<void(TReqOrdForm&)> close;
    };
    const Case cases[] = {
        {"Cancel button", [](TReqOrdForm& f) { ASSERT_TRUE(T::Simulate::Click(*f.BitBtn2)); }},
        {"title bar", [](TReqOrdForm& f) { T::Simulate::CloseByTitleBar(f); }},
        // "Отмена" is no Cancel button of the form: Esc leaves the cell
        // editor and closes nothing.
        {"Cancel button after Esc",
         [](TReqOrdForm& f) {
             // Sent twice on purpose: even after the first Esc has left the cell editor, a second
             // one must not end the dialog.
             T::Simulate::Key(*f.StringGrid1, ui::VK_ESCAPE);
             T::Simulate::Key(*f.StringGrid1, ui::VK_ESCAPE);
             EXPECT_EQ(f.ModalResult(), ui::mrNone);
             ASSERT_TRUE(T::Simulate::Click(*f.BitBtn2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Three entries for five positions, so the last two cells have to show up empty.
        rtl::StringList list{"3", "0", "1"};
        const int32_t result = Run(5, 12, list, [&](TReqOrdForm& f) {
            EXPECT_EQ(f.Owner(), owner.get());
            EXPECT_EQ(f.Caption(), cp1251("Порядок опроса токовых каналов"));
            EXPECT_EQ(f.BitBtn1->Caption(), cp1251("ОК"));
            EXPECT_EQ(f.BitBtn2->Caption(), cp1251("Отмена"));
            const ui::StringGrid& g = *f.StringGrid1;
            EXPECT_EQ(g.FixedRows(), 1);
            EXPECT_EQ(g.FixedCols(), 0);
            // The header counts positions from 1, while column indices start at 0.
            EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
            EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"3", "0", "1", "", ""}));
            // Leaves an edit to be discarded. Without it the unchanged list at the end would not
            // show that cancelling drops what was typed.
            T::Simulate::TypeIntoCell(*f.StringGrid1, 1, 1, "7");
            c.close(f);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(list, (rtl::StringList{"3", "0", "1"}));
    }
}

TEST_F(ReqOrd, OkReplacesTheListWithExactlyTheShownEntries) {
    struct Case {
        const char* what;
        int32_t n;
        rtl::StringList before, after;
    };
    const Case cases[] = {
        {"unchanged", 3, {"2", "0", "1"}, {"2", "0", "1"}},
        {"longer list: only the first n", 2, {"1", "2", "3", "4"}, {"1", "2"}},
        // Empty cells would be entries the project writer cannot read.
        {"shorter list: the empty cells as no channel", 4, {"5"}, {"5", "0", "0", "0"}},
        {"no positions", 0, {"1", "2"}, {}},
        {"a negative count as none", -3, {"1", "2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, since the dialog rewrites its list and the cases are const.
        rtl::StringList list = c.before;
        EXPECT_EQ(Run(c.n, 12, list, ClickOk), 1);
        EXPECT_EQ(list, c.after);
    }
}

TEST_F(ReqOrd, TypedEntriesAboveTheLargestChannelBecomeZeroAtKeyUp) {
    struct Case {
        int32_t maxChannel;
        const char* typed;
        // The text of the cell after each single key. With a maximum of 12, typing "13" shows "1"
        // and then "0", because 13 is checked as soon as the 3 arrives.
        std::vector<std::string> afterEachKey;
    };
    const Case cases[] = {
        {12, "13", {"1", "0"}},
        {12, "12", {"1", "12"}},
        {12, "007", {"0", "00", "007"}}, // leading zeros stay; 7 is checked
        // The last digit makes a text too long for an integer.
        {2147483647,
         "2147483648",
         {"2", "21", "214", "2147", "21474", "214748", "2147483", "21474836", "214748364", "0"}},
        {0, "5", {"0"}},
        {0, "0", {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        rtl::StringList list{"4", "4", "4"};
        Run(3, c.maxChannel, list, [&](TReqOrdForm& f) {
            ui::StringGrid& g = *f.StringGrid1;
            // Only selects the cell, which still holds "4". The first key then replaces that text
            // instead of adding to it.
            ASSERT_TRUE(T::Simulate::SelectCell(g, 0, 1));
            std::vector<std::string> seen;
            // One character per step, because the check runs at each key up. `afterEachKey` must
            // not be longer than `typed`, which is indexed by the same counter.
            for (std::size_t i = 0; i < c.afterEachKey.size(); ++i) {
                T::Simulate::TypeText(g, AnsiString(1, c.typed[i]));
                seen.push_back(g.Cells(0, 1));
            }
            EXPECT_EQ(seen, c.afterEachKey);
            ClickOk(f);
        });
        // The list gets the corrected text, not the typed one: "13" above a maximum of 12 is
        // stored as "0".
        EXPECT_EQ(list.at(0), c.afterEachKey.back());
    }
}

TEST_F(ReqOrd, RefusesOtherKeysBackspaceAndTheLastColumn) {
    rtl::StringList list{"1", "2", "3"};
    Run(3, 12, list, [](TReqOrdForm& f) {
        ui::StringGrid& g = *f.StringGrid1;
        // A refused key must also leave the old entry in place, not clear the cell first.
        T::Simulate::TypeIntoCell(g, 0, 1, "a-,");
        EXPECT_EQ(g.Cells(0, 1), "1");
        T::Simulate::Key(g, ui::VK_BACK);
        EXPECT_EQ(g.Cells(0, 1), "1");
        // Column 2 is the last of the three. The digit itself is within the maximum of 12, so the
        // refusal comes from the position.
        T::Simulate::TypeIntoCell(g, 2, 1, "5");
        T::Simulate::Key(g, ui::VK_BACK);
        EXPECT_EQ(g.Cells(2, 1), "3") << "the last position keeps its entry";
        ClickOk(f);
    });
    EXPECT_EQ(list, (rtl::StringList{"1", "2", "3"}));
}

TEST_F(ReqOrd, ColumnsBeyondTheGridsWidthAreReachedByScrolling) {
    rtl::StringList list;
    EXPECT_EQ(Run(64, 40, list,
                  [](TReqOrdForm& f) {
                      ui::StringGrid& g = *f.StringGrid1;
                      // A precondition of this test: if all 64 columns fitted, typing into column
                      // 50 would need no scrolling.
                      EXPECT_LT(g.VisibleColCount(), 64);
                      T::SavePng(f, "reqord_dialog");
                      // 40 equals the largest channel, which is still allowed, so the entry must
                      // survive the key up check.
                      ASSERT_TRUE(T::Simulate::TypeIntoCell(g, 50, 1, "40"));
                      EXPECT_GT(g.LeftCol(), 0);
                      ClickOk(f);
                  }),
              1);
    ASSERT_EQ(list.size(), 64u);
    EXPECT_EQ(list[50], "40");
    // The neighbour was never typed into. It shows that the edit reached one column only and that
    // an empty cell is stored as "0".
    EXPECT_EQ(list[49], "0");
}
