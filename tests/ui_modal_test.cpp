// Modal flow under the harness: nested forms and boxes, file dialogs, the
// close protocol, dialog keys, boxes and ProcessMessages.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/ui/testing/Testing.h"

using namespace ui;
namespace T = ui::testing;

namespace {

// A dialog with a default OK button, a cancel button and a third button that opens a message box,
// so that a test can have a box on top of a modal form.
struct AskForm : TForm {
    Button* ok;
    Button* cancel;
    Button* ask;
    Edit* edit;
    int answer = 0;
    explicit AskForm(Component* owner) : TForm(owner) {
        SetName("AskForm");
        SetBorderStyle(bsDialog);
        SetPosition(poOwnerFormCenter);
        SetClientWidth(300);
        SetClientHeight(120);
        edit = Make<Edit>(this, "Edit1", {10, 10, 200, 24});
        ask = Make<Button>(this, "AskBtn", {10, 40, 80, 25}, "Ask");
        ok = Make<Button>(this, "OkBtn", {100, 80, 80, 25}, "OK");
        cancel = Make<Button>(this, "CancelBtn", {190, 80, 80, 25}, rtl::cp1251("Отмена"));
        // The click itself ends ShowModal with this result, so neither button needs an OnClick
        // handler.
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetCancel(true);
        ask->OnClick = [this](Component*) {
            answer = app().MessageBox(rtl::cp1251("Сохранить?"), Caption(), rtl::MsgButtons::YesNoCancel,
                                      rtl::MsgIcon::Question);
        };
        Loaded();
    }
};

// Opens AskForm modally from a click handler and keeps its results. The value -1 means that no
// child has run yet.
struct MainForm : TForm {
    Button* open;
    int childResult = -1, childAnswer = -1;
    explicit MainForm(Component* owner) : TForm(owner) {
        SetName("MainForm");
        SetCaption("Main");
        SetPosition(poScreenCenter);
        SetClientWidth(400);
        SetClientHeight(300);
        open = Make<Button>(this, "OpenBtn", {10, 10, 80, 25}, "Open");
        open->OnClick = [this](Component*) {
            // The child is freed when the handler ends, so its answer has to be copied out before
            // that.
            Ptr<AskForm> child(new AskForm(this));
            childResult = child->ShowModal();
            childAnswer = child->answer;
        };
        Loaded();
    }
};

class UiModal : public ::testing::Test {
  protected:
    T::Environment env{96, std::make_shared<T::FixedMetrics>()};
    T::ModalScript script;
};

} // namespace

TEST_F(UiModal, NestedModalsAreAnsweredByOneScript) {
    Ptr<MainForm> main(new MainForm(nullptr));
    // The script is filled before ShowModal because that call returns only after the form has
    // closed. The main form's entry clicks Open, which starts the child and its entry; that one
    // clicks Ask, which uses up the box entry, then OK. Only then does the main form's entry go on
    // to Close().
    script
        .Form("MainForm",
              [](TForm& f) {
                  // An entry matched by name gets a plain TForm and has to cast, while the typed
                  // entry below receives an AskForm.
                  auto& m = static_cast<MainForm&>(f);
                  T::Simulate::Click(*m.open);
                  m.Close();
              })
        .Form<AskForm>([](AskForm& a) {
            EXPECT_EQ(screen().ActiveForm(), &a);
            T::Simulate::Click(*a.ask);
            T::Simulate::Click(*a.ok);
        })
        .Box(rtl::IdNo, "Сохранить");
    EXPECT_EQ(main->ShowModal(), mrCancel) << "Close() ends a modal form with Cancel";
    EXPECT_EQ(main->childResult, mrOk);
    EXPECT_EQ(main->childAnswer, rtl::IdNo);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].buttons, rtl::MsgButtons::YesNoCancel);
    EXPECT_EQ(script.Boxes()[0].icon, rtl::MsgIcon::Question);
    EXPECT_FALSE(main->IsShown());
}

