// The window layer's component tree, geometry, scaling and event rules.
#include <gtest/gtest.h>

#include "platform/ui/testing/Testing.h"

using namespace ui;
namespace T = ui::testing;

namespace {

// A designed form with one control of each kind that has event rules.
struct RulesForm : TForm {
    // The form owns these controls through its component tree, so the raw pointers stay valid
    // until the form itself is freed and must not be deleted separately.
    Panel* panel;
    GroupBox* group;
    Button* ok;
    Button* cancel;
    Edit* edit;
    CheckBox* check;
    ComboBox* combo;
    SpeedButton* up1;
    SpeedButton* up2;
    ListView* list;
    // The handlers below append here in the order they run, so comparing the whole vector checks
    // both which events fired and their sequence.
    std::vector<std::string> log;
    bool createdAfterBuild = false;

    // Bounds and font height in this constructor are in design units. With the default 120 ppi and
    // the fixture's 96 ppi screen, Loaded() multiplies them by 0.8, so a test that reads geometry
    // must expect scaled numbers.
    explicit RulesForm(Component* owner, int designPpi = 120) : TForm(owner) {
        SetName("RulesForm");
        SetDesignPpi(designPpi);
        SetBorderStyle(bsDialog);
        SetClientWidth(500);
        SetClientHeight(400);
        // The type has to be written as ui::Font because inside a form the plain name Font finds
        // the member function. The font is copied, changed and set back as a whole.
        ui::Font f = Font();
        f.Height = -14;
        SetFont(f);
        panel = Make<Panel>(this, "MainPanel", {0, 0, 500, 400});
        panel->SetAlign(alClient);
        group = Make<GroupBox>(panel, "GroupBox1", {10, 10, 300, 150}, "Group");
        edit = Make<Edit>(group, "Edit1", {10, 30, 175, 24});
        check = Make<CheckBox>(group, "Check1", {10, 60, 150, 20}, "Check");
        combo = Make<ComboBox>(group, "Combo1", {10, 90, 150, 24});
        up1 = Make<SpeedButton>(panel, "Up1", {320, 10, 25, 25});
        up2 = Make<SpeedButton>(panel, "Up2", {350, 10, 25, 25});
        list = Make<ListView>(panel, "List1", {10, 170, 480, 150});
        ok = Make<Button>(panel, "OkBtn", {140, 350, 93, 31}, "OK");
        cancel = Make<Button>(panel, "CancelBtn", {260, 350, 93, 31}, "Cancel");
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetCancel(true);
        combo->Items().Add("one");
        combo->Items().Add("two");
        up1->SetGroupIndex(1);
        up2->SetGroupIndex(1);
        list->SetShowColumnHeaders(false);
        for (int i = 0; i < 3; ++i)
            list->Columns().Add()->SetWidth(100);
        for (int i = 0; i < 5; ++i)
            list->Items().Add();
        // Handlers are attached only after the controls have been filled and configured, so the
        // setup itself leaves no entries in the log. The inner lambda captures s by value because
        // it outlives the call to note.
        auto note = [this](std::string s) { return [this, s](Component*) { log.push_back(s); }; };
        check->OnClick = note("check.click");
        combo->OnChange = note("combo.change");
        edit->OnChange = note("edit.change");
        up1->OnClick = note("up1.click");
        up2->OnClick = note("up2.click");
        ok->OnClick = note("ok.click");
        // Runs before the selection moves, so ItemIndex() still gives the old row, or -1 if none
        // was selected. The answer comes from allowChange at the time of the event, which lets a
        // test switch to refusing after construction.
        list->OnChanging = [this](Component*, ListItem*, bool& allow) {
            log.push_back("list.changing@" + std::to_string(list->ItemIndex()));
            allow = allowChange;
        };
        // Runs once the move is done, so here ItemIndex() is already the new row. A refused change
        // never gets this far.
        list->OnChange = [this](Component*, ListItem*) {
            log.push_back("list.change@" + std::to_string(list->ItemIndex()));
        };
        // Has to be assigned before Loaded(), which fires it. The flag turns true only if the
        // controls and all three list columns exist by then.
        OnCreate = [this](Component*) { createdAfterBuild = ok && list && list->Columns().Count() == 3; };
        // Must stay the last step: it scales what has been built so far and runs OnCreate. A form
        // that never calls it keeps its numbers as given, as the plain TForm tests here rely on.
        Loaded();
    }
    // Default member initializers run before the constructor body, so the value is set although it
    // is declared below the constructor.
    bool allowChange = true;
};

class UiCore : public ::testing::Test {
  protected:
    // Each test starts on a 96 ppi screen with text measured as 23 pixels per line and 7 per
    // character, whatever the font. That makes label sizes exact numbers independent of installed
    // fonts.
    T::Environment env{96, std::make_shared<T::FixedMetrics>(23, 7)};
};

} // namespace

