// The seams: the headless message box and the test fake that scripts them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/rtl/Seams.h"
#include "platform/rtl/testing/FakeSeams.h"

namespace {

using rtl::MsgButtons;
using rtl::MsgIcon;
using rtl::testing::FakeSeams;

// A headless box shows nothing and answers with the leftmost button of its set, so OkCancel gives
// IdOk and YesNoCancel gives IdYes.
TEST(RtlSeams, HeadlessBoxPrintsCaptionAndTextAndTakesTheFirstButton) {
    struct Case {
        MsgButtons buttons;
        int result;
    };
    const Case cases[] = {
        {MsgButtons::Ok, rtl::IdOk},
        {MsgButtons::OkCancel, rtl::IdOk},
        {MsgButtons::YesNo, rtl::IdYes},
        {MsgButtons::YesNoCancel, rtl::IdYes},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        const int r = rtl::MessageBox(rtl::cp1251("Не найден\rini-файл!"), rtl::cp1251("Ошибка!"), c.buttons,
                                      MsgIcon::Error);
        // Callers pass Windows-1251 and the console gets UTF-8, with the caption first. The
        // carriage return inside the text comes out as a line feed, and one more line feed ends
        // the message.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Ошибка!: Не найден\nini-файл!\n");
        EXPECT_EQ(r, c.result);
    }
}

TEST(RtlSeams, FakeAnswersExpectedBoxesInOrderAndRecordsThem) {
    FakeSeams seams;
    // Expectations are used up in the order they were added, one for each matching box. They are
    // written in UTF-8, while the boxes below arrive in Windows-1251.
    seams.Expect("Подтверждение", rtl::IdNo).Expect("", rtl::IdCancel);
    // Only the address of this variable matters: the owner is an opaque pointer that must reach
    // the record unchanged.
    int owner = 0;
    EXPECT_EQ(rtl::MessageBox(rtl::cp1251("Удалить запись?"), rtl::cp1251("Подтверждение"), MsgButtons::YesNo,
                              MsgIcon::None, &owner),
              rtl::IdNo);
    // A request built by hand goes through the same seam as MessageBox, so the fake answers it
    // from the same queue and records its kind.
    rtl::MessageRequest r;
    r.kind = rtl::MsgKind::MessageDlg;
    r.text = "Stop?";
    r.caption = "Warning";
    r.buttons = MsgButtons::YesNoCancel;
    r.icon = MsgIcon::Warning;
    EXPECT_EQ(rtl::ShowMessageBox(r), rtl::IdCancel);

    ASSERT_EQ(seams.Boxes().size(), 2u);
    const rtl::testing::RecordedBox& first = seams.Boxes()[0];
    EXPECT_EQ(first.kind, rtl::MsgKind::MessageBox);
    EXPECT_EQ(first.text, "Удалить запись?");
    EXPECT_EQ(first.caption, "Подтверждение");
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(first.answer, rtl::IdNo);
    EXPECT_EQ(seams.Boxes()[1].kind, rtl::MsgKind::MessageDlg);
    EXPECT_EQ(seams.Boxes()[1].icon, MsgIcon::Warning);
    EXPECT_EQ(seams.PendingExpectations(), 0u);
}

TEST(RtlSeams, FakeMatchesTextAsWellAsCaption) {
    FakeSeams seams;
    // A part of the text is enough: "ini-файл" occurs in the message but not in the caption
    // "Ошибка!", so the match can only come from the text.
    seams.Expect("ini-файл", rtl::IdOk);
    EXPECT_EQ(rtl::MessageBox(rtl::cp1251("Не найден ini-файл!"), rtl::cp1251("Ошибка!")), rtl::IdOk);
}

TEST(RtlSeams, FakeFailsOnUnexpectedBoxesAndAnswersTheDefault) {
    FakeSeams seams;
    int r = 0;
    // The macro catches the failure that the fake raises and passes only if there is exactly one
    // and it contains the given words. The box still returns, so r can be checked afterwards.
    EXPECT_NONFATAL_FAILURE(r = rtl::MessageBox("text", "caption", MsgButtons::YesNo),
                            "unexpected message box");
    EXPECT_EQ(r, rtl::IdYes);
    seams.Expect("other");
    EXPECT_NONFATAL_FAILURE(r = rtl::MessageBox("text", "caption", MsgButtons::OkCancel),
                            "while expecting \"other\"");
    EXPECT_EQ(r, rtl::IdOk);
    EXPECT_EQ(seams.PendingExpectations(), 1u); // a box that does not match uses up nothing
    rtl::MessageBox("other", "caption");
    // Unexpected boxes are recorded as well: two that failed and the one that matched make three.
    EXPECT_EQ(seams.Boxes().size(), 3u);

    // From here an unscripted box no longer fails the test, but it still gets the first button as
    // its answer.
    seams.AllowUnexpectedBoxes();
    EXPECT_EQ(rtl::MessageBox("any", "caption", MsgButtons::YesNoCancel), rtl::IdYes);
}

TEST(RtlSeams, FakeFailsWhenAnExpectedBoxNeverCame) {
    // The fake checks for leftover expectations in its destructor, so it must live and die inside
    // the macro's block; destroyed later, its failure would count against this test.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeSeams seams;
            seams.Expect("Ошибка!");
        },
        "expected message box never shown: \"Ошибка!\"");
}

