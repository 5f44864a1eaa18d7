/*
 * Keeps one process-wide handler for each point where the program touches its user or host, and
 * falls back to plain C++ or POSIX behaviour while a slot is empty. A call copies the handler out
 * of its slot and then runs the copy or the default; a Set function swaps the slot and hands back
 * the old handler so the caller can restore it. Text stays in cp1251 up to the default message
 * handler, which converts it for the terminal. The slots have no lock, so swap handlers only while
 * no other thread uses them.
 */
#include "platform/rtl/Seams.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace rtl {
namespace {

// Each handler lives in a function-local static, so a box shown while
// other statics are being set up still finds its slot.
MessageHandler& MessageSlot() {
    static MessageHandler h;
    return h;
}
ExitHandler& ExitSlot() {
    static ExitHandler h;
    return h;
}
SleepHandler& SleepSlot() {
    static SleepHandler h;
    return h;
}
ClockHandler& ClockSlot() {
    static ClockHandler h;
    return h;
}
ProcessMessagesHandler& ProcessMessagesSlot() {
    static ProcessMessagesHandler h;
    return h;
}
AnsiString& ExeNameOverride() {
    static AnsiString s;
    return s;
}

// The old handler is moved out before the new one goes in, so a caller that keeps the result can
// put it back later; nested replacements must be undone in reverse order.
template <class H> H Replace(H& slot, H handler) {
    H old = std::move(slot);
    slot = std::move(handler);
    return old;
}

} // namespace

int DefaultMessageHandler(const MessageRequest& request) {
    // One line per line of the box: "\r\n", "\r" and "\n" all break.
    std::string text;
    const std::string utf8 = Cp1251ToUtf8(request.text);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // "a\r\nb\rc" comes out as "a\nb\nc": a '\r' always writes one '\n', and a '\n' right
        // behind it is skipped so the pair does not count twice.
        if (utf8[i] == '\r') {
            text += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else {
            text += utf8[i];
        }
    }
    std::fprintf(stderr, "%s: %s\n", Cp1251ToUtf8(request.caption).c_str(), text.c_str());
    std::fflush(stderr);
    return DefaultButtonResult(request.buttons);
}

int DefaultButtonResult(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return IdYes;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return IdOk;
}

int ShowMessageBox(const MessageRequest& request) {
    const MessageHandler h = MessageSlot(); // a copy: the handler may replace itself
    return h ? h(request) : DefaultMessageHandler(request);
}

int MessageBox(const AnsiString& text, const AnsiString& caption, MsgButtons buttons, MsgIcon icon,
               void* owner) {
    MessageRequest r;
    r.kind = MsgKind::MessageBox;
    r.text = text;
    r.caption = caption;
    r.buttons = buttons;
    r.icon = icon;
    r.owner = owner;
    return ShowMessageBox(r);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    return Replace(MessageSlot(), std::move(handler));
}

// Never returns: either the handler leaves by throwing, or std::exit runs.
void ExitProcess(int code) {
    if (const ExitHandler h = ExitSlot()) h(code);
    std::exit(code); // also when a handler returns
}

ExitHandler SetExitHandler(ExitHandler handler) {
    return Replace(ExitSlot(), std::move(handler));
}

void Sleep(int ms) {
    // An installed handler also receives zero and negative values; only the default ignores them.
    if (const SleepHandler h = SleepSlot()) return h(ms);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SleepHandler SetSleepHandler(SleepHandler handler) {
    return Replace(SleepSlot(), std::move(handler));
}

Clock::time_point Now() {
    const ClockHandler h = ClockSlot();
    return h ? h() : Clock::now();
}

ClockHandler SetClockHandler(ClockHandler handler) {
    return Replace(ClockSlot(), std::move(handler));
}

void ProcessMessages() {
    if (const ProcessMessagesHandler h = ProcessMessagesSlot()) h();
}

ProcessMessagesHandler SetProcessMessagesHandler(ProcessMessagesHandler handler) {
    return Replace(ProcessMessagesSlot(), std::move(handler));
}

AnsiString ExeName() {
    if (!ExeNameOverride().empty()) return ExeNameOverride();
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    // readlink adds no terminating zero and cuts a long path silently, so a completely filled
    // buffer counts as a failure and gives an empty name.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return AnsiString();
    const std::string_view path(buf, static_cast<std::size_t>(n));
    // A path that is not well-formed UTF-8 keeps its bytes as they are instead of having them
    // turned into '?'.
    return IsValidUtf8(path) ? Utf8ToCp1251(path) : AnsiString(path);
}

void SetExeNameForTests(const AnsiString& path) {
    ExeNameOverride() = path;
}

AnsiString ApplicationTitle() {
    AnsiString name = ExeName();
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != AnsiString::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find('.');
    if (dot != AnsiString::npos) name.erase(dot);
    return name;
}

} // namespace rtl
