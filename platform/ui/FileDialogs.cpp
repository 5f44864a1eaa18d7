// File dialogs on QFileDialog, or answered by the installed hook.
#include "platform/ui/FileDialogs.h"

#include <QFileDialog>

#include "platform/rtl/Files.h"
#include "platform/ui/App.h"
#include "platform/ui/Form.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

namespace {
FileDialogHook& TheHook() {
    static FileDialogHook h;
    return h;
}
} // namespace

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook old = std::move(TheHook());
    TheHook() = std::move(hook);
    return old;
}

AnsiString AddDefaultExt(const AnsiString& path, const AnsiString& defaultExt) {
    std::size_t start = defaultExt.find_first_not_of("*.");
    if (start == AnsiString::npos || path.empty()) return path;
    std::size_t slash = path.find_last_of("/\\");
    AnsiString last = slash == AnsiString::npos ? path : path.substr(slash + 1);
    if (last.find('.') != AnsiString::npos) return path;
    return path + "." + defaultExt.substr(start);
}

std::string QtFilter(const AnsiString& filter) {
    std::vector<AnsiString> parts(1);
    for (char ch : filter) {
        if (ch == '|')
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        AnsiString text = parts[i], mask = parts[i + 1];
        for (char& ch : mask)
            if (ch == ';') ch = ' ';
        AnsiString tail = "(" + mask + ")";
        if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
            text += " " + tail;
        if (!out.empty()) out += ";;";
        out += rtl::Cp1251ToUtf8(text);
    }
    return out;
}

bool FileDialog::Execute() {
    FileDialogRequest request = r_;
    request.save = IsSave();
    // A name the options refuse is asked for again, as the dialog would.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::optional<AnsiString> answer;
        if (FileDialogHook hook = TheHook()) {
            answer = hook(request);
        } else {
            if (!HasDisplay()) return false;
            detail::EnsureApplication();
            TForm* owner = screen().ActiveForm();
            QFileDialog dlg(owner && owner->peer() ? owner->peer()->widget.data() : nullptr,
                            detail::Q(r_.title), detail::Q(r_.initialDir),
                            QString::fromStdString(QtFilter(r_.filter)));
            dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dlg.setFileMode(!request.save && (r_.options & ofFileMustExist) ? QFileDialog::ExistingFile
                                                                            : QFileDialog::AnyFile);
            dlg.setOption(QFileDialog::DontUseNativeDialog);
            if (!(r_.options & ofOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
            if (!r_.fileName.empty()) dlg.selectFile(detail::Q(r_.fileName));
            if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
            answer = detail::A(dlg.selectedFiles().front());
        }
        if (!answer) return false;
        AnsiString name = AddDefaultExt(*answer, r_.defaultExt);
        if ((r_.options & ofFileMustExist) && !rtl::FileExists(name)) continue;
        if ((r_.options & ofPathMustExist)) {
            AnsiString dir = rtl::ExtractFilePath(name);
            if (!dir.empty() && !rtl::DirectoryExists(dir)) continue;
        }
        r_.fileName = name;
        return true;
    }
    return false;
}

} // namespace ui