TEST_F(UiModal, ModalFormIsPlacedByItsPosition) {
    Ptr<MainForm> main(new MainForm(nullptr));
    script.Form("MainForm", [](TForm& f) { f.SetModalResult(mrOk); });
    main->ShowModal();
    // The harness acts as a screen of 1280 x 1024, and the form is centred on that with integer
    // division.
    EXPECT_EQ(main->Left(), (1280 - main->Width()) / 2);
    EXPECT_EQ(main->Top(), (1024 - main->Height()) / 2);
    Ptr<AskForm> child(new AskForm(main.get()));
    script.Form("AskForm", [](TForm& f) { f.SetModalResult(mrOk); });
    child->ShowModal();
    // The main form is closed by now, but its last position still serves to centre the child.
    EXPECT_EQ(child->Left(), main->Left() + (main->Width() - child->Width()) / 2);
}

TEST_F(UiModal, EnterAndEscWorkTheDefaultAndCancelButtonsOnlyWhileEnabled) {
    struct Case {
        Word key;
        bool okEnabled;
        int result;
    } cases[] = {{VK_RETURN, true, mrOk}, {VK_ESCAPE, true, mrCancel}, {VK_RETURN, false, mrNone}};
    for (const Case& c : cases) {
        Ptr<AskForm> f(new AskForm(nullptr));
        f->ok->SetEnabled(c.okEnabled);
        int seen = -1;
        script.Form("AskForm", [&](TForm&) {
            // The key goes to the edit, not to a button, so the form has to pass it on to its
            // default or cancel button.
            T::Simulate::Key(*f->edit, c.key);
            seen = f->ModalResult();
            // With OK disabled, Enter does nothing and the form would stay open. Ending it with
            // mrAbort lets ShowModal return, and seen has already kept the mrNone to be checked.
            if (seen == mrNone) f->SetModalResult(mrAbort);
        });
        f->ShowModal();
        EXPECT_EQ(seen, c.result) << c.key << " ok enabled " << c.okEnabled;
    }
}

