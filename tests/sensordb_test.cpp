// The sensor database store: loading raw record files, the name order and the
// duplicate rule of inserting, deleting, and saving with its directory question.
#include <gtest/gtest.h>

#include "platform/rtl/Seams.h"
#include "platform/rtl/Text.h"
#include "tavconf/project/Globals.h"
#include "tavconf/sensordb/SensorDB.h"
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using rtl::cp1251;

namespace {

// Starts from a zeroed record, so that bytes no test sets are the same on both sides of a byte
// comparison. The name is given in UTF-8 and stored in Windows-1251. ObjId 7 is not the id of an
// object added by these tests; records belong to a group by its index.
DatchikInfo Rec(const std::string& utf8Name, int32_t eqv, double koeff = 0.0) {
    DatchikInfo r = ZeroSensorRecord();
    r.ObjId = 7;
    SetSensorName(r, cp1251(utf8Name));
    r.EqvIndex = eqv;
    r.Koeff = koeff;
    return r;
}

// Gives the exact content of a database file: the records one after another, with no header or
// separator. An empty vector may have a null data pointer, so the copy is skipped for it.
std::string Bytes(const std::vector<DatchikInfo>& records) {
    std::string s(records.size() * sizeof(DatchikInfo), '\0');
    if (!records.empty()) std::memcpy(s.data(), records.data(), s.size());
    return s;
}

// Returns the names of one group in stored order, in UTF-8 so that they can be compared with
// literals.
std::vector<std::string> Names(int group) {
    std::vector<std::string> names;
    for (const DatchikInfo& r : SensorDB[group])
        names.push_back(rtl::Cp1251ToUtf8(SensorName(r)));
    return names;
}

class SensorStore : public ::testing::Test {
  protected:
    // Gives each test empty tables, its own directory and a message handler that records boxes
    // instead of showing them. The executable name is set because the question about a missing
    // directory takes its caption from it.
    void SetUp() override {
        ResetGlobalsForTests();
        SensorDB.clear();
        rtl::SetExeNameForTests("/opt/host/tavhost.exe");
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/sensordb_test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The handler holds a pointer to this fixture, so TearDown must put the old one back
        // before the fixture is gone.
        saved_ = rtl::SetMessageHandler([this](const rtl::MessageRequest& m) {
            boxes_.push_back(m);
            // Without a scripted answer each box gets Ok, which is neither Yes nor No; tests that
            // reach the directory question set answer_ first.
            return answer_ ? answer_(m) : int(rtl::IdOk);
        });
    }
    void TearDown() override {
        rtl::SetMessageHandler(saved_);
        rtl::SetExeNameForTests("");
        SensorDB.clear();
        ResetGlobalsForTests();
        fs::remove_all(dir_);
    }

