// The sensor filter: every comparison operator, the name modes, the
// equivalent and units conditions, and range conversion to base units.
#include <gtest/gtest.h>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "tavconf/project/Globals.h"
#include "tavconf/sensordb/SensorDB.h"
#include "tavconf/sensordb/SensorFilter.h"

using rtl::cp1251;

namespace {

// Marks a value that was never entered. The filter has no special case for it in comparisons: it
// takes part as the plain number -999999.
constexpr double Unset = -999999.0;

// The three flags are the expected results for 1 against 2, 2 against 2 and 3 against 2, with the
// record's value on the left. "нет" accepts everything. Operators are compared as exact text, so
// "=>", the upper-case "НЕТ" and "<> " with its trailing space are unknown and accept nothing.
TEST(CompareByOperator, EveryOperatorText) {
    struct Case {
        const char* op;
        bool less, equal, greater;
    } cases[] = {
        {"нет", true, true, true},    {"=", false, true, false},   {">", false, false, true},
        {">=", false, true, true},    {"<", true, false, false},   {"<=", true, true, false},
        {"", false, false, false},    {"=>", false, false, false}, {"НЕТ", false, false, false},
        {"<> ", false, false, false},
    };
    for (const Case& c : cases) {
        // The literals here are UTF-8 while the operators are kept in Windows-1251; unconverted,
        // "нет" would not be recognised.
        const rtl::AnsiString op = cp1251(c.op);
        SCOPED_TRACE(c.op);
        EXPECT_EQ(CompareByOperator(op, 1.0, 2.0), c.less);
        EXPECT_EQ(CompareByOperator(op, 2.0, 2.0), c.equal);
        EXPECT_EQ(CompareByOperator(op, 3.0, 2.0), c.greater);
    }
    EXPECT_TRUE(CompareByOperator("=", Unset, Unset));
    EXPECT_TRUE(CompareByOperator(">=", Unset, Unset));
}

// One measured object (id 7) with two extra units: 1 = km (x*1000 to m),
// 2 = dm (x/10); two equivalents: 0 with mV (x/1000 to V), 1 with mA in 4..20
// ((x-4)/16 to a fraction).
class SensorFilterTest : public ::testing::Test {
  protected:
    // The decimal separator and the tables are global, so they are set for each test and put back
    // in TearDown. Any test that changes a table gets a fresh one next time.
    void SetUp() override {
        saved_ = rtl::DecimalSeparator();
        rtl::SetDecimalSeparator('.');
        ResetGlobalsForTests();
        IzmObjInfo o;
        o.OBJ_ID = 7;
        // Unit n uses formula n-1, because unit 0 is the base unit and has no formula. So 2 in
        // unit 1 becomes 2*1000 = 2000, and 20000 in unit 2 becomes 20000/10 = 2000.
        o.ToBaseFormulas = {"x*1000", "x/10"};
        MeasObjectTable.push_back(o);
        EqvInfo e0, e1;
        e0.ToBaseFormulas = {"x/1000"};
        e1.ToBaseFormulas = {"(x-4)/16"};
        EquivTable = {e0, e1};
    }
    void TearDown() override {
        ResetGlobalsForTests();
        rtl::SetDecimalSeparator(saved_);
    }

    // Every condition off: all operators "нет", any equivalent, any units.
    static DBFilter OpenFilter() {
        DBFilter f;
        f.Values = ZeroSensorRecord();
        f.Values.ObjId = 7;
        // An index one past the last equivalent means "any equivalent". With two entries in the
        // table that is 2, so this must run after SetUp has filled the table.
        f.Values.EqvIndex = static_cast<int32_t>(EquivTable.size());
        f.Values.IzmEd = AnyUnitsIndex;
        f.Values.EqEd = AnyUnitsIndex;
        f.Values.IzmMin = f.Values.IzmMax = f.Values.EqMin = f.Values.EqMax = f.Values.Koeff = Unset;
        // Mode 2 ignores the name.
        f.NameMode = 2;
        f.IzmMinOp = f.IzmMaxOp = f.EqMinOp = f.EqMaxOp = f.KoeffOp = cp1251("нет");
        return f;
    }
    // Builds a record whose maximum is always its minimum plus 1, so a test can tell which of the
    // two fields was compared. The name "S" and object 7 are fixed; a test changes them afterwards
    // if it needs others.
    static DatchikInfo Sensor(int32_t izmEd, double izmMin, int32_t eqv = 0, int32_t eqEd = 0,
                              double eqMin = 0) {
        DatchikInfo r = ZeroSensorRecord();
        r.ObjId = 7;
        SetSensorName(r, "S");
        r.IzmEd = izmEd;
        r.IzmMin = izmMin;
        r.IzmMax = izmMin + 1;
        r.EqvIndex = eqv;
        r.EqEd = eqEd;
        r.EqMin = eqMin;
        r.EqMax = eqMin + 1;
        return r;
    }