TEST_F(UiCore, OwnerFreesWhatItOwnsAndFindsComponentsByName) {
    std::vector<std::string> order;
    // Each probe writes its name when destroyed. It keeps a reference to the vector, so the vector
    // has to outlive the owner and everything the owner frees.
    struct Probe : Component {
        Probe(Component* o, std::vector<std::string>& log, std::string n)
            : Component(o), log_(log), n_(std::move(n)) {}
        ~Probe() override { log_.push_back(n_); }
        std::vector<std::string>& log_;
        std::string n_;
    };
    auto* owner = new Component(nullptr);
    auto* a = new Probe(owner, order, "a");
    a->SetName("CollImageList1");
    (new Probe(owner, order, "b"))->SetName("ColLabel1");
    // The lookup ignores case: the name was set as "CollImageList1" and is found in lower case.
    EXPECT_EQ(owner->FindComponent("collimagelist1"), a);
    EXPECT_EQ(owner->FindComponent("CollImageList2"), nullptr);
    EXPECT_EQ(owner->FindComponent(""), nullptr);
    a->Free(); // a component freed early leaves its owner
    EXPECT_EQ(owner->ComponentCount(), 1);
    owner->Free();
    // "a" appears once only, which shows that freeing the owner did not destroy the component
    // freed early a second time.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(UiCore, OnCreateRunsAfterBuildAndOnDestroySeesTheWholeForm) {
    bool destroyedWithControls = false;
    auto* f = new RulesForm(nullptr);
    EXPECT_TRUE(f->createdAfterBuild);
    // The result goes into a local outside the form because the form no longer exists when it is
    // checked. Finding List1 proves that the controls are still there when OnDestroy runs.
    f->OnDestroy = [&](Component*) { destroyedWithControls = f->FindComponent("List1") == f->list; };
    f->Free();
    EXPECT_TRUE(destroyedWithControls);
}

TEST_F(UiCore, DesignIsScaledFromItsPpiToTheScreen) {
    // Expected values are the design numbers times screenPpi / designPpi, rounded. For 96 / 120
    // the bottom edge 350 + 31 = 381 gives 304.8, so 305, the client width 500 gives 400, and the
    // font height -14 gives -11.2, so -11.
    struct Case {
        int screenPpi, designPpi;
        Rect ok;
        int clientWidth, fontHeight;
    } cases[] = {
        {96, 120, {112, 280, 186, 305}, 400, -11},  // edges scaled: 140..233 -> 112..186
        {120, 120, {140, 350, 233, 381}, 500, -14}, // at the design ppi nothing moves
        {96, 96, {140, 350, 233, 381}, 500, -14},
    };
    for (const Case& c : cases) {
        // The screen has to be set before the form is created, since scaling happens inside the
        // form's constructor.
        screen().SetPixelsPerInch(c.screenPpi);
        Ptr<RulesForm> f(new RulesForm(nullptr, c.designPpi));
        SCOPED_TRACE(c.screenPpi);
        EXPECT_EQ(f->ok->BoundsRect(), c.ok);
        EXPECT_EQ(f->ClientWidth(), c.clientWidth);
        EXPECT_EQ(f->Font().Height, c.fontHeight);
        EXPECT_EQ(f->edit->Font().Height, c.fontHeight) << "ParentFont follows the scaled form font";
        EXPECT_EQ(f->Width(), c.clientWidth + 2 * FrameOf(bsDialog).frame);
        EXPECT_EQ(f->panel->BoundsRect(), (Rect{0, 0, f->ClientWidth(), f->ClientHeight()})) << "alClient";
    }
    screen().SetPixelsPerInch(96);
    // MulDiv multiplies first, then divides and rounds to the nearest integer, with halves going
    // away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    EXPECT_EQ(MulDiv(-14, 96, 120), -11);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
}