    // A measured object whose file is `relPath` under the test directory.
    void AddObject(const std::string& relPath) {
        IzmObjInfo o;
        // Ids count from 1 while groups in SensorDB count from 0, so the first object has id 1 and
        // group 0. Objects are added before ResetSensorDB, which makes one group for each of them.
        o.OBJ_ID = static_cast<int32_t>(MeasObjectTable.size()) + 1;
        o.DB_FILE = (dir_ / relPath).string();
        MeasObjectTable.push_back(o);
    }
    void WriteFile(const std::string& relPath, const std::string& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the code under test opens the file.
        std::ofstream(dir_ / relPath, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& relPath) {
        // A missing file reads as an empty string, so tests that need the difference check for the
        // file itself as well.
        std::ifstream in(dir_ / relPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::vector<rtl::MessageRequest> boxes_;
    std::function<int(const rtl::MessageRequest&)> answer_;
    rtl::MessageHandler saved_;
};

const char* const kDuplicateText = "Датчик с таким именем и эквивалентом уже содержится в базе!";

// The name field has 36 bytes: setting a name keeps at most 35 characters and a NUL, so 40 letters
// become 35. Reading accepts a field with no NUL and stops at its end, giving 36 letters.
TEST(SensorRecord, NameFieldIsBoundedAndCut) {
    DatchikInfo r = ZeroSensorRecord();
    SetSensorName(r, std::string(40, 'N'));
    EXPECT_EQ(SensorName(r), std::string(35, 'N'));
    EXPECT_EQ(r.DName[35], '\0');

    std::memset(r.DName, 'M', sizeof r.DName); // no NUL anywhere in the field
    r.IzmMin = 1.5;                            // the byte after the field is not part of the name
    EXPECT_EQ(SensorName(r), std::string(36, 'M'));
}

// A record takes 152 bytes. So 151 bytes hold none, and two records plus one byte hold two; the
// incomplete tail is dropped without a message.
TEST_F(SensorStore, FileSizesGiveWholeRecordsOnly) {
    const std::vector<DatchikInfo> two = {Rec("A", 0), Rec("B", 0)};
    struct Case {
        std::string bytes;
        std::size_t records;
    } cases[] = {
        {"", 0},
        {Bytes(two).substr(0, 151), 0},
        {Bytes(two) + Bytes({Rec("C", 0)}).substr(0, 1), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        // Each case starts with an empty object table, so that its object is again group 0.
        MeasObjectTable.clear();
        boxes_.clear();
        AddObject("obj.dat");
        WriteFile("obj.dat", c.bytes);
        ResetSensorDB();
        LoadSensorDB();
        ASSERT_EQ(SensorDB.size(), 1u);
        EXPECT_EQ(SensorDB[0].size(), c.records);
        EXPECT_TRUE(boxes_.empty());
    }
}

TEST_F(SensorStore, MissingFileIsReportedAndLoadingGoesOn) {
    AddObject("missing.dat");
    AddObject("present.dat");
    WriteFile("present.dat", Bytes({Rec("A", 0)}));
    ResetSensorDB();
    LoadSensorDB();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text,
              cp1251("Не найден файл ") + (dir_ / "missing.dat").string() + cp1251(" для загрузки БД!"));
    EXPECT_EQ(boxes_[0].caption, cp1251("Ошибка!"));
    EXPECT_EQ(boxes_[0].buttons, rtl::MsgButtons::Ok);
    // The missing file leaves its group empty but in place, so the second object's records still
    // land in group 1.
    EXPECT_TRUE(SensorDB[0].empty());
    EXPECT_EQ(SensorDB[1].size(), 1u);
}

TEST_F(SensorStore, UnsortedFileLoadsSortedAndSavesSortedWithItsOwnBytes) {
    std::vector<DatchikInfo> file = {Rec("Cc", 0), Rec("Aa", 0), Rec("Bb", 0)};
    // Alignment, reserved and after-NUL bytes travel with their record.
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i].Align84[1] = static_cast<uint8_t>(0xA0 + i);
        file[i].Reserved96[55] = static_cast<uint8_t>(0xB0 + i);
        // Both positions lie after the NUL of a two-letter name. Position 35 matters most:
        // inserting must cut a name only if it has no NUL, since zeroing the last byte every time
        // would lose this value.
        file[i].DName[30] = static_cast<char>('x' + i);
        file[i].DName[35] = static_cast<char>('X' + i);
    }
    AddObject("obj.dat");
    WriteFile("obj.dat", Bytes(file));
    ResetSensorDB();
    LoadSensorDB();
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Aa", "Bb", "Cc"}));

    ASSERT_EQ(SaveSensorDB(), SaveOutcome::Saved);
    // Loading sorts and saving writes the stored order, so the file changes from Cc, Aa, Bb to Aa,
    // Bb, Cc, with each record's bytes unchanged.
    EXPECT_EQ(ReadFile("obj.dat"), Bytes({file[1], file[2], file[0]}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SensorStore, DuplicateInFileKeepsTheFirstWithOneMessageEach) {
    AddObject("obj.dat");
    // The three spellings of "Dup" are equal when Latin case is ignored and share equivalent 2.
    // The coefficients tell them apart: 1.0 must stay, while 2.0 and 3.0 are refused with a box
    // each.
    WriteFile("obj.dat",
              Bytes({Rec("Dup", 2, 1.0), Rec("dUP", 2, 2.0), Rec("Other", 2), Rec("DUP", 2, 3.0)}));
    ResetSensorDB();
    LoadSensorDB();
    ASSERT_EQ(SensorDB[0].size(), 2u);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Dup", "Other"}));
    EXPECT_EQ(SensorDB[0][0].Koeff, 1.0);
    ASSERT_EQ(boxes_.size(), 2u);
    for (const rtl::MessageRequest& m : boxes_) {
        EXPECT_EQ(m.text, cp1251(kDuplicateText));
        EXPECT_EQ(m.caption, cp1251("Ошибка"));
        EXPECT_EQ(m.buttons, rtl::MsgButtons::Ok);
    }
}

// The order is case-sensitive and compares bytes as unsigned: "B" (0x42) comes before "b" (0x62),
// and Ё (0xA8) and ё (0xB8) come before Я (0xDF) and б (0xE1). Signed bytes would put all the
// Cyrillic names before the Latin ones.
TEST_F(SensorStore, NameOrderIsUnsignedCp1251Bytes) {
    AddObject("obj.dat");
    ResetSensorDB();
    // Distinct equivalents, so names that are equal ignoring case are kept.
    const char* inserted[] = {"яблоко", "Яблоко", "abc", "ёж", "Ab", "ABC", "Ёж", "Abc", "б", "z"};
    int eqv = 0;
    for (const char* name : inserted)
        ASSERT_TRUE(InsertSensorRecord(0, Rec(name, eqv++)));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"ABC", "Ab", "Abc", "abc", "z", "Ёж", "ёж", "Яблоко", "б",
                                                  "яблоко"}));
}

// Two rules meet here: the order respects case, while the duplicate check ignores Latin case and
// stops where the new record belongs. Whether a pair counts as a duplicate therefore depends on
// which of the two came first.
TEST_F(SensorStore, DuplicateRuleLooksOnlyUpToTheInsertionPlace) {
    AddObject("obj.dat");
    ResetSensorDB();
    InsertSensorRecord(0, Rec("Abd", 0));
    InsertSensorRecord(0, Rec("abc", 0));
    // "ABC" belongs before "Abd", so the search stops at once and does not reach the "abc" further
    // on. Both records stay, although they differ only in case.
    ASSERT_TRUE(InsertSensorRecord(0, Rec("ABC", 0)));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"ABC", "Abd", "abc"}));
    EXPECT_TRUE(boxes_.empty());

    // "abc" sorts after the "ABC" at the front, so this time the search passes the record with the
    // equal name and equivalent and refuses the new one.
    EXPECT_FALSE(InsertSensorRecord(0, Rec("abc", 0)));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"ABC", "Abd", "abc"}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, cp1251(kDuplicateText));

    // A present "abc" that stands after the place of "ABC" is not met.
    SensorDB[0].clear();
    InsertSensorRecord(0, Rec("B", 0));
    InsertSensorRecord(0, Rec("abc", 0));
    EXPECT_TRUE(InsertSensorRecord(0, Rec("ABC", 0)));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"ABC", "B", "abc"}));

    // Cyrillic letters are not folded.
    EXPECT_TRUE(InsertSensorRecord(0, Rec("Датчик", 0)));
    EXPECT_TRUE(InsertSensorRecord(0, Rec("датчик", 0)));
    EXPECT_FALSE(InsertSensorRecord(0, Rec("Датчик", 0)));
}

