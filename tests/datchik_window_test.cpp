// The sensor database window on the demo configuration (and small tables of
// its own): opening and the messages before it, the grid, the record
// operations, the filter panel, pick mode, what OK returns and saves, the
// layout numbers, and the export that opens it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/testing/TempDir.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf.h"
#include "tavconf/api/Dllfunctions.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/HeaderConstants.h"
#include "tavconf/sensordb/AddEditDatUnit.h"
#include "tavconf/sensordb/DatchikUnit.h"
#include "tavconf/sensordb/SensorDB.h"

using rtl::cp1251;
namespace Simulate = ui::testing::Simulate;

namespace {

// Tests only read this directory. Where the window may write, it works on the copies made in
// SetUp, so the originals can serve as the expected bytes after a save.
const std::string kDemo = std::string(TAV_SOURCE_DIR) + "/examples/demo";
// The order matches the groups in the window's object list: choosing item 1 shows temp.dat, item 2
// rashod.dat, item 3 uroven.dat.
const char* const kFiles[] = {"davl.dat", "temp.dat", "rashod.dat", "uroven.dat", "usilie.dat"};

// The forms and sensor names hold CP1251 text while the literals here are UTF-8, so text with
// Cyrillic letters goes through this before it is compared.
std::string Utf8(const std::string& s) {
    return rtl::Cp1251ToUtf8(s);
}

// Builds a record for the pressure group (object 1) that measures up to 10 in unit 0. Starting
// from the zero record leaves fields not set here at zero. The name is given in UTF-8 and stored
// in CP1251.
DatchikInfo Rec(const char* utf8Name, int32_t eqv, int32_t eqEd, double eqMin, double eqMax,
                double koeff = 1) {
    DatchikInfo r = ZeroSensorRecord();
    r.ObjId = 1;
    SetSensorName(r, cp1251(utf8Name));
    r.IzmMax = 10;
    r.EqvIndex = eqv;
    r.EqEd = eqEd;
    r.EqMin = eqMin;
    r.EqMax = eqMax;
    r.Koeff = koeff;
    return r;
}

// The image of a sensor file: records back to back with no header, so one string serves both to
// write a table and to compare a saved one. An empty list gives an empty file, and memcpy is
// skipped because data() of an empty vector may be null.
std::string Bytes(const std::vector<DatchikInfo>& records) {
    std::string s(records.size() * sizeof(DatchikInfo), '\0');
    if (!records.empty()) std::memcpy(s.data(), records.data(), s.size());
    return s;
}

// The demo's configuration with its sensor files copied to a directory of
// the test's own.
class SensorWindow : public ::testing::Test {
  protected:
    // The globals are cleared before the paths are set, and the paths are set before the
    // configuration loads. The sensor files themselves are read when the window opens, so a test
    // can still replace or remove them after this. The decimal separator is fixed because the
    // expected cell texts depend on it.
    void SetUp() override {
        ResetGlobalsForTests();
        SensorDB.clear();
        rtl::SetDecimalSeparator('.');
        setenv("TAVDEMO", kDemo.c_str(), 1);
        for (const char* f : kFiles)
            db.Write(f, rtl::ReadWholeFile(kDemo + "/config/datdb/" + f));
        IniPath = kDemo + "/config/tavdemo.ini";
        SensorDBDir = db.Path() + "/";
        // A failed ASSERT here makes googletest skip the test body, so no test runs on a
        // half-loaded configuration. TearDown still runs.
        ASSERT_EQ(LoadChannelConfig(), 1);
        ASSERT_EQ(MeasObjectTable.size(), 5u);
    }
    // The configuration, the sensor table, the environment variable and the separator belong to
    // the process, so whatever a test changed must go before the next one. After the export test
    // this frees tables that are already empty.
    void TearDown() override {
        FreeChannelConfig();
        SensorDB.clear();
        ResetGlobalsForTests();
        unsetenv("TAVDEMO");
        rtl::SetDecimalSeparator('.');
    }

    // The user's part on the window, then the steps of the modals that
    // come while it is open.
    std::unique_ptr<DatchikInfo> Browse(std::function<void(TzDatchikForm&)> act,
                                        std::function<void()> nested = {}) {
        // An equivalent of -1 means browsing. With 0 or more, as PickMode passes, the window opens
        // with its filter fixed.
        return Show(-1, 0, 0.0, 0.0, std::move(act), std::move(nested));
    }
    // Runs the window to its end and returns the record OK chose, or null. objectId goes in as the
    // object to show and comes back as the one chosen. An ASSERT inside a step leaves only that
    // step, not the whole test.
    std::unique_ptr<DatchikInfo> Show(int32_t eqv, int32_t units, double lo, double hi,
                                      std::function<void(TzDatchikForm&)> act,
                                      std::function<void()> nested = {}) {
        // Steps are queued in the order the modals appear. The window comes first and the nested
        // dialogs after it. Boxes that come before the window must be queued before this call, as
        // MissingFilesAreReportedBeforeTheWindowOpens does.
        script.Form<TzDatchikForm>(std::move(act));
        if (nested) nested();
        auto result = ShowSensorDB(objectId, nullptr, eqv, units, lo, hi);
        // Fails when a scripted dialog or box never came up, so queuing a step is also a check
        // that it happens.
        EXPECT_TRUE(script.Finished());
        return result;
    }
    std::string File(const char* name) const { return rtl::ReadWholeFile(db.File(name)); }
    // Joins all ten columns, including column 9, which has zero width. In the unfiltered rows
    // checked below it holds the record's place in its group, counted from 0: row 6 gives 5.
    static std::string Row(TzDatchikForm& f, int r) {
        std::string s;
        for (int c = 0; c < 10; ++c)
            s += (c ? "|" : "") + Utf8(f.DBStrGrid->Cells(c, r));
        return s;
    }
    // A hidden grid counts as having no rows, whatever its RowCount says, because an empty result
    // hides the grid instead of clearing it to zero rows. Row 0 is the heading.
    static std::vector<std::string> Names(TzDatchikForm& f) {
        std::vector<std::string> v;
        if (!f.DBStrGrid->Visible()) return v;
        for (int r = 1; r < f.DBStrGrid->RowCount(); ++r)
            v.push_back(Utf8(f.DBStrGrid->Cells(0, r)));
        return v;
    }
    // Static, so it can be handed to Browse directly as the whole user action. It returns void
    // because ASSERT needs that.
    static void Ok(TzDatchikForm& f) { ASSERT_TRUE(Simulate::Click(*f.BitBtn1)); }
    static void Cancel(TzDatchikForm& f) { ASSERT_TRUE(Simulate::Click(*f.BitBtn2)); }

