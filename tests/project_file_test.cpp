// The project file: the byte layout and its round trip, old and foreign
// files, the poll-order rules, the mismatch question, files cut short, the
// failed save; and the demo configuration loading clean over its own project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/FakeSeams.h"
#include "platform/rtl/testing/TempDir.h"
#include "tavconf/project/ConfigReaders.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include "tavconf/project/IniSettings.h"
#include "tavconf/project/ProjectFile.h"
#include "tavconf/project/TextRoutines.h"
#include "tavconf/sensordb/SensorDB.h"

namespace {

using rtl::cp1251;

constexpr int kU = 0; // equivalents of the fixture, by position
constexpr int kF = 1;

// Appends the value as it lies in memory; on a little-endian machine 2 becomes 02 00 00 00, the
// order the expected file bytes use.
void PutInt32(std::string& out, int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

// A record goes into the file as its plain memory image, so the size and field order of TavChannel
// are part of the file format.
std::string RecordBytes(const TavChannel& ch) {
    return std::string(reinterpret_cast<const char*>(&ch), sizeof ch);
}

// A file of version 3 with the given flags, poll entries and records.
std::string ProjectBytes(const std::vector<int32_t>& poll, const std::vector<TavChannel>& records,
                         uint8_t adcZero = 0, uint8_t usePriority = 1) {
    // The header takes 8 bytes: the mark, the version, the two flags and the number of poll
    // entries as a 32-bit integer. Poll entries of 4 bytes each follow, then the records up to the
    // end of the file, with no count of their own.
    std::string b = {'{', 3, static_cast<char>(adcZero), static_cast<char>(usePriority)};
    PutInt32(b, static_cast<int32_t>(poll.size()));
    for (int32_t v : poll)
        PutInt32(b, v);
    for (const TavChannel& ch : records)
        b += RecordBytes(ch);
    return b;
}

// LoadProject and SaveProject work on global tables, so the fixture fills the ones they need with
// a minimal configuration and resets them again afterwards. Tests set up ChannelTable themselves
// as if the physical description had just been read, then load a file over it.
class ProjectFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        IzmObjInfo obj;
        obj.NAME = cp1251("Давление");
        obj.OBJ_ID = 7;
        MeasObjectTable.push_back(obj);
        SpecialMeasObject.SIGN = "D";
        SpecialMeasObject.BASE_ED = cp1251("сост.");
        EqvInfo u, f;
        u.SIGN = "U";
        u.BASE_ED = cp1251("мА");
        f.SIGN = "F";
        f.BASE_ED = cp1251("Гц");
        // The order must match kU and kF, because channels refer to their equivalent by its
        // position in this table.
        EquivTable = {u, f};
        PollOrderList = std::make_unique<StringList>();
        // These two numbers decide the default poll list: the channels 1 and 2, then zeros up to
        // length 4, which gives "1", "2", "0", "0".
        ReqListLength = 4;
        CurrentChannelCount = 2;
    }
    void TearDown() override { ResetGlobalsForTests(); }

    // A channel as the physical channel reader leaves it.
    static TavChannel Physical(const char* name, int32_t eqv, uint8_t type, uint8_t io = 0, uint8_t fd = 0) {
        // Starting from the default channel gives the fields not set below the same bytes
        // everywhere, which the whole-record comparisons depend on.
        TavChannel ch = MakeDefaultChannel();
        PutFixedText(ch.GR_NAME, name);
        ch.EqvIndex = eqv;
        ch.EqvUnitsIndex = 0;
        ch.c_type = type;
        ch.InOutChoice = io;
        ch.FDChoice = fd;
        ch.N_GR = 1;
        ch.MIN = 4;
        ch.MAX = 20;
        PutFixedText(ch.ED_IZM, eqv == kF ? cp1251("Гц") : cp1251("мА"));
        // A direct channel is already defined by the physical description and has a fixed name,
        // with no stored logical part needed.
        if (type == CL_TYPE_DIR) {
            ch.Defined = 1;
            ch.ProcessingType = 1;
            PutFixedText(ch.cov_nm, cp1251("Прямой"));
        }
        return ch;
    }
    // The same channel with a logical part as the user sets it.
    static TavChannel Defined(TavChannel ch, const char* name) {
        // Works on its own copy of the channel, so the physical record passed in stays as it was
        // and can serve as the reference.
        ch.Defined = 1;
        ch.FromSensorDB = 1;
        ch.ProcessingType = 1;
        ch.Reserved66 = 5;
        PutFixedText(ch.SensorName, cp1251("Метран-100"));
        PutFixedText(ch.cov_nm, name);
        PutFixedText(ch.cov_ed, cp1251("МПа"));
        PutFixedText(ch.cov_rem, cp1251("Давление в ресивере"));
        PutFixedText(ch.IconRef, "1-12");
        PutFixedText(ch.MeasUnitText, cp1251("МПа"));
        ch.c_Fmin = 4;
        ch.c_Fmax = 20;
        ch.c_Lmin = -0.5;
        ch.c_Lmax = 1.6;
        ch.c_k0 = 1.25;
        // No object in the fixture has this id (the table holds 7), and loading still brings it
        // back unchanged.
        ch.MeasObjectId = 42;
        return ch;
    }

