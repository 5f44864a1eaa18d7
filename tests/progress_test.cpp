// The progress window procedures on the window layer: the move threshold and
// its sleep, the elapsed-time title, the stop click reported one call late,
// CheckStopFlag, the window stack, the layout and placement of the four
// kinds, the refused close, caller-owned bars, and the batch case without a
// display.
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/FakeSeams.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf/mainwindow/Progress.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

using namespace Progress;
namespace Simulate = ui::testing::Simulate;

namespace {

// The text the scripted message box must carry when CheckStopFlag reports a stop.
const char* const kStopped = "Операция прервана пользователем";

// The procedures under test keep their state in globals: StopFlag and the stack of open windows.
// Each test must therefore start and end with the flag at 0 and the stack empty. TearDown runs
// before the members are destroyed, so leftover windows are closed while env_ still exists.
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Captions are compared as text such as "00:01:05", so the time format is fixed here and
        // not left to the system's settings.
        rtl::SetLongTimeFormat("hh:mm:ss");
        StopFlag = 0;
    }
    void TearDown() override {
        // DoneProgress closes just the top window, and a test that stops early can leave several,
        // so this repeats until the stack is empty.
        while (CurrentProgressForm())
            DoneProgress();
        // DoneProgress leaves the flag as it is, so a stop raised in one test would leak into the
        // next without this line.
        StopFlag = 0;
    }
    // Throws when the stack is empty, which makes the running test fail with a readable message
    // instead of dereferencing null.
    static TfProgress& Current() {
        TfProgress* f = CurrentProgressForm();
        if (!f) throw std::runtime_error("no progress window is open");
        return *f;
    }

    // Designed at 120 pixels per inch: at 120 the numbers are the designed ones.
    ui::testing::Environment env_{120};
    rtl::testing::FakeSeams seams_;   // counts sleeps, holds the clock
    ui::testing::ModalScript script_; // answers boxes, counts pending-message runs
};

TEST_F(ProgressTest, TheBarMovesOncePerHundredthAndSleepsEachTime) {
    struct Case {
        int32_t maximum;
        int calls;
        int moves;
    };
    // The expected moves follow from the maximum divided by 100 in whole numbers. 250 gives a step
    // of 2, so 250 calls make 125 moves; 1000 gives 10, so 100 calls make 10 moves and 9 calls
    // make none. 199 gives 1 and 50 gives 0, and there each call moves the bar.
    for (const Case c : {Case{50, 50, 50}, Case{199, 199, 199}, Case{250, 250, 125}, Case{1000, 100, 10},
                         Case{1000, 9, 0}}) {
        SCOPED_TRACE("maximum " + std::to_string(c.maximum));
        // seams_ lives for the whole test and its count runs on from case to case, so each case
        // checks the difference.
        const int sleepsBefore = seams_.SleepCount();
        InitProgress("run", c.maximum);
        TfProgress& f = Current();
        int moves = 0;
        for (int i = 0; i < c.calls; ++i) {
            // A move is counted by comparing the bar's position before and after the call, since
            // the return value tells only whether a stop was requested.
            const int before = f.Gauge->Position();
            EXPECT_FALSE(IncProgress(1));
            moves += f.Gauge->Position() != before;
        }
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(seams_.SleepCount() - sleepsBefore, c.moves);
        // Counter takes in each step even when the bar stays put: the last case ends with Counter
        // 9 and no move.
        EXPECT_EQ(f.Counter, c.calls);
        DoneProgress();
    }
    // One sleep lasts 100 ms. The cases add up to 50 + 199 + 125 + 10 + 0 = 384 sleeps, so 38400
    // ms on the fake clock.
    EXPECT_EQ(seams_.SleptMs(), 100LL * seams_.SleepCount());
}