TEST_F(UiModal, TitleBarCloseAsksCloseQueryAndGivesCancel) {
    Ptr<AskForm> f(new AskForm(nullptr));
    int queries = 0;
    bool refuse = true;
    CloseAction seenAction = caNone;
    f->OnCloseQuery = [&](Component*, bool& can) {
        ++queries;
        can = !refuse;
    };
    f->OnClose = [&](Component*, CloseAction& a) {
        // Stores the action as it arrives, which is caHide, before the handler changes it.
        seenAction = a;
        a = caFree; // the caller still frees the form, once
    };
    // Two entries for one form: the first close is refused, so the form is still running and the
    // second entry gets its turn. That makes two queries and one OnClose.
    script.Form("AskForm", [&](TForm& t) { T::Simulate::CloseByTitleBar(t); }).Form("AskForm", [&](TForm& t) {
        refuse = false;
        T::Simulate::CloseByTitleBar(t);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(seenAction, caHide);

    // A modeless form that refuses stays shown.
    Ptr<AskForm> g(new AskForm(nullptr));
    g->OnCloseQuery = [](Component*, bool& can) { can = false; };
    g->Show();
    T::Simulate::CloseByTitleBar(*g);
    EXPECT_TRUE(g->IsShown());
    // With the handler gone nothing refuses any more, and Close() hides the form.
    g->OnCloseQuery = nullptr;
    g->Close();
    EXPECT_FALSE(g->IsShown());
}

TEST_F(UiModal, FileDialogsGoToTheScriptAndGetTheDefaultExtension) {
    std::string dir = std::filesystem::temp_directory_path() / "tav_ui_dialog";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/proj._cl") << "x";
    Ptr<TForm> owner(new TForm(nullptr));
    auto* save = Make<SaveDialog>(owner.get(), "SaveDialog");
    save->SetTitle(rtl::cp1251("Сохранить проект как..."));
    save->SetFilter(rtl::cp1251("Проект (*._lc)|*._lc"));
    save->SetDefaultExt("*._lc");
    save->SetInitialDir(dir);
    auto* open = Make<OpenDialog>(owner.get(), "OpenDialog");
    open->SetOptions(ofPathMustExist | ofFileMustExist);
    // Answers are used up in order: the save dialog takes the first, the first open dialog is
    // cancelled by nullopt, and the second open dialog takes the last two.
    script.File(dir + "/new")
        .File(std::nullopt)
        .File(dir + "/missing._cl") // refused: must exist, asked again
        .File(dir + "/proj._cl");
    ASSERT_TRUE(save->Execute());
    // The extension was set as the mask "*._lc", and only "._lc" is added to the name.
    EXPECT_EQ(save->FileName(), dir + "/new._lc");
    EXPECT_FALSE(open->Execute());
    ASSERT_TRUE(open->Execute());
    EXPECT_EQ(open->FileName(), dir + "/proj._cl");
    ASSERT_GE(script.Dialogs().size(), 1u);
    const FileDialogRequest& r = script.Dialogs()[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, rtl::cp1251("Сохранить проект как..."));
    EXPECT_EQ(r.initialDir, dir);
    EXPECT_EQ(r.defaultExt, "*._lc");
    // The input is in code page 1251 and the result in UTF-8. Name and mask pairs are joined by
    // ";;", and a mask already in the name is not repeated.
    EXPECT_EQ(QtFilter(rtl::cp1251("Проект (*._lc)|*._lc|All|*.*")), "Проект (*._lc);;All (*.*)");
    // The dot in the folder "b.c" does not count as an extension, so one is still added. A name
    // that has its own, such as "name.txt", is left alone.
    EXPECT_EQ(AddDefaultExt("a/b.c/name", "_lc"), "a/b.c/name._lc");
    EXPECT_EQ(AddDefaultExt("name.txt", "*._lc"), "name.txt");
    std::filesystem::remove_all(dir);
}

TEST_F(UiModal, BoxesCarryTheirCaptionsAndButtons) {
    app().SetTitle("Channel");
    script.Box(rtl::IdOk).Box(rtl::IdOk).Box(rtl::IdYes);
    ShowMessage("path");
    EXPECT_EQ(MessageDlg(rtl::cp1251("Операция прервана пользователем"), mtWarning, mbOK), rtl::IdOk);
    EXPECT_EQ(app().MessageBox("q", rtl::cp1251("Подтверждение"), rtl::MsgButtons::YesNo), rtl::IdYes);
    ASSERT_EQ(script.Boxes().size(), 3u);
    EXPECT_EQ(script.Boxes()[0].kind, rtl::MsgKind::ShowMessage);
    // A plain message takes its caption from the application's title, whereas MessageDlg takes it
    // from the kind of message.
    EXPECT_EQ(script.Boxes()[0].caption, "Channel");
    EXPECT_EQ(script.Boxes()[1].caption, "Warning");
    EXPECT_EQ(script.Boxes()[1].icon, rtl::MsgIcon::Warning);
    EXPECT_EQ(script.Boxes()[2].buttons, rtl::MsgButtons::YesNo);
}

TEST_F(UiModal, InputQueuedForTheKthProcessMessagesArrivesThere) {
    Ptr<AskForm> f(new AskForm(nullptr));
    f->Show();
    int clicks = 0;
    f->ask->OnClick = [&](Component*) { ++clicks; };
    script.AtProcessMessages(3, [&] { T::Simulate::Click(*f->ask); });
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        // The count is stored before each call, so a click delivered in the third call, at i = 2,
        // first shows at i = 3.
        seen.push_back(clicks);
        app().ProcessMessages();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(script.ProcessMessagesCount(), 5);
}