TEST_F(SensorStore, SameNameOtherEquivalentGoesAfterAndOneRecordSurvivesRefusal) {
    AddObject("obj.dat");
    ResetSensorDB();
    ASSERT_TRUE(InsertSensorRecord(0, Rec("T", 1)));
    EXPECT_FALSE(InsertSensorRecord(0, Rec("t", 1)));
    ASSERT_EQ(SensorDB[0].size(), 1u);
    EXPECT_EQ(SensorDB[0][0].EqvIndex, 1);
    // The same name with another equivalent is no duplicate. It goes after the records with an
    // equal name whatever its number, so equivalent 1 stays ahead of 0.
    ASSERT_TRUE(InsertSensorRecord(0, Rec("T", 0)));
    ASSERT_EQ(SensorDB[0].size(), 2u);
    EXPECT_EQ(SensorDB[0][0].EqvIndex, 1);
    EXPECT_EQ(SensorDB[0][1].EqvIndex, 0);
}

TEST_F(SensorStore, NameWithoutNulIsCutOnInsert) {
    AddObject("obj.dat");
    DatchikInfo full = Rec("", 0);
    std::memset(full.DName, 'N', sizeof full.DName);
    WriteFile("obj.dat", Bytes({full}));
    ResetSensorDB();
    LoadSensorDB();
    ASSERT_EQ(SensorDB[0].size(), 1u);
    EXPECT_EQ(SensorName(SensorDB[0][0]), std::string(35, 'N'));
    // The small letters sort after the stored capitals, so the search meets the stored record. It
    // counts as equal only because that name was cut from 36 letters to 35.
    EXPECT_FALSE(InsertSensorRecord(0, Rec(std::string(35, 'n'), 0))) << "the cut name is the stored name";
}

TEST_F(SensorStore, DeleteRemovesOnePosition) {
    AddObject("obj.dat");
    ResetSensorDB();
    for (const char* n : {"A", "B", "C"})
        InsertSensorRecord(0, Rec(n, 0));
    DeleteSensorRecord(0, 1);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "C"}));
    // Later records move down after a deletion: with "B" gone, position 1 holds "C".
    DeleteSensorRecord(0, 1);
    DeleteSensorRecord(0, 0);
    EXPECT_TRUE(SensorDB[0].empty());
}