TEST_F(ProgressTest, TitleShowsTheElapsedTimeFromTheFirstMove) {
    InitDualProgress("run", "part", 1000, 100);
    TfProgress& f = Current();
    // Until the first move the title is three spaces, not an empty string.
    EXPECT_EQ(f.Caption(), "   ");
    // The clock moves on before any progress is made. The later title of 00:01:05 shows that time
    // counts from the opening of the window, not from the first move.
    seams_.Advance(std::chrono::seconds(65));
    IncProgress(5); // below the threshold of 10
    EXPECT_EQ(f.Caption(), "   ");
    IncProgress(5);
    EXPECT_EQ(f.Caption(), "00:01:05");
    EXPECT_EQ(f.Gauge->Position(), 10);

    // SetProgress moves the bar but not the counter.
    seams_.Advance(std::chrono::seconds(1));
    // The position is set to 50 directly while Counter stays at 10, so the two now disagree.
    SetProgress(50);
    EXPECT_EQ(f.Caption(), "00:01:06");
    EXPECT_EQ(f.Counter, 10);
    // Counter goes from 10 to 11, less than a full step of 10, so the bar keeps the 50 that
    // SetProgress gave it.
    EXPECT_FALSE(IncProgress(1));
    EXPECT_EQ(f.Counter, 11);
    EXPECT_EQ(f.Gauge->Position(), 50);

    // The second bar titles from the same start; ResetProgress restarts it.
    seams_.Advance(std::chrono::seconds(1));
    // The second bar has a maximum of 100, so a single step is enough to move it and refresh the
    // title: 65 + 1 + 1 = 67 seconds.
    IncProgress2(1);
    EXPECT_EQ(f.Caption(), "00:01:07");
    ResetProgress("again", 10);
    // Just these two seconds show in the title, although it is the second bar that refreshes it:
    // both bars share one start time.
    seams_.Advance(std::chrono::seconds(2));
    SetProgress2(3);
    EXPECT_EQ(f.Caption(), "00:00:02");
    EXPECT_EQ(f.Gauge2->Position(), 3);
}

TEST_F(ProgressTest, StopClickIsReportedByTheNextCall) {
    InitProgress("run", 1000);
    TfProgress& f = Current();
    // The click is input that arrives while the third call processes messages.
    script_.AtProcessMessages(3, [&] { EXPECT_TRUE(Simulate::Click(*f.eStop)); });
    EXPECT_FALSE(IncProgress(1));
    EXPECT_FALSE(IncProgress(1));
    EXPECT_FALSE(IncProgress(1));
    // The third call has already returned false by now, though the click set the flag while it
    // ran. A caller's loop thus does one more step before it learns of the stop.
    EXPECT_EQ(StopFlag, 1);
    EXPECT_TRUE(IncProgress(1));
    // Reading the flag does not clear it, and both bars report the same one.
    EXPECT_TRUE(IncProgress2(1));
    // A stop request does not close the window or disable its button; the caller still has to end
    // with DoneProgress.
    EXPECT_EQ(CurrentProgressForm(), &f);
    EXPECT_TRUE(f.IsShown());
    EXPECT_TRUE(f.eStop->Enabled());

    // The flag outlives the window; InitNonStopProgress keeps it.
    DoneProgress();
    InitNonStopProgress("again", 10);
    EXPECT_TRUE(IncProgress(1));
    // The answer has to be queued before CheckStopFlag runs, because the box is answered from the
    // script.
    script_.Box(rtl::IdOk, kStopped);
    EXPECT_TRUE(CheckStopFlag());
    ASSERT_EQ(script_.Boxes().size(), 1u);
    EXPECT_EQ(script_.Boxes()[0].kind, rtl::MsgKind::MessageDlg);
    EXPECT_EQ(script_.Boxes()[0].caption, "Warning");
    EXPECT_EQ(script_.Boxes()[0].icon, rtl::MsgIcon::Warning);
    EXPECT_EQ(script_.Boxes()[0].buttons, rtl::MsgButtons::Ok);
    EXPECT_FALSE(CheckStopFlag()); // an unexpected second box would fail the script
    // CheckStopFlag has cleared the flag, so progress on the window that is still open goes on
    // normally.
    EXPECT_FALSE(IncProgress(1));
}