    // Members are built before SetUp runs, so the 96 ppi environment exists before anything
    // touches a form. LayoutNumbersAtTheDesignResolution puts one of 120 ppi over it.
    ui::testing::Environment env{96};
    ui::testing::ModalScript script;
    rtl::testing::TempDir db;
    int32_t objectId = 1;
};

TEST_F(SensorWindow, BrowseShowsTheFirstObjectsSensors) {
    const auto result = Browse([](TzDatchikForm& f) {
        EXPECT_EQ(Utf8(f.Caption()), "База данных \"Датчики\"");
        EXPECT_EQ(f.TypeComboBox->Items().Count(), 5);
        EXPECT_EQ(Utf8(f.TypeComboBox->Text()), "Давление");
        EXPECT_FALSE(f.FilterGrBox->Visible());
        ASSERT_TRUE(f.DBStrGrid->Visible());
        // The heading and six sensors.
        EXPECT_EQ(f.DBStrGrid->RowCount(), 7);
        EXPECT_EQ(Row(f, 1), "ДМ5007 10 кгс/см2|0|10|кгс/см2|Ток|4|20|мА|1|0");
        EXPECT_EQ(Row(f, 6), "Тензо ДДМ-03 6 МПа|0|6|МПа|Выход моста|0|2|мВ/В|1|5");
        EXPECT_EQ(f.DBStrGrid->ColWidths(9), 0);
        EXPECT_TRUE(f.DBStrGrid->Options() & ui::goRangeSelect);
        EXPECT_TRUE(f.AddBtn->Enabled() && f.EditBtn->Enabled() && f.DelBtn->Enabled());
        EXPECT_FALSE(f.DelSelBtn->Enabled());
        EXPECT_EQ(Utf8(f.EqvNameCBox->Text()), "все");
        EXPECT_EQ(Utf8(f.FltIzmEdCBox->Text()), "все");
        EXPECT_EQ(Utf8(f.EqEdCBox->Text()), "все");
        ASSERT_TRUE(Simulate::Choose(*f.TypeComboBox, 2));
        EXPECT_EQ(Row(f, 2), "СВК-15 импульсный|0|50|л/мин|Частота|0|100|имп/мин|0.01|1");
        ui::testing::SavePng(f, "sensor_db_window");
        // Cancel gives a null result and leaves objectId alone, even though another object was on
        // show when the window closed.
        Cancel(f);
    });
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(objectId, 1);
    EXPECT_EQ(UiScaleFactor, 1.0f) << "at 96 ppi the window is 738 pixels wide";
}

TEST_F(SensorWindow, MissingFilesAreReportedBeforeTheWindowOpens) {
    std::remove(db.File("temp.dat").c_str());
    std::remove(db.File("usilie.dat").c_str());
    // Queued ahead of Browse because these boxes come up before the form does. The second argument
    // is matched as a part of the text; the full wording is checked below.
    script.Box(rtl::IdOk, db.File("temp.dat")).Box(rtl::IdOk, db.File("usilie.dat"));
    Browse([this](TzDatchikForm& f) {
        // Both boxes are already recorded when the form's step starts, which proves that they came
        // before the window.
        ASSERT_EQ(script.Boxes().size(), 2u);
        EXPECT_EQ(Utf8(script.Boxes()[0].text),
                  "Не найден файл " + db.File("temp.dat") + " для загрузки БД!");
        EXPECT_EQ(Utf8(script.Boxes()[0].caption), "Ошибка!");
        ASSERT_TRUE(Simulate::Choose(*f.TypeComboBox, 1));
        EXPECT_FALSE(f.DBStrGrid->Visible()) << "the missing file's group is empty";
        EXPECT_FALSE(f.EditBtn->Enabled() || f.DelBtn->Enabled());
        Cancel(f);
    });
}

TEST_F(SensorWindow, AnEmptyGroupShowsThePanelCaptionAndAddStillWorks) {
    // An existing file of zero length is an empty group, not a missing file, so no message is
    // scripted for it.
    db.Write("davl.dat", "");
    const auto result = Browse(
        [](TzDatchikForm& f) {
            EXPECT_FALSE(f.DBStrGrid->Visible());
            EXPECT_EQ(Utf8(f.BkGrPanel->Caption()), "Данный раздел не содержит записей!");
            EXPECT_FALSE(f.EditBtn->Enabled());
            // Click returns false for a control the user could not press, so this shows that the
            // disabled button does not react.
            ASSERT_TRUE(Simulate::Click(*f.EditBtn) == false);
            // The Add dialog is modal: its step, queued below, has finished by the time this click
            // returns, so the next line already sees the new row.
            ASSERT_TRUE(Simulate::Click(*f.AddBtn));
            ASSERT_TRUE(f.DBStrGrid->Visible());
            EXPECT_EQ(Row(f, 1), "New|0|0|МПа|Ток|0|0|мА|0|0");
            Ok(f);
        },
        [this] {
            script.Form<TzAddDatForm>([](TzAddDatForm& d) {
                EXPECT_EQ(Utf8(d.Caption()), "Добавление записи");
                EXPECT_EQ(Utf8(d.ParamGrid->Cells(1, 2)), "Давление");
                ASSERT_TRUE(Simulate::TypeText(*d.DNameEdit, "New"));
                ASSERT_TRUE(Simulate::Click(*d.OkBtn));
            });
        });
    ASSERT_NE(result, nullptr);
    DatchikInfo expected = ZeroSensorRecord();
    expected.ObjId = 1;
    SetSensorName(expected, "New");
    // Compares the whole record byte for byte, so stray bytes after the name or between fields
    // would fail too. That matters because the same bytes go to the file.
    EXPECT_EQ(std::memcmp(result.get(), &expected, sizeof expected), 0)
        << "a new record is zero but for its input";
    EXPECT_EQ(File("davl.dat"), Bytes({expected}));
    // The shared table is emptied once the window has closed. The caller keeps only its own
    // record.
    EXPECT_TRUE(SensorDB.empty());
}

TEST_F(SensorWindow, OkSavesEveryFileAndReturnsTheRowInBaseUnits) {
    // Read before the stray byte is added, so it is the expected content after the save.
    const std::string level = File("uroven.dat");
    db.Write("uroven.dat", level + "x"); // a partial record, dropped when the file is rewritten
    auto result = Browse([](TzDatchikForm& f) {
        ASSERT_TRUE(Simulate::SelectCell(*f.DBStrGrid, 0, 1));
        Ok(f);
    });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Utf8(SensorName(*result)), "ДМ5007 10 кгс/см2");
    EXPECT_EQ(result->IzmEd, 0);
    // 10 kgf/cm2 times 0.0980665 is 0.980665 MPa. Unit 0 is the base unit of the object.
    EXPECT_DOUBLE_EQ(result->IzmMax, 0.980665) << "kgf/cm2 to MPa";
    EXPECT_EQ(File("uroven.dat"), level);
    // Only the returned record is converted. The saved file keeps the row in kgf/cm2, so a save
    // without edits reproduces the demo files exactly.
    for (const char* f : kFiles)
        EXPECT_EQ(File(f), rtl::ReadWholeFile(kDemo + "/config/datdb/" + f)) << f;

