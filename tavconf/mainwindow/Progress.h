// The progress window of long work (TfProgress) and the unit's state: the
// stack of open windows and CloseFlag. The procedures that drive it are
// declared for hosts in include/tavconf_progress.h.
#pragma once
#include <vector>
#include "platform/rtl/Seams.h"
#include "platform/rtl/Text.h"
#include "tavconf_progress.h"

namespace Progress {

// Designed bounds (120 pixels per inch) and state of one control.
struct ProgressControl {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    rtl::AnsiString Caption;
};
struct ProgressGauge : ProgressControl {
    int32_t Min = 0, Max = 100, Position = 0;
};

class TAV_PROGRESS_API TfProgress {
public:
    TfProgress(); // builds the form as designed and runs FormCreate
    ~TfProgress(); // runs FormDestroy
    TfProgress(const TfProgress&) = delete;
    TfProgress& operator=(const TfProgress&) = delete;

    rtl::AnsiString Caption = "   "; // the title; the elapsed time after the first bar move
    int32_t Left = 0, Top = 0;
    int32_t ClientWidth = 346, ClientHeight = 90;
    bool ScreenCentred = true; // the form's own placement; the Init procedures place it themselves
    bool Showing = false;

    ProgressControl Process{10, 10, 50, 16, true, true, "Process"};
    ProgressControl Process2{10, 54, 50, 16, false, true, "Process"};
    ProgressControl eBevel{121, 54, 109, 28, true, true, ""};
    ProgressControl Bevel1{6, 30, 332, 16, true, true, ""};
    ProgressControl Bevel2{6, 74, 332, 15, false, true, ""};
    ProgressGauge Gauge{{9, 32, 328, 11, true, true, ""}};
    ProgressGauge Gauge2{{9, 76, 328, 11, false, true, ""}};
    ProgressControl eStop{122, 57, 104, 24, false, true, ""};

    int32_t Counter = 0;
    int32_t Counter2 = 0;
    rtl::Clock::time_point StartTime;

    void FormCreate();
    void FormDestroy();
    // Every close request is refused unless DoneProgress is ending the window.
    void FormCloseQuery(bool& canClose);
    void eStopClick();
    // A close request from outside (the title bar); true when it closed.
    bool Close();
};

// The open windows, oldest first; every procedure addresses the last.
extern std::vector<TfProgress*> ProgressWindowList;
extern uint8_t CloseFlag;
TfProgress* CurrentProgressForm();

} // namespace Progress
