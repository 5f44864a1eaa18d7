// The progress window of long work (TfProgress) and the unit's state: the
// stack of open windows and CloseFlag. The procedures that drive it are
// declared for hosts in include/tavconf_progress.h.
#pragma once
#include "platform/rtl/Seams.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "tavconf_progress.h"
#include <vector>

namespace Progress {

// A modeless tool window with one or two bars and an optional stop button.
// The designed bounds are at 120 pixels per inch; the layer scales them to
// the screen when the window is built, and the Init procedures lay out the
// variants from the scaled positions.
class TAV_PROGRESS_API TfProgress : public ui::TForm {
  public:
    // Builds the form as designed; its OnCreate puts it on the window stack.
    explicit TfProgress(ui::Component* owner);

    ui::Label* Process;  // first caption line
    ui::Label* Process2; // second caption line (two-bar windows)
    ui::Bevel* eBevel;   // box around the stop button
    ui::Bevel* Bevel1;   // frame around Gauge
    ui::Bevel* Bevel2;   // frame around Gauge2
    ui::ProgressBar* Gauge;
    ui::ProgressBar* Gauge2;
    ui::Button* eStop; // "Прервать"

    int32_t Counter = 0;  // amount accumulated by IncProgress
    int32_t Counter2 = 0; // amount accumulated by IncProgress2
    rtl::Clock::time_point StartTime;

    void FormCreate(ui::Component* Sender);
    void FormDestroy(ui::Component* Sender);
    // Every close request is refused unless DoneProgress is ending the window.
    void FormCloseQuery(ui::Component* Sender, bool& CanClose);
    void eStopClick(ui::Component* Sender);
};

// The open windows, oldest first; every procedure addresses the last.
extern std::vector<TfProgress*> ProgressWindowList;
extern uint8_t CloseFlag;
TfProgress* CurrentProgressForm();

} // namespace Progress