    objectId = 1;
    result = Browse([](TzDatchikForm& f) {
        ASSERT_TRUE(Simulate::Choose(*f.TypeComboBox, 2)); // Расход, OBJ_ID 4
        ASSERT_TRUE(Simulate::SelectCell(*f.DBStrGrid, 0, 2));
        Ok(f);
    });
    ASSERT_NE(result, nullptr);
    // The id returned is the object's OBJ_ID, not its place in the list: item 2 gives 4.
    EXPECT_EQ(objectId, 4);
    EXPECT_EQ(result->IzmEd, 0);
    // 50 l/min times 60 minutes is 3000 l, or 3 m3, an hour.
    EXPECT_DOUBLE_EQ(result->IzmMax, 3.0) << "50 l/min in m3/h";
    EXPECT_EQ(result->EqEd, 0);
    EXPECT_NEAR(result->EqMax, 100.0 / 60, 1e-6) << "100 pulses a minute in Hz";
}

TEST_F(SensorWindow, CancelAfterEditsLeavesEveryFile) {
    Browse(
        [](TzDatchikForm& f) {
            // No cell was selected first, so the first row is the current one; the box below asks
            // about it by name. The deletion stays in memory until OK saves, which is why Cancel
            // leaves the files as they were.
            ASSERT_TRUE(Simulate::Click(*f.DelBtn));
            EXPECT_EQ(f.DBStrGrid->RowCount(), 6);
            Cancel(f);
        },
        [this] { script.Box(rtl::IdYes, "ДМ5007"); });
    for (const char* f : kFiles)
        EXPECT_EQ(File(f), rtl::ReadWholeFile(kDemo + "/config/datdb/" + f)) << f;
}

TEST_F(SensorWindow, NoToTheDirectoryQuestionWritesNothingButReturnsTheRecord) {
    const std::string missing = db.Path() + "/none";
    SensorDBDir = missing + "/";
    // The configuration is loaded again so that the window starts from the changed directory.
    FreeChannelConfig();
    ASSERT_EQ(LoadChannelConfig(), 1);
    script.AllowOtherBoxes(); // the five missing files
    const auto result = Browse(
        [](TzDatchikForm& f) {
            ASSERT_TRUE(Simulate::Click(*f.AddBtn));
            Ok(f);
        },
        [&] {
            script.Form<TzAddDatForm>([](TzAddDatForm& d) {
                ASSERT_TRUE(Simulate::TypeText(*d.DNameEdit, "Q"));
                ASSERT_TRUE(Simulate::Click(*d.OkBtn));
            });
            // Asked when OK tries to save, so it is queued after the Add dialog. Refusing skips
            // the save but does not count as a failed one, so the record is still returned.
            script.Box(rtl::IdNo, "Хотите ее создать?");
        });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(SensorName(*result), "Q");
    EXPECT_FALSE(rtl::DirectoryExists(missing));
}