TEST_F(UiCore, AlignedChildrenShareTheParentAndFollowItsSize) {
    Ptr<TForm> f(new TForm(nullptr));
    f->SetClientWidth(300);
    f->SetClientHeight(200);
    auto* top = Make<Panel>(f.get(), "Top", {0, 0, 10, 29});
    auto* client = Make<Panel>(f.get(), "Client", {0, 0, 10, 10});
    top->SetAlign(alTop);
    client->SetAlign(alClient);
    // alTop keeps the panel's height of 29 and stretches its width from 10 to the parent's 300.
    // The alClient panel then takes what is left, from 29 down to 200.
    EXPECT_EQ(top->BoundsRect(), (Rect{0, 0, 300, 29}));
    EXPECT_EQ(client->BoundsRect(), (Rect{0, 29, 300, 200}));
    f->SetClientHeight(250);
    // The top strip keeps its 29 pixels when the form grows, so the client panel gets 250 - 29 =
    // 221.
    EXPECT_EQ(client->Height(), 221);
    // A hidden control gives up its aligned space, and the remaining sibling is laid out again at
    // once.
    top->Hide();
    EXPECT_EQ(client->BoundsRect(), (Rect{0, 0, 300, 250}));
    auto* inner = Make<Panel>(client, "Inner", {0, 0, 5, 5});
    client->SetBevelOuter(bvLowered);
    inner->SetAlign(alClient);
    // The lowered bevel takes one pixel on each side, so a 300 by 250 panel leaves the area from
    // 1,1 to 299,249 for its children.
    EXPECT_EQ(inner->BoundsRect(), (Rect{1, 1, 299, 249})) << "inside the panel's bevel";
}

TEST_F(UiCore, DisablingAParentDisablesEverythingInIt) {
    T::ModalScript script;
    Ptr<RulesForm> f(new RulesForm(nullptr));
    f->Show();
    f->group->SetEnabled(false);
    EXPECT_TRUE(f->check->Enabled()) << "a child keeps its own flag";
    // Clicks and focus depend on the whole parent chain and not on the control's own flag, so both
    // are ignored quietly while the group is disabled. Enabling the group is enough to bring the
    // check box back.
    EXPECT_FALSE(f->check->EffectivelyEnabled());
    EXPECT_FALSE(T::Simulate::Click(*f->check));
    EXPECT_FALSE(f->check->Checked());
    f->check->SetFocus();
    EXPECT_FALSE(f->check->Focused());
    f->group->SetEnabled(true);
    EXPECT_TRUE(T::Simulate::Click(*f->check));
    EXPECT_TRUE(f->check->Checked());
}

TEST_F(UiCore, ParentFontAndParentColorFollowTheParentUntilSetOwn) {
    Ptr<TForm> f(new TForm(nullptr));
    auto* outer = Make<Panel>(f.get(), "PicPanel", {0, 0, 100, 100});
    auto* box = Make<PaintBox>(outer, "PicBox", {0, 0, 50, 50});
    auto* label = Make<Label>(outer, "Label1", {0, 60, 10, 10}, "x");
    outer->SetColor(clWhite);
    EXPECT_EQ(box->Color(), clWhite);
    ui::Font big = outer->Font();
    big.Height = -20;
    big.Style = fsBold;
    outer->SetFont(big);
    EXPECT_EQ(label->Font(), big);
    ui::Font own = big;
    own.Color = clMaroon;
    // Giving the label its own font turns ParentFont off, so the later change to -8 reaches the
    // paint box but leaves the label at -20.
    label->SetFont(own);
    EXPECT_FALSE(label->ParentFont());
    big.Height = -8;
    outer->SetFont(big);
    EXPECT_EQ(label->Font().Height, -20);
    EXPECT_EQ(box->Font().Height, -8);
}