    std::string Write(const std::string& bytes) const { return dir_.Write("p._cl", bytes); }

    rtl::testing::TempDir dir_;
    rtl::testing::FakeSeams seams_; // a box that a test does not expect fails it
};

// Compares all bytes, reserved fields included, so a change in a field that no test names is
// caught too.
bool SameRecord(const TavChannel& a, const TavChannel& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(ProjectFileTest, SavedFileLoadsBackAndSavesToTheSameBytes) {
    const std::vector<TavChannel> physical = {
        Physical("_Ui", kU, CL_TYPE_L),     Physical("U", kU, CL_TYPE_DIR),
        Physical("_UIo", kU, CL_TYPE_L, 1), Physical("Fdd", kF, CL_TYPE_L, 0, 1),
        Physical("_Ui", kU, CL_TYPE_L),
    };
    ChannelTable = physical;
    ChannelTable[0] = Defined(ChannelTable[0], "P1");
    ChannelTable[2] = Defined(ChannelTable[2], "K1");
    ChannelTable[2].InOutChoice = 2; // chosen as output
    // The choice alone changes neither name nor type; this call turns "_UIo" into "_UiO" with type
    // CL_TYPE_A_OUT. The expected table is copied after it, so it holds the switched channel.
    ApplyInOutChoice(2);
    ChannelTable[3] = Defined(ChannelTable[3], "Q1");
    const std::vector<TavChannel> edited = ChannelTable;
    *PollOrderList = {"2", "1", "0"};
    AdcZeroCorrection = 0;
    UsePriorityTable = 1;
    ProjectModified = 1;

    const std::string path = dir_.File("p._cl");
    ASSERT_TRUE(SaveProject(path));
    EXPECT_EQ(ProjectModified, 0);
    const std::string saved = rtl::ReadWholeFile(path);
    // An 8-byte header, three poll entries of 4 bytes and five records of 352 bytes: 1780 bytes.
    ASSERT_EQ(saved.size(), 8 + 4 * 3 + 352 * physical.size());
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the version byte.
    EXPECT_EQ(saved.substr(0, 8), std::string("{\x03\x00\x01\x03\x00\x00\x00", 8));
    EXPECT_EQ(saved.substr(8, 4), std::string("\x02\x00\x00\x00", 4));
    EXPECT_EQ(saved.substr(8 + 12, 352), RecordBytes(edited[0]));

    // Everything the file holds is first set to something else, so a value that the load fails to
    // restore cannot pass by having been left over.
    ChannelTable = physical;
    AdcZeroCorrection = 1;
    UsePriorityTable = 0;
    PollOrderList->clear();
    ProjectModified = 1;
    LoadProject(path);
    EXPECT_EQ(ProjectModified, 0);
    EXPECT_EQ(AdcZeroCorrection, 0);
    EXPECT_EQ(UsePriorityTable, 1);
    EXPECT_EQ(*PollOrderList, (StringList{"2", "1", "0"}));
    ASSERT_EQ(ChannelTable.size(), edited.size());
    for (std::size_t i = 0; i < edited.size(); ++i)
        EXPECT_TRUE(SameRecord(ChannelTable[i], edited[i])) << "channel " << i;
    // The physical table said "_UIo" again before the load, so the new name and type come from the
    // stored choice being applied once more.
    EXPECT_EQ(GetFixedText(ChannelTable[2].GR_NAME), "_UiO");
    EXPECT_EQ(ChannelTable[2].c_type, CL_TYPE_A_OUT);

    const std::string again = dir_.File("again._cl");
    ASSERT_TRUE(SaveProject(again));
    // Saving what was loaded must give the same bytes, which also covers fields that no comparison
    // above looks at one by one.
    EXPECT_EQ(rtl::ReadWholeFile(again), saved);
}

TEST_F(ProjectFileTest, EmptyProjectHasOnlyTheHeader) {
    const std::string path = dir_.File("empty._cl");
    ASSERT_TRUE(SaveProject(path));
    // With no poll entries and no channels nothing follows the count. Both flags are 0 from the
    // reset in SetUp.
    EXPECT_EQ(rtl::ReadWholeFile(path), std::string("{\x03\x00\x00\x00\x00\x00\x00", 8));
}

// What only the logical part may change, and when the stored record counts.
TEST_F(ProjectFileTest, MergeTakesOnlyDefinedLogicalParts) {
    TavChannel stored = Defined(Physical("_Ui", kU, CL_TYPE_L), "X");
    // From here the stored record gets values that differ from the physical channel in fields a
    // load must not take from the file: group data, range, unit, id and reserved bytes.
    stored.N_GR = 99;
    stored.MIN = -1;
    PutFixedText(stored.GR_NAME, "_Zz");
    PutFixedText(stored.ED_IZM, "V");
    stored.C_ID = 1234;
    stored.Reserved99 = 1;
    stored.Reserved252[0] = 77;
    TavChannel undefined = stored;
    undefined.Defined = 0;

    ChannelTable = {Physical("_Ui", kU, CL_TYPE_L), Physical("_Ui", kU, CL_TYPE_L),
                    Physical("U", kU, CL_TYPE_DIR)};
    const auto physical = ChannelTable;
    LoadProject(Write(ProjectBytes({}, {stored, undefined, undefined})));

    // The expected record is the fresh physical channel with just the user's part applied, so the
    // comparison fails if 99, -1, "_Zz" or another of the planted values gets through.
    TavChannel expected = Defined(physical[0], "X");
    EXPECT_TRUE(SameRecord(ChannelTable[0], expected));
    EXPECT_EQ(ChannelTable[0].Reserved66, 5);
    EXPECT_TRUE(SameRecord(ChannelTable[1], physical[1])); // stored Defined 0: untouched
    EXPECT_TRUE(SameRecord(ChannelTable[2], physical[2])); // direct channel: stays defined with its texts
    EXPECT_EQ(ChannelTable[2].Defined, 1);
}

TEST_F(ProjectFileTest, DirectChannelIsDefinedWhateverTheFileHolds) {
    TavChannel dir = Physical("U", kU, CL_TYPE_DIR);
    // Defined is 0 both in the table and in the file, so the 1 found afterwards can come just from
    // the load itself.
    dir.Defined = 0;
    ChannelTable = {dir};
    TavChannel stored = Physical("U", kU, CL_TYPE_DIR);
    stored.Defined = 0;
    LoadProject(Write(ProjectBytes({}, {stored})));
    EXPECT_EQ(ChannelTable[0].Defined, 1);
    EXPECT_EQ(GetFixedText(ChannelTable[0].cov_nm), cp1251("Прямой"));
}

// A stored D choice switches the channel and binds it to the special object;
// its stored -777 differs from the freshly read equivalent, so it also asks
// the mismatch question.
TEST_F(ProjectFileTest, StoredDChoiceSwitchesTheChannelAndCountsAsMismatch) {
    // The second channel makes the question appear at all: with one record and last position 1 the
    // clearing bound is 1, and the mismatch at 0 lies below it. With a single channel the bound
    // would be 0 and the warning would come alone.
    ChannelTable = {Physical("Fdd", kF, CL_TYPE_L, 0, 1), Physical("_Ui", kU, CL_TYPE_L)};
    TavChannel stored = Defined(Physical("fDd", SpecialEqvIndex, CL_TYPE_D_INP, 0, 2), "D1");
    // The answer No keeps the record where it is; Yes would clear the very channel the test goes
    // on to check.
    seams_.Expect("Расхождение", rtl::IdOk).Expect("Очистить", rtl::IdNo);
    LoadProject(Write(ProjectBytes({}, {stored})));

    const TavChannel& ch = ChannelTable[0];
    EXPECT_EQ(GetFixedText(ch.GR_NAME), "fDd");
    EXPECT_EQ(ch.c_type, CL_TYPE_D_INP);
    EXPECT_EQ(ch.EqvIndex, SpecialEqvIndex);
    EXPECT_EQ(ch.Defined, 1);
    EXPECT_EQ(GetFixedText(ch.cov_nm), "D1");
    EXPECT_EQ(GetFixedText(ch.IconRef), "1-12");
    EXPECT_EQ(ch.c_k0, 1.25);
}

// One row of the test below: the file's bytes, the boxes it must raise and the state expected
// after the load. A 9 among the expected values means untouched, since the test puts 9 there
// first.
struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> boxes; // the parts each box must hold, in order
    bool changes;                   // flags, poll list and ProjectModified set
    uint8_t adcZero, usePriority;
    StringList poll;
    int mergedRecords; // channels whose stored record was taken
};