TEST_F(SensorWindow, AFailedSaveReturnsNoRecord) {
    std::remove(db.File("temp.dat").c_str());
    // Opening a directory for writing fails for every user, root included, which removing write
    // permission would not ensure.
    ASSERT_EQ(::mkdir(db.File("temp.dat").c_str(), 0755), 0); // a directory where a file must go
    // The text and number of the boxes are left open here; the check below looks only for one with
    // the error icon.
    script.AllowOtherBoxes();
    const auto result = Browse(Ok);
    EXPECT_EQ(result, nullptr);
    bool reported = false;
    for (const ui::testing::BoxRecord& b : script.Boxes())
        reported |= b.icon == rtl::MsgIcon::Error;
    EXPECT_TRUE(reported);
}

TEST_F(SensorWindow, EditingIntoADuplicateKeepsBothRecords) {
    Browse(
        [](TzDatchikForm& f) {
            const std::vector<std::string> before = Names(f);
            ASSERT_TRUE(Simulate::SelectCell(*f.DBStrGrid, 0, 2));
            ASSERT_TRUE(Simulate::Click(*f.EditBtn));
            EXPECT_EQ(Names(f), before);
            EXPECT_EQ(Row(f, 2), "Метран-100-ДИ 1,6 МПа|0|1.6|МПа|Ток|4|20|мА|1|1");
            Cancel(f);
        },
        [this] {
            script.Form<TzAddDatForm>([](TzAddDatForm& d) {
                EXPECT_EQ(Utf8(d.Caption()), "Редактирование записи");
                // SetText takes the text as the form stores it, so it is converted to CP1251. Only
                // the name is changed, and a name already present is enough to be refused.
                d.DNameEdit->SetText(cp1251("ДМ5007 10 кгс/см2"));
                ASSERT_TRUE(Simulate::Click(*d.OkBtn));
            });
            // Comes up after OK in the edit dialog. The edit is dropped, so row 2 keeps its old
            // name and values.
            script.Box(rtl::IdOk, "уже содержится в базе");
        });
}

TEST_F(SensorWindow, DeletingTheCurrentRowAsksFirst) {
    Browse(
        [](TzDatchikForm& f) {
            ASSERT_TRUE(Simulate::SelectCell(*f.DBStrGrid, 0, 3));
            ASSERT_TRUE(Simulate::Click(*f.DelBtn)); // No
            EXPECT_EQ(f.DBStrGrid->RowCount(), 7);
            // Answering No leaves row 3 current, so the second click asks about the same sensor.
            ASSERT_TRUE(Simulate::Click(*f.DelBtn)); // Yes
            EXPECT_EQ(Names(f), (std::vector<std::string>{"ДМ5007 10 кгс/см2", "Метран-100-ДИ 1,6 МПа",
                                                          "ПД100-ДИ 0,6 МПа", "Сапфир-22ДИ 2,5 МПа",
                                                          "Тензо ДДМ-03 6 МПа"}));
            Cancel(f);
        },
        [this] { script.Box(rtl::IdNo).Box(rtl::IdYes); });
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(Utf8(script.Boxes()[0].text),
              "Вы действительно хотите удалить информацию по датчику 'Метран-150CD 250 кПа' ?");
    EXPECT_EQ(Utf8(script.Boxes()[0].caption), "Подтверждение");
    EXPECT_EQ(script.Boxes()[0].buttons, rtl::MsgButtons::YesNo);
}

TEST_F(SensorWindow, DeletingSelectedRowsOfAFilteredGridRemovesExactlyThem) {
    Browse(
        [](TzDatchikForm& f) {
            ASSERT_TRUE(Simulate::Click(*f.FilterCBox));
            // The filtered grid holds records 1, 2, 3 and 5 of the group. Its rows 2 to 4 are
            // therefore records 2, 3 and 5. Taking grid rows for record numbers would delete
            // record 4, ПД100-ДИ, which must survive.
            ASSERT_TRUE(Simulate::Choose(*f.EqvNameCBox, 0)); // Ток
            ASSERT_TRUE(Simulate::Click(*f.ApplyFilterBtn));
            ASSERT_EQ(Names(f).size(), 4u);
            ASSERT_TRUE(Simulate::SelectCell(*f.DBStrGrid, 0, 2));
            ASSERT_TRUE(Simulate::SelectCell(*f.DBStrGrid, 0, 4, ui::ssShift));
            // One row or several decides which delete button works: with a range selected only the
            // one for the selection is enabled.
            EXPECT_FALSE(f.DelBtn->Enabled());
            ASSERT_TRUE(f.DelSelBtn->Enabled());
            ASSERT_TRUE(Simulate::Click(*f.DelSelBtn));
            EXPECT_EQ(Names(f), (std::vector<std::string>{"ДМ5007 10 кгс/см2"}));
            // Clearing the check box lifts the filter, so the records it had hidden can be checked
            // too.
            ASSERT_TRUE(Simulate::Click(*f.FilterCBox));
            EXPECT_EQ(Names(f), (std::vector<std::string>{"ДМ5007 10 кгс/см2", "ПД100-ДИ 0,6 МПа",
                                                          "Тензо ДДМ-03 6 МПа"}));
            Cancel(f);
        },
        [this] { script.Box(rtl::IdYes, "по нескольким (3) датчикам?'"); });
}

