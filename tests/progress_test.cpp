// The progress window procedures: the window stack, the move threshold and
// its sleep, the elapsed-time title, the stop flag reported one call late,
// CheckStopFlag, the client heights of the four kinds and the refused close.
#include <gtest/gtest.h>

#include <cstdlib>
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/FakeSeams.h"
#include "tavconf/mainwindow/Progress.h"

using namespace Progress;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        rtl::SetLongTimeFormat("hh:mm:ss");
        StopFlag = 0;
    }
    void TearDown() override
    {
        while (CurrentProgressForm())
            DoneProgress();
        StopFlag = 0;
    }
    rtl::testing::FakeSeams seams_;
};

TEST_F(ProgressTest, TheBarMovesOncePerHundredthAndSleepsEachTime)
{
    struct Case {
        int32_t maximum;
        int calls;
        int moves;
    };
    for (const Case c : {Case{50, 50, 50}, Case{1000, 100, 10}, Case{1000, 9, 0}, Case{199, 199, 199}}) {
        SCOPED_TRACE("maximum " + std::to_string(c.maximum));
        const int sleepsBefore = seams_.SleepCount();
        InitProgress("run", c.maximum);
        int moves = 0;
        for (int i = 0; i < c.calls; ++i) {
            const int32_t before = CurrentProgressForm()->Gauge.Position;
            EXPECT_FALSE(IncProgress(1));
            moves += CurrentProgressForm()->Gauge.Position != before;
        }
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(seams_.SleepCount() - sleepsBefore, c.moves);
        EXPECT_EQ(CurrentProgressForm()->Counter, c.calls);
        DoneProgress();
    }
    EXPECT_EQ(seams_.SleptMs(), 100LL * seams_.SleepCount());
}

TEST_F(ProgressTest, TitleShowsTheElapsedTimeFromTheFirstMove)
{
    InitNonStopProgress("run", 1000);
    TfProgress& f = *CurrentProgressForm();
    EXPECT_EQ(f.Caption, "   ");
    seams_.Advance(std::chrono::seconds(65));
    IncProgress(5); // below the threshold of 10
    EXPECT_EQ(f.Caption, "   ");
    IncProgress(5);
    EXPECT_EQ(f.Caption, "00:01:05");
    EXPECT_EQ(f.Gauge.Position, 10);
    // SetProgress moves the bar but not the counter.
    seams_.Advance(std::chrono::seconds(1));
    SetProgress(50);
    EXPECT_EQ(f.Caption, "00:01:06");
    EXPECT_EQ(f.Counter, 10);
    EXPECT_FALSE(IncProgress(1));
    EXPECT_EQ(f.Counter, 11);
    EXPECT_EQ(f.Gauge.Position, 50);
}

TEST_F(ProgressTest, StopClickIsReportedByTheNextCall)
{
    InitProgress("run", 1000);
    TfProgress& f = *CurrentProgressForm();
    bool click = true;
    seams_.OnProcessMessages([&] {
        if (click && CurrentProgressForm())
            CurrentProgressForm()->eStopClick();
        click = false;
    });
    EXPECT_FALSE(IncProgress(1));
    EXPECT_TRUE(IncProgress(1));
    EXPECT_EQ(CurrentProgressForm(), &f);
    EXPECT_TRUE(f.eStop.Enabled);

    // The flag outlives the window until CheckStopFlag or an Init clears it;
    // InitNonStopProgress keeps it.
    DoneProgress();
    InitNonStopProgress("again", 10);
    EXPECT_TRUE(IncProgress(1));
    seams_.Expect("Операция прервана пользователем", rtl::IdOk);
    EXPECT_TRUE(CheckStopFlag());
    ASSERT_EQ(seams_.Boxes().size(), 1u);
    EXPECT_EQ(seams_.Boxes()[0].caption, "Warning");
    EXPECT_EQ(seams_.Boxes()[0].kind, rtl::MsgKind::MessageDlg);
    EXPECT_EQ(seams_.Boxes()[0].icon, rtl::MsgIcon::Warning);
    EXPECT_FALSE(CheckStopFlag());
    EXPECT_EQ(seams_.Boxes().size(), 1u);
    EXPECT_FALSE(IncProgress(1));

    StopFlag = 1;
    InitDualProgress("a", "b", 1, 1);
    EXPECT_EQ(StopFlag, 0);
}

