// The logical channel dialog driven through the window layer's harness:
// when it shows and what comes back, the parameters group with its grid
// rules, the OK rule, the sensor pick and the extra-units dialog as nested
// modals, the icon list built from the owner's image lists, the description
// lines with their limits and special symbols (Ctrl+I, the picker nested),
// the preview geometry on the recording canvas, the large-font nudges, and
// a snapshot of the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Numbers.h"
#include "platform/ui/testing/Testing.h"
#include "tavconf/editors/LParamsEditUnit.h"
#include "tavconf/editors/SpecSymbUnit.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/HeaderConstants.h"
#include "tavconf/sensordb/SensorDB.h"

using rtl::cp1251;
namespace T = ui::testing;
namespace S = ui::testing::Simulate;
namespace fs = std::filesystem;

namespace {

// Image i of the owner's list n is filled with this colour.
ui::Color IconColour(int list, int i) {
    // With lists 1 and 2 and images 0 to 9 every colour is different and none is white, so one
    // pixel tells which icon was copied: image 1 of list 2 is RGB(80, 20, 200).
    return ui::RGB(40 * list, 20 * i, 200);
}

// The icon references in the two lists have the form "list-image", so "2-1" is image 1 of
// CollImageList2. The tests take FRAMES_IN for channel types 2, 4 and 17 and FRAMES_OUT for type
// 3.
IzmObjInfo Object(const char* name, int32_t id, const char* base, rtl::StringList in, rtl::StringList out) {
    IzmObjInfo o;
    o.NAME = cp1251(name);
    o.OBJ_ID = id;
    o.BASE_ED = cp1251(base);
    o.FRAMES_IN = std::move(in);
    o.FRAMES_OUT = std::move(out);
    return o;
}

bool SameBytes(const TavChannel& a, const TavChannel& b) {
    // Comparing raw memory also covers padding and the bytes behind the end of the text fields,
    // which a comparison field by field would miss.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Tests queue what the user does in `script`, then open the dialog with Run or Call, which return
// only when it has closed. The tables filled in SetUp are globals that the dialog works on, so a
// test may change them before opening it.
class LParamsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        // One test ends with ',' as the separator and TearDown does not put it back, so each test
        // sets it for itself.
        rtl::SetDecimalSeparator('.');
        UiScaleFactor = 1.0f;
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the name, which works because TearDown removes the directory.
        dir = fs::temp_directory_path() / ("tav_lparams_" + std::to_string(::getpid()));
        fs::create_directories(dir);

        // The objects sit at positions 0, 1 and 2 with ids 10, 20 and 30. The object box works
        // with positions and the channel record with ids. Only this first object has an extra
        // unit, and the third has no icons.
        IzmObjInfo temp = Object("Температура", 10, "град", {"1-0", "1-1", "1-2"}, {"2-0", "2-1"});
        temp.ExtEdNames = {"K"};
        temp.ToBaseFormulas = {"x-273"};
        temp.FromBaseFormulas = {"x+273"};
        MeasObjectTable.push_back(temp);
        MeasObjectTable.push_back(
            Object("Давление", 20, "кПа", {"1-5"}, {"2-3", "2-4", "2-5", "1-7", "1-8", "1-9"}));
        MeasObjectTable.push_back(Object("Пусто", 30, "шт", {}, {}));
        for (IzmObjInfo& o : MeasObjectTable) {
            // The sensor files exist from the start but are empty; WriteSensors fills the one a
            // test needs under the same name.
            o.DB_FILE = (dir / ("obj" + std::to_string(o.OBJ_ID) + ".db")).string();
            std::ofstream(o.DB_FILE, std::ios::binary);
        }
        // The current is equivalent 0, in milliamperes with amperes as its extra unit: 0.004 A *
        // 1000 gives 4 mA. The voltage added below is equivalent 1 and has no extra units.
        EqvInfo current;
        current.NAME = cp1251("Ток");
        current.SIGN = "I";
        current.BASE_ED = cp1251("мА");
        current.ExtEdNames = {cp1251("А")};
        current.ToBaseFormulas = {"x*1000"};
        current.FromBaseFormulas = {"x/1000"};
        EquivTable.push_back(current);
        EqvInfo voltage;
        voltage.NAME = cp1251("Напряжение");
        voltage.SIGN = "U";
        voltage.BASE_ED = cp1251("В");
        EquivTable.push_back(voltage);
        // Kept outside MeasObjectTable; the tests reach it through a channel whose EqvIndex is
        // -777.
        SpecialMeasObject = Object("Дискрет", 99, "ед", {"1-3", "1-4"}, {"2-6"});
        SpecialMeasObject.SIGN = "D";
        SpecSymbolTable = {{"a", 1, ""}, {"b", 2, ""}};

        owner.reset(new ui::TForm(nullptr));
        for (int n = 1; n <= 2; ++n) {
            // The component name carries the list number of the icon references, so the numbering
            // starts at 1 and a reference to list 0 names nothing.
            auto* list = ui::Make<ui::ImageList>(owner.get(), ("CollImageList" + std::to_string(n)).c_str());
            list->SetWidth(46);
            list->SetHeight(46);
            for (int i = 0; i < 10; ++i) {
                ui::Bitmap bmp(46, 46);
                bmp.Canvas().Brush = ui::Brush{IconColour(n, i), ui::bsSolid};
                bmp.Canvas().FillRect({0, 0, 46, 46});
                list->Add(bmp);
            }
        }
        // The caller's list that the dialog fills with the icons allowed for the object. It starts
        // empty, so for ordinary objects its contents come from the dialog.
        combo = ui::Make<ui::ImageList>(owner.get(), "ComboImageList");
        combo->SetWidth(46);
        combo->SetHeight(46);
    }
    void TearDown() override {
        // Deletes the image lists too, since the form owns them; `combo` must not be used after
        // this.
        owner.reset();
        ResetGlobalsForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A channel with an equivalent, of the temperature object, not defined.
    static TavChannel Channel(int32_t eqv = 0, uint8_t type = 2, int32_t objectId = 10) {
        // Defaults give the current as equivalent, an input-side icon list and the temperature
        // object. Callers override only what their case is about.
        TavChannel c = ZeroChannel();
        PutFixedText(c.GR_NAME, "Ui");
        c.N_GR = 3;
        c.EqvIndex = eqv;
        c.EqvUnitsIndex = -1;
        c.MIN = c.MAX = -999999.0;
        c.c_type = type;
        c.MeasObjectId = objectId;
        // List 0 does not exist, so this reference matches none of the objects' icons, and a test
        // can tell a stored icon from an untouched one.
        PutFixedText(c.IconRef, "0-0");
        c.FILE_N = c.FRAME_N = 255;
        // Part of what the dialog has to hand back as it came; the OK test checks that it is still
        // 7.
        c.C_ID = 7;
        return c;
    }
    static TavChannel Defined(TavChannel c) {
        // The fractions used here, 150.5 and 1.25, are exact in binary, so the tests can compare
        // the doubles with EXPECT_EQ after a trip through text.
        c.Defined = 1;
        c.ProcessingType = 1;
        c.FromSensorDB = 1;
        PutFixedText(c.SensorName, cp1251("ТСМ-50"));
        c.c_Fmin = 4;
        c.c_Fmax = 20;
        c.c_Lmin = -50;
        c.c_Lmax = 150.5;
        c.c_k0 = 1.25;
        PutFixedText(c.MeasUnitText, cp1251("град"));
        // Icon 1-1 is in the temperature's FRAMES_IN but not in its FRAMES_OUT, so the same record
        // opens with its icon as type 2 and without it as type 3.
        PutFixedText(c.IconRef, "1-1");
        PutFixedText(c.cov_nm, cp1251("Т^aнагр"));
        PutFixedText(c.cov_ed, cp1251("град"));
        PutFixedText(c.cov_rem, cp1251("печь 1"));
        return c;
    }

    // Runs the dialog for the channel; the steps of the script must be set.
    TavChannel Call(const TavChannel& c, int32_t index = 0) {
        return EditLogicalChannel(owner.get(), c, index, combo, &changed);
    }
    // The dialog's part: act, then press OK (true) or Cancel.
    TavChannel Run(const TavChannel& c, std::function<void(TzLParamsForm&)> act, bool ok = true) {
        // Queues the step first, because Call blocks until the dialog closes and the action runs
        // inside it. A null act presses the button at once. Tests with nested windows queue their
        // steps themselves and use Call.
        script.Form<TzLParamsForm>([act, ok](TzLParamsForm& f) {
            if (act) act(f);
            // BitBtn1 is Cancel in this dialog. The name means different things in the nested
            // windows: in the sensor window and the symbol picker BitBtn1 accepts, and in the
            // extra-units dialog BitBtn2 does.
            S::Click(ok ? *f.OkBtn : *f.BitBtn1);
        });
        return Call(c);
    }
    // The file is the records' raw bytes one after another, without a header. Truncating drops
    // what an earlier call wrote.
    void WriteSensors(int32_t objectId, const std::vector<DatchikInfo>& records) {
        std::ofstream out(dir / ("obj" + std::to_string(objectId) + ".db"),
                          std::ios::binary | std::ios::trunc);
        for (const DatchikInfo& r : records)
            out.write(reinterpret_cast<const char*>(&r), sizeof r);
    }

    // Fixed text metrics keep the geometry independent of installed fonts. The 23 is the line
    // height that comes back in the preview tests as 5 * 23 + 46 + 10.
    T::Environment env{120, std::make_shared<T::FixedMetrics>(23, 7)};
    T::ModalScript script;
    ui::Ptr<ui::TForm> owner;
    // Owned by `owner`, so it is never deleted through this pointer.
    ui::ImageList* combo = nullptr;
    // 7 is neither of the results 0 and 1, so a flag the dialog did not write can be recognised.
    uint8_t changed = 7;
    fs::path dir;
};

// The drawing calls of the preview's last paint.
std::vector<ui::CanvasOp> LastPreview(const ui::Canvas& c) {
    // The canvas log grows with every repaint. A paint of the preview begins by filling the
    // background, so the last FillRect marks where the newest one starts, and element 0 of the
    // result is that fill. Without a fill the whole log is returned.
    const auto& log = c.Log();
    std::size_t start = 0;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].kind == ui::CanvasOp::FillRect) start = i;
    return {log.begin() + static_cast<std::ptrdiff_t>(start), log.end()};
}