// The old library's event rules, one row each: what the program or the user
// does, and the handlers that run.
TEST_F(UiCore, EventRules) {
    // Each row runs on a newly built and shown form, so rows cannot affect one another and may be
    // reordered. A row that needs a starting selection makes it in act and clears the log before
    // the step under test.
    struct Case {
        const char* rule;
        std::function<void(RulesForm&)> act;
        std::vector<std::string> expected;
    } cases[] = {
        {"program ticks a check box: OnClick",
         [](RulesForm& f) { f.check->SetChecked(true); },
         {"check.click"}},
        {"same value again: nothing", [](RulesForm& f) { f.check->SetChecked(false); }, {}},
        {"user click on a check box", [](RulesForm& f) { T::Simulate::Click(*f.check); }, {"check.click"}},
        {"program sets ItemIndex: no OnChange", [](RulesForm& f) { f.combo->SetItemIndex(1); }, {}},
        {"user chooses an item", [](RulesForm& f) { T::Simulate::Choose(*f.combo, 0); }, {"combo.change"}},
        {"program sets Text: OnChange", [](RulesForm& f) { f.edit->SetText("abc"); }, {"edit.change"}},
        {"program puts a speed button down: no OnClick", [](RulesForm& f) { f.up1->SetDown(true); }, {}},
        {"user clicks a speed button", [](RulesForm& f) { T::Simulate::Click(*f.up2); }, {"up2.click"}},
        {"program selects a row: Changing with the old row, then Change",
         [](RulesForm& f) { f.list->SetItemIndex(2); },
         {"list.changing@-1", "list.change@2"}},
        {"user clicks a row",
         [](RulesForm& f) { T::Simulate::SelectRow(*f.list, 1); },
         {"list.changing@-1", "list.change@1"}},
        {"refused change keeps the row",
         [](RulesForm& f) {
             f.list->SetItemIndex(0);
             f.log.clear();
             f.allowChange = false;
             // Row 0 is still selected when OnChanging refuses, so the log holds "list.changing@0"
             // and no change entry follows.
             f.list->SetItemIndex(3);
         },
         {"list.changing@0"}},
        {"program clears the selection: both events name the row that loses it",
         [](RulesForm& f) {
             f.list->SetItemIndex(2);
             f.log.clear();
             // The form's usual handler would log only the new index, -1. This one looks at the
             // item passed in, which is the row losing the selection and already reads as
             // unselected. OnChanging is left as it was and still reports row 2.
             f.list->OnChange = [&f](Component*, ListItem* item) {
                 f.log.push_back(item ? "list.change item " + std::to_string(item->Index()) +
                                            (item->Selected() ? " selected" : " unselected")
                                      : "list.change no item");
             };
             f.list->SetItemIndex(-1);
         },
         {"list.changing@2", "list.change item 2 unselected"}},
        {"disabled button: no click",
         [](RulesForm& f) {
             f.ok->SetEnabled(false);
             T::Simulate::Click(*f.ok);
         },
         {}},
    };
    T::ModalScript script;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Ptr<RulesForm> f(new RulesForm(nullptr));
        f->Show();
        c.act(*f);
        EXPECT_EQ(f->log, c.expected);
    }
}

TEST_F(UiCore, SpeedButtonGroupKeepsOneDown) {
    Ptr<RulesForm> f(new RulesForm(nullptr));
    f->Show();
    f->up1->SetDown(true);
    // Both buttons have group index 1, so pressing one releases the other. This holds even though
    // the first was put down by the program and not by a click.
    T::Simulate::Click(*f->up2);
    EXPECT_TRUE(f->up2->Down());
    EXPECT_FALSE(f->up1->Down());
    T::Simulate::Click(*f->up2);
    EXPECT_TRUE(f->up2->Down()) << "without AllowAllUp a down button stays down";
    // The combo's text follows its index: empty while nothing is selected, "two" once index 1 is
    // set.
    EXPECT_EQ(f->combo->Text(), "");
    f->combo->SetItemIndex(1);
    EXPECT_EQ(f->combo->Text(), "two");
}

