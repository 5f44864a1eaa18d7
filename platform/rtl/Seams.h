// The places where the system meets its user and its host process: message
// boxes, ending the process, sleeping, the clock, pending window messages and
// the executable's path. Each goes through a replaceable handler so that the
// window layer can show real boxes and tests can script them.
#pragma once
#include "platform/rtl/Text.h"
#include <chrono>
#include <functional>

namespace rtl {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Error, Warning, Information, Question };
// The Windows results: IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7.
enum MsgResult : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
// Which platform call raised the box (they look alike but differ in caption rules).
enum class MsgKind { MessageBox, ShowMessage, MessageDlg, ExceptionBox };

struct MessageRequest {
    MsgKind kind = MsgKind::MessageBox;
    AnsiString text;    // cp1251; "\r" or "\n" break lines
    AnsiString caption; // cp1251
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    void* owner = nullptr; // the owning window, when there is one
};

using MessageHandler = std::function<int(const MessageRequest&)>;

// Shows a box through the installed handler. The default handler (no window
// layer, no display) prints "caption: text" in UTF-8 to standard error and
// returns the first button's result.
int ShowMessageBox(const MessageRequest& request);
int MessageBox(const AnsiString& text, const AnsiString& caption, MsgButtons buttons = MsgButtons::Ok,
               MsgIcon icon = MsgIcon::None, void* owner = nullptr);
// Installs a handler and returns the one it replaces (an empty function
// restores the default).
MessageHandler SetMessageHandler(MessageHandler handler);
int DefaultMessageHandler(const MessageRequest& request);
// The result of a box's first (default) button: IdOk or IdYes.
int DefaultButtonResult(MsgButtons buttons);

// Ending the host process. The default calls std::exit; tests make it throw.
using ExitHandler = std::function<void(int code)>;
[[noreturn]] void ExitProcess(int code);
ExitHandler SetExitHandler(ExitHandler handler);
// Thrown by test exit handlers; carries the code.
struct ProcessExit {
    int code;
};

// Sleeping (Sleep(ms)); tests count instead of sleeping.
using SleepHandler = std::function<void(int ms)>;
void Sleep(int ms);
SleepHandler SetSleepHandler(SleepHandler handler);

// Wall clock, local time; tests fix it.
using Clock = std::chrono::system_clock;
using ClockHandler = std::function<Clock::time_point()>;
Clock::time_point Now();
ClockHandler SetClockHandler(ClockHandler handler);

// Processing pending window messages (Application.ProcessMessages). The
// default does nothing; the window layer installs the real one.
using ProcessMessagesHandler = std::function<void()>;
void ProcessMessages();
ProcessMessagesHandler SetProcessMessagesHandler(ProcessMessagesHandler handler);

// Full path of the host's executable (/proc/self/exe), cp1251; tests set it.
AnsiString ExeName();
void SetExeNameForTests(const AnsiString& path); // "" = the real one
// The application's title, used as the caption of many boxes: the
// executable's file name without directory and extension.
AnsiString ApplicationTitle();

} // namespace rtl
