// Group-name decoding and the in/out and F/D rewrites, against a special
// object with SIGN "D" and the equivalents U and F (in this order).
#include <gtest/gtest.h>

#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include <string>

namespace {

EqvInfo Equivalent(const char* sign, const char* base, StringList ext = {}) {
    EqvInfo e;
    e.SIGN = sign;
    e.BASE_ED = base;
    e.ExtEdNames = std::move(ext);
    return e;
}

class GroupNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        SpecialMeasObject.SIGN = "D";
        EquivTable = {Equivalent("U", "V", {"mV"}), Equivalent("F", "Hz", {"kHz", "MHz", "ABCDEFGHIJKL"})};
    }
    void TearDown() override { ResetGlobalsForTests(); }

    // One channel at table position 0 with a filled-in description.
    TavChannel& Channel(const char* name, int type, int eqv = -1, int units = 0, const char* unit = "mA") {
        TavChannel c = ZeroChannel();
        PutFixedText(c.GR_NAME, name);
        c.c_type = static_cast<uint8_t>(type);
        c.EqvIndex = eqv;
        c.EqvUnitsIndex = units;
        PutFixedText(c.ED_IZM, unit);
        c.Defined = 1;
        PutFixedText(c.IconRef, "2-7");
        PutFixedText(c.cov_nm, "name");
        PutFixedText(c.cov_ed, "ed");
        PutFixedText(c.cov_rem, "remark");
        ChannelTable = {c};
        return ChannelTable[0];
    }
};

struct DecodeCase {
    const char* name;
    int eqv, type, inOut, fd;
};

TEST_F(GroupNamesTest, DecodesEveryPartOfAName) {
    const DecodeCase cases[] = {
        {"_Ui1", 0, CL_TYPE_L, 0, 0},
        {"_UiO1", 0, CL_TYPE_A_OUT, 2, 0}, // output by the exact pair "iO"
        {"_UIo1", 0, CL_TYPE_L, 1, 0},
        {"_UIO1", 0, CL_TYPE_L, 1, 0},    // 'I' before 'O': input
        {"_UO1", 0, CL_TYPE_A_OUT, 0, 0}, // an 'O' and no 'I'
        {"_UTC1", 0, CL_TYPE_RTD_TC, 0, 0},
        {"_DI1", SpecialEqvIndex, CL_TYPE_D_INP, 0, 0},
        {"_DO1", SpecialEqvIndex, CL_TYPE_D_OUT, 0, 0},
        {"-U1", 0, CL_TYPE_DIR, 0, 0},
        {"-UO1", 0, CL_TYPE_DIR_OUT, 0, 0}, // 'O' after position 2, no 'I'
        {"-O1U", 0, CL_TYPE_DIR, 0, 0},     // 'O' at position 2 is not past the threshold
        {"_X1", -1, CL_TYPE_NOT, 0, 0},
        {"Fd1", 1, CL_TYPE_L, 0, 1},
        {"fD1", SpecialEqvIndex, CL_TYPE_D_INP, 0, 2},
        {"FdD1", SpecialEqvIndex, CL_TYPE_D_INP, 0, 1},
        {"FD1", SpecialEqvIndex, CL_TYPE_D_INP, 0, 1},
        {"_IO1", -1, CL_TYPE_NOT, 0, 0},  // the pair at the core's first place does not count
        {"_UFd", 0, CL_TYPE_L, 0, 1},     // U comes first in the table; FD counts anywhere
        {"sUiO", 0, CL_TYPE_A_OUT, 2, 0}, // 's' is a prefix like '_'
        {"", -1, CL_TYPE_NOT, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EquivIndexOfName(c.name), c.eqv);
        EXPECT_EQ(ChannelTypeOfName(c.name), c.type);
        EXPECT_EQ(InOutChoiceOfName(c.name), c.inOut);
        EXPECT_EQ(FDChoiceOfName(c.name), c.fd);
    }
}

TEST_F(GroupNamesTest, PrefixLetterCountsForTheEquivalentButNotForTheType) {
    EquivTable = {Equivalent("s", "x")};
    EXPECT_EQ(EquivIndexOfName("sX1"), 0);
    EXPECT_EQ(ChannelTypeOfName("sX1"), CL_TYPE_NOT);
    EquivTable.clear();
    EXPECT_EQ(EquivIndexOfName("_U1"), -1);
    EXPECT_EQ(ChannelTypeOfName("_U1"), CL_TYPE_NOT);
    SpecialMeasObject.SIGN.clear(); // an empty SIGN never matches
    EXPECT_EQ(EquivIndexOfName("_D1"), -1);
}

struct InOutCase {
    const char* name;
    int type;
    int choice;
    const char* newName;
    int newType;
};

TEST_F(GroupNamesTest, InOutChoiceRewritesThePairAndTheType) {
    const InOutCase cases[] = {
        {"XIo12", CL_TYPE_L, 2, "XiO12", CL_TYPE_A_OUT},
        {"_UiO1", CL_TYPE_A_OUT, 1, "_UIo1", CL_TYPE_L},
        {"_DIO1", CL_TYPE_D_OUT, 1, "_DIo1", CL_TYPE_D_INP},
        {"_Dio1", CL_TYPE_D_INP, 2, "_DiO1", CL_TYPE_D_OUT},
        {"_UTCio", CL_TYPE_RTD_TC, 1, "_UTCIo", CL_TYPE_RTD_TC}, // only the case changes
        {"_UIo1", CL_TYPE_L, 0, "_UIo1", CL_TYPE_L},             // no choice
        {"_UIo1", CL_TYPE_L, 3, "_UIo1", CL_TYPE_L},
        {"_Ux1", CL_TYPE_L, 2, "_Ux1", CL_TYPE_L}, // no pair: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TavChannel& ch = Channel(c.name, c.type);
        ch.InOutChoice = static_cast<uint8_t>(c.choice);
        const TavChannel before = ch;
        ApplyInOutChoice(0);
        EXPECT_EQ(GetFixedText(ChannelTable[0].GR_NAME), c.newName);
        EXPECT_EQ(ChannelTable[0].c_type, c.newType);
        EXPECT_EQ(ChannelTable[0].Defined, before.Defined);
        EXPECT_EQ(ChannelTable[0].EqvIndex, before.EqvIndex);
    }
    ApplyInOutChoice(5); // a position outside the table is ignored
    ApplyInOutChoice(-1);
}