    char saved_ = '.';
};

TEST_F(SensorFilterTest, NoFilterOrAnOpenFilterMatchesEveryRecord) {
    const DBFilter open = OpenFilter();
    // The last record uses measured unit 9 and signal unit 7, which have no formulas. It still
    // matches, because an open filter converts nothing and so does not look them up.
    const DatchikInfo records[] = {Sensor(0, 0), Sensor(1, Unset, 1, 1), Sensor(2, -5, 0, 0, Unset),
                                   Sensor(9, 1e9, 1, 7)};
    for (const DatchikInfo& r : records) {
        EXPECT_TRUE(SensorMatchesFilter(r, nullptr));
        EXPECT_TRUE(SensorMatchesFilter(r, &open));
    }
}

// Mode 0 looks for the text at the start of the name: "ab" finds "ABC" but not "xab", and a text
// longer than the name does not match. Mode 1 wants the whole name. Both ignore case for Latin
// letters only, so "да" does not find "Датчик". Mode 3 matches nothing.
TEST_F(SensorFilterTest, NameModes) {
    struct Case {
        uint8_t mode;
        const char* text;
        const char* name;
        bool match;
    } cases[] = {
        {0, "", "Любое имя", true}, {0, "ab", "ABC", true},     {0, "ab", "abd", true},
        {0, "ab", "xab", false},    {0, "abc", "ab", false},    {0, "Да", "Датчик", true},
        {0, "да", "Датчик", false}, {0, "ДА", "Датчик", false}, {1, "abc", "ABC", true},
        {1, "abc", "abcd", false},  {1, "", "", true},          {1, "Датчик", "датчик", false},
        {2, "zz", "abc", true},     {3, "", "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.name + " mode " + std::to_string(c.mode));
        DBFilter f = OpenFilter();
        f.NameMode = c.mode;
        // The text to look for sits in the name field of the filter's own record, so it has the
        // same length limit as a sensor name.
        SetSensorName(f.Values, cp1251(c.text));
        DatchikInfo r = Sensor(0, 0);
        SetSensorName(r, cp1251(c.name));
        EXPECT_EQ(SensorMatchesFilter(r, &f), c.match);
    }
}

TEST_F(SensorFilterTest, EmptyValueBoxComparesWithTheUnsetValue) {
    const DatchikInfo unset = Sensor(0, Unset);
    const DatchikInfo set = Sensor(0, 5);
    DBFilter f = OpenFilter();
    // An operator without a value is still applied, against -999999. With ">=" both records pass,
    // as 5 is greater; with "=" only the record whose own value is unset remains.
    f.IzmMinOp = ">=";
    EXPECT_TRUE(SensorMatchesFilter(unset, &f));
    EXPECT_TRUE(SensorMatchesFilter(set, &f));
    f.IzmMinOp = "=";
    EXPECT_TRUE(SensorMatchesFilter(unset, &f));
    EXPECT_FALSE(SensorMatchesFilter(set, &f));
}

// Pointers to members let one loop switch on a single operator and value at a time. For IzmMax,
// EqMin and EqMax the failing value is what the other end of the range holds, such as 10 for
// IzmMax, so a mix-up of minimum and maximum would show.
TEST_F(SensorFilterTest, EachComparisonTakesItsOwnField) {
    DatchikInfo r = Sensor(0, 10, 0, 0, 100); // IzmMax 11, EqMax 101
    r.Koeff = 2.5;
    struct Case {
        rtl::AnsiString DBFilter::*op;
        double DatchikInfo::*value;
        double pass, fail;
    } cases[] = {
        {&DBFilter::IzmMinOp, &DatchikInfo::IzmMin, 10, 10.5},
        {&DBFilter::IzmMaxOp, &DatchikInfo::IzmMax, 11, 10},
        {&DBFilter::EqMinOp, &DatchikInfo::EqMin, 100, 101},
        {&DBFilter::EqMaxOp, &DatchikInfo::EqMax, 101, 100},
        {&DBFilter::KoeffOp, &DatchikInfo::Koeff, 2.5, 2.4},
    };
    for (const Case& c : cases) {
        // A new filter for each case keeps the previous operator from staying on.
        DBFilter f = OpenFilter();
        f.*c.op = "=";
        f.Values.*c.value = c.pass;
        EXPECT_TRUE(SensorMatchesFilter(r, &f));
        f.Values.*c.value = c.fail;
        EXPECT_FALSE(SensorMatchesFilter(r, &f));
    }
}

TEST_F(SensorFilterTest, EquivalentAndUnitsConditions) {
    DBFilter f = OpenFilter();
    f.Values.EqvIndex = 1;
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 1), &f));
    EXPECT_FALSE(SensorMatchesFilter(Sensor(0, 0, 0), &f));

    f = OpenFilter();
    // Zero is a real condition here, the base unit, and not a way to say "any"; that takes
    // AnyUnitsIndex.
    f.Values.EqEd = 0;
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 1, 0), &f));
    EXPECT_FALSE(SensorMatchesFilter(Sensor(0, 0, 1, 1), &f));

    f = OpenFilter();
    f.Values.IzmEd = 2;
    EXPECT_TRUE(SensorMatchesFilter(Sensor(2, 0), &f));
    EXPECT_FALSE(SensorMatchesFilter(Sensor(1, 0), &f));
}