// Files before version 3 have no flags and no poll list, so the records begin right after the
// version byte.
std::string OldFile(char version, const std::vector<TavChannel>& records) {
    std::string b = {'{', version};
    for (const TavChannel& ch : records)
        b += RecordBytes(ch);
    return b;
}

// Foreign, old and newer files, and files cut short anywhere: every read is
// bounded by the bytes present.
TEST_F(ProjectFileTest, VersionsFirstByteAndFilesCutShort) {
    const TavChannel rec = Defined(Physical("_Ui", kU, CL_TYPE_L), "S");
    // This file is later cut to 16 bytes: the header and both entries stay, the record goes. The
    // entries 1 and 2 are kept although 1000 were announced, but the flags end up as 1 and 0 and
    // not as the 0 and 1 stored in the header.
    std::string cutPoll = ProjectBytes({1, 2}, {rec}, 0, 1);
    cutPoll.replace(4, 4, std::string("\xE8\x03\x00\x00", 4)); // n = 1000, two entries present
    // A negative count is read as no entries: the default list is used, while the flags from the
    // header hold and both records are merged.
    std::string negative = ProjectBytes({}, {rec, rec}, 0, 1);
    negative.replace(4, 4, std::string("\xFF\xFF\xFF\xFF", 4)); // n = -1: records follow at 8
    const std::string twoRecords = ProjectBytes({2, 1}, {rec, rec}, 0, 1);

    const std::vector<FileCase> cases = {
        {"first byte not '{'",
         "}\x03\x01\x01" + std::string(4, '\0'),
         {"не является файлом каналов"},
         false,
         9,
         9,
         {"9"},
         0},
        {"empty file", "", {"не является файлом каналов"}, false, 9, 9, {"9"}, 0},
        {"version 2: records at offset 2",
         OldFile(2, {rec, rec}),
         {"Неверная версия файла"},
         true,
         1,
         0,
         {"1", "2", "0", "0"},
         2},
        {"version byte 0x80 counts as below 3",
         OldFile('\x80', {rec}),
         {"Неверная версия"},
         true,
         1,
         0,
         {"1", "2", "0", "0"},
         1},
        {"version 4: layout of version 3",
         [&] {
             // Changes a copy, because the last case still needs the version 3 bytes.
             auto b = twoRecords;
             b[1] = 4;
             return b;
         }(),
         {"Неверная версия"},
         true,
         0,
         1,
         {"2", "1"},
         2},
        {"mark only", "{", {"Неверная версия"}, true, 1, 0, {"1", "2", "0", "0"}, 0},
        {"cut inside the header",
         std::string("{\x03\x00\x01\x02\x00", 6),
         {},
         true,
         1,
         0,
         {"1", "2", "0", "0"},
         0},
        {"cut inside the poll list", cutPoll.substr(0, 16), {}, true, 1, 0, {"1", "2"}, 0},
        {"negative entry count", negative, {}, true, 0, 1, {"1", "2", "0", "0"}, 2},
        {"last record cut short", twoRecords.substr(0, twoRecords.size() - 1), {}, true, 0, 1, {"2", "1"}, 1},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate object for each case, so the boxes expected and seen belong to this case
        // alone.
        rtl::testing::FakeSeams seams;
        for (const std::string& part : c.boxes)
            seams.Expect(part);
        ChannelTable = {Physical("_Ui", kU, CL_TYPE_L), Physical("_Ui", kU, CL_TYPE_L)};
        const TavChannel fresh = ChannelTable[0];
        AdcZeroCorrection = 9;
        UsePriorityTable = 9;
        *PollOrderList = {"9"};
        // A refused file must leave the "9" in place. Where the load goes ahead the list starts
        // empty, so its expected entries come from the file or the default.
        if (c.changes) PollOrderList->clear();
        ProjectModified = 1;

        const std::string path = Write(c.bytes);
        LoadProject(path);

        EXPECT_EQ(AdcZeroCorrection, c.adcZero);
        EXPECT_EQ(UsePriorityTable, c.usePriority);
        EXPECT_EQ(*PollOrderList, c.poll);
        // A load that goes ahead clears the mark even when the file is cut short; a file refused
        // for its first byte leaves it at 1.
        EXPECT_EQ(ProjectModified, c.changes ? 0 : 1);
        ASSERT_EQ(ChannelTable.size(), 2u);
        // Records are merged from the front, and an incomplete one does not count: a single byte
        // missing from the second leaves just the first channel defined.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ChannelTable[i].Defined, i < c.mergedRecords ? 1 : 0) << "channel " << i;
        // Paths are held in cp1251 and box texts in UTF-8, so the path is converted before it is
        // searched for.
        if (!seams.Boxes().empty()) {
            EXPECT_NE(seams.Boxes()[0].text.find(rtl::Cp1251ToUtf8(path)), std::string::npos);
        }
        // With no complete record the channel must be byte for byte what the physical description
        // gave.
        if (c.mergedRecords == 0) {
            EXPECT_TRUE(SameRecord(ChannelTable[0], fresh));
        }
    }
}

