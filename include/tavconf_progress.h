// tavconf's progress window, exported for hosts that drive a progress window
// of their own: a stack of modeless windows, each call addressing the newest.
// Texts are Windows-1251.
#pragma once
#include <cstdint>
#include <string>

#define TAV_PROGRESS_API __attribute__((visibility("default")))

namespace ui {
class ProgressBar;
}

namespace Progress {

class TfProgress;

// Set by the stop button "Прервать"; returned by the advance procedures,
// cleared by CheckStopFlag, FreeInitProgress and the Init procedures other
// than InitNonStopProgress.
extern TAV_PROGRESS_API uint8_t StopFlag;

TAV_PROGRESS_API void InitProgress(const std::string& caption, int32_t maximum);
TAV_PROGRESS_API void InitNonStopProgress(const std::string& caption, int32_t maximum);
TAV_PROGRESS_API void InitDualProgress(const std::string& caption1, const std::string& caption2,
                                       int32_t maximum1, int32_t maximum2);
TAV_PROGRESS_API void InitNonStopDualProgress(const std::string& caption1, const std::string& caption2,
                                              int32_t maximum1, int32_t maximum2);
TAV_PROGRESS_API void SetProgressCaption(const std::string& text);
TAV_PROGRESS_API void SetProgress2Caption(const std::string& text);
TAV_PROGRESS_API void ResetProgress(const std::string& caption, int32_t maximum);
TAV_PROGRESS_API void ResetProgress2(const std::string& caption, int32_t maximum);
TAV_PROGRESS_API bool IncProgress(int32_t amount);
TAV_PROGRESS_API bool IncProgress2(int32_t amount);
TAV_PROGRESS_API void SetProgress(int32_t position);
TAV_PROGRESS_API void SetProgress2(int32_t position);
TAV_PROGRESS_API void DoneProgress();
TAV_PROGRESS_API bool CheckStopFlag();
// A bar owned by the caller, or nullptr for the progress window.
TAV_PROGRESS_API void FreeInitProgress(ui::ProgressBar* bar, const std::string& caption, int32_t maximum);
TAV_PROGRESS_API bool FreeIncProgress(ui::ProgressBar* bar, int32_t amount);

} // namespace Progress