TEST_F(SensorFilterTest, MeasuredRangeInBaseUnits) {
    // A filter value with "any units" counts as being in base units already, so 1500 is used as it
    // stands while the record's value is converted.
    struct Case {
        bool base;
        int32_t filterEd;
        double filterMin;
        int32_t recordEd;
        double recordMin;
        bool match;
    } cases[] = {
        // Base units on, any units: each record converted by its own unit's formula.
        {true, AnyUnitsIndex, 1500, 1, 2, true},     // 2 km = 2000 m
        {true, AnyUnitsIndex, 1500, 1, 1, false},    // 1 km = 1000 m
        {true, AnyUnitsIndex, 1500, 2, 20000, true}, // 20000 dm = 2000 m
        {true, AnyUnitsIndex, 1500, 0, 2, false},    // base unit: compared as stored
        {true, AnyUnitsIndex, 1500, 0, 1600, true},
        // The filter's own value converted from its unit; then the units test applies.
        {true, 1, 1.5, 1, 2, true},      // 1.5 km vs 2 km
        {true, 1, 1.5, 2, 20000, false}, // passes the range, fails the units
        // Base units off: as stored, whatever the units.
        {false, AnyUnitsIndex, 1500, 1, 2, false},
        {false, AnyUnitsIndex, 1.5, 1, 2, true},
        {false, AnyUnitsIndex, 1.5, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " filter " << c.filterEd << ":" << c.filterMin
                                        << " record " << c.recordEd << ":" << c.recordMin);
        DBFilter f = OpenFilter();
        f.BaseIzm = c.base;
        f.Values.IzmEd = c.filterEd;
        f.Values.IzmMin = c.filterMin;
        f.IzmMinOp = ">=";
        // Both coefficients are 3. If the record's were put through the formula of unit 1 it would
        // become 3000, differ from the filter's 3, and the rows that should match would fail.
        f.KoeffOp = "="; // the coefficient is never converted
        f.Values.Koeff = 3;
        DatchikInfo r = Sensor(c.recordEd, c.recordMin);
        r.Koeff = 3;
        EXPECT_EQ(SensorMatchesFilter(r, &f), c.match);
    }
}

