// Open and save file dialogs (Title, Filter, InitialDir, DefaultExt, options).
#pragma once
#include <functional>
#include <optional>

#include "platform/ui/Core.h"

namespace ui {

using OpenOptions = unsigned;
constexpr OpenOptions ofReadOnly = 1, ofOverwritePrompt = 2, ofHideReadOnly = 4, ofNoChangeDir = 8,
                      ofPathMustExist = 16, ofFileMustExist = 32, ofEnableSizing = 64,
                      ofNoTestFileCreate = 128;

struct FileDialogRequest {
    bool save = false;
    AnsiString title, filter, initialDir, defaultExt, fileName;
    OpenOptions options = 0;
    int filterIndex = 1;
};
// Answers a dialog in place of the user: the chosen path, or nullopt for
// Cancel (test harness).
using FileDialogHook = std::function<std::optional<AnsiString>(const FileDialogRequest& request)>;
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// "name" + "." + the extension of DefaultExt ("*._lc" and "_lc" both give
// "._lc") when the name's last part has no extension.
AnsiString AddDefaultExt(const AnsiString& path, const AnsiString& defaultExt);
// "text|mask|text|mask" -> Qt's "text (mask);;text (mask)".
std::string QtFilter(const AnsiString& filter);

class FileDialog : public Component {
  public:
    using Component::Component;
    const AnsiString& Title() const { return r_.title; }
    void SetTitle(const AnsiString& s) { r_.title = s; }
    const AnsiString& Filter() const { return r_.filter; }
    void SetFilter(const AnsiString& s) { r_.filter = s; }
    const AnsiString& InitialDir() const { return r_.initialDir; }
    void SetInitialDir(const AnsiString& s) { r_.initialDir = s; }
    const AnsiString& DefaultExt() const { return r_.defaultExt; }
    void SetDefaultExt(const AnsiString& s) { r_.defaultExt = s; }
    const AnsiString& FileName() const { return r_.fileName; }
    void SetFileName(const AnsiString& s) { r_.fileName = s; }
    OpenOptions Options() const { return r_.options; }
    void SetOptions(OpenOptions o) { r_.options = o; }
    int FilterIndex() const { return r_.filterIndex; }
    void SetFilterIndex(int i) { r_.filterIndex = i; }
    // Shows the dialog; true with FileName set when the user chose a file.
    // A chosen name that breaks ofFileMustExist / ofPathMustExist is
    // refused and the dialog asked again.
    bool Execute();

  protected:
    virtual bool IsSave() const = 0;

  private:
    FileDialogRequest r_{false, {}, {}, {}, {}, {}, ofHideReadOnly | ofEnableSizing, 1};
};

class OpenDialog : public FileDialog {
  public:
    using FileDialog::FileDialog;

  protected:
    bool IsSave() const override { return false; }
};

class SaveDialog : public FileDialog {
  public:
    using FileDialog::FileDialog;

  protected:
    bool IsSave() const override { return true; }
};

} // namespace ui
