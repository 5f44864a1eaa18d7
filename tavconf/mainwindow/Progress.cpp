// The progress window and its procedures.
#include "tavconf/mainwindow/Progress.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <exception>
#include "platform/rtl/DateTime.h"

namespace Progress {

uint8_t StopFlag = 0;
uint8_t CloseFlag = 0;
std::vector<TfProgress*> ProgressWindowList;

namespace {

// A batch export without a display shows nothing and never sleeps.
bool HasDisplay()
{
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// The elapsed time as a time of day in the long time format.
rtl::AnsiString ElapsedText(const TfProgress& f)
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(rtl::Now() - f.StartTime).count();
    std::tm tm{};
    tm.tm_year = 100;
    tm.tm_mday = 1;
    tm.tm_sec = static_cast<int>(std::max<long long>(0, seconds) % 86400);
    tm.tm_isdst = -1;
    return rtl::TimeToStr(std::mktime(&tm));
}

void ShowWindow(TfProgress& f)
{
    f.Showing = HasDisplay();
}

TfProgress* OpenWindow(const std::string& caption1, int32_t maximum1)
{
    auto* f = new TfProgress;
    f->Process.Caption = caption1;
    f->Gauge.Max = maximum1;
    f->Counter = 0;
    return f;
}

// The Init procedures place the window themselves rather than by the form's
// own screen centring.
void PlaceAndShow(TfProgress& f)
{
    f.ScreenCentred = false;
    ShowWindow(f);
}

void OpenDual(const std::string& caption1, const std::string& caption2, int32_t maximum1, int32_t maximum2,
              bool stoppable)
{
    StopFlag = 0;
    TfProgress& f = *OpenWindow(caption1, maximum1);
    f.Process2.Caption = caption2;
    f.Process2.Visible = true;
    f.Gauge2.Max = maximum2;
    f.Gauge2.Visible = true;
    f.Bevel2.Visible = true;
    f.Counter2 = 0;
    f.eStop.Visible = true;
    f.eStop.Enabled = stoppable;
    f.eStop.Top = f.Gauge2.Top + 2 * f.Gauge2.Height;
    f.eBevel.Visible = true;
    f.eBevel.Top = f.eStop.Top - 2;
    // The non-stop window ends where its disabled button begins.
    f.ClientHeight = stoppable ? f.eStop.Top + (3 * f.eStop.Height) / 2 : f.eStop.Top;
    PlaceAndShow(f);
}

// Moves a bar when the counter has gone a hundredth of its maximum past it.
bool Advance(TfProgress& f, ProgressGauge& gauge, int32_t& counter, int32_t amount)
{
    counter += amount;
    if (counter - gauge.Position < gauge.Max / 100)
        return false;
    gauge.Position = counter;
    f.Caption = ElapsedText(f);
    return true;
}

} // namespace

TfProgress::TfProgress()
{
    eStop.Caption = rtl::cp1251("Прервать");
    FormCreate();
}

TfProgress::~TfProgress()
{
    FormDestroy();
}

void TfProgress::FormCreate()
{
    ProgressWindowList.push_back(this);
    StartTime = rtl::Now();
}

void TfProgress::FormDestroy()
{
    const auto it = std::find(ProgressWindowList.begin(), ProgressWindowList.end(), this);
    if (it != ProgressWindowList.end())
        ProgressWindowList.erase(it);
}

void TfProgress::FormCloseQuery(bool& canClose)
{
    canClose = CloseFlag != 0;
}

void TfProgress::eStopClick()
{
    StopFlag = 1;
}

bool TfProgress::Close()
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        Showing = false;
    return canClose;
}

TfProgress* CurrentProgressForm()
{
    return ProgressWindowList.empty() ? nullptr : ProgressWindowList.back();
}

void InitProgress(const std::string& caption, int32_t maximum)
{
    StopFlag = 0;
    TfProgress& f = *OpenWindow(caption, maximum);
    f.eStop.Visible = true;
    f.eStop.Enabled = true;
    PlaceAndShow(f);
}

void InitNonStopProgress(const std::string& caption, int32_t maximum)
{
    TfProgress& f = *OpenWindow(caption, maximum);
    f.eStop.Visible = false;
    f.eStop.Enabled = false;
    f.eBevel.Visible = false;
    f.ClientHeight = f.eStop.Top;
    PlaceAndShow(f);
}