TEST_F(SensorWindow, TheFilterPanelLocksTheGridUntilApplied) {
    Browse([](TzDatchikForm& f) {
        const int top = f.BkGrPanel->Top(), height = f.BkGrPanel->Height();
        // The panel moves down by d and loses d in height, so its lower edge stays where it was.
        const int d = f.FilterGrBox->Height() - f.FilterCBox->Height() - 2;
        ASSERT_TRUE(Simulate::Click(*f.FilterCBox));
        EXPECT_TRUE(f.FilterGrBox->Visible());
        EXPECT_EQ(f.BkGrPanel->Top(), top + d);
        EXPECT_EQ(f.BkGrPanel->Height(), height - d);
        EXPECT_EQ(f.DBStrGrid->Height(), f.BkGrPanel->Height() - 10);
        // Opening the panel does not filter anything yet: the "off" button is down and the grid,
        // in the heading colour, is locked with its old rows.
        EXPECT_TRUE(f.DisFltBtn->Down());
        EXPECT_EQ(f.DBStrGrid->Color(), f.DBStrGrid->FixedColor());
        EXPECT_FALSE(f.BkGrPanel->Enabled() || f.AddBtn->Enabled() || f.EditBtn->Enabled() ||
                     f.DelBtn->Enabled());
        EXPECT_EQ(Names(f).size(), 6u) << "the grid keeps its rows";

        ASSERT_TRUE(Simulate::Choose(*f.IzmMinFltTypeCBox, 1));
        ASSERT_TRUE(Simulate::Choose(*f.IzmMaxFltTypeCBox, 5));
        EXPECT_TRUE(f.FltIzmMinEdit->Visible() && f.FltIzmMaxEdit->Visible());
        ASSERT_TRUE(Simulate::TypeText(*f.FltIzmMaxEdit, "2,5"));
        // The comma becomes the current decimal separator, a point here.
        EXPECT_EQ(f.FltIzmMaxEdit->Text(), "2.5");
        // Choosing "нет" hides the value box but keeps its text, so 2.5 is back when a comparison
        // is chosen again.
        ASSERT_TRUE(Simulate::Choose(*f.IzmMaxFltTypeCBox, 0)); // "нет"
        EXPECT_FALSE(f.FltIzmMaxEdit->Visible());
        EXPECT_TRUE(f.FltIzmMinEdit->Visible());
        ASSERT_TRUE(Simulate::Choose(*f.IzmMaxFltTypeCBox, 5)); // "<=", 2.5 again
        ASSERT_TRUE(Simulate::Choose(*f.KoefFltTypeCBox, 3));
        EXPECT_TRUE(f.KoeffEdit->Visible()) << "the coefficient's value box shows like the others";
        ASSERT_TRUE(Simulate::TypeText(*f.KoeffEdit, "1"));

        ASSERT_TRUE(Simulate::Click(*f.ApplyFilterBtn));
        // Without base units the numbers are compared as they stand: 1.6, 0.6 and 2.5 pass "<=
        // 2.5", while 250 kPa fails although it is 0.25 MPa. The minimum has a comparison but no
        // value and excludes none of these.
        EXPECT_EQ(Names(f), (std::vector<std::string>{"Метран-100-ДИ 1,6 МПа", "ПД100-ДИ 0,6 МПа",
                                                      "Сапфир-22ДИ 2,5 МПа"}));
        EXPECT_EQ(f.DBStrGrid->Color(), ui::clWhite);
        // Adding stays off while a filter is applied; editing and deleting come back with the
        // rows.
        EXPECT_FALSE(f.AddBtn->Enabled());
        EXPECT_TRUE(f.EditBtn->Enabled() && f.DelBtn->Enabled());
        ui::testing::SavePng(f, "sensor_db_window_filter");

        ASSERT_TRUE(Simulate::Choose(*f.NameFltTypeCBox, 0));
        ASSERT_TRUE(f.FltNameEdit->Visible());
        ASSERT_TRUE(Simulate::TypeText(*f.FltNameEdit, "п"));
        ASSERT_TRUE(Simulate::Click(*f.ApplyFilterBtn));
        EXPECT_TRUE(Names(f).empty()) << "Cyrillic letters match only in their own case";
        EXPECT_FALSE(f.EditBtn->Enabled() || f.DelBtn->Enabled());

        ASSERT_TRUE(Simulate::Click(*f.DisFltBtn));
        EXPECT_EQ(Names(f).size(), 6u);
        ASSERT_TRUE(Simulate::Click(*f.FilterCBox));
        EXPECT_FALSE(f.FilterGrBox->Visible());
        // Closing the panel must undo the shift exactly, or the grid would creep each time it is
        // opened.
        EXPECT_EQ(f.BkGrPanel->Top(), top);
        EXPECT_EQ(f.BkGrPanel->Height(), height);
        EXPECT_TRUE(f.AddBtn->Enabled() && f.EditBtn->Enabled());
        Cancel(f);
    });
}