TEST_F(SensorStore, SaveRewritesEveryFileAndNoObjectsWritesNothing) {
    EXPECT_EQ(SaveSensorDB(), SaveOutcome::Saved);
    EXPECT_TRUE(fs::is_empty(dir_));

    AddObject("a.dat");
    AddObject("b.dat");
    // An old file must be replaced even if its object has no records; otherwise deleted sensors
    // would come back at the next load.
    WriteFile("b.dat", "stale bytes");
    ResetSensorDB();
    InsertSensorRecord(0, Rec("S", 0));
    ASSERT_EQ(SaveSensorDB(), SaveOutcome::Saved);
    EXPECT_EQ(ReadFile("a.dat"), Bytes({Rec("S", 0)}));
    EXPECT_TRUE(fs::exists(dir_ / "b.dat"));
    EXPECT_EQ(fs::file_size(dir_ / "b.dat"), 0u) << "an object without records gets an empty file";
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SensorStore, MissingDirectoryAnsweredYesIsCreated) {
    AddObject("db/a.dat");
    AddObject("db/b.dat");
    ResetSensorDB();
    InsertSensorRecord(1, Rec("S", 0));
    // Only the answer Yes lets the save go on to create the directory.
    answer_ = [](const rtl::MessageRequest&) { return int(rtl::IdYes); };
    ASSERT_EQ(SaveSensorDB(), SaveOutcome::Saved);
    ASSERT_EQ(boxes_.size(), 1u) << "one question for the shared directory";
    const std::string d = (dir_ / "db").string();
    EXPECT_EQ(boxes_[0].text, cp1251("Директория") + d + cp1251(" не найдена\rХотите ее создать?"));
    // The caption is the executable's name without its path and extension, from
    // "/opt/host/tavhost.exe".
    EXPECT_EQ(boxes_[0].caption, "tavhost");
    EXPECT_EQ(boxes_[0].buttons, rtl::MsgButtons::YesNo);
    EXPECT_EQ(boxes_[0].icon, rtl::MsgIcon::Question);
    EXPECT_EQ(ReadFile("db/a.dat"), "");
    EXPECT_EQ(ReadFile("db/b.dat"), Bytes({Rec("S", 0)}));
}

TEST_F(SensorStore, MissingDirectoryAnsweredNoTouchesNothing) {
    // The first object's directory exists; the second's does not, and is
    // still checked before the first file is written.
    AddObject("a.dat");
    AddObject("db/b.dat");
    WriteFile("a.dat", "old");
    ResetSensorDB();
    InsertSensorRecord(0, Rec("S", 0));
    answer_ = [](const rtl::MessageRequest&) { return int(rtl::IdNo); };
    // Refused means that the user said No; a directory or file that could not be written gives
    // Failed.
    EXPECT_EQ(SaveSensorDB(), SaveOutcome::Refused);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text,
              cp1251("Директория") + (dir_ / "db").string() + cp1251(" не найдена\rХотите ее создать?"));
    // The old content proves the order of work: the directories of all objects are settled first,
    // and only then is the first file written.
    EXPECT_EQ(ReadFile("a.dat"), "old");
    EXPECT_FALSE(fs::exists(dir_ / "db"));
}

TEST_F(SensorStore, FailuresAreReportedNotThrown) {
    // A directory two levels deep cannot be created in one step.
    AddObject("x/y/a.dat");
    AddObject("a.dat");
    WriteFile("a.dat", "old");
    ResetSensorDB();
    // The question needs a Yes to get as far as creating the directory, and the error box that
    // follows needs only Ok. The buttons tell the two apart.
    answer_ = [](const rtl::MessageRequest& m) {
        return m.buttons == rtl::MsgButtons::YesNo ? int(rtl::IdYes) : int(rtl::IdOk);
    };
    SaveOutcome saved = SaveOutcome::Saved;
    EXPECT_NO_THROW(saved = SaveSensorDB());
    EXPECT_EQ(saved, SaveOutcome::Failed);
    // The first box is the question and the second reports that the directory could not be
    // created, because its parent "x" does not exist.
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].text, cp1251("Не могу создать директорию: ") + (dir_ / "x/y").string());
    EXPECT_EQ(boxes_[1].icon, rtl::MsgIcon::Error);
    // The second object's directory exists, yet its file stays as it was: a failed directory stops
    // the save before any file is written.
    EXPECT_EQ(ReadFile("a.dat"), "old");

    // A file that cannot be replaced (a directory stands at its path).
    MeasObjectTable.clear();
    boxes_.clear();
    AddObject("blocked");
    // The parent directory exists, so no question is asked and the save reaches the writing step,
    // where it fails. That is why exactly one box is expected, an error.
    fs::create_directory(dir_ / "blocked");
    ResetSensorDB();
    EXPECT_NO_THROW(saved = SaveSensorDB());
    EXPECT_EQ(saved, SaveOutcome::Failed);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].icon, rtl::MsgIcon::Error);
    EXPECT_TRUE(fs::is_directory(dir_ / "blocked"));
}

} // namespace