TEST_F(ProjectFileTest, MissingFileEmptiesTheChannelTable) {
    ChannelTable = {Physical("_Ui", kU, CL_TYPE_L)};
    ProjectModified = 1;
    const std::string path = dir_.File("none._cl");
    seams_.Expect("Не найден файл " + path + " для загрузки каналов!");
    LoadProject(path);
    // Unlike a foreign file, which leaves the channels alone, a missing one empties the table, and
    // the modified mark stays set.
    EXPECT_TRUE(ChannelTable.empty());
    EXPECT_EQ(ProjectModified, 1);
}

TEST_F(ProjectFileTest, StoredTextWithoutNulIsReadToItsFieldEnd) {
    TavChannel stored = Defined(Physical("_Ui", kU, CL_TYPE_L), "");
    // Both fields are filled to their last byte, so a reader that looks for a terminator would run
    // on into the next field.
    std::memset(stored.cov_nm, 'A', sizeof stored.cov_nm);
    std::memset(stored.IconRef, '7', sizeof stored.IconRef);
    ChannelTable = {Physical("_Ui", kU, CL_TYPE_L)};
    LoadProject(Write(ProjectBytes({}, {stored})));
    // The last byte of the field gives way to the terminator, so 18 characters remain and index 18
    // holds the zero.
    EXPECT_EQ(GetFixedText(ChannelTable[0].cov_nm), std::string(18, 'A'));
    EXPECT_EQ(ChannelTable[0].cov_nm[18], '\0');
    EXPECT_EQ(GetFixedText(ChannelTable[0].IconRef), "7777");
    EXPECT_EQ(GetFixedText(ChannelTable[0].cov_ed), cp1251("МПа")); // the next field is intact
}