TEST_F(SensorFilterTest, SignalRangeInBaseUnitsUsesEachSidesEquivalent) {
    DBFilter f = OpenFilter();
    f.BaseEq = 1;
    // Exact equality works here because 500/1000 and (12-4)/16 both give exactly 0.5.
    f.EqMinOp = "=";
    f.Values.EqMin = 0.5;
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 0, 1, 500), &f)); // 500 mV = 0.5 V
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 1, 1, 12), &f));  // (12-4)/16
    // The same 500 under equivalent 1 becomes (500-4)/16 = 31, so the record's own equivalent
    // decides which formula is used.
    EXPECT_FALSE(SensorMatchesFilter(Sensor(0, 0, 1, 1, 500), &f));
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 1, 0, 0.5), &f)); // base unit as stored

    // The filter side converts with the equivalent it names.
    f.Values.EqvIndex = 1;
    f.Values.EqEd = 1;
    // With the equivalent named, 12 on the filter side also becomes (12-4)/16 = 0.5 and equals the
    // converted record. With conversion off, below, the stored 12 is compared with 12, and a
    // stored 0.5 no longer matches.
    f.Values.EqMin = 12;
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 1, 1, 12), &f));
    f.BaseEq = 0;
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 1, 1, 12), &f));
    EXPECT_FALSE(SensorMatchesFilter(Sensor(0, 0, 1, 1, 0.5), &f));
}

TEST_F(SensorFilterTest, UnconvertibleRecordsDoNotMatch) {
    DatchikInfo noFormula = Sensor(3, 0); // unit 3 of an object with two extra units
    DatchikInfo noObject = Sensor(1, 0);
    noObject.ObjId = 99;
    DatchikInfo noEquivalent = Sensor(0, 0, 5, 1); // equivalent 5 of two
    DatchikInfo negativeEquivalent = Sensor(0, 0, -1, 1);

    DBFilter f = OpenFilter();
    for (const DatchikInfo* r : {&noFormula, &noObject, &noEquivalent, &negativeEquivalent})
        EXPECT_TRUE(SensorMatchesFilter(*r, &f)) << "nothing to convert with base units off";

    f.BaseIzm = 1;
    // All operators are still "нет", which accepts any number, yet the record is refused: a
    // missing formula or object rejects it whatever the operators say.
    EXPECT_FALSE(SensorMatchesFilter(noFormula, &f));
    EXPECT_FALSE(SensorMatchesFilter(noObject, &f));
    // The unknown equivalent does no harm yet, as only the measured range is converted and its
    // unit 0 needs no formula.
    EXPECT_TRUE(SensorMatchesFilter(noEquivalent, &f));
    f.BaseEq = 1;
    EXPECT_FALSE(SensorMatchesFilter(noEquivalent, &f));
    EXPECT_FALSE(SensorMatchesFilter(negativeEquivalent, &f));
    // A record with formulas for both its units passes with both conversions on, so the refusals
    // above come from the missing formulas and not from the flags.
    EXPECT_TRUE(SensorMatchesFilter(Sensor(1, 0, 1, 1), &f));

    // A filter on a unit of "any equivalent" has no formula for its own values.
    f.Values.EqEd = 1;
    // The record itself is in unit 1 and converts, so only the filter side can cause this refusal.
    EXPECT_FALSE(SensorMatchesFilter(Sensor(1, 0, 1, 1), &f));
}

TEST_F(SensorFilterTest, ConversionErrorValueIsComparedLikeAnyNumber) {
    // The open bracket makes the formula fail when it is evaluated, and the result is then
    // -999999. Unlike a missing formula this does not reject the record: the number goes on to the
    // comparison and equals the unset value in the filter.
    EquivTable[0].ToBaseFormulas = {"(x"};
    DBFilter f = OpenFilter();
    f.BaseEq = 1;
    f.EqMinOp = "=";
    f.Values.EqMin = Unset;
    EXPECT_TRUE(SensorMatchesFilter(Sensor(0, 0, 0, 1, 3), &f));
}

} // namespace