TEST_F(SensorWindow, BaseUnitsAndTheUnitBoxesOfTheFilter) {
    Browse([](TzDatchikForm& f) {
        ASSERT_TRUE(Simulate::Click(*f.FilterCBox));
        ASSERT_TRUE(Simulate::Choose(*f.IzmMaxFltTypeCBox, 2)); // ">="
        ASSERT_TRUE(Simulate::TypeText(*f.FltIzmMaxEdit, "2"));
        // In base units the box of units gives way to a label, and each sensor's range is
        // converted before it is compared.
        ASSERT_TRUE(Simulate::Click(*f.FltBaseIzmCBox));
        EXPECT_FALSE(f.FltIzmEdCBox->Visible());
        EXPECT_EQ(Utf8(f.BaseIzmEdLabel->Caption()), "МПа");
        ASSERT_TRUE(Simulate::Click(*f.ApplyFilterBtn));
        // 10 kgf/cm2 is 0.98 MPa and 250 kPa 0.25 MPa: only the MPa sensors of 2 and more.
        EXPECT_EQ(Names(f), (std::vector<std::string>{"Сапфир-22ДИ 2,5 МПа", "Тензо ДДМ-03 6 МПа"}));

        ASSERT_TRUE(Simulate::Choose(*f.TypeComboBox, 3)); // Уровень: м, см, мм
        EXPECT_EQ(Utf8(f.BaseIzmEdLabel->Caption()), "м");
        EXPECT_EQ(Utf8(f.FltIzmEdCBox->Items()[2]), "мм") << "the units box follows the object shown";
        // Still "at least 2", now in metres: 10, 4, and 2500 mm as 2.5.
        EXPECT_EQ(Names(f),
                  (std::vector<std::string>{"Rosemount 5300 10 м", "ПДУ-И 4 м", "Сапфир-22ДГ 2500 мм"}));

        ASSERT_TRUE(Simulate::Choose(*f.EqvNameCBox, 0));
        EXPECT_TRUE(f.FltBaseEqCBox->Visible());
        // The three units of Ток and "все" at the end, which is why ticking base units below moves
        // the selection to index 3.
        EXPECT_EQ(f.EqEdCBox->Items().Count(), 4);
        EXPECT_EQ(f.EqEdCBox->ItemIndex(), 0);
        ASSERT_TRUE(Simulate::Click(*f.FltBaseEqCBox));
        EXPECT_FALSE(f.EqEdCBox->Visible());
        EXPECT_EQ(f.EqEdCBox->ItemIndex(), 3);
        EXPECT_EQ(Utf8(f.BaseEqEdLabel->Caption()), "мА");
        ASSERT_TRUE(Simulate::Choose(*f.EqvNameCBox, f.EqvNameCBox->Items().Count() - 1)); // "все"
        // Without a chosen equivalent there is no base unit to compare in, so the check box is
        // cleared as well as hidden, and "все" is the only unit left.
        EXPECT_FALSE(f.FltBaseEqCBox->Visible() || f.FltBaseEqCBox->Checked());
        EXPECT_TRUE(f.EqEdCBox->Visible());
        EXPECT_EQ(f.EqEdCBox->Items().Count(), 1);
        Cancel(f);
    });
}

TEST_F(SensorWindow, BuildDBFilterReadsThePanel) {
    Browse([](TzDatchikForm& f) {
        ASSERT_TRUE(Simulate::Choose(*f.TypeComboBox, 2));
        f.NameFltTypeCBox->SetItemIndex(1);
        f.FltNameEdit->SetText("abc");
        f.IzmMinFltTypeCBox->SetItemIndex(1);
        f.FltIzmMinEdit->SetText("1,5");
        f.FltIzmMaxEdit->SetText("x");
        f.EqMaxFltTypeCBox->SetItemIndex(5);
        f.EqMaxEdit->SetText("20");
        f.KoefFltTypeCBox->SetItemIndex(3);
        f.EqvNameCBox->SetItemIndex(4);
        // Setting the index from code does not stand in for the user's choice, so the handler is
        // called by hand to fill the units box before an item is picked from it.
        f.EqvNameCBoxChange(f.EqvNameCBox);
        f.EqEdCBox->SetItemIndex(2);
        f.FltBaseEqCBox->SetChecked(true); // selects "все"
        const std::unique_ptr<DBFilter> filter = BuildDBFilter(f);
        EXPECT_EQ(filter->NameMode, 1);
        EXPECT_EQ(SensorName(filter->Values), "abc");
        EXPECT_EQ(filter->IzmMinOp, ">");
        EXPECT_EQ(Utf8(filter->IzmMaxOp), "нет");
        EXPECT_EQ(filter->EqMaxOp, "<=");
        EXPECT_EQ(filter->KoeffOp, "=");
        EXPECT_EQ(filter->Values.ObjId, 4);
        EXPECT_EQ(filter->Values.IzmMin, 1.5);
        // Text that is no number, such as "x", and an empty box both give -999999, and so does the
        // coefficient, although its comparison is set.
        EXPECT_EQ(filter->Values.IzmMax, -999999.0);
        EXPECT_EQ(filter->Values.EqMin, -999999.0);
        EXPECT_EQ(filter->Values.EqMax, 20);
        EXPECT_EQ(filter->Values.Koeff, -999999.0);
        EXPECT_EQ(filter->Values.EqvIndex, 4);
        // Ticking base units replaced the chosen index 2 by "все", and that choice is reported as
        // AnyUnitsIndex instead of its place in the list.
        EXPECT_EQ(filter->Values.EqEd, AnyUnitsIndex);
        EXPECT_EQ(filter->Values.IzmEd, AnyUnitsIndex);
        EXPECT_EQ(filter->BaseEq, 1);
        EXPECT_EQ(filter->BaseIzm, 0);
        f.FltBaseEqCBox->SetChecked(false);
        f.EqEdCBox->SetItemIndex(2);
        f.FltIzmEdCBox->SetItemIndex(0);
        // Each call reads the panel afresh, so the changes just made show up without any step in
        // between.
        EXPECT_EQ(BuildDBFilter(f)->Values.EqEd, 2);
        EXPECT_EQ(BuildDBFilter(f)->Values.IzmEd, 0);
        Cancel(f);
    });
}

