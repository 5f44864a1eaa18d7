// The ini reader: private-profile rules, also on files that are mostly
// something else.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/TempDir.h"

namespace {

using rtl::IniFile;

// Shared by most tests of this file, so a changed line can affect several of them. A key added
// under [Channels], for example, also changes the list expected in
// `KeysComeInFileOrderWithoutDuplicates`.
const char kIni[] = "; settings of the channel link\r\n"
                    "orphan=before any section\r\n"
                    "[Channels]\r\n"
                    "CLINK_CFG_DIR =   C:\\cfg\\  \t\r\n"
                    "LOG_CH_NUM=16\r\n"
                    "log_ch_num=99\r\n" // a later duplicate, other case
                    "this line is not a key\r\n"
                    "=no name\r\n"
                    "  BMP_FILE1 = \"C:\\icons\\a b.bmp\" \r\n"
                    "Single='x'\r\n"
                    "Lone=\"\r\n"
                    "Inline = a ; b\r\n"
                    "   ; indented comment=1\r\n"
                    "Hex=0x2A\r\n"
                    "Dollar=$10\r\n"
                    "Bad=12a\r\n"
                    "[Empty]\r\n"
                    "[  System  ]\n" // LF only
                    "LAST_PRG=\n"
                    "[SymbolTable]\r\n"
                    "b=1\r\n"
                    "a=2\r\n"
                    "[channels]\r\n" // the same section again
                    "LOG_CH_NUM=7\r\n"
                    "EXTRA=late\r\n"
                    "[Unclosed\r\n"
                    "Tail=after unclosed";

TEST(RtlIni, NamesIgnoreCaseAndFirstDuplicateWins) {
    const IniFile ini = IniFile::FromBytes(kIni);
    EXPECT_EQ(ini.ReadString("CHANNELS", "clink_cfg_dir", "-"), "C:\\cfg\\");
    // Three lines compete: 16, then 99 in other letter case, then 7 in the repeated section. The
    // first one wins.
    EXPECT_EQ(ini.ReadString("channels", "LOG_CH_NUM", "-"), "16");
    // This key stands only in the second [channels], so sections of the same name have to be
    // joined, not just the first one searched.
    EXPECT_EQ(ini.ReadString("Channels", "EXTRA", "-"), "late");
    EXPECT_EQ(ini.ReadString("Channels", "missing", "default"), "default");
    // A key before the first section header belongs to no section and cannot be reached through
    // any name.
    EXPECT_EQ(ini.ReadString("Nowhere", "orphan", "-"), "-");
    EXPECT_EQ(ini.ReadString("Channels", "orphan", "-"), "-");
}

TEST(RtlIni, ValuesAreTrimmedAndLoseOnePairOfQuotes) {
    const IniFile ini = IniFile::FromBytes(kIni);
    struct Case {
        const char* key;
        const char* value;
    };
    // Blanks are trimmed before the quotes are looked at: the BMP_FILE1 line has a space after its
    // closing quote, which would otherwise hide the pair. The blank inside the quotes stays.
    const Case cases[] = {
        {"BMP_FILE1", "C:\\icons\\a b.bmp"},
        {"Single", "x"},
        {"Lone", "\""},      // one quote is no pair
        {"Inline", "a ; b"}, // ';' starts a comment only at the start of a line
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString("Channels", c.key, "-"), c.value) << c.key;
}

TEST(RtlIni, SectionCountsOnlyWithAKey) {
    const IniFile ini = IniFile::FromBytes(kIni);
    EXPECT_TRUE(ini.SectionExists("channels"));
    // Blanks inside the brackets do not belong to the section name.
    EXPECT_TRUE(ini.SectionExists("System")); // its one key has an empty value
    EXPECT_FALSE(ini.SectionExists("Empty"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    // A header without its closing bracket opens nothing, so the Tail line after it still counts
    // as part of [channels].
    EXPECT_FALSE(ini.SectionExists("Unclosed"));
    EXPECT_TRUE(ini.ValueExists("System", "last_prg"));
    EXPECT_FALSE(ini.ValueExists("System", "EXPORT_FILE"));
    // A key that is present with no value gives the empty text. The default is only for missing
    // keys.
    EXPECT_EQ(ini.ReadString("System", "LAST_PRG", "def"), "");
}

TEST(RtlIni, KeysComeInFileOrderWithoutDuplicates) {
    const IniFile ini = IniFile::FromBytes(kIni);
    // The section lists b before a, so a sorted result would fail here.
    EXPECT_EQ(ini.ReadSection("SymbolTable"), (rtl::StringList{"b", "a"}));
    // Lines that are not key=value add nothing; the unclosed "[" line is one.
    EXPECT_EQ(ini.ReadSection("CHANNELS"),
              (rtl::StringList{"CLINK_CFG_DIR", "LOG_CH_NUM", "BMP_FILE1", "Single", "Lone", "Inline", "Hex",
                               "Dollar", "Bad", "EXTRA", "Tail"}));
    EXPECT_TRUE(ini.ReadSection("Empty").empty());
}

TEST(RtlIni, IntegersTakeHexAndDefaults) {
    const IniFile ini = IniFile::FromBytes(kIni);
    EXPECT_EQ(ini.ReadInteger("Channels", "LOG_CH_NUM", -1), 16);
    // Both hex prefixes are read: 0x2A is 2 * 16 + 10 = 42, and $10 below is 16.
    EXPECT_EQ(ini.ReadInteger("Channels", "Hex", -1), 42);
    EXPECT_EQ(ini.ReadInteger("Channels", "Dollar", -1), 16);
    // Digits followed by other characters make the whole value invalid. It is not read as 12.
    EXPECT_EQ(ini.ReadInteger("Channels", "Bad", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Channels", "missing", 64), 64);
    // An empty value is no number, so here the default applies, although `ReadString` returns the
    // same value as it stands.
    EXPECT_EQ(ini.ReadInteger("System", "LAST_PRG", 5), 5);
}

TEST(RtlIni, LongValuesAndKeyListsAreCut) {
    std::string text = "[S]\nlong=" + std::string(3000, 'x') + "\n";
    // 2000 names of 8 characters: 9 bytes each with the NUL.
    for (int i = 0; i < 2000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "K%07d", i);
        text += std::string(name) + "=1\n";
    }
    const IniFile ini = IniFile::FromBytes(text);
    // The 3000 characters are cut to 2047 without an error.
    EXPECT_EQ(ini.ReadString("S", "long", ""), std::string(2047, 'x'));
    const rtl::StringList keys = ini.ReadSection("S");
    // "long" takes 5 bytes, 1819 whole names fit the 16383 bytes, the next is cut.
    ASSERT_EQ(keys.size(), 1u + 1819u + 1u);
    // Index 0 is "long", so the name numbered 1818 stands at index 1819.
    EXPECT_EQ(keys[1819], "K0001818");
    // 16383 - 5 leaves 16378 bytes. 1819 names use 16371 of them, and the remaining 7 hold six
    // characters of "K0001819" and a NUL.
    EXPECT_EQ(keys.back(), "K00018");
    EXPECT_EQ(ini.ReadString("S", "K0001999", "-"), "1"); // single values are not limited by the list
}

TEST(RtlIni, SectionInsideADescriptionFile) {
    // Only a header at the start of a line counts: the brackets in the mov line open no section,
    // and the commented lines are no keys.
    const char description[] = ";% {\r\n"
                               ";% GR_NAME: _Ui1 ; first channel\r\n"
                               ";% N_GR: 1\r\n"
                               ";% }\r\n"
                               "CFLAG_LINK equ 1\r\n"
                               "\tmov ax, [bx+si]\r\n"
                               "\x00\x01\xFF binary junk\r\n"
                               "[ADC]\r\n"
                               "; ReqListLength = 8\r\n"
                               "ReqListLength = 32 \r\n"
                               ";% { ;% GR_NAME: _Ui2 ;% }\r\n"
                               "data db 0\r\n";
    // The length is passed explicitly because the text contains a NUL. Taken as a C string it
    // would end there, before [ADC] is reached. The 1 removes the terminator of the literal.
    const IniFile ini = IniFile::FromBytes(std::string_view(description, sizeof description - 1));
    // The commented value 8 comes first in the section and has to be skipped.
    EXPECT_EQ(ini.ReadInteger("ADC", "ReqListLength", 64), 32);
    EXPECT_EQ(ini.ReadSection("ADC"), rtl::StringList{"ReqListLength"});

    const IniFile without = IniFile::FromBytes(";% {\r\n;% N_GR: 1\r\n;% }\r\n");
    EXPECT_FALSE(without.SectionExists("ADC"));
    EXPECT_EQ(without.ReadInteger("ADC", "ReqListLength", 64), 64);
}

TEST(RtlIni, ReadsFilesByPathAndBareName) {
    rtl::testing::TempDir dir;
    const std::string path = dir.Write("sys.ini", "[Channels]\r\nLOG_CH_NUM=3\r\n");
    EXPECT_EQ(IniFile(path).ReadInteger("Channels", "LOG_CH_NUM", 0), 3);

    // A name without directory is taken from the current directory.
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    // The file is read while the object is built. The value is asked for only after the directory
    // has changed back, when the bare name would no longer lead to this file.
    const IniFile bare("sys.ini");
    ASSERT_EQ(chdir(old), 0);
    free(old);
    EXPECT_EQ(bare.ReadInteger("Channels", "LOG_CH_NUM", 0), 3);

    // Missing files and directories read as empty ini files.
    EXPECT_FALSE(IniFile(dir.File("none.ini")).SectionExists("Channels"));
    // Neither case throws, so a caller cannot tell a missing file from an empty one here.
    EXPECT_FALSE(IniFile(dir.Path()).SectionExists("Channels"));
}

} // namespace
