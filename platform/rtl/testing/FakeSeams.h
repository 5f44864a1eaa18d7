// Test stand-ins for the runtime seams. While a FakeSeams lives:
// - every message box is recorded (texts in UTF-8) and answered from the
//   queue of expected boxes; a box that no expectation matches fails the
//   test and gets the default answer (the first button);
// - ExitProcess throws rtl::ProcessExit instead of ending the process;
// - Sleep only counts; the clock stands still until the test moves it;
// - ProcessMessages counts and runs an optional test action.
// The previous handlers come back when it is destroyed; expectations still
// waiting then fail the test.
//
//   rtl::testing::FakeSeams seams;
//   seams.Expect("Ошибка!", rtl::IdOk);          // caption or text contains it
//   EXPECT_THROW(RunSomething(), rtl::ProcessExit);
//   EXPECT_EQ(seams.Boxes().at(0).text, "Не найден ini-файл!");
#pragma once
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rtl/Seams.h"

namespace rtl::testing {

struct RecordedBox {
    MsgKind kind = MsgKind::MessageBox;
    std::string text;    // UTF-8
    std::string caption; // UTF-8
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    void* owner = nullptr;
    int answer = 0; // what the box returned
};
std::ostream& operator<<(std::ostream& os, const RecordedBox& box);

class FakeSeams {
  public:
    FakeSeams();
    ~FakeSeams();
    FakeSeams(const FakeSeams&) = delete;
    FakeSeams& operator=(const FakeSeams&) = delete;

    // The next box must have `part` (UTF-8) in its caption or its text ("" =
    // any box); it is answered with `answer`. Expectations are met in order.
    FakeSeams& Expect(std::string part, int answer = IdOk);
    // Every box that no expectation covers gets its default answer without
    // failing the test.
    void AllowUnexpectedBoxes(bool allow = true) { allowUnexpected_ = allow; }
    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    std::size_t PendingExpectations() const { return expected_.size(); }

    const std::vector<int>& ExitCodes() const { return exitCodes_; }

    int SleepCount() const { return sleepCount_; }
    long long SleptMs() const { return sleptMs_; }

    Clock::time_point Now() const { return now_; }
    void SetNow(Clock::time_point t) { now_ = t; }
    void Advance(Clock::duration d) { now_ += d; }
    // The clock moves by `step` after every reading (0 = it stands still).
    void SetClockStep(Clock::duration step) { step_ = step; }

    int ProcessMessagesCount() const { return processMessagesCount_; }
    void OnProcessMessages(std::function<void()> action) { onProcessMessages_ = std::move(action); }

  private:
    int Answer(const MessageRequest& r);

    struct Expectation {
        std::string part;
        int answer;
    };
    std::deque<Expectation> expected_;
    std::vector<RecordedBox> boxes_;
    bool allowUnexpected_ = false;
    std::vector<int> exitCodes_;
    int sleepCount_ = 0;
    long long sleptMs_ = 0;
    Clock::time_point now_;
    Clock::duration step_{};
    int processMessagesCount_ = 0;
    std::function<void()> onProcessMessages_;

    MessageHandler oldMessage_;
    ExitHandler oldExit_;
    SleepHandler oldSleep_;
    ClockHandler oldClock_;
    ProcessMessagesHandler oldProcessMessages_;
};

} // namespace rtl::testing