TEST_F(ProgressTest, WindowsFormAStack)
{
    EXPECT_FALSE(IncProgress(1));
    EXPECT_FALSE(IncProgress2(1));
    SetProgress(5);
    DoneProgress(); // nothing open: nothing happens
    const int messages = seams_.ProcessMessagesCount();
    EXPECT_EQ(messages, 3); // the advance and set procedures still process messages

    InitProgress("first", 100);
    TfProgress* first = CurrentProgressForm();
    InitNonStopProgress("second", 100);
    TfProgress* second = CurrentProgressForm();
    ASSERT_NE(first, second);
    EXPECT_EQ(ProgressWindowList.size(), 2u);
    SetProgressCaption("renamed");
    EXPECT_EQ(second->Process.Caption, "renamed");
    EXPECT_EQ(first->Process.Caption, "first");
    DoneProgress();
    EXPECT_EQ(CurrentProgressForm(), first);
    EXPECT_EQ(seams_.ProcessMessagesCount(), messages + 1);
    DoneProgress();
    EXPECT_EQ(CurrentProgressForm(), nullptr);

    // ResetProgress opens a window as designed when none is open.
    ResetProgress("reset", 40);
    TfProgress* f = CurrentProgressForm();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->ScreenCentred);
    EXPECT_FALSE(f->eStop.Visible);
    EXPECT_TRUE(f->eBevel.Visible);
    EXPECT_EQ(f->Gauge.Max, 40);
    EXPECT_EQ(f->Process.Caption, "reset");
}

TEST_F(ProgressTest, ClientHeightsOfTheFourKinds)
{
    struct Case {
        const char* name;
        void (*open)();
        int32_t clientHeight;
        bool stopVisible, stopEnabled, bar2;
        int32_t stopTop;
    };
    const Case cases[] = {
        {"InitProgress", [] { InitProgress("c", 10); }, 90, true, true, false, 57},
        {"InitNonStopProgress", [] { InitNonStopProgress("c", 10); }, 57, false, false, false, 57},
        {"InitDualProgress", [] { InitDualProgress("c", "d", 10, 20); }, 134, true, true, true, 98},
        {"InitNonStopDualProgress", [] { InitNonStopDualProgress("c", "d", 10, 20); }, 98, true, false, true, 98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        const TfProgress& f = *CurrentProgressForm();
        EXPECT_EQ(f.ClientHeight, c.clientHeight);
        EXPECT_EQ(f.eStop.Visible, c.stopVisible);
        EXPECT_EQ(f.eStop.Enabled, c.stopEnabled);
        EXPECT_EQ(f.eStop.Top, c.stopTop);
        EXPECT_EQ(f.Gauge2.Visible, c.bar2);
        EXPECT_EQ(f.Process2.Visible, c.bar2);
        EXPECT_EQ(f.Bevel2.Visible, c.bar2);
        if (c.bar2) {
            EXPECT_EQ(f.Gauge2.Max, 20);
            EXPECT_EQ(f.eBevel.Top, 96);
        }
        EXPECT_FALSE(f.ScreenCentred);
        EXPECT_EQ(f.Gauge.Max, 10);
        DoneProgress();
    }
}

TEST_F(ProgressTest, SecondBarNeverSleeps)
{
    InitDualProgress("a", "b", 100, 50);
    TfProgress& f = *CurrentProgressForm();
    for (int i = 0; i < 50; ++i)
        IncProgress2(1);
    EXPECT_EQ(f.Gauge2.Position, 50);
    EXPECT_EQ(seams_.SleepCount(), 0);
    ResetProgress2("b2", 7);
    EXPECT_EQ(f.Counter2, 0);
    EXPECT_EQ(f.Gauge2.Position, 0);
    EXPECT_EQ(f.Gauge2.Max, 7);
    EXPECT_EQ(f.Process2.Caption, "b2");
}

TEST_F(ProgressTest, CloseRequestsAreRefused)
{
    InitProgress("run", 10);
    TfProgress* f = CurrentProgressForm();
    EXPECT_FALSE(f->Close());
    EXPECT_EQ(CurrentProgressForm(), f);
    DoneProgress();
    EXPECT_EQ(CloseFlag, 0);
    EXPECT_EQ(CurrentProgressForm(), nullptr);
}

TEST_F(ProgressTest, WithoutADisplayStateIsKeptButNothingSleeps)
{
    ::unsetenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    InitProgress("batch", 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(IncProgress(1));
    EXPECT_EQ(CurrentProgressForm()->Gauge.Position, 50);
    EXPECT_FALSE(CurrentProgressForm()->Showing);
    EXPECT_EQ(seams_.SleepCount(), 0);
    DoneProgress();
    if (!savedDisplay.empty())
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
}

TEST_F(ProgressTest, CallerOwnedBarsFallBackToTheWindow)
{
    StopFlag = 1;
    FreeInitProgress(nullptr, "own", 10);
    EXPECT_EQ(StopFlag, 0);
    ASSERT_NE(CurrentProgressForm(), nullptr);
    EXPECT_TRUE(CurrentProgressForm()->eStop.Visible);
    EXPECT_FALSE(FreeIncProgress(nullptr, 3));
    EXPECT_EQ(CurrentProgressForm()->Counter, 3);
}

} // namespace