TEST_F(SensorWindow, CoefficientsWithAnExponentShowInFixedNotation) {
    // A comma here tells the two paths apart: 0.5 is shown with a point, while a value whose text
    // would have an exponent, such as 1.5E-5, is rewritten with the current separator.
    rtl::SetDecimalSeparator(',');
    db.Write("davl.dat", Bytes({Rec("a", 0, 0, 4, 20, 0.5), Rec("b", 0, 0, 4, 20, 0.000015),
                                Rec("c", 0, 0, 4, 20, 1e-5), Rec("d", 0, 0, 4, 20, 2.5e20)}));
    Browse([](TzDatchikForm& f) {
        // Pending paints run first, so the cells are read as they stand after drawing.
        ui::FlushPaints();
        EXPECT_EQ(f.DBStrGrid->Cells(8, 1), "0.5");
        EXPECT_EQ(f.DBStrGrid->Cells(8, 2), "0,000015");
        EXPECT_EQ(f.DBStrGrid->Cells(8, 3), "0,00001");
        EXPECT_EQ(f.DBStrGrid->Cells(8, 4).find('E'), std::string::npos);
        EXPECT_EQ(f.DBStrGrid->Cells(8, 4).back(), ',') << "the separator before the dropped zeros stays";
        Cancel(f);
    });
}

TEST_F(SensorWindow, GridDrawingCaptionsAndDeleteButtons) {
    Browse([](TzDatchikForm& f) {
        ui::StringGrid& g = *f.DBStrGrid;
        // The log is cleared so that only the repaint below is examined. A format still 0
        // afterwards means that the text was not drawn.
        g.Canvas().ClearLog();
        g.Repaint();
        unsigned nameFormat = 0, minFormat = 0, cellFormat = 0;
        for (const ui::CanvasOp& op : ui::testing::OpsOf(g.Canvas(), ui::CanvasOp::DrawText)) {
            if (op.text == cp1251("Наименование")) nameFormat = op.format;
            if (op.text == cp1251("Min измер.")) minFormat = op.format;
            // The cell is found by its rectangle, since its text also occurs in other rows.
            if (op.rect == g.CellRect(4, 1)) cellFormat = op.format;
        }
        EXPECT_EQ(nameFormat, ui::tfCenter | ui::tfVCenter | ui::tfSingleLine);
        EXPECT_EQ(minFormat, ui::tfCenter | ui::tfVCenter | ui::tfWordBreak);
        EXPECT_EQ(cellFormat, ui::tfCenter | ui::tfVCenter | ui::tfSingleLine);
        ASSERT_TRUE(Simulate::SelectCell(g, 0, 2));
        ASSERT_TRUE(Simulate::SelectCell(g, 0, 3, ui::ssShift));
        EXPECT_FALSE(f.DelBtn->Enabled());
        EXPECT_TRUE(f.DelSelBtn->Enabled());
        // A plain click drops the range, and the two delete buttons change places again.
        ASSERT_TRUE(Simulate::SelectCell(g, 0, 3));
        EXPECT_TRUE(f.DelBtn->Enabled());
        EXPECT_FALSE(f.DelSelBtn->Enabled());
        Cancel(f);
    });
}

// Group 0 (Давление) with sensors of the equivalent Ток (mA, A, uA) in
// several units and ranges, and one of another equivalent.
class PickMode : public SensorWindow {
  protected:
    void SetUp() override {
        // Must run first: it copies the demo files, and davl.dat is then overwritten.
        SensorWindow::SetUp();
        db.Write("davl.dat",
                 Bytes({Rec("a", 0, 2, 4000, 20000), Rec("b", 0, 2, 3000, 20000), Rec("c", 0, 2, 4000, 25000),
                        Rec("d", 0, 0, 4, 20), Rec("e", 1, 2, 4000, 20000), Rec("f", 0, 0, 5000, 10000)}));
    }
};

TEST_F(PickMode, TheFilterIsFixedToTheChannelsEquivalentUnitsAndRange) {
    const auto result = Show(0, 2, 4000, 20000, [](TzDatchikForm& f) {
        EXPECT_EQ(Names(f), (std::vector<std::string>{"a"}));
        EXPECT_TRUE(f.FilterCBox->Checked());
        EXPECT_TRUE(f.ApplyFilterBtn->Down());
        EXPECT_EQ(f.EqMinFltTypeCBox->Text(), ">=");
        EXPECT_EQ(f.EqMinEdit->Text(), "4000");
        EXPECT_EQ(f.EqMaxFltTypeCBox->Text(), "<=");
        EXPECT_EQ(Utf8(f.EqEdCBox->Text()), "мА") << "the units box shows the base unit afterwards";
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 f.TypeComboBox, f.EqvNameCBox, f.FltBaseEqCBox, f.EqMinFltTypeCBox, f.EqMaxFltTypeCBox,
                 f.EqMinEdit, f.EqMaxEdit, f.DelSelBtn, f.EditBtn, f.DelBtn, f.FilterCBox, f.EqEdCBox,
                 f.DisFltBtn, f.AddBtn})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        EXPECT_TRUE(f.ApplyFilterBtn->Enabled() && f.NameFltTypeCBox->Enabled());

        ASSERT_TRUE(Simulate::Click(*f.ApplyFilterBtn)); // now with the base unit
        // The limits are still 4000 and 20000 but the unit is now mA. "a", "b" and "c" drop out by
        // unit, "d" with 4 to 20 lies below the range, and "f" with 5000 to 10000 fits.
        EXPECT_EQ(Names(f), (std::vector<std::string>{"f"}));
        EXPECT_TRUE(f.EditBtn->Enabled());
        EXPECT_FALSE(f.DelBtn->Enabled()) << "back to disabled at the next cell drawn";
        ASSERT_TRUE(Simulate::SelectCell(*f.DBStrGrid, 0, 1));
        Ok(f);
    });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(SensorName(*result), "f");
    EXPECT_EQ(objectId, 1);
}

