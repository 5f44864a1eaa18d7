// The channel record defaults, the fixed-width text fields, the program-wide
// state at load and the measured-object table routines.
#include <gtest/gtest.h>

#include "platform/rtl/Except.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/HeaderConstants.h"
#include <array>
#include <bit>
#include <cstring>

namespace {

// Fills three fields and leaves the rest at their defaults. The sort key comes before the id, so
// Obj("first", 5, 0x01020304) has SHOW_ORD 5, and a call with two arguments gives OBJ_ID 0.
IzmObjInfo Obj(const char* name, int32_t showOrd, int32_t id = 0) {
    IzmObjInfo o;
    o.NAME = name;
    o.SHOW_ORD = showOrd;
    o.OBJ_ID = id;
    return o;
}

// The globals belong to the whole process, so they are reset on both sides of a test. The reset in
// TearDown also matters to GlobalsAtLoad below, which has no fixture and expects unchanged values
// at its start.
class GlobalsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGlobalsForTests(); }
    void TearDown() override { ResetGlobalsForTests(); }
};

// Writes v low byte first, as the record lies in memory on a little-endian machine: 0x01020304 at
// 144 becomes 04 03 02 01 in bytes 144 to 147.
void Put32(std::array<unsigned char, 352>& b, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<unsigned char>(v >> (8 * k));
}

// Same byte order over eight bytes. It takes the bit pattern of a double: for -999999.0 the low
// four bytes are zero and the last four are 7E 84 2E C1.
void Put64(std::array<unsigned char, 352>& b, std::size_t at, uint64_t v) {
    for (int k = 0; k < 8; ++k)
        b[at + k] = static_cast<unsigned char>(v >> (8 * k));
}

TEST_F(GlobalsTest, DefaultChannelBytes) {
    // The entry at index 0 has the higher SHOW_ORD on purpose: the default channel must take its
    // object id by position in the table, not by display order.
    MeasObjectTable = {Obj("first", 5, 0x01020304), Obj("second", 1, 77)};

    // The braces zero the array, so a byte not set below is expected to be 0. That covers unused
    // fields, the tail of text fields and any padding.
    std::array<unsigned char, 352> expected{};
    expected[0] = 255; // FILE_N
    expected[1] = 255;
    Put32(expected, 20, 0xFFFFFFFF);         // N_GR
    expected[24] = 255;                      // FRAME_N
    Put32(expected, 28, 0xFFFFFFFF);         // EqvIndex
    Put32(expected, 32, 0xFFFFFFFF);         // EqvUnitsIndex
    Put64(expected, 40, 0xC12E847E00000000); // MIN  -999999.0
    Put64(expected, 48, 0xC12E847E00000000); // MAX
    expected[99] = 255;
    expected[100] = 255;
    Put32(expected, 144, 0x01020304);      // MeasObjectId of the first entry
    std::memcpy(&expected[158], "0-0", 3); // IconRef
    Put32(expected, 240, 0xFFFFFFFF);      // C_ID
    Put32(expected, 244, 0xFFFFFFFF);      // _ID_RES
    Put32(expected, 248, 0xFFFFFFFF);      // _N_TABLE

    const TavChannel c = MakeDefaultChannel();
    std::array<unsigned char, 352> actual;
    // Needs sizeof(TavChannel) to be 352, the size of both arrays. A change to the record's layout
    // means revising the offsets above as well.
    std::memcpy(actual.data(), &c, sizeof c);
    // EXPECT rather than ASSERT lets one run report each wrong offset, which shows whether a
    // single field or everything after it has shifted.
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "byte " << i;
}

TEST_F(GlobalsTest, DefaultChannelNeedsAMeasuredObject) {
    // SetUp has emptied MeasObjectTable, so there is no first entry to take MeasObjectId from, and
    // the call throws instead of returning a record.
    EXPECT_THROW(MakeDefaultChannel(), rtl::ERangeError);
}