TEST(RtlSeams, FakeExitThrowsAndSleepClockAndMessagesAreCounted) {
    FakeSeams seams;
    try {
        // The fake throws instead of ending the process, so code after the call does not run, just
        // as after a real exit.
        rtl::ExitProcess(3);
        FAIL() << "ExitProcess returned";
    } catch (const rtl::ProcessExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(seams.ExitCodes(), std::vector<int>{3});

    rtl::Sleep(100);
    rtl::Sleep(100);
    EXPECT_EQ(seams.SleepCount(), 2);
    EXPECT_EQ(seams.SleptMs(), 200);

    const rtl::Clock::time_point t0 = rtl::Now();
    EXPECT_EQ(rtl::Now(), t0); // stands still
    seams.Advance(std::chrono::seconds(5));
    EXPECT_EQ(rtl::Now() - t0, std::chrono::seconds(5));
    seams.SetClockStep(std::chrono::milliseconds(10));
    // This reading is taken after the step is set. With a step each reading moves the clock on, so
    // two readings in a row differ by 10 ms.
    const rtl::Clock::time_point t1 = rtl::Now();
    EXPECT_EQ(rtl::Now() - t1, std::chrono::milliseconds(10));

    int ran = 0;
    seams.OnProcessMessages([&] { ++ran; });
    rtl::ProcessMessages();
    rtl::ProcessMessages();
    EXPECT_EQ(seams.ProcessMessagesCount(), 2);
    EXPECT_EQ(ran, 2);
}

TEST(RtlSeams, FakesNestAndRestoreThePreviousHandlers) {
    FakeSeams outer;
    outer.Expect("outer");
    {
        // The inner fake takes over all seams until its block ends, then its destructor hands them
        // back to the outer one. The Sleep in the block is therefore missing from the outer count,
        // which ends at 1.
        FakeSeams inner;
        inner.Expect("inner");
        rtl::MessageBox("inner", "c");
        rtl::Sleep(1);
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    rtl::MessageBox("outer", "c");
    rtl::Sleep(1);
    EXPECT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.SleepCount(), 1);
}

TEST(RtlSeams, DefaultsComeBackAfterTheFake) {
    { FakeSeams seams; }
    const auto before = rtl::Clock::now();
    EXPECT_GE(rtl::Now(), before); // the real clock again
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rtl::MessageBox("t", "c", MsgButtons::YesNo), rtl::IdYes);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "c: t\n");
    rtl::ProcessMessages(); // does nothing
}

TEST(RtlSeams, AHandlerMayReplaceItselfWhileItRuns) {
    rtl::MessageHandler original;
    // SetMessageHandler returns the handler it replaces. The running handler must stay alive until
    // it has returned 7, although the stored one has already changed; the next box then gets 42.
    original = rtl::SetMessageHandler([&](const rtl::MessageRequest&) {
        rtl::SetMessageHandler([](const rtl::MessageRequest&) { return 42; });
        return 7;
    });
    EXPECT_EQ(rtl::MessageBox("a", "b"), 7);
    EXPECT_EQ(rtl::MessageBox("a", "b"), 42);
    // The handler is shared by the whole process, so without this line later tests would get 42
    // for their boxes.
    rtl::SetMessageHandler(original);
}

} // namespace