TEST_F(UiCore, EditKeysRunKeyDownKeyPressChangeKeyUpAndPressMayRefuseOrReplace) {
    Ptr<RulesForm> f(new RulesForm(nullptr));
    f->Show();
    Edit& e = *f->edit;
    std::vector<std::string> log;
    e.OnKeyDown = [&](Component*, Word& k, ShiftState s) {
        log.push_back("down " + std::to_string(k) + ((s & ssCtrl) ? "+ctrl" : ""));
    };
    e.OnKeyPress = [&](Component*, char& ch) {
        log.push_back("press " + std::to_string(int(static_cast<unsigned char>(ch))));
        // The handler gets the character by reference: setting it to 0 drops the key, and any
        // other value is typed in place of the original. The log line above runs first and so
        // records the character as it arrived.
        if (ch == '5') ch = 0;
        if (ch == ',') ch = '.';
    };
    e.OnChange = [&](Component*) { log.push_back("change " + e.Text()); };
    e.OnKeyUp = [&](Component*, Word& k, ShiftState) { log.push_back("up " + std::to_string(k)); };
    // Key events carry the virtual key and press events the character. For '1' both are 49, but
    // the comma is key 188 and character 44. It is logged as 44, yet the text becomes "1." because
    // of the replacement.
    T::Simulate::TypeText(e, "1,");
    EXPECT_EQ(log, (std::vector<std::string>{"down 49", "press 49", "change 1", "up 49", "down 188",
                                             "press 44", "change 1.", "up 188"}));
    log.clear();
    T::Simulate::TypeText(e, "5");
    EXPECT_EQ(e.Text(), "1.") << "refused in KeyPress";
    log.clear();
    T::Simulate::Key(e, VK_BACK);
    // Backspace also goes through KeyPress, as character 8, before the text changes, so a filter
    // there has to let it pass.
    EXPECT_EQ(log, (std::vector<std::string>{"down 8", "press 8", "change 1", "up 8"}));
    log.clear();
    T::Simulate::Key(e, 'I', ssCtrl);
    EXPECT_EQ(log.front(), "down 73+ctrl");
    EXPECT_EQ(e.Text(), "1");
    // The replacement goes in at the caret, which then stands behind it at 1. The letter typed
    // next therefore lands between '-' and '1'.
    e.SetSelStart(0);
    e.ReplaceSelection("-");
    EXPECT_EQ(e.Text(), "-1");
    EXPECT_EQ(e.SelStart(), 1);
    T::Simulate::TypeText(e, rtl::cp1251("ж"));
    EXPECT_EQ(e.Text(), rtl::cp1251("-ж1")) << "a letter without a virtual key still types";
}

TEST_F(UiCore, FocusRunsOnEnterOnlyForControlsThatCanTakeIt) {
    Ptr<RulesForm> f(new RulesForm(nullptr));
    f->Show();
    int entered = 0;
    f->combo->OnEnter = [&](Component*) { ++entered; };
    f->combo->SetFocus();
    EXPECT_TRUE(f->combo->Focused());
    EXPECT_EQ(entered, 1);
    // Focusing a control that already has the focus is not a new entry, so the count stays at 1.
    f->combo->SetFocus();
    EXPECT_EQ(entered, 1);
    // Focus is moved away first, so the later SetFocus on the hidden combo is a real attempt to
    // enter it, and it is refused.
    f->edit->SetFocus();
    f->combo->Hide();
    f->combo->SetFocus();
    EXPECT_FALSE(f->combo->Focused());
    EXPECT_EQ(entered, 1);
}