TEST_F(GlobalsTest, FixedTextIsCutAndZeroFilled) {
    char field[5];
    // The x bytes make untouched positions visible. Without them a missing zero fill could pass by
    // chance.
    std::memset(field, 'x', sizeof field);
    PutFixedText(field, "abcdefg");
    // The explicit length 5 keeps the NUL in the comparison. Five bytes hold four characters and
    // the terminator, so "abcdefg" is cut to "abcd".
    EXPECT_EQ(std::string(field, 5), std::string("abcd\0", 5));
    EXPECT_EQ(GetFixedText(field), "abcd");

    // Written over "abcd", so the old c and d must be cleared, not just followed by a new
    // terminator.
    PutFixedText(field, "ab");
    EXPECT_EQ(std::string(field, 5), std::string("ab\0\0\0", 5));
    EXPECT_EQ(GetFixedText(field), "ab");

    PutFixedText(field, "");
    EXPECT_EQ(std::string(field, 5), std::string(5, '\0'));

    // A field read from a file may lack its NUL: reading stops at its end.
    const char full[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(GetFixedText(full), "wxyz");
}

// The values the library has when loaded, checked at start and after a reset.
void ExpectAtLoadState() {
    EXPECT_TRUE(ChannelTable.empty());
    EXPECT_TRUE(MeasObjectTable.empty());
    EXPECT_TRUE(EquivTable.empty());
    EXPECT_TRUE(SpecSymbolTable.empty());
    EXPECT_TRUE(SpecialMeasObject.NAME.empty());
    EXPECT_EQ(SpecialMeasObject.OBJ_ID, 0);
    EXPECT_TRUE(SpecialMeasObject.FRAMES_IN.empty());
    EXPECT_EQ(SpecSymbolPrefix, "^");
    for (const AnsiString* s :
         {&ProjectPath, &IniPath, &ExportPath, &AdcExportPath, &ConfigDir, &SensorDBDir, &PhysChannelsPath})
        EXPECT_TRUE(s->empty());
    EXPECT_EQ(LogChannelCount, 0);
    EXPECT_EQ(CurrentChannelCount, 0);
    EXPECT_EQ(ReqListLength, 0);
    EXPECT_EQ(AdcZeroCorrection, 0);
    EXPECT_EQ(UsePriorityTable, 0);
    EXPECT_EQ(PollOrderList, nullptr);
    EXPECT_EQ(BmpFileList, nullptr);
    EXPECT_EQ(UiScaleFactor, 0.0f);
    // The comparison is on raw bytes, so a field missing from the list of checks here is still
    // covered for the clipboard record.
    const TavChannel zero = ZeroChannel();
    EXPECT_EQ(std::memcmp(&ChannelClipboard, &zero, sizeof zero), 0);
    EXPECT_EQ(ChannelClipboardFilled, 0);
    EXPECT_EQ(ProjectModified, 0);
}

// A plain TEST, because the fixture's SetUp would reset the globals before the first check and
// hide a wrong initial value.
TEST(GlobalsAtLoad, InitialValuesAndReset) {
    {
        // The inner braces end this trace before the second check, so a failure after the reset is
        // not also labelled "at load".
        SCOPED_TRACE("at load");
        ExpectAtLoadState();
    }
    // From here to the reset, every variable that ExpectAtLoadState looks at gets a different
    // value. A global added to that check needs a line here too, or the second check proves
    // nothing about it.
    ChannelTable.resize(3);
    MeasObjectTable = {Obj("a", 1)};
    SpecialMeasObject = Obj("d", 4, 9);
    SpecialMeasObject.FRAMES_IN = {"1-2"};
    EquivTable.resize(2);
    SpecSymbolTable.resize(1);
    SpecSymbolPrefix = "#";
    ProjectPath = IniPath = ExportPath = AdcExportPath = "p";
    ConfigDir = SensorDBDir = PhysChannelsPath = "d/";
    LogChannelCount = CurrentChannelCount = ReqListLength = 5;
    AdcZeroCorrection = UsePriorityTable = 1;
    PollOrderList = std::make_unique<StringList>(StringList{"1"});
    // An empty list is enough, since the later check is that the pointer itself is null again.
    BmpFileList = std::make_unique<StringList>();
    UiScaleFactor = 1.0f;
    ChannelClipboard.Defined = 1;
    ChannelClipboardFilled = ProjectModified = 1;

    ResetGlobalsForTests();
    SCOPED_TRACE("after reset");
    ExpectAtLoadState();
}

// Input pairs are NAME and SHOW_ORD, in table order before the sort; expected holds the names
// afterwards.
struct SortCase {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> input;
    std::vector<const char*> expected;
};

// Pins how ties come out, which is not the order of a stable sort. With A3 B1 C3 D2, B changes
// places with A, then D with A, giving B D C A; a stable sort would give B D A C. Replacing the
// routine with std::stable_sort would fail here. The negative keys would land after P if compared
// as unsigned.
TEST_F(GlobalsTest, SortMeasObjectsExchangeOrder) {
    const SortCase cases[] = {
        {"equal keys carried past each other", {{"A", 2}, {"B", 2}, {"C", 1}}, {"C", "B", "A"}},
        {"all equal stay", {{"A", 1}, {"B", 1}, {"C", 1}}, {"A", "B", "C"}},
        {"not the stable order", {{"A", 3}, {"B", 1}, {"C", 3}, {"D", 2}}, {"B", "D", "C", "A"}},
        {"signed keys", {{"P", 5}, {"N", -1}, {"M", -3}}, {"M", "N", "P"}},
        {"single", {{"A", 7}}, {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the rows of the previous case would be sorted together with the new ones.
        MeasObjectTable.clear();
        for (const auto& [name, ord] : c.input)
            MeasObjectTable.push_back(Obj(name, ord));
        SortMeasObjects();
        std::vector<AnsiString> names;
        for (const auto& o : MeasObjectTable)
            names.push_back(o.NAME);
        EXPECT_EQ(names, std::vector<AnsiString>(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(GlobalsTest, SortMovesWholeRecords) {
    MeasObjectTable = {Obj("late", 9, 90), Obj("early", 1, 10)};
    // The lists are attached to the record that has to move from index 0 to 1. They must follow
    // it, and none may stay behind at index 0, which the last check covers.
    MeasObjectTable[0].ExtEdNames = {"kPa"};
    MeasObjectTable[0].FRAMES_OUT = {"1-3", "1-4"};
    SortMeasObjects();
    ASSERT_EQ(MeasObjectTable.size(), 2u);
    EXPECT_EQ(MeasObjectTable[1].NAME, "late");
    EXPECT_EQ(MeasObjectTable[1].OBJ_ID, 90);
    EXPECT_EQ(MeasObjectTable[1].ExtEdNames, StringList{"kPa"});
    EXPECT_EQ(MeasObjectTable[1].FRAMES_OUT, (StringList{"1-3", "1-4"}));
    EXPECT_TRUE(MeasObjectTable[0].ExtEdNames.empty());
}

TEST_F(GlobalsTest, FindAndIdAt) {
    SortMeasObjects(); // nothing to sort
    EXPECT_EQ(FindMeasObjectIndex(0), -1);
    EXPECT_EQ(MeasObjectIdAt(0), -1);

    // Both lookups report failure with -1, so the result of a failed search can be passed straight
    // to MeasObjectIdAt and yields -1 again.
    MeasObjectTable = {Obj("a", 0, 10), Obj("b", 0, 20), Obj("c", 0, 10)};
    EXPECT_EQ(FindMeasObjectIndex(10), 0); // the first of two equal ids
    EXPECT_EQ(FindMeasObjectIndex(20), 1);
    EXPECT_EQ(FindMeasObjectIndex(30), -1);
    EXPECT_EQ(MeasObjectIdAt(-1), -1);
    EXPECT_EQ(MeasObjectIdAt(0), 10);
    EXPECT_EQ(MeasObjectIdAt(2), 10);
    EXPECT_EQ(MeasObjectIdAt(3), -1);
}

TEST(HeaderConstantsTest, Values) {
    const auto& h = HeaderConstants();
    EXPECT_EQ(h.ProgramVersion, "2.1");
    // Pins the exact float. The next check compares with 1.2245 narrowed to float, because the
    // double 1.2245 is a different value and would not compare equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(h.LargeFontScale), 0x3F9CBC6Au);
    EXPECT_EQ(h.LargeFontScale, static_cast<float>(1.2245));
    EXPECT_EQ(h.ChannelTypeNames[0], "CL_TYPE_NOT");
    EXPECT_EQ(h.ChannelTypeNames[7], "CL_TYPE_R2RC_NZ");
    EXPECT_EQ(h.ChannelTypeNames[17], "CL_TYPE_RTD_TC");
    EXPECT_EQ(h.ChannelTypeNames[18], "CL_TYPE_DIR_OUT");
    EXPECT_EQ(h.CompareOpTexts, (std::array<AnsiString, 5>{">", "<", "=", ">=", "<="}));
    // The constants hold cp1251 bytes, so the literals are converted before comparing.
    EXPECT_EQ(h.NoOpText, rtl::cp1251("нет"));
    EXPECT_EQ(h.AllItemsText, rtl::cp1251("все"));
    EXPECT_EQ(h.UnsetValueText, rtl::cp1251("не задан"));

    // "CL_TYPE_DIR" is also the beginning of "CL_TYPE_DIR_OUT"; the results 1 and 18 show that the
    // whole name is matched. Case counts, and an unknown or empty name gives -1.
    EXPECT_EQ(ChannelTypeIndex("CL_TYPE_DIR"), 1);
    EXPECT_EQ(ChannelTypeIndex("CL_TYPE_DIR_OUT"), 18);
    EXPECT_EQ(ChannelTypeIndex("cl_type_dir"), -1);
    EXPECT_EQ(ChannelTypeIndex(""), -1);
}

} // namespace
