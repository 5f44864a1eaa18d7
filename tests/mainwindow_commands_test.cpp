// The main window's project commands through the window test harness: New,
// Open, Save, Save As and Exit with their questions and file dialogs, the
// sensor database and export items, the about item, the button "Свойства"
// with the icons it hands to the channel dialog and what it does with the
// answer, the close action, and the direct mode ">N" of _ChCfgMainForm.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/Library.h"
#include "platform/rtl/testing/TempDir.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf.h"
#include "tavconf/api/Dllfunctions.h"
#include "tavconf/editors/LParamsEditUnit.h"
#include "tavconf/mainwindow/Chanels.h"
#include "tavconf/mainwindow/Load_dll.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include "tavconf/project/ProjectFile.h"
#include "tavconf/sensordb/DatchikUnit.h"

namespace {

namespace T = ui::testing;
namespace S = ui::testing::Simulate;
namespace fs = std::filesystem;
using rtl::cp1251;

// The program keeps its texts in code page 1251, while the Russian literals in these tests are
// UTF-8. Texts read back from windows and dialogs go through here before they are compared; input
// going the other way is converted with cp1251.
std::string Utf8(const std::string& s) {
    return rtl::Cp1251ToUtf8(s);
}
// The array length is deduced from the argument, so this takes the record's field itself and not a
// pointer to it. The result stays in the program's own encoding, which is enough for the plain
// ASCII texts the tests put into records.
template <std::size_t N> std::string Text(const char (&field)[N]) {
    return GetFixedText(field);
}

// A file that cannot be opened gives an empty string, not an error, so callers that index into the
// result check its size first.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Red tells the row and green the column, so a single pixel identifies the icon: cell (2, 3) is
// RGB(60, 80, 200). The constant blue keeps every cell different from 0, which the icon test uses
// to mean "blank".
ui::Color CellColour(int r, int c) {
    return ui::RGB(20 + 20 * r, 20 + 20 * c, 200);
}

// An icon bitmap of 10 x 10 cells of 24 pixels, each in its own colour.
std::string WriteIconBitmap(const rtl::testing::TempDir& dir) {
    ui::Bitmap b(240, 240);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            b.Canvas().Brush = ui::Brush{CellColour(r, c), ui::bsSolid};
            // The column gives the horizontal offset and the row the vertical one. Icons are
            // therefore numbered along the rows: icon 7 is row 0, column 7, and icon 23 starts at
            // x = 72, y = 48.
            b.Canvas().FillRect(ui::Bounds(24 * c, 24 * r, 24, 24));
        }
    const std::string path = dir.File("icons.bmp");
    b.SaveToFile(path);
    return path;
}

// Positions in SmallTable, which are also the rows of the channel list that Open selects. kRows
// must stay last, because it sizes the table and enters the expected file size.
enum Row { kDefined, kUndefined, kDir, kDigitalIn, kDigitalOut, kRows };

// Builds a channel nobody has described yet: no processing type, no texts and the icon reference
// "0-0", the same value the New command puts back. The object id 7 has to match the OBJ_ID of the
// pressure object made in SetUp.
TavChannel Physical(const char* name, int32_t eqv, uint8_t type) {
    TavChannel c = ZeroChannel();
    c.FILE_N = 1;
    c.FRAME_N = 3;
    PutFixedText(c.GR_NAME, name);
    c.N_GR = 1;
    c.EqvIndex = eqv;
    c.MIN = 4;
    c.MAX = 20;
    c.c_type = type;
    c.MeasObjectId = 7;
    PutFixedText(c.IconRef, "0-0");
    return c;
}

// Works on a copy, so a table row changes only when the result is assigned back to it. The icon
// reference replaces the "0-0" that Physical set.
TavChannel Described(TavChannel c, const char* nm, const char* icon) {
    c.Defined = 1;
    c.ProcessingType = 1;
    c.FromSensorDB = 1;
    PutFixedText(c.IconRef, icon);
    PutFixedText(c.cov_nm, nm);
    PutFixedText(c.cov_ed, "kPa");
    PutFixedText(c.cov_rem, "first");
    PutFixedText(c.SensorName, "sensor");
    PutFixedText(c.MeasUnitText, "MPa");
    c.c_Fmin = 4;
    c.c_Fmax = 20;
    c.c_Lmax = 2.5;
    c.c_k0 = 1.5;
    return c;
}

// Builds the table afresh on each call, so it serves both as the starting state and as the
// expected value: a test changes ChannelTable and compares it with a new SmallTable().
std::vector<TavChannel> SmallTable() {
    std::vector<TavChannel> t(kRows);
    t[kDefined] = Described(Physical("Ui", 0, CL_TYPE_L), "P1", "1-5");
    t[kUndefined] = Physical("Ui", 0, CL_TYPE_L);
    t[kDir] = Described(Physical("-U", 0, CL_TYPE_DIR), "DIR", "1-1");
    t[kDigitalIn] = Described(Physical("DI", SpecialEqvIndex, CL_TYPE_D_INP), "K1", "1-7");
    t[kDigitalOut] = Physical("DO", SpecialEqvIndex, CL_TYPE_D_OUT);
    return t;
}