TEST_F(ProgressTest, WhichProceduresClearTheStopFlag) {
    // Created without a parent, so ui::Ptr owns it; FreeInitProgress works on it without taking it
    // over.
    ui::Ptr<ui::ProgressBar> bar(new ui::ProgressBar(nullptr));
    struct Case {
        const char* name;
        std::function<void()> call;
        uint8_t after;
    };
    // The names do not tell the outcome: InitNonStopProgress keeps a pending stop, yet
    // InitNonStopDualProgress clears it, and ResetProgress keeps it even when it opens a window.
    const Case cases[] = {
        {"InitProgress", [] { InitProgress("c", 10); }, 0},
        {"InitNonStopProgress", [] { InitNonStopProgress("c", 10); }, 1},
        {"InitDualProgress", [] { InitDualProgress("c", "d", 10, 10); }, 0},
        {"InitNonStopDualProgress", [] { InitNonStopDualProgress("c", "d", 10, 10); }, 0},
        {"ResetProgress", [] { ResetProgress("c", 10); }, 1},
        {"FreeInitProgress", [&] { FreeInitProgress(bar.get(), "c", 10); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopFlag = 1;
        c.call();
        EXPECT_EQ(StopFlag, c.after);
        // FreeInitProgress with a bar opens no window, so the loop body is skipped for it; the
        // other cases leave one window to close.
        while (CurrentProgressForm())
            DoneProgress();
    }
}

TEST_F(ProgressTest, CheckStopFlagRestoresTheScreenCursor) {
    EXPECT_FALSE(CheckStopFlag()); // no window, no stop: no box
    ui::screen().SetCursor(ui::crHourGlass);
    StopFlag = 1;
    // The handler changes the cursor while the box is up. Without that the hourglass would still
    // be there afterwards even if nothing restored it.
    script_.Box([](const rtl::MessageRequest&) {
        ui::screen().SetCursor(ui::crDefault);
        return int(rtl::IdOk);
    });
    EXPECT_TRUE(CheckStopFlag());
    EXPECT_EQ(ui::screen().Cursor(), ui::crHourGlass);
    EXPECT_EQ(StopFlag, 0);
    ui::screen().SetCursor(ui::crDefault);
}

TEST_F(ProgressTest, WindowsFormAStack) {
    // Nothing open: nothing happens, but the advance and set procedures
    // still process pending messages.
    EXPECT_FALSE(IncProgress(1));
    EXPECT_FALSE(IncProgress2(1));
    SetProgress(5);
    SetProgress2(5);
    SetProgressCaption("none");
    ResetProgress2("none", 5);
    DoneProgress();
    const int messages = script_.ProcessMessagesCount();
    // One run each for IncProgress, IncProgress2, SetProgress and SetProgress2. The caption, reset
    // and done calls add none when no window is open.
    EXPECT_EQ(messages, 4);
    EXPECT_EQ(CurrentProgressForm(), nullptr);

    InitProgress("first", 100);
    TfProgress* first = CurrentProgressForm();
    InitNonStopProgress("second", 100);
    TfProgress* second = CurrentProgressForm();
    ASSERT_NE(first, second);
    EXPECT_EQ(ProgressWindowList.size(), 2u);
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(second->IsShown());
    // From here the calls reach the top window alone; the first keeps its caption and counter
    // while it stays visible underneath.
    SetProgressCaption("renamed");
    IncProgress(7);
    EXPECT_EQ(second->Process->Caption(), "renamed");
    EXPECT_EQ(first->Process->Caption(), "first");
    EXPECT_EQ(second->Counter, 7);
    EXPECT_EQ(first->Counter, 0);
    DoneProgress();
    // Closing the top window makes the one below current again, with no need to show it anew.
    EXPECT_EQ(CurrentProgressForm(), first);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(script_.ProcessMessagesCount(), messages + 2);
    DoneProgress();
    EXPECT_EQ(CurrentProgressForm(), nullptr);
    EXPECT_EQ(ui::screen().ActiveForm(), nullptr);
}

TEST_F(ProgressTest, ResetProgressOpensTheDesignedWindowCentredByTheForm) {
    ResetProgress("reset", 40);
    TfProgress& f = Current();
    EXPECT_EQ(ProgressWindowList.size(), 1u);
    // The form centres itself here, while the four Init procedures use poDesigned and compute the
    // place themselves, with a third of the free height above the window instead of half.
    EXPECT_EQ(f.Position(), ui::poScreenCenter);
    EXPECT_TRUE(f.IsShown());
    EXPECT_FALSE(f.eStop->Visible());
    EXPECT_TRUE(f.eBevel->Visible());
    EXPECT_FALSE(f.Gauge2->Visible());
    EXPECT_EQ(f.ClientHeight(), 90);
    // 352 x 114 is the outer size, frame and title included, around a client area of 346 x 90. The
    // window lands at 464, 455.
    EXPECT_EQ(f.Left(), (1280 - 352) / 2);
    EXPECT_EQ(f.Top(), (1024 - 114) / 2);
    EXPECT_EQ(f.Gauge->Max(), 40);
    EXPECT_EQ(f.Process->Caption(), "reset");

    // On an open window it restarts the first bar only.
    IncProgress(20);
    ResetProgress("next", 80);
    // The open window is reused; a second one would have been pushed on the stack and become
    // current.
    EXPECT_EQ(&Current(), &f);
    EXPECT_EQ(f.Counter, 0);
    EXPECT_EQ(f.Gauge->Position(), 0);
    EXPECT_EQ(f.Gauge->Max(), 80);
}

TEST_F(ProgressTest, LayoutAndPlacementOfTheFourKinds) {
    struct Case {
        const char* name;
        int ppi;
        void (*open)();
        int clientHeight;
        bool stopVisible, stopEnabled, bevelVisible, bar2;
        int stopTop, bevelTop, left, top;
    };
    // At 96 pixels per inch the positions come from the scaled controls:
    // Gauge2 76,11 -> 61,9; eStop 57,24 -> 46,19; the client 346 x 90 -> 277 x 72.
    const Case cases[] = {
        {"InitProgress", 120, [] { InitProgress("c", 10); }, 90, true, true, true, false, 57, 54, 464, 303},
        {"InitNonStopProgress", 120, [] { InitNonStopProgress("c", 10); }, 57, false, false, false, false, 57,
         54, 464, 314},
        {"InitDualProgress", 120, [] { InitDualProgress("c", "d", 10, 20); }, 134, true, true, true, true, 98,
         96, 464, 288},
        {"InitNonStopDualProgress", 120, [] { InitNonStopDualProgress("c", "d", 10, 20); }, 98, true, false,
         true, true, 98, 96, 464, 300},
        {"InitProgress at 96", 96, [] { InitProgress("c", 10); }, 72, true, true, true, false, 46, 43, 498,
         309},
        {"InitDualProgress at 96", 96, [] { InitDualProgress("c", "d", 10, 20); }, 107, true, true, true,
         true, 79, 77, 498, 297},
        {"InitNonStopDualProgress at 96", 96, [] { InitNonStopDualProgress("c", "d", 10, 20); }, 79, true,
         false, true, true, 79, 77, 498, 307},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the window opens, because the expected sizes and positions are those of
        // controls scaled for this value.
        ui::screen().SetPixelsPerInch(c.ppi);
        c.open();
        const TfProgress& f = Current();
        EXPECT_EQ(f.ClientHeight(), c.clientHeight);
        EXPECT_EQ(f.eStop->Visible(), c.stopVisible);
        // The two kinds without a stop differ: InitNonStopProgress hides the button, while
        // InitNonStopDualProgress shows it disabled.
        EXPECT_EQ(f.eStop->Enabled(), c.stopEnabled);
        EXPECT_EQ(f.eStop->Top(), c.stopTop);
        EXPECT_EQ(f.eBevel->Visible(), c.bevelVisible);
        EXPECT_EQ(f.eBevel->Top(), c.bevelTop);
        EXPECT_EQ(f.Gauge2->Visible(), c.bar2);
        EXPECT_EQ(f.Process2->Visible(), c.bar2);
        EXPECT_EQ(f.Bevel2->Visible(), c.bar2);
        EXPECT_EQ(f.Gauge->Max(), 10);
        // With one bar the second bar's controls are hidden and keep their initial maximum of 100
        // and caption "Process".
        EXPECT_EQ(f.Gauge2->Max(), c.bar2 ? 20 : 100);
        EXPECT_EQ(f.Process2->Caption(), c.bar2 ? "d" : "Process");
        EXPECT_EQ(f.Position(), ui::poDesigned);
        EXPECT_EQ(f.Left(), c.left);
        // The top is a third of the free height, the frame adding 24 to the client height. For the
        // dual window: (1024 - 134 - 24) / 3 = 288.67, cut to 288.
        EXPECT_EQ(f.Top(), c.top);
        EXPECT_TRUE(f.IsShown());
        DoneProgress();
    }

    // On a screen smaller than the window the division truncates toward zero.
    ui::screen().SetPixelsPerInch(120);
    // Just the top tells the roundings apart: -14 / 3 is -4 when truncated but would be -5 when
    // rounded down, while -52 / 2 is exact.
    ui::screen().SetSize(300, 100);
    InitProgress("c", 10);
    EXPECT_EQ(Current().Left(), -26); // (300 - 352) / 2
    EXPECT_EQ(Current().Top(), -4);   // (100 - 114) / 3
    ui::screen().SetSize(1280, 1024);
}

TEST_F(ProgressTest, SecondBarNeverSleeps) {
    InitDualProgress("a", "b", 100, 50);
    TfProgress& f = Current();
    for (int i = 0; i < 50; ++i)
        IncProgress2(1);
    EXPECT_EQ(f.Gauge2->Position(), 50);
    EXPECT_EQ(f.Counter2, 50);
    // Fifty moves without one sleep; the first bar sleeps 100 ms on each move.
    EXPECT_EQ(seams_.SleepCount(), 0);
    ResetProgress2("b2", 7);
    EXPECT_EQ(f.Counter2, 0);
    EXPECT_EQ(f.Gauge2->Position(), 0);
    EXPECT_EQ(f.Gauge2->Max(), 7);
    EXPECT_EQ(f.Process2->Caption(), "b2");
    EXPECT_TRUE(f.Gauge2->Visible());
}

TEST_F(ProgressTest, CloseRequestsAreRefused) {
    InitProgress("run", 10);
    TfProgress& f = Current();
    // Both ways of asking are tried, the title bar and a direct Close call, and neither may hide
    // the window or take it off the stack.
    Simulate::CloseByTitleBar(f);
    EXPECT_TRUE(f.IsShown());
    f.Close();
    EXPECT_TRUE(f.IsShown());
    EXPECT_EQ(CurrentProgressForm(), &f);
    DoneProgress();
    // DoneProgress does close the window, and CloseFlag is 0 once it has returned.
    EXPECT_EQ(CloseFlag, 0);
    EXPECT_EQ(CurrentProgressForm(), nullptr);
}

TEST_F(ProgressTest, CallerOwnedBars) {
    ui::Ptr<ui::ProgressBar> bar(new ui::ProgressBar(nullptr));
    // A position other than 0, so that the reset by FreeInitProgress can be seen.
    bar->SetPosition(30);
    StopFlag = 1;
    FreeInitProgress(bar.get(), "unused", 500);
    EXPECT_EQ(StopFlag, 0);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(bar->Max(), 500);
    EXPECT_EQ(CurrentProgressForm(), nullptr);

    // No threshold, no title, no sleep; the result is the flag.
    const int messages = script_.ProcessMessagesCount();
    // With a maximum of 500 a progress window would wait for a step of 5; here 1 and then 2 show
    // up at once as position 3.
    EXPECT_FALSE(FreeIncProgress(bar.get(), 1));
    EXPECT_FALSE(FreeIncProgress(bar.get(), 2));
    EXPECT_EQ(bar->Position(), 3);
    StopFlag = 1;
    EXPECT_TRUE(FreeIncProgress(bar.get(), 1));
    EXPECT_EQ(script_.ProcessMessagesCount(), messages + 3);
    EXPECT_EQ(seams_.SleepCount(), 0);

    // Without a bar they drive a progress window with a stop button.
    FreeInitProgress(nullptr, "own", 10);
    EXPECT_EQ(StopFlag, 0);
    TfProgress& f = Current();
    EXPECT_EQ(f.Process->Caption(), "own");
    EXPECT_TRUE(f.eStop->Visible());
    // With a null bar the call acts like IncProgress: Counter follows, the move is immediate at a
    // maximum of 10, and the one sleep comes with it.
    EXPECT_FALSE(FreeIncProgress(nullptr, 3));
    EXPECT_EQ(f.Counter, 3);
    EXPECT_EQ(f.Gauge->Position(), 3);
    EXPECT_EQ(seams_.SleepCount(), 1);
}

// Whether a display is there is read once per process, so the batch case
// runs in a fresh process started without one.
TEST(ProgressWithoutADisplay, KeepsTheStateButShowsNothingAndNeverSleeps) {
    // In this style the child process starts the test binary anew, so the display is looked for
    // after the variables are unset. A plain fork would inherit an answer already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations inside the child would not reach the parent. The body therefore collects
    // its faults as text, prints them to stderr and passes the verdict on through the exit code.
    EXPECT_EXIT(
        {
            ::unsetenv("QT_QPA_PLATFORM");
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            rtl::testing::FakeSeams seams;
            seams.AllowUnexpectedBoxes();
            rtl::SetLongTimeFormat("hh:mm:ss");
            std::string faults;
            const auto check = [&](bool ok, const char* what) {
                if (!ok) faults += std::string(what) + "; ";
            };
            InitProgress("batch", 50);
            TfProgress& f = *CurrentProgressForm();
            seams.Advance(std::chrono::seconds(3));
            seams.OnProcessMessages([&] {
                // The handler is called directly because no window is shown that could be clicked.
                // It runs inside the tenth call, so calls 11 to 50 report the stop: 40 in all.
                if (seams.ProcessMessagesCount() == 10) f.eStopClick(f.eStop);
            });
            int stops = 0;
            for (int i = 0; i < 50; ++i)
                stops += IncProgress(1);
            check(!ui::HasDisplay(), "a display was seen");
            check(f.Gauge->Position() == 50 && f.Counter == 50, "the bar did not keep its state");
            check(f.Caption() == "00:00:03", "the title was not kept");
            check(stops == 40, "the stop was not reported");
            check(seams.SleepCount() == 0, "it slept");
            check(!f.IsShown() && ui::screen().ActiveForm() == nullptr, "a window was shown");
            check(seams.ProcessMessagesCount() == 50, "messages were not processed");
            check(CheckStopFlag() && seams.Boxes().size() == 1, "CheckStopFlag did not report the stop");
            DoneProgress();
            check(CurrentProgressForm() == nullptr, "the window stayed on the stack");
            std::fprintf(stderr, "%s", faults.c_str());
            std::_Exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
