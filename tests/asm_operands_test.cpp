// Assembler text operands: the pieces of a description text, the size of the
// device field they define, and the value column padding.
#include <gtest/gtest.h>

#include "platform/rtl/Text.h"
#include "tavconf/project/AsmOperands.h"
#include "tavconf/project/Globals.h"

namespace {

class AsmOperandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalsForTests();
        // The first entry beginning with d decides; the second never does.
        SpecSymbolTable = {{"deg", 248, ""}, {"dd", 1, ""}, {"mu", 230, ""}, {"^caret", 7, ""}};
    }
    void TearDown() override { ResetGlobalsForTests(); }
};

// Bytes the device's assembler gives a db operand: one per character of a
// quoted run, one per numeric piece.
int OperandBytes(const std::string& operand) {
    int bytes = 0;
    bool quoted = false;
    bool number = false;
    for (char c : operand) {
        if (c == '\'') {
            quoted = !quoted;
            number = false;
        } else if (quoted) {
            ++bytes;
        } else if (c == ',') {
            number = false;
        } else if (!number) {
            number = true;
            ++bytes;
        }
    }
    EXPECT_FALSE(quoted) << "unterminated run in " << operand;
    return bytes;
}

TEST_F(AsmOperandsTest, OperandsOfDescriptionTexts) {
    struct Case {
        const char* text;
        int width;
        const char* operand;
    };
    const Case cases[] = {
        // The worked examples.
        {"20^dC", 9, "'20',248,'C     ',0"},
        {"^dX^d", 5, "248,'X',248,'  ',0"},
        {"X^d", 2, "'X',248,0"},
        {"", 5, "'     ',0"},
        {"", 9, "'         ',0"},
        // Adjacent symbols, no prefix, exactly the width.
        {"a^d^db", 5, "'a',248,248,'b ',0"},
        {"kPa", 5, "'kPa  ',0"},
        {"ABCDEFGHI", 9, "'ABCDEFGHI',0"},
        {"^m^d", 2, "230,248,0"},
        // A pair whose letter is the prefix is one byte, selected like any other.
        {"a^^b", 4, "'a',7,'b ',0"},
        // A letter that selects nothing is written as its own code.
        {"x^zy", 4, "'x',122,'y ',0"},
        // A prefix at the very end is a plain character.
        {"ab^", 4, "'ab^ ',0"},
        {"ab^", 3, "'ab^',0"},
        // Too long: cut to the width, a pair counting as one.
        {"ABCDEFGHIJK", 9, "'ABCDEFGHI',0"},
        {"ABCDEFGH^d^d", 9, "'ABCDEFGH',248,0"},
        // Characters that would end the run or the line become codes.
        {"it's", 5, "'it',39,'s ',0"},
        {"'", 2, "39,' ',0"},
        {"a\r\nb", 5, "'a',13,10,'b ',0"},
        // A comma inside a run is an ordinary character.
        {"1,5", 4, "'1,5 ',0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text ") + c.text + " width " + std::to_string(c.width));
        const std::string operand = MakeAsmStringOperand(c.text, c.width);
        EXPECT_EQ(operand, c.operand);
        EXPECT_EQ(OperandBytes(operand), c.width + 1);
    }
}

TEST_F(AsmOperandsTest, CyrillicLeavesAsOemBytesInsideTheRun) {
    const std::string operand = MakeAsmStringOperand(rtl::cp1251("Тест^d"), 9);
    EXPECT_EQ(operand, "'\x92\xA5\xE1\xE2',248,'    ',0");
    EXPECT_EQ(AnsiToOemText(rtl::cp1251("ЁёАя")), "\xF0\xF1\x80\xEF");
    EXPECT_EQ(AnsiToOemText("plain ^d"), "plain ^d");
}

TEST_F(AsmOperandsTest, EmptyTableAndOtherPrefix) {
    SpecSymbolTable.clear();
    EXPECT_EQ(MakeAsmStringOperand("^d", 2), "100,' ',0");
    SpecSymbolTable = {{"deg", 248, ""}};
    SpecSymbolPrefix = "#";
    EXPECT_EQ(MakeAsmStringOperand("1#d^d", 5), "'1',248,'^d ',0");
    SpecSymbolPrefix = "";
    EXPECT_EQ(MakeAsmStringOperand("#d", 3), "'#d ',0");
}

TEST_F(AsmOperandsTest, ExpandSpecialSymbolsWorksOnTheQuotedText) {
    EXPECT_EQ(ExpandSpecialSymbols("'20^dC     '"), "'20',248,'C     '");
    EXPECT_EQ(ExpandSpecialSymbols("'^dX^d  '"), "248,'X',248,'  '");
    EXPECT_EQ(ExpandSpecialSymbols("'X^d'"), "'X',248");
    EXPECT_EQ(ExpandSpecialSymbols("'   '"), "'   '");
}

TEST(PadRightSpaces, FillsButNeverCuts) {
    EXPECT_EQ(PadRightSpaces("0", 40), "0" + std::string(39, ' '));
    const std::string long45(45, 'x');
    EXPECT_EQ(PadRightSpaces(long45, 40), long45);
    EXPECT_EQ(PadRightSpaces("^d", 4), "^d  ");
    EXPECT_EQ(PadRightSpaces("", 0), "");
}

} // namespace