// Compares the whole record, including the bytes behind the end of a short text and any padding.
// That is stricter than comparing fields, so a command that rewrites a field with equal text but
// other trailing bytes is noticed too.
bool SameBytes(const TavChannel& a, const TavChannel& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class MainWindowCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The project, the tables and the form pointers are globals that outlive a test, so each
        // test starts by clearing what an earlier one left.
        ResetGlobalsForTests();
        // Only the directory of this empty file matters to most tests: without a project path the
        // file dialogs start in the program's directory, which is now the temporary one.
        exe = dir.Write("tavhost", "");
        rtl::SetExeNameForTests(exe);
        EqvInfo current;
        current.NAME = cp1251("Ток");
        current.SIGN = "U";
        current.BASE_ED = cp1251("мА");
        EquivTable = {current};
        IzmObjInfo pressure;
        pressure.NAME = cp1251("Давление");
        // Physical gives its channels this id, which ties them to this object.
        pressure.OBJ_ID = 7;
        pressure.BASE_ED = "MPa";
        pressure.FRAMES_IN = {"1-1", "1-2", "1-5"};
        pressure.FRAMES_OUT = {"1-3"};
        pressure.DB_FILE = dir.Write("pressure.dat", "");
        MeasObjectTable = {pressure};
        SpecialMeasObject.NAME = cp1251("Дискретный");
        SpecialMeasObject.SIGN = "D";
        SpecialMeasObject.OBJ_ID = 99;
        // These lists belong to the digital channels, those with SpecialEqvIndex. "x-1" is there
        // on purpose as a reference that names no icon, and "1-23" as one outside the first row of
        // the bitmap.
        SpecialMeasObject.FRAMES_IN = {"1-7", "x-1", "1-23"};
        SpecialMeasObject.FRAMES_OUT = {"1-9"};
        ChannelTable = SmallTable();
        // Two entries, in step with ReqListLength below; they account for the 4 * 2 bytes in the
        // file size that the Save test expects.
        PollOrderList = std::make_unique<rtl::StringList>(rtl::StringList{"1", "0"});
        ReqListLength = 2;
        CurrentChannelCount = 1;
        BmpFileList = std::make_unique<rtl::StringList>(rtl::StringList{WriteIconBitmap(dir)});
        CreateScratchBitmap();
    }
    void TearDown() override {
        // The window goes first, so that none is left when the channel configuration and the
        // globals under it are released.
        f.reset();
        FreeChannelConfig();
        ResetGlobalsForTests();
        rtl::SetExeNameForTests("");
    }
    TzMainForm& Open(int row = 0) {
        // The new window is constructed before reset gets rid of the previous one, so for a moment
        // both exist when a test opens windows in a loop.
        f.reset(new TzMainForm(nullptr));
        f->Show();
        ui::FlushPaints();
        // Row 0 needs no click: a test that opens with kDefined, which is 0, goes on to edit that
        // channel.
        if (row != 0) {
            EXPECT_TRUE(S::SelectRow(*f->ListView1, row));
        }
        return *f;
    }
    std::string Caption() const { return Utf8(f->Caption()); }
    // A path in a directory that does not exist: writing there fails.
    std::string Unwritable() const { return dir.File("missing/p._lc"); }

    rtl::testing::TempDir dir;
    std::string exe;
    T::Environment env{96, std::make_shared<T::FixedMetrics>(23, 7)};
    T::ModalScript script;
    // Declared after env and script, because members are destroyed in reverse order and a window
    // must not outlive the environment it runs in.
    ui::Ptr<TzMainForm> f;
};

// ---- Save, Save As, Open ---------------------------------------------------

TEST_F(MainWindowCommands, SaveWritesTheProjectAndShowsItsPathInTheCaption) {
    ProjectPath = dir.File("p._cl");
    TzMainForm& w = Open();
    ProjectModified = 1;
    ASSERT_TRUE(S::ChooseMenu(*w.SaveBtn));
    // An 8-byte header, 4 bytes for each of the two poll order entries and 352 bytes for each
    // channel: 8 + 8 + 1760 = 1776 bytes. Changing SmallTable or PollOrderList moves this number.
    EXPECT_EQ(std::filesystem::file_size(ProjectPath), 8u + 4 * 2 + 352 * kRows);
    EXPECT_EQ(ProjectModified, 0);
    EXPECT_EQ(Caption(), "Связь \"Канал-Датчик\" (" + ProjectPath + ")");
    EXPECT_TRUE(script.Dialogs().empty()) << "a known path is saved without asking";

    // A failed write: its message, the caption as it was, still changed.
    w.SetCaption("before");
    ProjectPath = Unwritable();
    ProjectModified = 1;
    // The answer is queued before the command runs, because the box appears inside ChooseMenu and
    // has to be answered there for the call to return.
    script.Box(rtl::IdOk, "Проект не сохранен");
    ASSERT_TRUE(S::ChooseMenu(*w.SaveBtn));
    EXPECT_EQ(w.Caption(), "before");
    EXPECT_EQ(ProjectModified, 1);
    EXPECT_TRUE(script.Finished());
}

