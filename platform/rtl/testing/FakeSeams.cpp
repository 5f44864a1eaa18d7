/*
 * Puts scripted handlers into all five rtl seams on construction and puts the previous ones back
 * on destruction. Boxes run through Answer, which checks them against the front of the expectation
 * queue and records them; the other handlers update counters, the exit list or the fake clock. The
 * handlers capture this, so the object must outlive every call through the seams, and nested
 * instances must end in reverse order.
 */
#include "platform/rtl/testing/FakeSeams.h"

#include <gtest/gtest.h>

namespace rtl::testing {
namespace {

const char* Name(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok:
        return "Ok";
    case MsgButtons::OkCancel:
        return "OkCancel";
    case MsgButtons::YesNo:
        return "YesNo";
    case MsgButtons::YesNoCancel:
        return "YesNoCancel";
    }
    return "?";
}

const char* Name(MsgIcon i) {
    switch (i) {
    case MsgIcon::None:
        return "None";
    case MsgIcon::Error:
        return "Error";
    case MsgIcon::Warning:
        return "Warning";
    case MsgIcon::Information:
        return "Information";
    case MsgIcon::Question:
        return "Question";
    }
    return "?";
}

const char* Name(MsgKind k) {
    switch (k) {
    case MsgKind::MessageBox:
        return "MessageBox";
    case MsgKind::ShowMessage:
        return "ShowMessage";
    case MsgKind::MessageDlg:
        return "MessageDlg";
    case MsgKind::ExceptionBox:
        return "ExceptionBox";
    }
    return "?";
}

// 2024-03-15 10:20:30 UTC: a fixed, ordinary moment.
constexpr std::time_t kStartTime = 1710498030;

} // namespace

std::ostream& operator<<(std::ostream& os, const RecordedBox& box) {
    return os << Name(box.kind) << " [" << Name(box.buttons) << ", icon " << Name(box.icon) << "] \""
              << box.caption << "\": \"" << box.text << "\" -> " << box.answer;
}

FakeSeams::FakeSeams() : now_(Clock::from_time_t(kStartTime)) {
    oldMessage_ = SetMessageHandler([this](const MessageRequest& r) { return Answer(r); });
    oldExit_ = SetExitHandler([this](int code) {
        // The code is recorded before the throw, so it can still be read if the code under test
        // swallows the exception.
        exitCodes_.push_back(code);
        throw ProcessExit{code};
    });
    oldSleep_ = SetSleepHandler([this](int ms) {
        ++sleepCount_;
        sleptMs_ += ms;
    });
    oldClock_ = SetClockHandler([this] {
        // A reading returns the time before the step is added: with a step of 5 s the first two
        // readings are 10:20:30 and 10:20:35.
        const Clock::time_point t = now_;
        now_ += step_;
        return t;
    });
    oldProcessMessages_ = SetProcessMessagesHandler([this] {
        ++processMessagesCount_;
        if (onProcessMessages_) onProcessMessages_();
    });
}

FakeSeams::~FakeSeams() {
    SetMessageHandler(std::move(oldMessage_));
    SetExitHandler(std::move(oldExit_));
    SetSleepHandler(std::move(oldSleep_));
    SetClockHandler(std::move(oldClock_));
    SetProcessMessagesHandler(std::move(oldProcessMessages_));
    // Leftover expectations are reported as test failures, not thrown, since a destructor must not
    // throw.
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "expected message box never shown: \"" << e.part << "\"";
}

FakeSeams& FakeSeams::Expect(std::string part, int answer) {
    expected_.push_back(Expectation{std::move(part), answer});
    return *this;
}

// Only the front expectation is tried, so a box that fits a later one still counts as unexpected.
// An empty part matches any box, because find("") succeeds at position 0.
int FakeSeams::Answer(const MessageRequest& r) {
    RecordedBox box;
    box.kind = r.kind;
    box.text = Cp1251ToUtf8(r.text);
    box.caption = Cp1251ToUtf8(r.caption);
    box.buttons = r.buttons;
    box.icon = r.icon;
    box.owner = r.owner;

    const bool matches =
        !expected_.empty() && (box.caption.find(expected_.front().part) != std::string::npos ||
                               box.text.find(expected_.front().part) != std::string::npos);
    if (matches) {
        box.answer = expected_.front().answer;
        expected_.pop_front();
    } else {
        // A box that does not match leaves the queue alone; the same expectation waits for the
        // next box.
        box.answer = DefaultButtonResult(r.buttons);
        if (!allowUnexpected_) {
            if (expected_.empty())
                ADD_FAILURE() << "unexpected message box: " << box;
            else
                ADD_FAILURE() << "message box " << box << " while expecting \"" << expected_.front().part
                              << "\"";
        }
    }
    // Recorded whether it matched or not, so Boxes() holds every answered box in order.
    boxes_.push_back(box);
    return box.answer;
}

} // namespace rtl::testing