TEST_F(PickMode, AnyUnitsAndAnUnknownObject) {
    objectId = 12345;
    // Units -1 accept any unit, and -999999 as a limit sets no comparison, so its box stays
    // hidden. Only the equivalent still filters, which leaves out "e".
    const auto result = Show(0, -1, -999999.0, -999999.0, [](TzDatchikForm& f) {
        EXPECT_EQ(f.TypeComboBox->ItemIndex(), 0);
        EXPECT_EQ(Names(f), (std::vector<std::string>{"a", "b", "c", "d", "f"}));
        EXPECT_FALSE(f.EqMinEdit->Visible());
        // No row was selected, so OK takes the first one. The unknown id falls back to the first
        // object, and OK then returns that object's id.
        Ok(f);
    });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(SensorName(*result), "a");
    EXPECT_EQ(result->EqEd, 0);
    EXPECT_EQ(result->EqMin, 4) << "uA to mA";
    EXPECT_EQ(result->EqMax, 20);
    EXPECT_EQ(objectId, 1);
}

TEST_F(SensorWindow, LayoutNumbersAtTheDesignResolution) {
    // Lies over the fixture's environment until the end of the test, so the window is built at 120
    // ppi.
    ui::testing::Environment designed{120};
    Browse([](TzDatchikForm& f) {
        EXPECT_EQ(f.BkGrPanel->Top(), 144 - 75);
        EXPECT_EQ(f.BkGrPanel->Height(), 300 + 98);
        EXPECT_EQ(f.DBStrGrid->Height(), 388);
        // Kept in float and cut to int, as the order and type of the arithmetic can decide a
        // pixel: 62 times 178/143 is 77.17, so 77.
        const float factor = (175.0f + 3.0f) / 143.0f;
        const int widths[] = {143, 62, 62, 74, 93, 64, 62, 63, 63};
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(f.DBStrGrid->ColWidths(c), static_cast<int>(static_cast<float>(widths[c]) * factor))
                << c;
        EXPECT_EQ(f.DBStrGrid->ColWidths(9), 0);
        EXPECT_EQ(f.DBStrGrid->RowHeights(0), 35);
        EXPECT_EQ(f.DBStrGrid->RowHeights(1), 24);
        Cancel(f);
    });
    EXPECT_EQ(UiScaleFactor, HeaderConstants().LargeFontScale);
}

TEST(ParseDecimalText, CommaOrPointBeforeTheExponent) {
    struct Case {
        const char* text;
        double value;
    };
    // With a comma as the separator both signs are accepted, and an empty text is 0, not an error.
    for (const Case c : {Case{"", 0.0}, Case{"1,5", 1.5}, Case{"1.5E-5", 1.5e-5}, Case{"2,5e3", 2500},
                         Case{" -7 ", -7}, Case{"1E2", 100}}) {
        rtl::SetDecimalSeparator(',');
        EXPECT_DOUBLE_EQ(ParseDecimalText(c.text), c.value) << c.text;
    }
    rtl::SetDecimalSeparator('.');
    // Rejected in turn for a second separator, a separator after the exponent, no number at all,
    // and an exponent without digits.
    for (const char* bad : {"1,5,3", "1e2,5", "abc", "1.5E"})
        EXPECT_THROW(ParseDecimalText(bad), rtl::EConvertError) << bad;
    // 61 zeros and the "1" make up the 62 characters, so the "2" is lost. Reading all of it would
    // give 12.
    EXPECT_DOUBLE_EQ(ParseDecimalText(std::string(61, '0') + "12"), 1.0) << "only 62 characters are read";
}

// The export: the paths it stores, the window in browse mode without an
// owner, the tables freed, the loader's result; without a display -1.
TEST_F(SensorWindow, TheExportOpensTheWindowForBrowsing) {
    // The export loads the configuration and sets the directory itself. Starting without either
    // shows that the values checked below come from it.
    FreeChannelConfig();
    SensorDBDir.clear();
    script.Form<TzDatchikForm>([](TzDatchikForm& f) {
        EXPECT_EQ(f.Owner(), nullptr);
        EXPECT_EQ(Utf8(f.TypeComboBox->Text()), "Давление");
        EXPECT_TRUE(f.DBStrGrid->Options() & ui::goRangeSelect);
        Cancel(f);
    });
    // Returns the loader's 1 although the window is cancelled. The variable in the first path is
    // expanded, and the second gets its closing slash, as the checks below show.
    EXPECT_EQ(_ChCfgSensorDB("%TAVDEMO%/config/tavdemo.ini", db.Path().c_str()), 1);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(SensorDBDir, db.Path() + "/");
    EXPECT_EQ(IniPath, kDemo + "/config/tavdemo.ini");
    EXPECT_TRUE(MeasObjectTable.empty() && EquivTable.empty());
}

TEST(SensorDBExport, WithoutADisplayItSaysSoAndReturnsMinusOne) {
    // The test runs itself again as a child without a display. The variable marks the child, which
    // makes the call and returns here instead of starting another.
    if (std::getenv("TAV_SENSORDB_CHILD")) {
        EXPECT_EQ(_ChCfgSensorDB("/nowhere/x.ini", "/nowhere"), -1);
        return;
    }
    // The program is named by this process's own number because /proc/self would mean the shell or
    // env that runs the command. Error output is joined in so that the message is caught on either
    // stream.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TAV_SENSORDB_CHILD=1 /proc/" +
        std::to_string(getpid()) +
        "/exe --gtest_filter=SensorDBExport.WithoutADisplayItSaysSoAndReturnsMinusOne 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    // Read to the end before pclose, so the child can finish writing and its exit status is that
    // of a complete run.
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    EXPECT_EQ(pclose(pipe), 0) << out;
    EXPECT_NE(out.find("needs a display"), std::string::npos) << out;
    // An exit status of 0 would also come from a filter that matches no test, so the count proves
    // that the child really ran this one.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

} // namespace