// ReqListLength 4, CurrentChannelCount 2.
TEST_F(ProjectFileTest, PollListRules) {
    // The stored entries, the required length and the list the load must leave. Entries above the
    // channel count 2 become "0", so {3, 1, 7} gives "0", "1", "0". A list longer than
    // ReqListLength is cut, while a shorter one is not filled up. Just the upper bound is checked,
    // so -5 stays.
    struct Case {
        std::vector<int32_t> stored;
        int32_t reqListLength;
        StringList expected;
    };
    const std::vector<Case> cases = {
        {{}, 4, {"1", "2", "0", "0"}},
        {{3, 1, 7}, 4, {"0", "1", "0"}},
        {{1, 2, 1, 2, 1, 2}, 4, {"1", "2", "1", "2"}},
        {{0, -5}, 4, {"0", "-5"}},
        {{}, 1, {"0"}},
        {{}, 0, {"0"}},
        {{}, 6, {"1", "2", "0", "0", "0", "0"}},
        {{5, 6}, 0, {"0"}}, // no entry is kept, so the default list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored) + " with ReqListLength " +
                     std::to_string(c.reqListLength));
        // For the default list, length 1 gives a single "0" and not "1", because the two channels
        // do not fit. Length 0 still gives one entry, and length 6 gives "1", "2" and four zeros.
        ReqListLength = c.reqListLength;
        *PollOrderList = {"stale"};
        // With no channels the record part of the load has nothing to do, and just the poll list
        // is tested.
        ChannelTable.clear();
        LoadProject(Write(ProjectBytes(c.stored, {})));
        EXPECT_EQ(*PollOrderList, c.expected);
    }
}