TEST_F(MainWindowCommands, SaveAsAsksForANameAndGivesItTheProjectExtension) {
    TzMainForm& w = Open();
    // Without a path Save asks, starting in the host program's directory.
    script.File(std::optional<rtl::AnsiString>(dir.File("named")));
    ASSERT_TRUE(S::ChooseMenu(*w.SaveBtn));
    ASSERT_EQ(script.Dialogs().size(), 1u);
    const ui::FileDialogRequest& save = script.Dialogs()[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(Utf8(save.title), "Сохранить проект как...");
    EXPECT_EQ(Utf8(save.filter), "Проект \"Канал-Датчик\" (*._lc)|*._lc");
    EXPECT_EQ(save.initialDir, dir.Path() + "/");
    // The dialog was answered with "named", without an extension; the command adds "._lc" before
    // it writes the file and stores the path.
    EXPECT_EQ(ProjectPath, dir.File("named._lc"));
    EXPECT_TRUE(rtl::FileExists(ProjectPath));
    EXPECT_EQ(Caption(), "Связь \"Канал-Датчик\" (" + dir.File("named._lc") + ")");

    // Save As starts in the project's directory; Cancel changes nothing.
    fs::create_directory(dir.File("sub"));
    ProjectPath = dir.File("sub/q._lc");
    ProjectModified = 1;
    script.File(std::optional<rtl::AnsiString>());
    // A path is known here and plain Save would use it at once; Save As asks all the same.
    ASSERT_TRUE(S::ChooseMenu(*w.SaveAsBtn));
    ASSERT_EQ(script.Dialogs().size(), 2u);
    EXPECT_EQ(script.Dialogs()[1].initialDir, dir.File("sub/"));
    EXPECT_EQ(ProjectPath, dir.File("sub/q._lc"));
    EXPECT_FALSE(rtl::FileExists(ProjectPath));
    EXPECT_EQ(ProjectModified, 1);
}

TEST_F(MainWindowCommands, OpenLoadsTheChosenProjectAndShowsIt) {
    // A project with the converter flags set and the second channel defined.
    ChannelTable[kUndefined] = Described(ChannelTable[kUndefined], "P2", "1-2");
    AdcZeroCorrection = 1;
    UsePriorityTable = 1;
    const std::string saved = dir.File("saved._cl");
    ASSERT_TRUE(SaveProject(saved));
    // Puts back the plain table and flags, so that the values checked after opening can only have
    // come from the file.
    ChannelTable = SmallTable();
    AdcZeroCorrection = 0;
    UsePriorityTable = 0;

    TzMainForm& w = Open(kUndefined);
    script.File(std::optional<rtl::AnsiString>());
    ASSERT_TRUE(S::ChooseMenu(*w.OpenBtn));
    ASSERT_EQ(script.Dialogs().size(), 1u);
    const ui::FileDialogRequest& open = script.Dialogs()[0];
    EXPECT_FALSE(open.save);
    EXPECT_EQ(Utf8(open.title), "Открыть проект");
    EXPECT_EQ(Utf8(open.filter), "Проект \"Канал-Датчик\" (*._cl)|*._cl");
    EXPECT_EQ(open.initialDir, dir.Path() + "/");
    EXPECT_TRUE(open.options & ui::ofFileMustExist);
    EXPECT_EQ(ChannelTable[kUndefined].Defined, 0) << "a cancelled dialog opens nothing";

    // Marked as changed to show two things at once: opening asks no question about it, and a
    // successful load clears the mark.
    ProjectModified = 1;
    script.File(std::optional<rtl::AnsiString>(saved));
    ASSERT_TRUE(S::ChooseMenu(*w.OpenBtn));
    EXPECT_TRUE(script.Boxes().empty()) << "no save question before opening";
    EXPECT_EQ(ProjectPath, saved);
    EXPECT_EQ(Text(ChannelTable[kUndefined].cov_nm), "P2");
    EXPECT_EQ(AdcZeroCorrection, 1);
    EXPECT_TRUE(w.CorrNilCBox->Checked());
    EXPECT_TRUE(w.UsedReqOrdCBox->Checked());
    EXPECT_EQ(ProjectModified, 0) << "showing the loaded flags is no change";
    EXPECT_EQ(Caption(), "Связь \"Канал-Датчик\" (" + saved + ")");
    // Index 1 is the ProcessingType that Described wrote into the saved row. The row was selected
    // before the load, so this also shows that the controls are refreshed for it.
    EXPECT_EQ(w.TypeObrComboBox->ItemIndex(), 1) << "the selected row shows its loaded type";
}

// ---- New and Exit ----------------------------------------------------------

struct Answer {
    // One case for the tests of New and Exit, which share this type: the button pressed in the
    // save question, the situation around it and the result.
    const char* name;
    int answer;
    const char* path;                // ProjectPath before: "" none, "ok", "bad"
    // Three states: no value means that no dialog may come, a null pointer that the dialog comes
    // and is cancelled, and a name that this file is chosen.
    std::optional<const char*> file; // the Save As dialog's answer, when it comes
    bool saved;                      // a project file was written
    bool goesOn;                     // the command clears / closes
};

// The last two cases mark the difference between not saving and failing to save. Cancelling the
// file dialog still lets New clear the project, although nothing was written, while a failed write
// stops the command and keeps everything.
TEST_F(MainWindowCommands, NewAsksFirstThenClearsEveryDescription) {
    const std::vector<Answer> answers = {
        {"Cancel", rtl::IdCancel, "ok", std::nullopt, false, false},
        {"No", rtl::IdNo, "ok", std::nullopt, false, true},
        {"Yes with a path", rtl::IdYes, "ok", std::nullopt, true, true},
        {"Yes without a path, named", rtl::IdYes, "", "named._lc", true, true},
        {"Yes without a path, dialog cancelled", rtl::IdYes, "", nullptr, false, true},
        {"Yes, the write fails: the project stays", rtl::IdYes, "bad", std::nullopt, false, false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        ChannelTable = SmallTable();
        // The table is built before paths in the temporary directory can be named, so it holds the
        // words "ok" and "bad", which are turned into real paths here.
        const std::string path = a.path == std::string("ok")    ? dir.File("p._cl")
                                 : a.path == std::string("bad") ? Unwritable()
                                                                : "";
        ProjectPath = path;
        // Files from the previous case are removed, so that finding one afterwards proves that
        // this case wrote it.
        fs::remove(dir.File("p._cl"));
        fs::remove(dir.File("named._lc"));
        TzMainForm& w = Open();
        // Read before the command, because the question carries the window's caption as its own
        // and New replaces that caption when it goes on.
        const std::string caption = Caption();
        ProjectModified = 0; // the question comes whether or not anything changed
        script.Box([&](const rtl::MessageRequest& r) {
            EXPECT_EQ(Utf8(r.text), "Текущий проект будет закрыт. Хотите его сохранить?");
            EXPECT_EQ(Utf8(r.caption), caption);
            EXPECT_EQ(r.buttons, rtl::MsgButtons::YesNoCancel);
            EXPECT_EQ(r.icon, rtl::MsgIcon::Question);
            return a.answer;
        });
        if (a.file) {
            // Reached only when a dialog is expected; the inner pointer then decides between a
            // name and Cancel, which is scripted as an empty optional.
            script.File(*a.file ? std::optional<rtl::AnsiString>(dir.File(*a.file)) : std::nullopt);
        }
        if (a.path == std::string("bad")) script.Box(rtl::IdOk, "Проект не сохранен");
        ASSERT_TRUE(S::ChooseMenu(*w.NewMBtn));
        EXPECT_TRUE(script.Finished());
        // A case writes at most one of the two files: p._cl when the path was known, named._lc
        // when the dialog supplied it.
        EXPECT_EQ(rtl::FileExists(dir.File("p._cl")) || rtl::FileExists(dir.File("named._lc")), a.saved);

        const TavChannel& c = ChannelTable[kDefined];
        if (!a.goesOn) {
            EXPECT_TRUE(SameBytes(c, SmallTable()[kDefined]));
            EXPECT_EQ(ProjectPath, path);
            EXPECT_EQ(Caption(), caption);
            continue;
        }
        EXPECT_EQ(c.Defined, 0);
        EXPECT_EQ(c.ProcessingType, 0);
        EXPECT_EQ(Text(c.IconRef), "0-0");
        for (std::string s : {Text(c.cov_nm), Text(c.cov_ed), Text(c.cov_rem), Text(c.SensorName)})
            EXPECT_EQ(s, "");
        // Ranges, object and unit stay; so does the direct channel.
        EXPECT_EQ(c.c_Fmax, 20);
        EXPECT_EQ(c.c_k0, 1.5);
        EXPECT_EQ(c.MeasObjectId, 7);
        EXPECT_EQ(Text(c.MeasUnitText), "MPa");
        EXPECT_EQ(c.FromSensorDB, 1);
        EXPECT_TRUE(SameBytes(ChannelTable[kDir], SmallTable()[kDir]));
        EXPECT_EQ(ProjectPath, "");
        // The caption without a project has a small "д" in "датчик", unlike the one followed by a
        // path, and the comparison is exact.
        EXPECT_EQ(Caption(), "Связь \"Канал-датчик\"");
        EXPECT_EQ(ProjectModified, 0);
        // Row 0 is the current one, so the type box has to follow its ProcessingType, which New
        // has just set to 0.
        EXPECT_EQ(w.TypeObrComboBox->ItemIndex(), 0);
    }
}

// As with New, a cancelled file dialog does not hold the command back, while a failed write does.
// Unlike New, an unchanged project is left without a question.
TEST_F(MainWindowCommands, ExitAsksOnlyAboutAChangedProject) {
    struct Case {
        Answer a;
        bool modified;
    };
    const std::vector<Case> cases = {
        {{"unchanged: no question", 0, "ok", std::nullopt, false, true}, false},
        {{"Cancel", rtl::IdCancel, "ok", std::nullopt, false, false}, true},
        {{"No", rtl::IdNo, "ok", std::nullopt, false, true}, true},
        {{"Yes", rtl::IdYes, "ok", std::nullopt, true, true}, true},
        {{"Yes without a path, dialog cancelled", rtl::IdYes, "", nullptr, false, true}, true},
        {{"Yes, the write fails: the window stays", rtl::IdYes, "bad", std::nullopt, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.name);
        ProjectPath = c.a.path == std::string("ok")    ? dir.File("p._cl")
                      : c.a.path == std::string("bad") ? Unwritable()
                                                       : "";
        fs::remove(dir.File("p._cl"));
        // Built directly and not through Open, because ShowModal shows the window itself and the
        // exit command is judged by the modal result it leaves.
        f.reset(new TzMainForm(nullptr));
        bool closed = false;
        // This action runs inside ShowModal, so the answers for the question, the file dialog and
        // the error box are queued from within it, before the exit item is chosen.
        script.Form("zMainForm", [&](ui::TForm& form) {
            auto& w = dynamic_cast<TzMainForm&>(form);
            // Set once the window is up, so that the state Exit sees does not depend on anything
            // done while creating or showing it.
            ProjectModified = c.modified ? 1 : 0;
            const std::string caption = Utf8(w.Caption());
            if (c.modified) {
                script.Box([&, caption](const rtl::MessageRequest& r) {
                    EXPECT_EQ(Utf8(r.text), "Хотите ли вы сохранить проект перед закрытием?");
                    EXPECT_EQ(Utf8(r.caption), caption);
                    EXPECT_EQ(r.buttons, rtl::MsgButtons::YesNoCancel);
                    EXPECT_EQ(r.icon, rtl::MsgIcon::Question);
                    return c.a.answer;
                });
            }
            if (c.a.file) script.File(std::nullopt);
            if (c.a.path == std::string("bad")) script.Box(rtl::IdOk, "Проект не сохранен");
            ASSERT_TRUE(S::ChooseMenu(*w.ExitBtn));
            // A modal result other than mrNone is what ends the modal loop, so it tells whether
            // Exit agreed to close.
            closed = w.ModalResult() != ui::mrNone;
            // When Exit was refused the window would stay open and ShowModal would not return, so
            // the test ends the loop itself after noting the answer.
            if (!closed) w.SetModalResult(ui::mrCancel);
        });
        f->ShowModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(closed, c.a.goesOn);
        EXPECT_EQ(rtl::FileExists(dir.File("p._cl")), c.a.saved);
    }
}

TEST_F(MainWindowCommands, TheCloseActionFreesAndTheTitleBarAsksNothing) {
    TzMainForm& w = Open();
    // Starts with another value than the expected one, so that the check proves the handler set
    // it.
    ui::CloseAction action = ui::caHide;
    w.FormClose(&w, action);
    EXPECT_EQ(action, ui::caFree);
    f.reset(new TzMainForm(nullptr));
    // The project is changed here, which would bring a question if the exit item were used; the
    // title bar closes the window without one.
    script.Form("zMainForm", [](ui::TForm& form) {
        ProjectModified = 1;
        S::CloseByTitleBar(form);
    });
    f->ShowModal();
    EXPECT_TRUE(script.Boxes().empty());
    EXPECT_NE(f.get(), nullptr) << "the window outlives its close; its creator frees it";
}

// ---- the sensor database, export and about items ---------------------------

TEST_F(MainWindowCommands, TheSensorDatabaseItemBrowsesAndChangesNothing) {
    TzMainForm& w = Open();
    ProjectModified = 0;
    bool shown = false;
    script.Form<TzDatchikForm>([&](TzDatchikForm& d) {
        // Noted in the action, because the checks after the command would pass as well if no form
        // had appeared.
        shown = true;
        EXPECT_EQ(d.Owner(), &w);
        EXPECT_FALSE(d.FilterCBox->Checked()) << "browsing: no filter fixed";
        EXPECT_EQ(d.TypeComboBox->ItemIndex(), 0) << "the first measured object";
        // The form is modal, so the action has to close it for the menu command to return.
        ASSERT_TRUE(S::Click(*d.BitBtn2));
    });
    ASSERT_TRUE(S::ChooseMenu(*w.DatchikDBMBtn));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script.Finished());
    for (int i = 0; i < kRows; ++i)
        EXPECT_TRUE(SameBytes(ChannelTable[i], SmallTable()[i])) << i;
    EXPECT_EQ(ProjectModified, 0);
}

TEST_F(MainWindowCommands, TheExportItemConfirmsOnlyASuccessfulExport) {
    // Replaces waiting by a handler that does nothing, so that pauses during the export cost no
    // time. The handler is global to the process, hence the old one is kept and put back at the
    // end.
    rtl::SleepHandler oldSleep = rtl::SetSleepHandler([](int) {});
    TzMainForm& w = Open();
    LogChannelCount = kRows;
    ExportPath = dir.File("chanels.inc");
    AdcExportPath = dir.File("adc.inc");
    script.Box([](const rtl::MessageRequest& r) {
        EXPECT_EQ(Utf8(r.text), "Данные успешно экспортированы!");
        EXPECT_EQ(Utf8(r.caption), "Подтверждение");
        EXPECT_EQ(r.icon, rtl::MsgIcon::Information);
        EXPECT_EQ(r.buttons, rtl::MsgButtons::Ok);
        return int(rtl::IdOk);
    });
    // The item is hidden: a user cannot reach it, so it is run as its handler.
    EXPECT_FALSE(S::ChooseMenu(*w.ExpMBtn));
    w.ExpMBtnClick(w.ExpMBtn);
    EXPECT_TRUE(rtl::FileExists(ExportPath));
    EXPECT_TRUE(rtl::FileExists(AdcExportPath));
    EXPECT_TRUE(script.Finished());

    ExportPath = dir.File("missing/chanels.inc");
    // Only the error box is queued: the export fails because its directory does not exist, and the
    // confirmation must not follow.
    script.Box(rtl::IdOk, "Ошибка при создании экпортного файла каналов");
    w.ExpMBtnClick(w.ExpMBtn);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.Boxes().size(), 2u) << "no confirmation after a failure";
    rtl::SetSleepHandler(std::move(oldSleep));
}

TEST_F(MainWindowCommands, TheAboutItemShowsTheAboutBox) {
    rtl::testing::TempDir noLibrary;
    // An empty directory to search, so that the library is not found and the about command takes
    // the path without it.
    rtl::SetLibrarySearchDirForTests(noLibrary.Path());
    // The system loader may still find a library of that name elsewhere. The expected boxes would
    // then not apply, so the test is skipped.
    if (rtl::LoadLibrary("tavlink.DLL")) GTEST_SKIP() << "a tavlink.DLL on the loader's search path";
    TzMainForm& w = Open();
    // Two boxes in a row: the first is accepted whatever its text, which is compared with the
    // program's path below, and the second is the about text itself.
    script.Box(rtl::IdOk).Box(rtl::IdOk, "Конфигуратор для ОС TAVOS.");
    ASSERT_TRUE(S::ChooseMenu(*w.AboutMBtn));
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[0].text, exe) << "tavlink was not found";
    EXPECT_EQ(Utf8(script.Boxes()[1].caption), "О программе");
    rtl::SetLibrarySearchDirForTests("");
    // The failed load leaves its result in these statics, which outlive the test, so they are
    // returned to zero and null for the tests that follow.
    Load_dll::DLL1ErrorCode = 0;
    Load_dll::_tv_about = nullptr;
    Load_dll::LibHandle = nullptr;
}