TEST_F(GroupNamesTest, FChoiceForASpecialChannelTakesTheFEquivalentAndItsUnit) {
    struct Case {
        int type, units;
        const char* unit;
        int newType;
    } cases[] = {
        {CL_TYPE_D_INP, 2, "MHz", CL_TYPE_L},       {CL_TYPE_D_OUT, 0, "Hz", CL_TYPE_A_OUT},
        {CL_TYPE_D_INP, -1, "mA", CL_TYPE_L},       // negative units keep ED_IZM
        {CL_TYPE_D_INP, 9, "mA", CL_TYPE_L},        // units beyond the list keep ED_IZM
        {CL_TYPE_D_INP, 3, "ABCDEFGHI", CL_TYPE_L}, // a long unit name is cut to the field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        TavChannel& ch = Channel("fDUi1", c.type, SpecialEqvIndex, c.units);
        ch.FDChoice = 1;
        ApplyFDChoice(0);
        const TavChannel& r = ChannelTable[0];
        EXPECT_EQ(GetFixedText(r.GR_NAME), "FdUi1");
        EXPECT_EQ(r.c_type, c.newType);
        EXPECT_EQ(r.EqvIndex, 1);
        EXPECT_EQ(GetFixedText(r.ED_IZM), c.unit);
        EXPECT_EQ(r.Defined, 0);
        EXPECT_EQ(GetFixedText(r.IconRef), "0-0");
        EXPECT_EQ(GetFixedText(r.cov_nm), "");
        EXPECT_EQ(GetFixedText(r.cov_ed), "");
        EXPECT_EQ(GetFixedText(r.cov_rem), "");
    }
}

TEST_F(GroupNamesTest, FChoiceTakesTheLastFEquivalentOrNone) {
    EquivTable.push_back(Equivalent("F", "rpm"));
    Channel("fD1", CL_TYPE_D_INP, SpecialEqvIndex).FDChoice = 1;
    ApplyFDChoice(0);
    EXPECT_EQ(ChannelTable[0].EqvIndex, 2);
    EXPECT_EQ(GetFixedText(ChannelTable[0].ED_IZM), "rpm");

    // Without an F equivalent the name and type still switch and the
    // description is cleared; there is no equivalent and the unit stays.
    EquivTable = {Equivalent("U", "V")};
    Channel("fD1", CL_TYPE_D_OUT, SpecialEqvIndex).FDChoice = 1;
    ApplyFDChoice(0);
    const TavChannel& r = ChannelTable[0];
    EXPECT_EQ(GetFixedText(r.GR_NAME), "Fd1");
    EXPECT_EQ(r.c_type, CL_TYPE_A_OUT);
    EXPECT_EQ(r.EqvIndex, -1);
    EXPECT_EQ(GetFixedText(r.ED_IZM), "mA");
    EXPECT_EQ(r.Defined, 0);
}

TEST_F(GroupNamesTest, DChoiceBindsToTheSpecialObject) {
    struct Case {
        int type, newType;
    } cases[] = {
        {CL_TYPE_A_OUT, CL_TYPE_D_OUT},
        {CL_TYPE_L, CL_TYPE_D_INP},
        {CL_TYPE_RTD_TC, CL_TYPE_RTD_TC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Channel("FdUi1", c.type, 1).FDChoice = 2;
        ApplyFDChoice(0);
        const TavChannel& r = ChannelTable[0];
        EXPECT_EQ(GetFixedText(r.GR_NAME), "fDUi1");
        EXPECT_EQ(r.c_type, c.newType);
        EXPECT_EQ(r.EqvIndex, SpecialEqvIndex);
        EXPECT_EQ(GetFixedText(r.ED_IZM), "mA");
        EXPECT_EQ(r.Defined, 0);
        EXPECT_EQ(GetFixedText(r.IconRef), "0-0");
        // The main window decodes the new name again: "fD" holds the capital D.
        EXPECT_EQ(EquivIndexOfName(r.GR_NAME), SpecialEqvIndex);
    }
}

TEST_F(GroupNamesTest, FDChoiceWithoutATypeSwitchChangesOnlyTheName) {
    struct Case {
        const char* name;
        int type, choice;
        const char* newName;
    } cases[] = {
        {"fDx", CL_TYPE_L, 1, "Fdx"},   // F for a type that is not special
        {"Fdx", CL_TYPE_NOT, 2, "fDx"}, // D for a type that has no D form
        {"Fdx", CL_TYPE_L, 0, "Fdx"},   // no choice
        {"F", CL_TYPE_L, 2, "F"},       // too short for the pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TavChannel before = Channel(c.name, c.type, 1);
        ChannelTable[0].FDChoice = static_cast<uint8_t>(c.choice);
        ApplyFDChoice(0);
        TavChannel expected = before;
        expected.FDChoice = static_cast<uint8_t>(c.choice);
        PutFixedText(expected.GR_NAME, c.newName);
        EXPECT_EQ(std::memcmp(&ChannelTable[0], &expected, sizeof expected), 0);
    }
    ApplyFDChoice(1); // a position outside the table is ignored
}

} // namespace