// The physical description got a channel inserted before position 2; the
// project was saved before that. After Yes the last record (U) lands on the
// F channel at position 5: a second mismatch, never reported.
TEST_F(ProjectFileTest, MismatchQuestionYesClearsAndShiftsNoKeepsPositions) {
    // Builds a new table for each answer, because a load changes the one it works on.
    const auto physical = [] {
        return std::vector<TavChannel>{
            Physical("_Ui", kU, CL_TYPE_L),       Physical("_Ui", kU, CL_TYPE_L),
            Physical("Fdd", kF, CL_TYPE_L, 0, 1), Physical("_Ui", kU, CL_TYPE_L),
            Physical("_Ui", kU, CL_TYPE_L),       Physical("Fdd", kF, CL_TYPE_L, 0, 1)};
    };
    // Each record was saved for a U channel, so the first mismatch comes at position 2, where the
    // table now has an F channel.
    std::vector<TavChannel> stored;
    for (const char* name : {"S0", "S1", "S2", "S3", "S4"})
        stored.push_back(Defined(Physical("_Ui", kU, CL_TYPE_L), name));
    const std::string path = Write(ProjectBytes({}, stored));

    for (const int answer : {rtl::IdYes, rtl::IdNo}) {
        SCOPED_TRACE(answer == rtl::IdYes ? "Yes" : "No");
        rtl::testing::FakeSeams seams;
        seams.Expect("Расхождение в описании физ. каналов!")
            .Expect("Очистить несовпадающие каналы ?", answer);
        ChannelTable = physical();
        // Makes the inserted channel look already defined, so the clearing after Yes has something
        // to remove.
        ChannelTable[2].Defined = 1;
        ChannelTable[2].Reserved66 = 3;
        LoadProject(path);

        // Two boxes in both runs: after Yes, S4 lands on the F channel at position 5 without a
        // further warning.
        ASSERT_EQ(seams.Boxes().size(), 2u);
        EXPECT_EQ(seams.Boxes()[0].caption, "Внимание");
        EXPECT_EQ(seams.Boxes()[0].icon, rtl::MsgIcon::Warning);
        EXPECT_EQ(seams.Boxes()[1].caption, "Внимание !");
        EXPECT_EQ(seams.Boxes()[1].buttons, rtl::MsgButtons::YesNo);
        EXPECT_EQ(seams.Boxes()[1].icon, rtl::MsgIcon::None);
        // Yes leaves position 2 empty and moves S2, S3 and S4 one place on. No merges each record
        // at its own position, so S2 sits on the F channel and position 5 gets nothing.
        const std::vector<std::string> names =
            answer == rtl::IdYes ? std::vector<std::string>{"S0", "S1", "", "S2", "S3", "S4"}
                                 : std::vector<std::string>{"S0", "S1", "S2", "S3", "S4", ""};
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(GetFixedText(ChannelTable[i].cov_nm), names[i]) << "channel " << i;
        if (answer == rtl::IdYes) {
            EXPECT_EQ(ChannelTable[2].Defined, 0);
            EXPECT_EQ(ChannelTable[2].Reserved66, 0);
        }
    }
}