// ---- the button "Свойства" ---------------------------------------------------

// What the channel dialog is handed and does: the icons it gets, and OK
// after typing a new first description line, or Cancel.
struct DialogSeen {
    std::vector<ui::Bitmap> icons;
    std::string caption;
};
// The returned action holds references to seen and w, so both must live until the button that
// opens the dialog has been clicked. It records first and closes the dialog afterwards, by BitBtn1
// for Cancel or by OkBtn.
T::ModalScript::FormAction ChannelDialog(DialogSeen& seen, TzMainForm& w, bool ok) {
    return [&seen, &w, ok](ui::TForm& form) {
        auto& d = dynamic_cast<TzLParamsForm&>(form);
        EXPECT_EQ(d.Owner(), &w);
        seen.caption = Utf8(d.Caption());
        // The icons are read from the main window's image list while the dialog is open, since
        // that list is what the command fills for the selected channel.
        for (int i = 0; i < w.ComboImageList->Count(); ++i) {
            // An empty bitmap is added first and then filled in place, so there is one entry for
            // each image, blank ones included, and the order is kept.
            seen.icons.emplace_back();
            w.ComboImageList->GetBitmap(i, seen.icons.back());
        }
        if (!ok) {
            ASSERT_TRUE(S::Click(*d.BitBtn1));
            return;
        }
        d.Line1Edit->SetText("NEW");
        ASSERT_TRUE(S::Click(*d.OkBtn));
    };
}