// ---- when the dialog shows and what comes back ------------------------------

TEST_F(LParamsTest, NotShownTheRecordComesBackUnchangedAndTheFlagUntouched) {
    struct Case {
        const char* what;
        TavChannel channel;
        bool emptyBox;
        bool nullList;
    };
    // Processing type 2 is turned away silently, so this row expects no box, unlike the three rows
    // about missing icons.
    TavChannel processed = Defined(Channel());
    processed.ProcessingType = 2;
    TavChannel noIcons = Channel(0, 3, 30);
    // The special object shows the caller's list as it is, so an empty list leaves it without
    // icons even though its own references are filled.
    TavChannel special = Channel(-777, 4, 10);
    const Case cases[] = {
        {"processing type 2", processed, false, false},
        {"an object without icons", noIcons, true, false},
        {"the special object with an empty list", special, true, false},
        {"no icon list at all", Channel(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is shared by the rows and is emptied so that each one starts from the same
        // state.
        combo->Clear();
        changed = 7;
        if (c.emptyBox) script.Box(rtl::IdOk, "Список иконок пуст!");
        const TavChannel got =
            EditLogicalChannel(owner.get(), c.channel, 4, c.nullList ? nullptr : combo, &changed);
        EXPECT_TRUE(SameBytes(got, c.channel));
        EXPECT_EQ(changed, 7);
        // The script collects boxes over all rows, so only the last one belongs to this row.
        if (c.emptyBox) {
            ASSERT_FALSE(script.Boxes().empty());
            EXPECT_EQ(script.Boxes().back().caption, cp1251("Ошибка!"));
            EXPECT_EQ(script.Boxes().back().buttons, rtl::MsgButtons::Ok);
        }
    }
    EXPECT_EQ(owner->FindComponent("zLParamsForm"), nullptr) << "the dialog is freed on every way out";
}

TEST_F(LParamsTest, CancelAndTheTitleBarGiveTheRecordBackByteForByte) {
    const TavChannel c = Defined(Channel());
    for (bool titleBar : {false, true}) {
        script.Form<TzLParamsForm>([titleBar](TzLParamsForm& f) {
            // One change in each group of the dialog, grid, description and icon, so the
            // comparison below shows that none of them leaks into the record.
            S::TypeIntoCell(*f.ParamGrid, 3, 1, "9");
            S::TypeText(*f.Line1Edit, "x");
            S::SelectRow(*f.PicViewList, 2);
            if (titleBar)
                S::CloseByTitleBar(f);
            else
                S::Click(*f.BitBtn1);
        });
        changed = 7;
        EXPECT_TRUE(SameBytes(Call(c), c));
        // A dialog that was shown and cancelled writes 0, which differs from one that was not
        // shown and leaves the 7.
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(LParamsTest, OkOnAnUndefinedChannelDefinesItWithTheDialogsDefaults) {
    const TavChannel c = Channel(0, 2, 10);
    const TavChannel got = Run(c, [](TzLParamsForm& f) {
        EXPECT_EQ(f.Caption(), cp1251(" [ № 1,  Ui3] Логический канал: параметры и описание"));
        // Columns 3 and 4 are minimum and maximum; row 1 belongs to the equivalent and row 2 to
        // the measured object.
        for (const auto& [col, row] : {std::pair{3, 1}, {4, 1}, {3, 2}, {4, 2}})
            EXPECT_EQ(f.ParamGrid->Cells(col, row), "0");
        EXPECT_EQ(f.KoeffEdit->Text(), "0");
        EXPECT_EQ(f.ParamGrid->Cells(1, 1), cp1251("Ток"));
        EXPECT_EQ(f.ParamGrid->Cells(2, 1), cp1251("мА"));
        EXPECT_EQ(f.ParamGrid->Cells(2, 2), cp1251("град"));
        EXPECT_EQ(f.DIzmObjCBox->Text(), cp1251("Температура"));
        // The zeros count as readable numbers, so an undefined channel can be accepted without
        // typing anything.
        EXPECT_TRUE(f.OkBtn->Enabled());
    });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(got.Defined, 1);
    EXPECT_EQ(got.ProcessingType, 1);
    EXPECT_EQ(got.c_Fmin, 0.0);
    EXPECT_EQ(got.c_Lmax, 0.0);
    EXPECT_EQ(got.c_k0, 0.0);
    EXPECT_EQ(got.MeasObjectId, 10);
    EXPECT_EQ(GetFixedText(got.MeasUnitText), cp1251("град"));
    EXPECT_EQ(GetFixedText(got.IconRef), "1-0") << "the first icon of FRAMES_IN (type CL_TYPE_L)";
    EXPECT_EQ(GetFixedText(got.cov_nm), "");
    EXPECT_EQ(GetFixedText(got.SensorName), "");
    // The physical part is the caller's.
    EXPECT_EQ(got.C_ID, 7);
    EXPECT_EQ(got.MIN, -999999.0);
    EXPECT_EQ(GetFixedText(got.GR_NAME), "Ui");
}

TEST_F(LParamsTest, CaptionCountsFromOneAndTheButtonsFollowTheUnits) {
    script.Form<TzLParamsForm>([](TzLParamsForm& f) {
        // Index 4 is shown as 5. Control texts are cp1251 with one byte per character, so the 11
        // bytes cut here are exactly the 11 characters compared.
        EXPECT_EQ(f.Caption().substr(0, 11), cp1251(" [ № 5,  Ui"));
        EXPECT_FALSE(f.ExtEqvEdBtn->Enabled()) << "the voltage has no extra units";
        EXPECT_FALSE(f.ExtIzmEdBtn->Enabled()) << "nor has the pressure";
        EXPECT_TRUE(f.DatchikBtn->Enabled());
        // The headings are looked for among the texts painted on the recording canvas, and those
        // are compared with plain UTF-8 literals, while cell and caption texts need cp1251().
        const auto texts = T::TextsOf(f.ParamGrid->Canvas());
        for (const char* caption :
             {"Имя", "Единицы", "Min", "Max", "Эквивалент", "Объект измер.", "Напряжение"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
        S::Click(*f.BitBtn1);
    });
    Call(Channel(1, 3, 20), 4);
}

TEST_F(LParamsTest, AnObjectIdThatNamesNoObjectSelectsTheFirst) {
    for (int32_t id : {555, -1}) {
        SCOPED_TRACE(id);
        const TavChannel got = Run(Defined(Channel(0, 2, id)), [](TzLParamsForm& f) {
            EXPECT_EQ(f.DIzmObjCBox->ItemIndex(), 0);
            EXPECT_EQ(f.ParamGrid->Cells(2, 2), cp1251("град"));
        });
        // OK stores the id of the object shown, so an unknown id is replaced by 10 and not carried
        // on.
        EXPECT_EQ(got.MeasObjectId, 10);
    }
    // No measured object at all: no icons either.
    MeasObjectTable.clear();
    script.Box(rtl::IdOk, "Список иконок пуст!");
    changed = 7;
    const TavChannel c = Channel();
    EXPECT_TRUE(SameBytes(Call(c), c));
    EXPECT_EQ(changed, 7);
}

TEST_F(LParamsTest, ADefinedChannelShowsItsValuesAndOkKeepsThem) {
    for (char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        // The record must survive the trip through the dialog's texts under either separator: a
        // conversion that followed the locale would trip over "150.5" when ',' is set.
        rtl::SetDecimalSeparator(separator);
        const TavChannel c = Defined(Channel());
        const TavChannel got = Run(c, [](TzLParamsForm& f) {
            EXPECT_EQ(f.ParamGrid->Cells(3, 1), "4");
            EXPECT_EQ(f.ParamGrid->Cells(4, 2), "150.5") << "numbers show with '.' whatever the locale";
            EXPECT_EQ(f.ParamGrid->Cells(3, 2), "-50");
            EXPECT_EQ(f.KoeffEdit->Text(), "1.25");
            EXPECT_EQ(f.DNameEdit->Text(), cp1251("ТСМ-50"));
            EXPECT_EQ(f.Line1Edit->Text(), cp1251("Т^aнагр"));
            EXPECT_EQ(f.Line3Edit->Text(), cp1251("печь 1"));
            EXPECT_EQ(EditIconIndex, 1) << "the stored icon 1-1";
            // Opening a channel sets EditIconIndex without selecting a row. The icon stored by OK
            // follows the index, so a missing selection here does not mean a missing icon.
            EXPECT_EQ(f.PicViewList->Selected(), nullptr);
        });
        EXPECT_EQ(got.c_Lmax, 150.5);
        EXPECT_EQ(got.c_Lmin, -50.0);
        EXPECT_EQ(got.c_k0, 1.25);
        EXPECT_EQ(got.FromSensorDB, 1);
        EXPECT_EQ(GetFixedText(got.IconRef), "1-1");
        EXPECT_EQ(GetFixedText(got.cov_nm), cp1251("Т^aнагр"));
        EXPECT_EQ(GetFixedText(got.SensorName), cp1251("ТСМ-50"));
    }
}

TEST_F(LParamsTest, SpecialObjectChannelEditsOnlyItsDescription) {
    struct Case {
        uint8_t type;
        // Type 4 starts at the first entry of the special object's FRAMES_IN and type 3 at the
        // first of its FRAMES_OUT.
        const char* firstRef;
    } cases[] = {{4, "1-3"}, {3, "2-6"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type));
        TavChannel c = Channel(-777, k.type, 10);
        // The grid shows 0 and 1 for an undefined channel whatever the record holds. These two
        // values must come back as 3 and 8, which shows that the grid is not written into the
        // record.
        c.c_Fmin = 3;
        c.c_Fmax = 8;
        combo->Clear();
        // Two blank images are enough, because the special object uses the images of the caller's
        // list and takes only the reference to store from its own.
        for (int i = 0; i < 2; ++i)
            combo->Add(ui::Bitmap(46, 46));
        const TavChannel got = Run(c, [](TzLParamsForm& f) {
            EXPECT_EQ(f.ParamGrid->Cells(1, 1), cp1251("Дискрет"));
            EXPECT_EQ(f.ParamGrid->Cells(2, 1), cp1251("ед"));
            EXPECT_EQ(f.ParamGrid->Cells(2, 2), cp1251("ед"));
            EXPECT_EQ(f.ParamGrid->Cells(3, 1), "0");
            EXPECT_EQ(f.ParamGrid->Cells(4, 2), "1");
            EXPECT_FALSE(f.GroupBox1->Enabled());
            EXPECT_FALSE(f.DNameEdit->Visible());
            EXPECT_FALSE(f.KoeffEdit->Visible());
            EXPECT_FALSE(f.Label9->Visible());
            EXPECT_FALSE(f.ExtEqvEdBtn->Visible());
            EXPECT_FALSE(f.ExtIzmEdBtn->Visible());
            EXPECT_FALSE(f.DatchikBtn->Enabled());
            EXPECT_EQ(f.DIzmObjCBox->Items().Count(), 0);
            EXPECT_TRUE(f.OkBtn->Enabled());
            EXPECT_EQ(f.PicViewList->Items().Count(), 2);
            // 2 x 46 is below the list's 246: 1.3 icon widths, 2 x 46 + 46 / 3 high.
            EXPECT_EQ(f.PicViewList->Width(), 59);
            // The sizes are cut to whole pixels: 1.3 * 46 = 59.8 gives 59, and 92 + 46 / 3 = 92 +
            // 15 gives 107.
            EXPECT_EQ(f.PicViewList->Height(), 107);
        });
        EXPECT_EQ(combo->Count(), 2) << "the caller's list is shown unchanged";
        EXPECT_EQ(got.c_Fmin, 3.0);
        EXPECT_EQ(got.c_Fmax, 8.0);
        EXPECT_EQ(got.Defined, 1);
        EXPECT_EQ(GetFixedText(got.IconRef), k.firstRef);
    }
    // A defined channel shows its stored values in place of 0 and 1, and its
    // lines when its icon is one of the special object's.
    TavChannel stored = Defined(Channel(-777, 4, 10));
    // Defined() stores 1-1, which is not one of the special object's icons; 1-4 is its second
    // input icon, hence index 1 below.
    PutFixedText(stored.IconRef, "1-4");
    Run(stored, [](TzLParamsForm& f) {
        EXPECT_EQ(f.ParamGrid->Cells(3, 1), "4");
        EXPECT_EQ(f.ParamGrid->Cells(4, 1), "20");
        EXPECT_EQ(f.ParamGrid->Cells(3, 2), "-50");
        EXPECT_EQ(f.ParamGrid->Cells(4, 2), "150.5");
        EXPECT_EQ(f.Line2Edit->Text(), cp1251("град"));
        EXPECT_EQ(EditIconIndex, 1);
    });
    // Icons that do not fit the list's height: full height, 1.7 icon widths.
    combo->Clear();
    for (int i = 0; i < 6; ++i)
        combo->Add(ui::Bitmap(46, 46));
    Run(Channel(-777, 4, 10), [](TzLParamsForm& f) {
        // Six icons need at least 6 * 46 = 276, more than 246, so the height stays at its full
        // value and the width grows to 1.7 * 46 = 78.2, cut to 78.
        EXPECT_EQ(f.PicViewList->Height(), 246);
        EXPECT_EQ(f.PicViewList->Width(), 78);
    });
}

TEST_F(LParamsTest, ChannelWithoutEquivalentValidatesTheGridButStoresOnlyTheDescription) {
    // EqvIndex -1 means no equivalent. The grid can still be typed into and can still block OK,
    // but its numbers and the sensor name are not copied into the record.
    const TavChannel c = Channel(-1, 2, 10);
    const TavChannel got = Run(c, [](TzLParamsForm& f) {
        EXPECT_FALSE(f.DatchikBtn->Enabled());
        S::Click(*f.ExtEqvEdBtn); // no dialog follows
        // A lone minus does not read as a number and disables OK, although the value would not be
        // stored for this channel.
        S::TypeIntoCell(*f.ParamGrid, 3, 1, "-");
        EXPECT_FALSE(f.OkBtn->Enabled());
        S::SelectCell(*f.ParamGrid, 3, 1);
        S::TypeText(*f.ParamGrid, "5");
        S::TypeText(*f.DNameEdit, "abc");
        EXPECT_TRUE(f.OkBtn->Enabled()) << f.ParamGrid->Cells(3, 1);
        S::TypeText(*f.Line2Edit, "V");
    });
    EXPECT_EQ(got.c_Fmin, 0.0);
    EXPECT_EQ(GetFixedText(got.SensorName), "");
    EXPECT_EQ(GetFixedText(got.cov_ed), "V");
    EXPECT_EQ(got.Defined, 1);
}

// ---- parameters group -------------------------------------------------------

TEST_F(LParamsTest, OkIsEnabledOnlyWhileAllFiveNumbersRead) {
    struct Case {
        int col, row; // col 0: the coefficient box
        const char* text;
        bool enabled;
    } cases[] = {
        {3, 1, "-", false},  {4, 1, "12.", true}, {3, 2, "-7", true},    {4, 2, "1.5", true},
        {0, 0, "2,5", true}, {0, 0, "-", false},  {4, 2, "-1000", true}, // a minimum above its maximum is
                                                                         // accepted
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        Run(Channel(), [&](TzLParamsForm& f) {
            if (k.col == 0) {
                // The box starts with "0", so it is emptied first; otherwise the typed text would
                // join the zero.
                f.KoeffEdit->SetText("");
                S::TypeText(*f.KoeffEdit, k.text);
            } else {
                S::TypeIntoCell(*f.ParamGrid, k.col, k.row, k.text);
            }
            EXPECT_EQ(f.OkBtn->Enabled(), k.enabled);
            // Run presses OK afterwards, and a disabled button would leave the dialog open. Adding
            // a digit makes the lone minus readable again. The cast gives both branches of the
            // conditional a common type.
            if (!k.enabled) S::TypeText(k.col ? static_cast<ui::Control&>(*f.ParamGrid) : *f.KoeffEdit, "1");
        });
    }
}

TEST_F(LParamsTest, ATextPastedWithoutAKeyIsRefusedAtOk) {
    script.Form<TzLParamsForm>([](TzLParamsForm& f) {
        // SetText sends no key, so the check done on keys does not see the text and OK is still
        // enabled. The click has to repeat the check, and it then disables the button.
        f.KoeffEdit->SetText("abc");
        S::Click(*f.OkBtn);
        EXPECT_EQ(f.ModalResult(), ui::mrNone) << "the dialog stays open";
        EXPECT_FALSE(f.OkBtn->Enabled());
        f.KoeffEdit->SetText("");
        // Typing goes through the key check again, which enables OK for the second click.
        S::TypeText(*f.KoeffEdit, "3");
        S::Click(*f.OkBtn);
    });
    const TavChannel got = Call(Channel());
    EXPECT_EQ(got.c_k0, 3.0);
    EXPECT_EQ(changed, 1);
}

TEST_F(LParamsTest, KeysReleasedInTheNameAndTheRangesClearFromSensorDbButNotInTheCoefficient) {
    struct Case {
        const char* what;
        int target; // 0 name, 1 coefficient, 2 range cell
        uint8_t stored;
    } cases[] = {{"name", 0, 0}, {"coefficient", 1, 1}, {"range", 2, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The defined channel starts with FromSensorDB at 1, so a 0 in the result comes from the
        // typing.
        const TavChannel got = Run(Defined(Channel()), [&](TzLParamsForm& f) {
            if (k.target == 0) S::TypeText(*f.DNameEdit, "x");
            if (k.target == 1) S::TypeText(*f.KoeffEdit, "5");
            if (k.target == 2) S::TypeIntoCell(*f.ParamGrid, 4, 1, "30");
        });
        EXPECT_EQ(got.FromSensorDB, k.stored);
    }
}

TEST_F(LParamsTest, TheNameTakesTwentyNineCharacters) {
    const TavChannel got = Run(Channel(), [](TzLParamsForm& f) {
        S::TypeText(*f.DNameEdit, std::string(29, 'n'));
        // The thirtieth character is refused, but Backspace below must still pass at the limit, or
        // a full box could not be corrected.
        S::TypeText(*f.DNameEdit, "z");
        EXPECT_EQ(f.DNameEdit->Text(), std::string(29, 'n'));
        S::Key(*f.DNameEdit, ui::VK_BACK);
        EXPECT_EQ(f.DNameEdit->Text().size(), 28u);
        // A longer name pasted in is cut to the field.
        f.DNameEdit->SetText(std::string(40, 'p'));
    });
    // SetText passes by the key limit, so storing the name has to cut the 40 characters to the
    // field's 29.
    EXPECT_EQ(GetFixedText(got.SensorName), std::string(29, 'p'));
}

TEST_F(LParamsTest, RangeCellsFilterKeysAndPutAMisplacedMinusRight) {
    struct Case {
        const char* start;
        int lefts; // caret moves left from the end before the '-'
        const char* after;
        // With "12" the caret stands between the digits and the minus is refused. With "-5" it
        // stands before the existing minus, so the text stays the same but the key counts as an
        // edit. With "5" it stands at the start and the minus goes in.
        bool clears; // the key counts as an edit (FromSensorDB cleared)
    } cases[] = {{"12", 1, "12", false}, {"-5", 2, "-5", true}, {"5", 1, "-5", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.start);
        TavChannel c = Defined(Channel());
        Run(c, [&](TzLParamsForm& f) {
            ui::StringGrid& g = *f.ParamGrid;
            S::TypeIntoCell(g, 3, 2, k.start);
            for (int i = 0; i < k.lefts; ++i)
                S::Key(g, ui::VK_LEFT);
            // Typing the starting text has already cleared the flag. It is set again so that the
            // result shows the effect of the minus alone.
            EditFromSensorDB = 1;
            S::TypeText(g, "-");
            EXPECT_EQ(g.Cells(3, 2), k.after);
            EXPECT_EQ(EditFromSensorDB, k.clears ? 0 : 1);
        });
    }
    Run(Channel(), [](TzLParamsForm& f) {
        ui::StringGrid& g = *f.ParamGrid;
        S::TypeIntoCell(g, 4, 1, "1,5a");
        EXPECT_EQ(g.Cells(4, 1), "1.5") << "',' becomes '.', a letter after the start is refused";
    });
}

TEST_F(LParamsTest, OnlyTheRangeColumnsAreEditedAndTheObjectCellMeansTheBox) {
    Run(Channel(), [](TzLParamsForm& f) {
        ui::StringGrid& g = *f.ParamGrid;
        S::SelectCell(g, 2, 1);
        // Editing is switched on and off with the selected cell, so the grid's option tells
        // whether the present cell takes text.
        EXPECT_FALSE(g.Options() & ui::goEditing);
        S::TypeText(g, "7");
        EXPECT_EQ(g.Cells(2, 1), cp1251("мА"));
        S::SelectCell(g, 4, 2);
        EXPECT_TRUE(g.Options() & ui::goEditing);
        // Entering the object box puts the grid back on the equivalent's name.
        f.DIzmObjCBox->SetFocus();
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 1);
        EXPECT_FALSE(g.Options() & ui::goEditing);
        S::SelectCell(g, 4, 2);
        // Selecting the object's name cell hands the focus to the combo box, and entering that box
        // moves the grid back to the equivalent's name with editing off.
        S::SelectCell(g, 1, 2);
        EXPECT_TRUE(f.DIzmObjCBox->Focused());
        EXPECT_FALSE(g.Options() & ui::goEditing);
    });
}

// ---- nested dialogs -----------------------------------------------------------

DatchikInfo Sensor(const char* name, int32_t objectId) {
    // The range is stored in the sensor's own unit: EqEd 1 is the first extra unit, so 0.004 and
    // 0.02 A reach the dialog as 4 and 20 mA.
    DatchikInfo d = ZeroSensorRecord();
    d.ObjId = objectId;
    SetSensorName(d, cp1251(name));
    d.EqvIndex = 0;
    d.EqEd = 1; // amperes: handed back in milliamperes
    d.EqMin = 0.004;
    d.EqMax = 0.02;
    d.IzmMin = -50;
    d.IzmMax = 150;
    d.Koeff = 1.5;
    return d;
}

// Closes the sensor database window with the button of that name.
ui::testing::ModalScript::FormAction CloseSensorWindow(const char* button) {
    // The sensor window is reached only through its component names, so the button is looked up at
    // run time and checked before use.
    return [button](ui::TForm& w) {
        auto* b = dynamic_cast<ui::Button*>(w.FindComponent(button));
        ASSERT_NE(b, nullptr);
        S::Click(*b);
    };
}

TEST_F(LParamsTest, ASensorPickFillsTheParametersAndRebuildsTheIcons) {
    // Written before the dialog opens, into the file that object 20 already names in DB_FILE.
    WriteSensors(20, {Sensor("МТ-100", 20)});
    script.AllowOtherBoxes();
    // The steps are used in the order the windows open. The second one runs while the first is
    // still inside its click on DatchikBtn, so the checks after that click see the values already
    // taken over.
    script
        .Form<TzLParamsForm>([](TzLParamsForm& f) {
            S::Choose(*f.DIzmObjCBox, 1);
            // A row other than the first, so the return to icon 0 after the pick can be seen.
            S::SelectRow(*f.PicViewList, 3);
            EXPECT_EQ(EditIconIndex, 3);
            S::Click(*f.DatchikBtn);
            EXPECT_EQ(f.DNameEdit->Text(), cp1251("МТ-100"));
            EXPECT_EQ(f.ParamGrid->Cells(3, 1), "4");
            EXPECT_EQ(f.ParamGrid->Cells(4, 1), "20");
            EXPECT_EQ(f.ParamGrid->Cells(3, 2), "-50");
            EXPECT_EQ(f.KoeffEdit->Text(), "1.5");
            EXPECT_EQ(f.DIzmObjCBox->ItemIndex(), 1);
            EXPECT_EQ(f.ParamGrid->Cells(2, 2), cp1251("кПа"));
            EXPECT_EQ(EditIconIndex, 0) << "the rebuilt list starts again at the first icon";
            EXPECT_EQ(f.PicViewList->Selected(), nullptr);
            S::Click(*f.OkBtn);
        })
        .Form("", CloseSensorWindow("BitBtn1"));
    TavChannel c = Channel(0, 3, 10);
    const TavChannel got = Call(c);
    EXPECT_EQ(got.FromSensorDB, 1);
    EXPECT_EQ(got.MeasObjectId, 20);
    EXPECT_EQ(got.c_Fmax, 20.0);
    EXPECT_EQ(got.c_Lmax, 150.0);
    EXPECT_EQ(got.c_k0, 1.5);
    EXPECT_EQ(GetFixedText(got.MeasUnitText), cp1251("кПа"));
    // The first output icon of object 20; the row chosen before the pick has no effect on it.
    EXPECT_EQ(GetFixedText(got.IconRef), "2-3");
}

TEST_F(LParamsTest, ACancelledSensorPickStillRebuildsTheIcons) {
    script.AllowOtherBoxes();
    script
        .Form<TzLParamsForm>([](TzLParamsForm& f) {
            S::SelectRow(*f.PicViewList, 1);
            S::Click(*f.DatchikBtn);
            // Cancelling leaves the parameters alone, but the icon chosen before is lost all the
            // same, so OK stores the first reference 2-0 and not 2-1.
            EXPECT_EQ(EditIconIndex, 0);
            EXPECT_EQ(f.DNameEdit->Text(), "");
            S::Click(*f.OkBtn);
        })
        .Form("", CloseSensorWindow("BitBtn2"));
    const TavChannel got = Call(Channel(0, 3, 10));
    EXPECT_EQ(got.FromSensorDB, 0);
    EXPECT_EQ(GetFixedText(got.IconRef), "2-0");
}

TEST_F(LParamsTest, ExtraUnitsConvertARangeIntoBaseUnits) {
    // The signal range typed in amperes comes back in milliamperes.
    script
        .Form<TzLParamsForm>([](TzLParamsForm& f) {
            EXPECT_TRUE(f.ExtEqvEdBtn->Enabled());
            EXPECT_TRUE(f.ExtIzmEdBtn->Enabled());
            S::Click(*f.ExtEqvEdBtn);
            // 0.005 A typed in the nested dialog is 0.005 * 1000 = 5 mA here; the maximum was not
            // touched and stays at 20.
            EXPECT_EQ(f.ParamGrid->Cells(3, 1), "5");
            EXPECT_EQ(f.ParamGrid->Cells(4, 1), "20");
            // A range changed through the extra units no longer counts as taken from the sensor
            // database, just like one typed by hand.
            EXPECT_EQ(EditFromSensorDB, 0);
            S::Click(*f.ExtIzmEdBtn); // OK without a change: nothing moves
            EXPECT_EQ(f.ParamGrid->Cells(3, 2), "-50");
            S::Choose(*f.DIzmObjCBox, 1);
            EXPECT_FALSE(f.ExtIzmEdBtn->Enabled()) << "pressure has no extra units";
            S::Click(*f.OkBtn);
        })
        .Form("zExtEdCalcForm",
              [](ui::TForm& w) {
                  EXPECT_EQ(w.Caption(), cp1251("Единицы эквивалента"));
                  auto& g = *dynamic_cast<ui::StringGrid*>(w.FindComponent("StringGrid1"));
                  // Column 1 is the minimum and column 2 the maximum; row 1 holds the base unit
                  // and row 2 the extra one. 20 mA / 1000 shows as 0.02 A.
                  EXPECT_EQ(g.Cells(1, 1), "4");
                  EXPECT_EQ(g.Cells(2, 2), "0.02");
                  S::TypeIntoCell(g, 1, 2, "0.005");
                  S::Click(*dynamic_cast<ui::Button*>(w.FindComponent("BitBtn2")));
              })
        .Form("zExtEdCalcForm", [](ui::TForm& w) {
            EXPECT_EQ(w.Caption(), cp1251("Единицы объекта измерения"));
            S::Click(*dynamic_cast<ui::Button*>(w.FindComponent("BitBtn2")));
        });
    TavChannel c = Defined(Channel(0, 2, 10));
    const TavChannel got = Call(c);
    EXPECT_EQ(got.c_Fmin, 5.0);
    EXPECT_EQ(got.FromSensorDB, 0);
}

TEST_F(LParamsTest, ARangeThatDoesNotReadStopsTheExtraUnitsButton) {
    script
        .Form<TzLParamsForm>([](TzLParamsForm& f) {
            S::TypeIntoCell(*f.ParamGrid, 3, 2, "-");
            S::Click(*f.ExtIzmEdBtn); // the conversion error is shown, no dialog opens
            EXPECT_EQ(f.ModalResult(), ui::mrNone);
            // The range still holds the lone minus, so the dialog is left through Cancel.
            S::Click(*f.BitBtn1);
        })
        .Box(rtl::IdOk);
    Call(Channel());
    ASSERT_EQ(script.Boxes().size(), 1u);
    // The unreadable number reaches the user as an exception box, not as one of the dialog's own
    // messages.
    EXPECT_EQ(script.Boxes()[0].kind, rtl::MsgKind::ExceptionBox);
}

// ---- icons ----------------------------------------------------------------

TEST_F(LParamsTest, IconsComeFromTheOwnersImageListsByReference) {
    // Two usable references around three that name no icon: a text without the list-image form, a
    // list that does not exist and an image beyond the ten of list 1.
    MeasObjectTable[2].FRAMES_OUT = {"1-4", "zz", "9-1", "1-99", "2-2"};
    const auto colourOf = [this](int i) {
        ui::Bitmap b;
        combo->GetBitmap(i, b);
        // A point well inside the 46 x 46 icon, where the fill colour identifies it.
        return b.Pixel(20, 20);
    };
    const TavChannel got = Run(Channel(0, 3, 10), [&](TzLParamsForm& f) {
        ASSERT_EQ(combo->Count(), 2) << "FRAMES_OUT of the channel's object";
        EXPECT_EQ(colourOf(1), IconColour(2, 1));
        S::Choose(*f.DIzmObjCBox, 2);
        EXPECT_EQ(f.PicViewList->Items().Count(), 5);
        EXPECT_EQ(f.PicViewList->Items()[4]->ImageIndex(), 4);
    });
    // The placeholders keep image i of the list in step with reference i of the object. Skipping a
    // bad reference would shift the later icons, and the index chosen would store the wrong one.
    ASSERT_EQ(combo->Count(), 5) << "one image per reference, also for those naming no icon";
    EXPECT_EQ(colourOf(0), IconColour(1, 4));
    EXPECT_EQ(colourOf(4), IconColour(2, 2));
    for (int i : {1, 2, 3})
        EXPECT_EQ(colourOf(i), ui::clWhite) << i;
    EXPECT_EQ(got.MeasObjectId, 30);
    EXPECT_EQ(GetFixedText(got.IconRef), "1-4");
}

TEST_F(LParamsTest, TheChosenIconIsStoredAndAnotherObjectStartsAgainAtItsFirst) {
    struct Case {
        const char* what;
        int object; // -1: keep
        int row;    // -1: no click in the list
        const char* ref;
    } cases[] = {
        {"third icon clicked", -1, 2, "1-2"},
        {"another object, no click", 1, -1, "1-5"},
        {"another object, then its icon", 1, 0, "1-5"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Type 17 takes the input icons just as type 2 does. The stored icon is 1-1, so each row
        // has to end on a different reference.
        const TavChannel got = Run(Defined(Channel(0, 17, 10)), [&](TzLParamsForm& f) {
            if (k.object >= 0) {
                S::Choose(*f.DIzmObjCBox, k.object);
                // A change of object drops the selection but sets the index to 0, so OK has an
                // icon to store without a click.
                EXPECT_EQ(f.PicViewList->Selected(), nullptr);
                EXPECT_EQ(EditIconIndex, 0);
                EXPECT_EQ(f.ParamGrid->Cells(2, 2), MeasObjectTable[std::size_t(k.object)].BASE_ED);
                const auto draws = T::OpsOf(f.PicBox->Canvas(), ui::CanvasOp::StretchDraw);
                ASSERT_FALSE(draws.empty()) << "the preview shows the first icon";
            }
            if (k.row >= 0) S::SelectRow(*f.PicViewList, k.row);
        });
        EXPECT_EQ(GetFixedText(got.IconRef), k.ref);
    }
}

TEST_F(LParamsTest, AStoredIconThatIsNoLongerAllowedOpensOnTheFirstWithEmptyLines) {
    TavChannel c = Defined(Channel(0, 3, 10)); // FRAMES_OUT holds 2-0 and 2-1, not 1-1
    const TavChannel got = Run(c, [](TzLParamsForm& f) {
        EXPECT_EQ(EditIconIndex, 0);
        EXPECT_EQ(f.Line1Edit->Text(), "");
        EXPECT_EQ(f.Line3Edit->Text(), "");
    });
    // Accepting the dialog in this state overwrites the old icon and lines with what was shown, so
    // the description of the lost icon is gone from the record.
    EXPECT_EQ(GetFixedText(got.IconRef), "2-0");
    EXPECT_EQ(GetFixedText(got.cov_nm), "");
    EXPECT_EQ(GetFixedText(got.cov_rem), "");
}

TEST_F(LParamsTest, WithoutAnEntryToStoreTheOldReferenceStays) {
    // Too long for the field: a cut reference would name another icon.
    MeasObjectTable[0].FRAMES_IN = {"10-12", "1-1"};
    // The null action presses OK straight away. The first icon is chosen, but its reference does
    // not fit, so the "0-0" that Channel() put in stays.
    EXPECT_EQ(GetFixedText(Run(Channel(0, 2, 10), nullptr).IconRef), "0-0");
    // The selection cleared: no icon chosen.
    MeasObjectTable[0].FRAMES_IN = {"1-0", "1-1"};
    const TavChannel got = Run(Defined(Channel(0, 2, 10)), [](TzLParamsForm& f) {
        // A row is selected first, so that clearing the selection is a real change and moves the
        // index to -1.
        S::SelectRow(*f.PicViewList, 0);
        f.PicViewList->SetSelected(nullptr);
        EXPECT_EQ(EditIconIndex, -1);
        EXPECT_TRUE(T::OpsOf(f.PicBox->Canvas(), ui::CanvasOp::StretchDraw).size() > 0);
        // Operation 0 is the background, and an icon would come next. Text in that place means the
        // paint skipped the icon and went on to the lines.
        EXPECT_EQ(LastPreview(f.PicBox->Canvas())[1].kind, ui::CanvasOp::TextOut) << "no icon in the preview";
    });
    EXPECT_EQ(GetFixedText(got.IconRef), "1-1");
}

TEST_F(LParamsTest, TheIconListIsSizedToItsIcons) {
    // Three references for object 0, against the six that object 1 has, give one list that fits
    // into the full height and one that does not.
    MeasObjectTable[0].FRAMES_OUT = {"2-0", "2-1", "2-2"};
    struct Case {
        int object;
        int width, height;
    } cases[] = {{0, 55, 153}, {1, 73, 246}}; // 3 icons need 3 x 46 + 15 = 153; 6 icons need 291
    for (const Case& k : cases) {
        SCOPED_TRACE(k.object);
        Run(Channel(0, 3, MeasObjectTable[std::size_t(k.object)].OBJ_ID), [&](TzLParamsForm& f) {
            EXPECT_EQ(PicViewListHeight, 246);
            EXPECT_EQ(f.PicViewList->Width(), k.width);
            // The factors are 1.2 when the icons fit and 1.6 when they do not: 1.2 * 46 = 55.2
            // gives 55, and 1.6 * 46 = 73.6 gives 73. The special object has its own, wider
            // factors.
            EXPECT_EQ(f.PicViewList->Height(), k.height);
            EXPECT_EQ(f.PicViewList->Columns()[0]->Width(), 50) << "one column 1.1 icon widths wide";
        });
    }
}

// ---- description lines and preview -----------------------------------------

TEST_F(LParamsTest, DescriptionLinesStopAtTheirVisibleLimit) {
    struct Case {
        int line;
        int limit;
    } cases[] = {{1, 9}, {2, 5}, {3, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const TavChannel got = Run(Channel(), [&](TzLParamsForm& f) {
            ui::Edit& e = k.line == 1 ? *f.Line1Edit : k.line == 2 ? *f.Line2Edit : *f.Line3Edit;
            // Three characters beyond the limit, all of them refused.
            S::TypeText(e, std::string(std::size_t(k.limit) + 3, 'w'));
            EXPECT_EQ(e.Text(), std::string(std::size_t(k.limit), 'w'));
            S::Key(e, ui::VK_BACK);
            EXPECT_EQ(e.Text().size(), std::size_t(k.limit) - 1);
        });
        const rtl::AnsiString stored = k.line == 1   ? GetFixedText(got.cov_nm)
                                       : k.line == 2 ? GetFixedText(got.cov_ed)
                                                     : GetFixedText(got.cov_rem);
        EXPECT_EQ(stored, std::string(std::size_t(k.limit) - 1, 'w'));
    }
    // A special symbol counts once: 9 visible characters are 10 in the box.
    const TavChannel got = Run(Channel(), [](TzLParamsForm& f) {
        // The prefix and its letter count as one visible character, so "^a" and eight digits make
        // 9 and the x is refused, although ten characters are in the box.
        S::TypeText(*f.Line1Edit, "^a12345678x");
        EXPECT_EQ(f.Line1Edit->Text(), "^a12345678");
        // Text pasted past the field is cut to it.
        f.Line2Edit->SetText(std::string(30, 'e'));
    });
    EXPECT_EQ(GetFixedText(got.cov_nm), "^a12345678");
    // Text set without keys is not held to the five visible characters, only to the field. Its ten
    // bytes are room for five special symbols of two characters each.
    EXPECT_EQ(GetFixedText(got.cov_ed), std::string(10, 'e'));
}

TEST_F(LParamsTest, CtrlIInsertsTheSymbolPickedAtTheCaret) {
    // A positive row is selected before accepting, 0 accepts the picker as it opens, which gives
    // the first symbol, and -1 cancels. In the grid, row 1 is "a" and row 2 is "b".
    const auto pick = [](int row) {
        return [row](TzSpecSymbForm& p) {
            if (row > 0) S::SelectCell(*p.StringGrid1, 0, row);
            S::Click(row >= 0 ? *p.BitBtn1 : *p.BitBtn2);
        };
    };
    ui::TForm* dialog = nullptr;
    script
        .Form<TzLParamsForm>([&](TzLParamsForm& f) {
            dialog = &f;
            S::TypeText(*f.Line1Edit, "ab");
            // Puts the caret between the two letters, so the insertion point can be told from the
            // end of the text.
            S::Key(*f.Line1Edit, ui::VK_LEFT);
            S::Key(*f.Line1Edit, 'I', ui::ssCtrl);
            EXPECT_EQ(f.Line1Edit->Text(), "a^bb");
            S::Key(*f.Line1Edit, 'I', ui::ssCtrl | ui::ssShift);
            // The caret moved behind the inserted "^b", so the next symbol follows it and does not
            // split it.
            EXPECT_EQ(f.Line1Edit->Text(), "a^b^ab");
            // Cancel while text is selected removes the selection.
            f.Line1Edit->SetSelStart(0);
            // Selects the "a" at the start; the cancelled picker inserts nothing, yet the selected
            // letter goes.
            f.Line1Edit->SetSelLength(1);
            S::Key(*f.Line1Edit, 'I', ui::ssCtrl);
            EXPECT_EQ(f.Line1Edit->Text(), "^b^ab");
            // A full line opens the picker but takes nothing.
            f.Line2Edit->SetText("12345");
            S::Key(*f.Line2Edit, 'I', ui::ssCtrl);
            EXPECT_EQ(f.Line2Edit->Text(), "12345");
            // Hidden pickers remain components of the dialog. The count of 4 includes the one that
            // was cancelled and the one whose symbol found no room.
            int pickers = 0;
            for (int i = 0; i < f.ComponentCount(); ++i)
                pickers += dynamic_cast<TzSpecSymbForm*>(f.Components(i)) != nullptr;
            EXPECT_EQ(pickers, 4) << "each picker stays, hidden, with the dialog";
            S::Click(*f.OkBtn);
        })
        .Form<TzSpecSymbForm>(pick(2))
        .Form<TzSpecSymbForm>(pick(0))
        .Form<TzSpecSymbForm>(pick(-1))
        .Form<TzSpecSymbForm>(pick(1));
    const TavChannel got = Call(Channel());
    EXPECT_EQ(GetFixedText(got.cov_nm), "^b^ab") << "special symbols keep their prefix";
}

TEST_F(LParamsTest, ThePreviewPaintsTheIconAndTheThreeLines) {
    Run(Channel(0, 2, 10), [](TzLParamsForm& f) {
        // 5 * 23 + 46 + 10 = 171: five text lines, the icon and a margin.
        EXPECT_EQ(f.PicPanel->Height(), 5 * 23 + 46 + 10);
        // Typed from the last line to the first, so the order of the operations below comes from
        // the painting and not from the typing.
        S::TypeText(*f.Line3Edit, "r");
        S::TypeText(*f.Line2Edit, "u");
        S::TypeText(*f.Line1Edit, "n");
        const auto ops = LastPreview(f.PicBox->Canvas());
        // The background, the icon and one text for each of the three lines.
        ASSERT_EQ(ops.size(), 5u);
        EXPECT_EQ(ops[0].brush.Color, ui::clWhite);
        EXPECT_EQ(ops[1].kind, ui::CanvasOp::StretchDraw);
        // 46 x 46 at (10, 26), so the icon is drawn at its own size under the normal scale factor.
        EXPECT_EQ(ops[1].rect, (ui::Rect{10, 26, 56, 72}));
        const std::pair<int, const char*> lines[] = {{2, "n"}, {79, "u"}, {101, "r"}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(ops[i + 2].kind, ui::CanvasOp::TextOut);
            EXPECT_EQ(ops[i + 2].rect.Left, 10);
            EXPECT_EQ(ops[i + 2].rect.Top, lines[i].first);
            EXPECT_EQ(ops[i + 2].text, lines[i].second);
            EXPECT_EQ(ops[i + 2].font.Name, "Courier New");
        }
        // The icon drawn is the one selected in the list.
        S::SelectRow(*f.PicViewList, 2);
        ui::Bitmap shown;
        f.PicViewList->SmallImages()->GetBitmap(EditIconIndex, shown);
        // Row 2 of the temperature's input icons is reference 1-2, image 2 of list 1.
        EXPECT_EQ(shown.Pixel(1, 1), IconColour(1, 2));
    });
}

TEST_F(LParamsTest, LargeFontsWidenTheGridAndNudgeTheBoxAndButtons) {
    // Set before the dialog opens, since the checks inside expect the layout to be adjusted
    // already.
    UiScaleFactor = HeaderConstants().LargeFontScale;
    Run(Channel(), [](TzLParamsForm& f) {
        const int widths[] = {111, 144, 96, 95, 93};
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(f.ParamGrid->ColWidths(c), widths[c]) << c;
        EXPECT_EQ(f.ParamGrid->RowHeights(2), 26);
        EXPECT_EQ(f.DIzmObjCBox->Top(), 79);
        EXPECT_EQ(f.DIzmObjCBox->Width(), 145);
        EXPECT_EQ(f.ExtEqvEdBtn->Left(), 343);
        EXPECT_EQ(f.ExtEqvEdBtn->Top(), 51);
        EXPECT_EQ(f.ExtIzmEdBtn->Left(), 343);
        EXPECT_EQ(f.ExtIzmEdBtn->Top(), 78);
        // Only the icon's share grows with the scale factor; the text lines come from the font
        // metrics. The sum is cut to whole pixels once, at the end.
        EXPECT_EQ(f.PicPanel->Height(),
                  static_cast<int>(5 * 23 + 46 * HeaderConstants().LargeFontScale + 10));
    });
}

// A picture of the dialog with real fonts, for people to look at.
TEST_F(LParamsTest, Snapshot) {
    // A second environment without the fixed metrics, so real fonts are used. It ends with the
    // test body, before the fixture's own environment does.
    ui::testing::Environment real{96};
    std::string path;
    Run(Defined(Channel(0, 2, 10)), [&](TzLParamsForm& f) {
        S::SelectRow(*f.PicViewList, 1);
        // Taken while the dialog is still open, since the dialog is freed before Run returns. The
        // path is carried out for the check below, which asks only that the file exists and does
        // not compare the picture.
        path = T::SavePng(f, "lparams_dialog");
    });
    EXPECT_TRUE(fs::exists(path));
}

} // namespace