// The clearing stops at min(R, last table position); a mismatch at or past
// it shows the warning alone.
TEST_F(ProjectFileTest, MismatchPastTheClearingBoundWarnsWithoutAsking) {
    ChannelTable = {Physical("_Ui", kU, CL_TYPE_L), Physical("Fdd", kF, CL_TYPE_L, 0, 1),
                    Physical("Fdd", kF, CL_TYPE_L, 0, 1)};
    const TavChannel s = Defined(Physical("_Ui", kU, CL_TYPE_L), "S");
    seams_.Expect("Расхождение").Expect("Очистить", rtl::IdYes);
    // R = 2: the question comes at position 1, whose clearing reaches the bound.
    LoadProject(Write(ProjectBytes({}, {s, s})));
    // With two records and last position 2 the bound is 2, so the mismatch at position 1 is asked
    // about. Yes clears that channel, and its record moves on to position 2, an F channel as well,
    // where it is taken.
    EXPECT_EQ(ChannelTable[1].Defined, 0);
    EXPECT_EQ(GetFixedText(ChannelTable[2].cov_nm), "S");

    // At the last table position the warning comes alone.
    rtl::testing::FakeSeams seams;
    seams.Expect("Расхождение");
    ChannelTable = {Physical("_Ui", kU, CL_TYPE_L), Physical("_Ui", kU, CL_TYPE_L),
                    Physical("Fdd", kF, CL_TYPE_L, 0, 1)};
    // With three records the bound is still the last position, 2. The mismatch sits exactly there,
    // so no question follows and the record is merged in spite of it.
    LoadProject(Write(ProjectBytes({}, {s, s, s})));
    EXPECT_EQ(seams.Boxes().size(), 1u);
    EXPECT_EQ(GetFixedText(ChannelTable[2].cov_nm), "S");
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheModifiedFlagAndTellsTheFile) {
    ChannelTable = {Physical("_Ui", kU, CL_TYPE_L)};
    ProjectModified = 1;
    // The directory does not exist, so the file cannot be created, and the failure comes back as a
    // box and a false result.
    const std::string path = dir_.File("no such dir/p._cl");
    seams_.Expect("Ошибка при записи файла " + path + "!");
    EXPECT_FALSE(SaveProject(path));
    EXPECT_EQ(ProjectModified, 1);
    EXPECT_EQ(seams_.Boxes().at(0).caption, "Ошибка!");

    // A poll entry that is no number: the conversion error, nothing written.
    const std::string old = dir_.Write("old._cl", "old bytes");
    *PollOrderList = {"1", "x"};
    // The poll entries are turned into numbers before the target file is touched, so the exception
    // leaves the old project intact. In the reverse order a bad entry would cost the user the
    // file.
    EXPECT_THROW(SaveProject(old), rtl::EConvertError);
    EXPECT_EQ(rtl::ReadWholeFile(old), "old bytes");
    EXPECT_EQ(ProjectModified, 1);
}

