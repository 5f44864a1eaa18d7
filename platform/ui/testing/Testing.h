// Test harness for windows (linked by tests only): a modal script that plays
// the user for every ShowModal, box and file dialog; simulated input sent
// through the same Qt dispatch as real input; fixed text metrics and canvas
// recording; PNG snapshots for people to look at.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Seams.h"
#include "platform/ui/App.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringGrid.h"

namespace ui::testing {

// Text metrics that do not depend on fonts: every character is `charWidth`
// wide (bold ones one pixel more) and every line `height` high.
class FixedMetrics : public TextMetrics {
  public:
    FixedMetrics(int height = 23, int charWidth = 7) : height_(height), charWidth_(charWidth) {}
    int TextWidth(const Font& font, std::string_view text) override {
        return int(text.size()) * (charWidth_ + ((font.Style & fsBold) ? 1 : 0));
    }
    int TextHeight(const Font&, std::string_view) override { return height_; }

  private:
    int height_, charWidth_;
};

// The settings every window test starts from, restored afterwards: screen
// ppi (96 unless given), a 1280 x 1024 screen, canvases recording, and fixed
// metrics when asked for.
class Environment {
  public:
    explicit Environment(int ppi = 96, std::shared_ptr<TextMetrics> metrics = nullptr);
    ~Environment();

  private:
    int ppi_;
    std::shared_ptr<TextMetrics> metrics_;
};

struct BoxRecord {
    rtl::MsgKind kind;
    AnsiString text, caption; // cp1251
    rtl::MsgButtons buttons;
    rtl::MsgIcon icon;
    int answer;
};

// Plays the user. Steps are taken in order by the modals as they come:
// a form step acts on the form (typing, clicking) until its ModalResult is
// set; a box step answers a box; a file step answers a file dialog. Nested
// modals take the next steps. A modal with no matching step fails the test
// and is ended (Cancel / the default answer), so a test never hangs; steps
// left over when the script ends fail the test too. Every box is logged.
class ModalScript {
  public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    using FormAction = std::function<void(TForm&)>;
    // `name` is the form's Name() ("" accepts any form).
    ModalScript& Form(const std::string& name, FormAction act);
    template <class F> ModalScript& Form(std::function<void(F&)> act) {
        return Form("", [act](TForm& f) {
            if (auto* typed = dynamic_cast<F*>(&f))
                act(*typed);
            else
                FailWrongForm(f);
        });
    }
    // Answers the next box; `contains` (UTF-8) must occur in its text.
    ModalScript& Box(int answer, const std::string& contains = {});
    ModalScript& Box(std::function<int(const rtl::MessageRequest&)> answer);
    // Answers the next file dialog with a path (nullopt = Cancel).
    ModalScript& File(std::optional<AnsiString> path);
    ModalScript& File(std::function<std::optional<AnsiString>(const FileDialogRequest&)> answer);
    // Boxes that meet no box step get their default answer, without failing.
    ModalScript& AllowOtherBoxes(bool on = true);

    // ProcessMessages calls are counted; `act` runs inside the k-th call
    // from now (k >= 1), as input that arrived meanwhile.
    ModalScript& AtProcessMessages(int k, std::function<void()> act);
    int ProcessMessagesCount() const { return processCount_; }

    const std::vector<BoxRecord>& Boxes() const { return boxes_; }
    const std::vector<FileDialogRequest>& Dialogs() const { return dialogs_; }
    bool Finished() const { return steps_.empty(); }

    static void FailWrongForm(TForm& f);

  private:
    struct Step {
        enum Kind { FormStep, BoxStep, FileStep } kind;
        std::string name;
        FormAction form;
        std::function<int(const rtl::MessageRequest&)> box;
        std::function<std::optional<AnsiString>(const FileDialogRequest&)> file;
    };
    void RunForm(TForm& f);
    int RunBox(const rtl::MessageRequest& r);
    std::optional<AnsiString> RunFile(const FileDialogRequest& r);

    std::deque<Step> steps_;
    std::vector<BoxRecord> boxes_;
    std::vector<FileDialogRequest> dialogs_;
    bool allowOtherBoxes_ = false;
    int processCount_ = 0;
    std::vector<std::pair<int, std::function<void()>>> atProcess_;
    ModalHook oldModal_;
    rtl::MessageHandler oldBox_;
    FileDialogHook oldFile_;
    rtl::ProcessMessagesHandler oldProcess_;
};

// Input as a user gives it, through Qt events into the layer's dispatch.
// Each returns false when the target cannot take it (hidden, disabled) and
// ends with a paint flush.
namespace Simulate {
bool Click(Control& c);
bool ChooseMenu(MenuItem& item);
// Right click at (x, y) of c, then the pop-up item with this caption.
bool Popup(Control& c, int x, int y, const AnsiString& caption);
bool PopupRow(ListView& lv, int row, const AnsiString& caption);
bool Choose(ComboBox& box, int index);
bool SelectRow(ListView& lv, int row);
// KeyDown, KeyPress (for keys that type a character), KeyUp, sent to the
// focused part of c (a grid's editor while it is open). ch 0: the character
// the key types by itself.
bool Key(Control& c, Word vk, ShiftState shift = 0, char ch = 0);
bool TypeText(Control& c, const AnsiString& text);
bool SelectCell(StringGrid& g, int col, int row, ShiftState shift = 0);
bool TypeIntoCell(StringGrid& g, int col, int row, const AnsiString& text);
void MouseDown(Control& c, MouseButton b, int x, int y, ShiftState shift = 0);
void MouseMove(Control& c, int x, int y, ShiftState shift = 0);
void MouseUp(Control& c, MouseButton b, int x, int y, ShiftState shift = 0);
void CloseByTitleBar(TForm& f);
} // namespace Simulate

// The calls of one kind in a canvas log.
std::vector<CanvasOp> OpsOf(const Canvas& c, CanvasOp::Kind kind);
// The texts drawn (TextOut, TextRect, DrawText) in order, in UTF-8.
std::vector<std::string> TextsOf(const Canvas& c);

// Saves a picture of the control under <build>/snapshots/<name>.png and
// returns the path.
std::string SavePng(Control& c, const std::string& name);

} // namespace ui::testing