TEST_F(UiCore, LabelCaptionBreaksAtCrAndUnderlinesAfterAmpersand) {
    struct Case {
        const char* caption;
        // The number is the index of the underlined character in the cleaned text, or -1 for none.
        // In "y&z" the ampersand is removed and z has index 1. A doubled ampersand yields one
        // literal '&', "\r\n" counts as a single break, and an empty caption still gives one line.
        std::vector<std::pair<std::string, int>> lines;
    } cases[] = {
        {"&Min\rMax", {{"Min", 0}, {"Max", -1}}},
        {"a&&b", {{"a&b", -1}}},
        {"x\r\ny&z", {{"x", -1}, {"yz", 1}}},
        {"", {{"", -1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> got;
        for (const Label::Line& l : Label::SplitCaption(c.caption))
            got.emplace_back(l.text, l.underline);
        EXPECT_EQ(got, c.lines) << c.caption;
    }
    Ptr<TForm> f(new TForm(nullptr));
    auto* l = Make<Label>(f.get(), "L", {5, 6, 0, 0}, "&Min\rMax");
    // The size passed in was zero. The longest line has three characters, 3 * 7 = 21 wide, and the
    // two lines are 2 * 23 = 46 high.
    EXPECT_EQ(l->BoundsRect(), (Rect{5, 6, 5 + 21, 6 + 46})) << "auto size from the fixed metrics";
}

TEST_F(UiCore, ExceptionLeavingAHandlerIsShownAndGoesNoFurther) {
    T::ModalScript script;
    app().SetTitle("Channel");
    Ptr<RulesForm> f(new RulesForm(nullptr));
    f->Show();
    f->ok->OnClick = [](Component*) { throw rtl::EConvertError(rtl::cp1251("'x' не число")); };
    f->cancel->OnClick = [](Component*) { throw std::runtime_error("std"); };
    // The answers are queued in the order the boxes will appear, and before the clicks, because
    // each box opens while its click is still being handled. Both rtl and standard exceptions end
    // up in a box.
    script.Box(rtl::IdOk, "не число").Box(rtl::IdOk, "std");
    EXPECT_TRUE(T::Simulate::Click(*f->ok));
    EXPECT_TRUE(T::Simulate::Click(*f->cancel));
    ASSERT_EQ(script.Boxes().size(), 2u);
    const T::BoxRecord& b = script.Boxes()[0];
    EXPECT_EQ(b.kind, rtl::MsgKind::ExceptionBox);
    EXPECT_EQ(b.caption, "Channel");
    EXPECT_EQ(b.icon, rtl::MsgIcon::Error);
    EXPECT_EQ(b.buttons, rtl::MsgButtons::Ok);
}

TEST_F(UiCore, MenusRunOnlyReachableItemsAndPopupSelectsTheRowFirst) {
    T::ModalScript script;
    Ptr<RulesForm> f(new RulesForm(nullptr));
    auto* menu = Make<MainMenu>(f.get(), "MainMenu1");
    MenuItem* file = menu->Add("N1", rtl::cp1251("Файл"));
    int opened = 0;
    MenuItem* open = file->Add("OpenBtn", rtl::cp1251("Открыть"), [&](Component*) { ++opened; });
    file->Add("N6", "-");
    MenuItem* exp = menu->Add("ExpMBtn", rtl::cp1251("Экспорт"), [&](Component*) { ++opened; });
    exp->SetVisible(false);
    f->SetMenu(menu);
    // Menu items can be found by name through the form, just like controls.
    EXPECT_EQ(f->FindComponent("OpenBtn"), open);
    EXPECT_EQ(f->Height(),
              f->ClientHeight() + kMenuBarHeight + FrameOf(bsDialog).caption + 2 * FrameOf(bsDialog).frame);
    f->Show();
    EXPECT_TRUE(T::Simulate::ChooseMenu(*open));
    EXPECT_FALSE(T::Simulate::ChooseMenu(*exp));
    // Disabling the parent entry is enough to make its child unreachable, although the child's own
    // flag is untouched. Of the three attempts only the first runs the handler, so opened ends at
    // 1.
    file->SetEnabled(false);
    EXPECT_FALSE(T::Simulate::ChooseMenu(*open));
    EXPECT_EQ(opened, 1);

    auto* pop = Make<PopupMenu>(f.get(), "CopyPopupMenu");
    std::vector<std::string> log;
    MenuItem* copy = pop->Add("pmCopyCh", "Copy", [&](Component*) {
        log.push_back("copy@" + std::to_string(f->list->ItemIndex()));
    });
    MenuItem* paste = pop->Add("pmInsertCh", "Paste", [&](Component*) { log.push_back("paste"); });
    // Runs each time the menu opens and before an item is picked, so the states set here decide
    // what can be chosen. Paste is disabled at this point, and that is why choosing it below
    // fails.
    pop->OnPopup = [&](Component*) {
        log.push_back(std::string("popup focused=") + (f->list->Focused() ? "1" : "0"));
        paste->SetEnabled(false);
        copy->SetEnabled(true);
    };
    f->list->SetPopupMenu(pop);
    EXPECT_TRUE(T::Simulate::PopupRow(*f->list, 3, "Copy"));
    EXPECT_FALSE(T::Simulate::PopupRow(*f->list, 2, "Paste"));
    EXPECT_EQ(log, (std::vector<std::string>{"popup focused=1", "copy@3", "popup focused=1"}));
    // This is the form's own log, not the local one. Opening the menu on row 2 moves the selection
    // from 3 to 2 even though no item could be chosen there.
    EXPECT_EQ(f->log, (std::vector<std::string>{"list.changing@-1", "list.change@3", "list.changing@3",
                                                "list.change@2"}));
}

// An auto-size label fits its caption after scaling, whichever font it
// follows: its own, a parent's own font, or the form's through a parent.
TEST_F(UiCore, AutoSizeLabelsFitTheirCaptionAfterScaling) {
    // The three labels cover three font sources: a group box with its own font, a panel that
    // passes on the form's font, and a font set on the label itself. The widths and heights given
    // here are replaced by the auto size.
    struct LabelsForm : TForm {
        Label *inGroup, *inPanel, *own;
        LabelsForm() : TForm(nullptr) {
            ui::Font f = Font();
            f.Height = -14;
            SetFont(f);
            auto* group = Make<GroupBox>(this, "GroupBox3", {14, 186, 419, 100}, "Text");
            group->SetFont(f);
            inGroup = Make<Label>(group, "Label13", {14, 43, 100, 16}, "Units of measure");
            auto* panel = Make<Panel>(this, "Panel1", {10, 300, 200, 50});
            inPanel = Make<Label>(panel, "Label2", {5, 5, 10, 10}, "Comment");
            own = Make<Label>(this, "Label3", {300, 10, 10, 10}, "Name");
            own->SetFont(f);
            Loaded();
        }
    };
    for (int ppi : {96, 120, 144}) {
        SCOPED_TRACE(ppi);
        screen().SetPixelsPerInch(ppi);
        Ptr<LabelsForm> f(new LabelsForm);
        for (Label* l : {f->inGroup, f->inPanel, f->own}) {
            SCOPED_TRACE(l->Name());
            // The metrics do not depend on the font, so the size is the same at every ppi: the 16
            // characters of "Units of measure" give 112 by 23. Scaling the fitted size as well
            // would break this.
            EXPECT_EQ(l->Width(), 7 * int(l->Caption().size()));
            EXPECT_EQ(l->Height(), 23);
        }
        // Position and font do scale from the default design ppi of 120. At 144, a left edge of 14
        // becomes 16.8, so 17, and the font height -14 becomes -17.
        EXPECT_EQ(f->inGroup->Left(), MulDiv(14, ppi, 120));
        EXPECT_EQ(f->inGroup->Font().Height, MulDiv(-14, ppi, 120));
    }
    screen().SetPixelsPerInch(96);
}

// Moves without a button reach OnMouseMove of the control under the mouse
// only, not of the controls it lies in.
TEST_F(UiCore, MouseMovesReachOnlyTheControlUnderTheMouse) {
    Ptr<TForm> f(new TForm(nullptr));
    auto* panel = Make<Panel>(f.get(), "Panel1", {0, 0, 200, 200});
    auto* box = Make<PaintBox>(panel, "PaintBox1", {10, 10, 100, 100});
    std::vector<std::string> log;
    // The returned handler holds who by value because the parameter is gone once note returns, and
    // the log by reference so that all handlers write to the same vector.
    auto note = [&](std::string who) {
        return [&log, who](Component*, ShiftState, int x, int y) {
            log.push_back(who + " " + std::to_string(x) + "," + std::to_string(y));
        };
    };
    // The box and both of its ancestors get a handler, so an event passed on to a parent would
    // show up as an extra entry.
    box->OnMouseMove = note("box");
    panel->OnMouseMove = note("panel");
    f->OnMouseMove = note("form");
    f->Show();
    // Coordinates are relative to the control that receives the move: the box sits at 10,10 in the
    // panel, yet its handler sees 5,6.
    T::Simulate::MouseMove(*box, 5, 6);
    T::Simulate::MouseMove(*panel, 150, 160);
    T::Simulate::MouseMove(*box, 7, 8, ssLeft);
    EXPECT_EQ(log, (std::vector<std::string>{"box 5,6", "panel 150,160", "box 7,8"}));
    log.clear();
    // Button handlers take an additional MouseButton argument, so they need a helper of their own.
    auto noteButton = [&](std::string who) {
        return [&log, who](Component*, MouseButton, ShiftState, int x, int y) {
            log.push_back(who + " " + std::to_string(x) + "," + std::to_string(y));
        };
    };
    box->OnMouseDown = noteButton("box.down");
    box->OnMouseUp = noteButton("box.up");
    panel->OnMouseDown = noteButton("panel.down");
    panel->OnMouseUp = noteButton("panel.up");
    f->OnMouseDown = noteButton("form.down");
    f->OnMouseUp = noteButton("form.up");
    T::Simulate::MouseDown(*box, mbLeft, 3, 4);
    T::Simulate::MouseUp(*box, mbLeft, 3, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"box.down 3,4", "box.up 3,4"})) << "buttons likewise";
}