// The demo configuration: read as the configuration loader reads it, with no
// box at all, and its saved project comes back byte for byte.
TEST(DemoConfiguration, LoadsCleanAndItsProjectRoundTrips) {
    // This test does not use the fixture, so it resets the globals itself, here and again at its
    // end.
    ResetGlobalsForTests();
    rtl::testing::FakeSeams seams;
    const std::string demo = std::string(TAV_SOURCE_DIR) + "/examples/demo";
    const std::string config = demo + "/config/";
    // Has to be set before the ini is used, because the directory entries in it are expanded
    // through this variable.
    ASSERT_EQ(setenv("TAVDEMO", demo.c_str(), 1), 0);
    BmpFileList = std::make_unique<StringList>();
    PollOrderList = std::make_unique<StringList>();
    IniPath = config + "tavdemo.ini";
    ConfigDir = config;
    SensorDBDir = config + "datdb/";

    // The ini's directories go through TAVDEMO.
    const rtl::IniFile ini(IniPath);
    EXPECT_EQ(ExpandEnvVars(ini.ReadString("Channels", "CLINK_CFG_DIR", "")), ConfigDir);
    EXPECT_EQ(ExpandEnvVars(ini.ReadString("Channels", "CLINK_DATDB_DIR", "")), SensorDBDir);

    // The project comes last: LoadProject merges into the channels already in ChannelTable, so the
    // objects, equivalents, settings and physical channels must be in place first.
    ASSERT_TRUE(ReadMeasObjects(ConfigDir + "TAV_IObj.cfg"));
    ASSERT_TRUE(ReadEquivalents(ConfigDir + "TAV_Eqv.cfg"));
    ASSERT_EQ(ReadIniSettings(), 1);
    ReadPhysChannels(ConfigDir + "TAV_FChn.cfg");
    // LoadProject replaces poll entries above this count with "0", so the count has to be right
    // before the load. If it were still 0, the stored entries 1 to 6 would all be lost.
    CurrentChannelCount = 0;
    for (const TavChannel& ch : ChannelTable)
        CurrentChannelCount += GetFixedText(ch.GR_NAME).find("Ui") != std::string::npos;
    LoadProject(config + "demo._cl");

    EXPECT_TRUE(seams.Boxes().empty()) << ::testing::PrintToString(seams.Boxes());
    EXPECT_EQ(MeasObjectTable.size(), 5u);
    EXPECT_EQ(EquivTable.size(), 5u);
    EXPECT_EQ(SpecialMeasObject.SIGN, "D");
    EXPECT_EQ(BmpFileList->size(), 2u);
    EXPECT_EQ(LogChannelCount, 40);
    ASSERT_EQ(ChannelTable.size(), 32u);
    EXPECT_EQ(CurrentChannelCount, 6);
    EXPECT_EQ(ReqListLength, 8);
    // Six channels and two zeros fill the required length of 8, in the stored order and not the
    // default one.
    EXPECT_EQ(*PollOrderList, (StringList{"3", "1", "2", "4", "5", "6", "0", "0"}));
    // The in/out choices the project stores are re-applied to the names.
    EXPECT_EQ(GetFixedText(ChannelTable[7].GR_NAME), "_UiO");
    EXPECT_EQ(GetFixedText(ChannelTable[26].GR_NAME), "_DiO");
    // Every type a group name can give is there.
    std::vector<bool> seen(19);
    for (const TavChannel& ch : ChannelTable)
        seen.at(ch.c_type) = true;
    for (int type : {CL_TYPE_NOT, CL_TYPE_DIR, CL_TYPE_L, CL_TYPE_D_OUT, CL_TYPE_D_INP, CL_TYPE_A_OUT,
                     CL_TYPE_RTD_TC, CL_TYPE_DIR_OUT})
        EXPECT_TRUE(seen[type]) << "type " << type;

    rtl::testing::TempDir dir;
    ASSERT_TRUE(SaveProject(dir.File("demo._cl")));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
    EXPECT_TRUE(rtl::ReadWholeFile(dir.File("demo._cl")) == rtl::ReadWholeFile(config + "demo._cl"));

    // Every object has its sensor file, already in the order the store keeps.
    ResetSensorDB();
    LoadSensorDB();
    EXPECT_TRUE(seams.Boxes().empty()) << ::testing::PrintToString(seams.Boxes());
    // Sensor lists and objects are matched by position, so the counts must agree before the loop
    // uses one index for both.
    ASSERT_EQ(SensorDB.size(), MeasObjectTable.size());
    for (std::size_t i = 0; i < SensorDB.size(); ++i) {
        std::string bytes;
        // Joins the loaded records back into one byte string. It equals the file only if no record
        // was dropped, changed or moved while loading.
        for (const DatchikInfo& r : SensorDB[i])
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        EXPECT_FALSE(SensorDB[i].empty());
        EXPECT_TRUE(bytes == rtl::ReadWholeFile(MeasObjectTable[i].DB_FILE)) << MeasObjectTable[i].DB_FILE;
    }
    // The sensor lists and the environment variable belong to the whole process, so they are
    // removed before later tests run.
    SensorDB.clear();
    unsetenv("TAVDEMO");
    ResetGlobalsForTests();
}

} // namespace