void InitDualProgress(const std::string& caption1, const std::string& caption2, int32_t maximum1, int32_t maximum2)
{
    OpenDual(caption1, caption2, maximum1, maximum2, true);
}

void InitNonStopDualProgress(const std::string& caption1, const std::string& caption2, int32_t maximum1,
                             int32_t maximum2)
{
    OpenDual(caption1, caption2, maximum1, maximum2, false);
}

void SetProgressCaption(const std::string& text)
{
    if (TfProgress* f = CurrentProgressForm()) {
        f->Process.Caption = text;
        ShowWindow(*f);
    }
}

void SetProgress2Caption(const std::string& text)
{
    if (TfProgress* f = CurrentProgressForm()) {
        f->Process2.Caption = text;
        ShowWindow(*f);
    }
}

void ResetProgress(const std::string& caption, int32_t maximum)
{
    TfProgress* f = CurrentProgressForm();
    if (!f)
        f = new TfProgress; // as designed: one bar, no stop button, centred by the form
    f->Process.Caption = caption;
    f->Gauge.Position = 0;
    f->Gauge.Max = maximum;
    f->Counter = 0;
    f->StartTime = rtl::Now();
    ShowWindow(*f);
}

void ResetProgress2(const std::string& caption, int32_t maximum)
{
    if (TfProgress* f = CurrentProgressForm()) {
        f->Process2.Caption = caption;
        f->Gauge2.Position = 0;
        f->Gauge2.Max = maximum;
        f->Counter2 = 0;
        ShowWindow(*f);
    }
}

bool IncProgress(int32_t amount)
{
    bool result = false;
    if (TfProgress* f = CurrentProgressForm()) {
        if (Advance(*f, f->Gauge, f->Counter, amount) && HasDisplay())
            rtl::Sleep(100);
        // Read before the pending messages run: a stop clicked now is
        // reported by the next call.
        result = StopFlag != 0;
    }
    rtl::ProcessMessages();
    return result;
}

bool IncProgress2(int32_t amount)
{
    bool result = false;
    if (TfProgress* f = CurrentProgressForm()) {
        Advance(*f, f->Gauge2, f->Counter2, amount);
        result = StopFlag != 0;
    }
    rtl::ProcessMessages();
    return result;
}

void SetProgress(int32_t position)
{
    if (TfProgress* f = CurrentProgressForm()) {
        f->Gauge.Position = position;
        f->Caption = ElapsedText(*f);
    }
    rtl::ProcessMessages();
}

void SetProgress2(int32_t position)
{
    if (TfProgress* f = CurrentProgressForm()) {
        f->Gauge2.Position = position;
        f->Caption = ElapsedText(*f);
    }
    rtl::ProcessMessages();
}

void DoneProgress()
{
    TfProgress* f = CurrentProgressForm();
    if (!f)
        return;
    CloseFlag = 1;
    ProgressWindowList.pop_back();
    try {
        delete f;
    } catch (...) {
        // A failure while freeing the window is dropped; it has left the list.
    }
    CloseFlag = 0;
    rtl::ProcessMessages();
}

bool CheckStopFlag()
{
    const bool stopped = StopFlag != 0;
    if (stopped) {
        rtl::MessageRequest box;
        box.kind = rtl::MsgKind::MessageDlg;
        box.text = rtl::cp1251("Операция прервана пользователем");
        box.caption = "Warning";
        box.buttons = rtl::MsgButtons::Ok;
        box.icon = rtl::MsgIcon::Warning;
        rtl::ShowMessageBox(box);
    }
    StopFlag = 0;
    return stopped;
}

void FreeInitProgress(ui::ProgressBar* bar, const std::string& caption, int32_t maximum)
{
    StopFlag = 0;
    if (!bar)
        InitProgress(caption, maximum);
}

bool FreeIncProgress(ui::ProgressBar* bar, int32_t amount)
{
    if (!bar)
        return IncProgress(amount);
    const bool result = StopFlag != 0;
    rtl::ProcessMessages();
    return result;
}

} // namespace Progress
