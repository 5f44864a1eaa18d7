// The progress window and its procedures.
#include "tavconf/mainwindow/Progress.h"

#include "platform/rtl/DateTime.h"
#include "platform/ui/App.h"
#include <algorithm>
#include <chrono>

namespace Progress {

// Shared by all windows on the stack. The stop button sets it, the Inc procedures only report it,
// and it stays set until CheckStopFlag or an opening procedure that clears it runs.
uint8_t StopFlag = 0;
uint8_t CloseFlag = 0;
// The pointers do not own their windows: FormCreate adds one, and DoneProgress or FormDestroy
// takes it out.
std::vector<TfProgress*> ProgressWindowList;

namespace {

// The counters and positions are 32-bit and wrap rather than overflow.
int32_t WrapAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps where signed overflow would be undefined: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Lets clicks and repaints through while long work holds the thread. Any handler may run in here,
// so the callers do this last and touch no window pointer afterwards.
void ProcessPendingMessages() {
    ui::app().ProcessMessages();
}

// The elapsed time since the window started, as a time of day in the long
// time format.
void ShowElapsedTime(TfProgress& f) {
    f.SetCaption(
        rtl::ElapsedToStr(std::chrono::duration_cast<std::chrono::seconds>(rtl::Now() - f.StartTime)));
}

// Without a display (a batch export) the window keeps its state but is never
// shown.
void ShowAndRepaint(TfProgress& f) {
    if (!ui::HasDisplay()) return;
    f.Show();
    f.Repaint();
}

TfProgress& OpenWindow(const std::string& caption1, int32_t maximum1) {
    // The window has no owner to free it; that is left to DoneProgress. Once created it is the
    // current window, and an older one is out of reach of the procedures until this one is done.
    auto* f = new TfProgress(nullptr);
    f->Process->SetCaption(caption1);
    f->Gauge->SetMax(maximum1);
    f->Counter = 0;
    return *f;
}

// The Init procedures place the window themselves instead of the form's own
// screen centring: centred across, a third of the free height above it.
void PlaceAndShow(TfProgress& f) {
    f.SetPosition(ui::poDesigned);
    const int width = f.Width(), height = f.Height();
    // On a 1920 by 1080 screen a window of 346 by 90 goes to left 787, top 330.
    f.SetBounds((ui::screen().Width() - width) / 2, (ui::screen().Height() - height) / 3, width, height);
    ShowAndRepaint(f);
}

void OpenDual(const std::string& caption1, const std::string& caption2, int32_t maximum1, int32_t maximum2,
              bool stoppable) {
    // A stop clicked during earlier work would otherwise be reported by the first step of this
    // one.
    StopFlag = 0;
    TfProgress& f = OpenWindow(caption1, maximum1);
    f.Process2->SetCaption(caption2);
    f.Process2->Show();
    f.Gauge2->SetMax(maximum2);
    f.Gauge2->Show();
    f.Bevel2->Show();
    f.Counter2 = 0;
    f.eStop->Show();
    f.eStop->SetEnabled(stoppable);
    // The button moves below the second bar, since its designed place overlaps that bar's caption.
    // With the designed numbers Gauge2 has top 76 and height 11, so the button goes to 98 and its
    // box to 96; the client height becomes 98 + 36 = 134, or 98 for the non-stop window.
    f.eStop->SetTop(f.Gauge2->Top() + 2 * f.Gauge2->Height());
    f.eBevel->Show();
    f.eBevel->SetTop(f.eStop->Top() - 2);
    // The non-stop window ends where its disabled button begins.
    f.SetClientHeight(stoppable ? f.eStop->Top() + (3 * f.eStop->Height()) / 2 : f.eStop->Top());
    PlaceAndShow(f);
}

// Moves a bar when the counter has gone a hundredth of its maximum past it.
bool Advance(TfProgress& f, ui::ProgressBar& gauge, int32_t& counter, int32_t amount) {
    counter = WrapAdd(counter, amount);
    // The counter keeps every amount even when the bar stays put, so small steps add up. With a
    // maximum of 1000 the threshold is 10: steps of 3 leave the bar at 0 for 3, 6 and 9, then move
    // it to 12. A maximum below 100 gives threshold 0, and every step forward moves the bar.
    if (WrapAdd(counter, -gauge.Position()) < gauge.Max() / 100) return false;
    gauge.SetPosition(counter);
    ShowElapsedTime(f);
    return true;
}

} // namespace

// Builds the one-bar look. The second caption (top 54) and the stop button (top 57) occupy the
// same area, so both start hidden and the opening procedures decide what is shown and where.
TfProgress::TfProgress(ui::Component* owner) : ui::TForm(owner) {
    SetName("fProgress");
    SetBorderIcons(0);
    SetBorderStyle(ui::bsToolWindow);
    SetCaption("   ");
    SetClientWidth(346);
    SetClientHeight(90);
    SetColor(ui::clBtnFace);
    SetFont(ui::Font{.Name = "MS Sans Serif", .Height = -14, .Style = 0, .Color = ui::clBlack});
    SetPosition(ui::poScreenCenter);

    Process = ui::Make<ui::Label>(this, "Process", {10, 10, 50, 16}, "Process");
    Process2 = ui::Make<ui::Label>(this, "Process2", {10, 54, 50, 16}, "Process");
    Process2->Hide();
    eBevel = ui::Make<ui::Bevel>(this, "eBevel", {121, 54, 109, 28});
    eBevel->SetShape(ui::bsBox);
    Bevel1 = ui::Make<ui::Bevel>(this, "Bevel1", {6, 30, 332, 16});
    Bevel1->SetShape(ui::bsFrame);
    Bevel2 = ui::Make<ui::Bevel>(this, "Bevel2", {6, 74, 332, 15});
    Bevel2->SetShape(ui::bsFrame);
    Bevel2->Hide();
    Gauge = ui::Make<ui::ProgressBar>(this, "Gauge", {9, 32, 328, 11});
    Gauge2 = ui::Make<ui::ProgressBar>(this, "Gauge2", {9, 76, 328, 11});
    Gauge2->Hide();
    eStop = ui::Make<ui::Button>(this, "eStop", {122, 57, 104, 24}, rtl::cp1251("Прервать"));
    eStop->Hide();

    // The handlers are assigned before Loaded completes the form, because FormCreate is the only
    // place that puts the window on the stack and starts its clock.
    OnCreate = [this](ui::Component* sender) { FormCreate(sender); };
    OnDestroy = [this](ui::Component* sender) { FormDestroy(sender); };
    OnCloseQuery = [this](ui::Component* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    eStop->OnClick = [this](ui::Component* sender) { eStopClick(sender); };
    Loaded();
}

void TfProgress::FormCreate(ui::Component*) {
    ProgressWindowList.push_back(this);
    StartTime = rtl::Now();
}

void TfProgress::FormDestroy(ui::Component*) {
    const auto it = std::find(ProgressWindowList.begin(), ProgressWindowList.end(), this);
    // DoneProgress has already removed its window when it frees it, so the search may find
    // nothing, and erasing end() would be undefined.
    if (it != ProgressWindowList.end()) ProgressWindowList.erase(it);
}

void TfProgress::FormCloseQuery(ui::Component*, bool& CanClose) {
    CanClose = CloseFlag != 0;
}

void TfProgress::eStopClick(ui::Component*) {
    // Only records the request. The work goes on until its own code sees the flag through an Inc
    // procedure or CheckStopFlag.
    StopFlag = 1;
}

TfProgress* CurrentProgressForm() {
    return ProgressWindowList.empty() ? nullptr : ProgressWindowList.back();
}

void InitProgress(const std::string& caption, int32_t maximum) {
    StopFlag = 0;
    TfProgress& f = OpenWindow(caption, maximum);
    f.eStop->Show();
    f.eStop->SetEnabled(true);
    PlaceAndShow(f);
}

void InitNonStopProgress(const std::string& caption, int32_t maximum) {
    TfProgress& f = OpenWindow(caption, maximum);
    f.eStop->Hide();
    f.eStop->SetEnabled(false);
    f.eBevel->Hide();
    // Cuts the window off where the hidden button would begin, at 57 in the designed layout; the
    // frame of the first bar ends at 46 and stays visible.
    f.SetClientHeight(f.eStop->Top());
    PlaceAndShow(f);
}

void InitDualProgress(const std::string& caption1, const std::string& caption2, int32_t maximum1,
                      int32_t maximum2) {
    OpenDual(caption1, caption2, maximum1, maximum2, true);
}

void InitNonStopDualProgress(const std::string& caption1, const std::string& caption2, int32_t maximum1,
                             int32_t maximum2) {
    OpenDual(caption1, caption2, maximum1, maximum2, false);
}

void SetProgressCaption(const std::string& text) {
    if (TfProgress* f = CurrentProgressForm()) {
        f->Process->SetCaption(text);
        ShowAndRepaint(*f);
    }
}

void SetProgress2Caption(const std::string& text) {
    if (TfProgress* f = CurrentProgressForm()) {
        f->Process2->SetCaption(text);
        ShowAndRepaint(*f);
    }
}

void ResetProgress(const std::string& caption, int32_t maximum) {
    TfProgress* f = CurrentProgressForm();
    if (!f) f = new TfProgress(nullptr); // as designed: one bar, no stop button, centred by the form
    f->Process->SetCaption(caption);
    // The position goes to 0 before the maximum changes, so a smaller new maximum never meets the
    // old position. Counter must restart too, or the next Advance would jump to the old sum.
    f->Gauge->SetPosition(0);
    f->Gauge->SetMax(maximum);
    f->Counter = 0;
    f->StartTime = rtl::Now();
    ShowAndRepaint(*f);
}

// Restarts the second bar alone. StartTime is kept, so the elapsed time in the title runs on
// across the inner passes; without an open window nothing happens, whereas ResetProgress would
// create one.
void ResetProgress2(const std::string& caption, int32_t maximum) {
    if (TfProgress* f = CurrentProgressForm()) {
        f->Process2->SetCaption(caption);
        f->Gauge2->SetPosition(0);
        f->Gauge2->SetMax(maximum);
        f->Counter2 = 0;
        ShowAndRepaint(*f);
    }
}

bool IncProgress(int32_t amount) {
    bool result = false;
    if (TfProgress* f = CurrentProgressForm()) {
        // Advance stands first in the condition so that the amount is counted with or without a
        // display; the 100 ms pause follows only a real move of the bar.
        if (Advance(*f, *f->Gauge, f->Counter, amount) && ui::HasDisplay()) rtl::Sleep(100);
        // Read before the pending messages run: a stop clicked now is
        // reported by the next call.
        result = StopFlag != 0;
    }
    ProcessPendingMessages();
    return result;
}

bool IncProgress2(int32_t amount) {
    bool result = false;
    if (TfProgress* f = CurrentProgressForm()) {
        Advance(*f, *f->Gauge2, f->Counter2, amount);
        result = StopFlag != 0;
    }
    ProcessPendingMessages();
    return result;
}

void SetProgress(int32_t position) {
    if (TfProgress* f = CurrentProgressForm()) {
        // Sets the bar directly, without the threshold of Advance. Counter is not changed, so a
        // later IncProgress continues from its own sum and not from this position.
        f->Gauge->SetPosition(position);
        ShowElapsedTime(*f);
    }
    ProcessPendingMessages();
}

void SetProgress2(int32_t position) {
    if (TfProgress* f = CurrentProgressForm()) {
        f->Gauge2->SetPosition(position);
        ShowElapsedTime(*f);
    }
    ProcessPendingMessages();
}

void DoneProgress() {
    TfProgress* f = CurrentProgressForm();
    if (!f) return;
    CloseFlag = 1;
    // Taken off the list before it is freed, so the list never holds a dead pointer, even if
    // freeing throws. The window opened before it becomes current again.
    ProgressWindowList.pop_back();
    try {
        f->Free();
    } catch (...) {
        // A failure while freeing the window is dropped; it has left the list.
    }
    // Lowered after the catch, so also when freeing failed, and before messages run, so that the
    // remaining windows refuse to close again.
    CloseFlag = 0;
    ProcessPendingMessages();
}

bool CheckStopFlag() {
    const bool stopped = StopFlag != 0;
    if (stopped) {
        // The box may change the cursor; the caller's cursor comes back.
        const ui::Cursor cursor = ui::screen().Cursor();
        ui::MessageDlg(rtl::cp1251("Операция прервана пользователем"), ui::mtWarning, ui::mbOK);
        ui::screen().SetCursor(cursor);
    }
    // Cleared after the box has closed, so one stop is reported once and the next piece of work
    // starts without it.
    StopFlag = 0;
    return stopped;
}

void FreeInitProgress(ui::ProgressBar* bar, const std::string& caption, int32_t maximum) {
    StopFlag = 0;
    // A null bar selects the progress window, any other value the caller's own bar.
    // FreeIncProgress makes the same choice, so both need the same argument throughout one piece
    // of work.
    if (!bar) {
        InitProgress(caption, maximum);
        return;
    }
    bar->SetPosition(0);
    bar->SetMax(maximum);
}

bool FreeIncProgress(ui::ProgressBar* bar, int32_t amount) {
    if (!bar) return IncProgress(amount);
    // A caller's bar has no separate counter: its position is the running sum, and it moves at
    // every call.
    bar->SetPosition(WrapAdd(bar->Position(), amount));
    const bool result = StopFlag != 0;
    ProcessPendingMessages();
    return result;
}

} // namespace Progress