TEST_F(MainWindowCommands, TheSpecialObjectsIconsGoToTheDialogInListOrder) {
    struct Case {
        Row row;
        std::vector<ui::Color> colours; // of each icon handed over; 0: blank
    };
    // FRAMES_IN "1-7", "x-1", "1-23" for the digital input, FRAMES_OUT "1-9"
    // for the output; icon 23 is cell row 2, column 3.
    const Case cases[] = {
        {kDigitalIn, {CellColour(0, 7), 0, CellColour(2, 3)}},
        {kDigitalOut, {CellColour(0, 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TzMainForm& w = Open(c.row);
        // The digital output has no processing type in SmallTable, so one is picked for both rows
        // before the button is used.
        w.TypeObrComboBox->SetItemIndex(1);
        w.ListView1->Repaint();
        DialogSeen seen;
        script.Form("zLParamsForm", ChannelDialog(seen, w, false));
        ASSERT_TRUE(S::Click(*w.DatchikBtn));
        ASSERT_EQ(seen.icons.size(), c.colours.size());
        for (std::size_t i = 0; i < c.colours.size(); ++i) {
            // The icons handed over are 46 pixels wide although a cell of the bitmap has 24; the
            // pixel at (10, 10) still has the cell's own colour.
            EXPECT_EQ(seen.icons[i].Width(), 46);
            if (c.colours[i] != 0) {
                EXPECT_EQ(seen.icons[i].Pixel(10, 10), c.colours[i]) << i;
            } else {
                // Icon 1 is what "x-1" would show if the part before the dash were ignored, so the
                // pixel must differ from that cell.
                EXPECT_NE(seen.icons[i].Pixel(10, 10), CellColour(0, 1))
                    << "a reference naming no icon is blank";
            }
        }
        // The caption counts channels from 1: row 3, the digital input, is shown as "№ 4".
        EXPECT_NE(seen.caption.find("№ " + std::to_string(c.row + 1)), std::string::npos) << seen.caption;
    }
}

TEST_F(MainWindowCommands, TheDialogsAnswerIsWrittenBackAndCountsAsAChange) {
    struct Case {
        const char* name;
        bool ok;
        // Both Cancel cases are needed: Cancel must neither set the mark nor clear one that an
        // earlier change left.
        uint8_t modifiedBefore, modifiedAfter;
    };
    const Case cases[] = {
        {"OK", true, 0, 1},
        {"Cancel, unchanged project", false, 0, 0},
        {"Cancel, changed project", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelTable = SmallTable();
        TzMainForm& w = Open(kDefined);
        ASSERT_TRUE(w.DatchikBtn->Visible());
        ProjectModified = c.modifiedBefore;
        DialogSeen seen;
        script.Form("zLParamsForm", ChannelDialog(seen, w, c.ok));
        ASSERT_TRUE(S::Click(*w.DatchikBtn));
        EXPECT_TRUE(script.Finished());
        const TavChannel& ch = ChannelTable[kDefined];
        EXPECT_EQ(Text(ch.cov_nm), c.ok ? "NEW" : "P1");
        EXPECT_EQ(ch.Defined, 1);
        if (!c.ok) {
            // Cancel has to leave the record identical to the last byte, not just its first
            // description line.
            EXPECT_TRUE(SameBytes(ch, SmallTable()[kDefined]));
        }
        EXPECT_EQ(ProjectModified, c.modifiedAfter);
        EXPECT_TRUE(w.ListView1->Focused());
    }
}

TEST_F(MainWindowCommands, AChannelWithoutAllowedIconsIsNotEdited) {
    SpecialMeasObject.FRAMES_IN.clear();
    TzMainForm& w = Open(kDigitalIn);
    // No form is scripted, only this box: with an empty icon list the handler has to stop before
    // the channel dialog.
    script.Box(rtl::IdOk, "Список иконок пуст!");
    w.DatchikBtnClick(w.DatchikBtn);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(SameBytes(ChannelTable[kDigitalIn], SmallTable()[kDigitalIn]));
    EXPECT_EQ(ProjectModified, 0);
}

// ---- the direct mode of _ChCfgMainForm ---------------------------------------

class DirectMode : public ::testing::Test {
  protected:
    // Works on a copy of the demo project in the temporary directory, so that the saves made by
    // these tests do not touch the example itself.
    void SetUp() override {
        ResetGlobalsForTests();
        const std::string demo = std::string(TAV_SOURCE_DIR) + "/examples/demo";
        setenv("TAVDEMO", demo.c_str(), 1);
        ini = demo + "/config/tavdemo.ini";
        project = dir.File("demo._cl");
        // One byte more than the records need: the reader leaves it and any
        // save drops it, so a file still holding it was not written.
        std::ofstream(project, std::ios::binary) << ReadBytes(demo + "/config/demo._cl") << '!';
        // Read back from the copy and so including the extra byte; equality with this means that
        // the file was not rewritten, not even with the same records.
        original = ReadBytes(project);
    }
    void TearDown() override {
        FreeChannelConfig();
        ResetGlobalsForTests();
        unsetenv("TAVDEMO");
    }
    // The channel at table position `position` as the saved project holds it.
    TavChannel Saved(const std::string& path, int position) {
        const std::string bytes = ReadBytes(path);
        // The number of poll order entries is the second 32-bit value of the header, and it shifts
        // the records: with 2 entries, position 7 starts at 8 + 8 + 2464 = 2480.
        int32_t entries = 0;
        if (bytes.size() >= 8) std::memcpy(&entries, bytes.data() + 4, 4);
        const std::size_t at = 8 + 4 * std::size_t(entries) + 352 * std::size_t(position);
        TavChannel c = ZeroChannel();
        // A missing or short file leaves the zeroed channel, so the test fails on its comparison
        // and nothing is read past the end. The copy relies on a record in memory having the same
        // 352 bytes as in the file.
        if (bytes.size() >= at + 352) std::memcpy(&c, bytes.data() + at, 352);
        return c;
    }
    // The result is 1 in every run tested here, also when no channel was edited, so the tests
    // judge by the file and the globals.
    int Run(const char* target, const std::string& projectArg) {
        return _ChCfgMainForm(projectArg.c_str(), ini.c_str(), target, "", "", "");
    }

    rtl::testing::TempDir dir;
    std::string ini, project, original;
    T::Environment env{96, std::make_shared<T::FixedMetrics>(23, 7)};
    T::ModalScript script;
};

TEST_F(DirectMode, ItEditsChannelNPlusTwoAndSavesOnlyAChange) {
    // The window is never shown: the first modal is the channel dialog.
    std::string caption;
    // Filled inside the dialog's action, because the table is already released when the call
    // returns.
    TavChannel before{};
    script.Form("zLParamsForm", [&](ui::TForm& form) {
        auto& d = dynamic_cast<TzLParamsForm&>(form);
        caption = Utf8(d.Caption());
        // The call creates the main window itself and hands it to nobody, so while it runs the
        // test reaches it through this global.
        auto* w = static_cast<TzMainForm*>(_zMainForm);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->Visible());
        // Target 5 is table position 7, which the caption counts as channel 8.
        before = ChannelTable.at(7);
        d.Line1Edit->SetText("DIRECT");
        ASSERT_TRUE(S::Click(*d.OkBtn));
    });
    EXPECT_EQ(Run(">5", project), 1);
    EXPECT_TRUE(script.Finished());
    EXPECT_NE(caption.find("№ 8"), std::string::npos) << caption;
    const TavChannel saved = Saved(project, 7);
    EXPECT_EQ(Text(saved.cov_nm), "DIRECT");
    EXPECT_EQ(saved.Defined, 1);
    EXPECT_EQ(Text(saved.GR_NAME), Text(before.GR_NAME));
    EXPECT_EQ(ProjectModified, 0) << "saved";
    EXPECT_EQ(_zMainForm, nullptr);
    EXPECT_TRUE(ChannelTable.empty());

    // Cancel: nothing is written.
    std::ofstream(project, std::ios::binary | std::ios::app) << '!';
    // The save above dropped the extra byte, so one was appended again; without it, a needless
    // rewrite with the same contents would go unnoticed.
    const std::string edited = ReadBytes(project);
    script.Form("zLParamsForm",
                [](ui::TForm& form) { ASSERT_TRUE(S::Click(*dynamic_cast<TzLParamsForm&>(form).BitBtn1)); });
    EXPECT_EQ(Run(">5", project), 1);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(ReadBytes(project), edited);
}

TEST_F(DirectMode, WithoutAProjectPathTheChangeIsSavedWhereTheUserSays) {
    script.Form("zLParamsForm", [](ui::TForm& form) {
        auto& d = dynamic_cast<TzLParamsForm&>(form);
        d.Line1Edit->SetText("NEWPROJ");
        ASSERT_TRUE(S::Click(*d.OkBtn));
    });
    // Without a project path the save after OK has to ask for a name, and "new" receives the
    // extension "._lc" as in the window's own Save.
    script.File(std::optional<rtl::AnsiString>(dir.File("new")));
    EXPECT_EQ(Run(">0", ""), 1);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(script.Dialogs().size(), 1u);
    EXPECT_TRUE(script.Dialogs()[0].save);
    // Target 0 is table position 2, so the typed line is looked for in the third record.
    EXPECT_EQ(Text(Saved(dir.File("new._lc"), 2).cov_nm), "NEWPROJ");
}

TEST_F(DirectMode, ATargetThatNamesNoChannelEditsNothing) {
    // No number, no digits, a position past the demo's channels, -3 + 2 = -1 just before the first
    // channel, and a number too large for 32 bits. No form is scripted, and the check after the
    // loop shows that no message appears either.
    for (const char* target : {">", ">x", ">30", ">-3", ">99999999999"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Run(target, project), 1);
        EXPECT_EQ(ReadBytes(project), original);
        EXPECT_EQ(_zMainForm, nullptr);
    }
    EXPECT_TRUE(script.Boxes().empty());
}

} // namespace
