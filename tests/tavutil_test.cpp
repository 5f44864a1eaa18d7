// The journal header library: the header check and its unpacking, the error
// texts, the OEM conversion, and the library as a host loads it.
#include "tavutil/Fn_jur.h"
#include "tavutil/Fn_str.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- A start header to mutate -----------------------------------------------

constexpr uint32_t kFixed = TJ_HEAD_FIXED_SIZE;

// A sound header area (HeadSize 1024, 512 records of 32 bytes) whose fixed
// part, lines and variables each test changes. The byte vector may grow past
// HeadSize when the lines are long, so tests can put text beyond the count.
struct Header {
    // Zero-filled, so whatever a test does not set reads as 0.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1024);

    Header() {
        JurHeadStart& h = fixed();
        h.Magic = TJ_MAGIC;
        h.RecSize = 32;
        h.RecCount = 512;
        h.HeadSize = 1024;
        // Blocks are 512 bytes: 1024 header bytes plus 512 x 32 = 16384 data bytes make 17408,
        // which is 34 blocks. A test that changes one size must change the others to match, or the
        // size check fails for a second reason.
        h.BlockCount = 34;
        // Eleven characters and the NUL.
        std::memcpy(h.Descr, "TAV-01 demo", 12);
        h.PowerOnTime = {2007, 1, 12, 9, 15, 0};
        h.LastPowerOnTime = {2007, 3, 1, 7, 58, 31};
        h.SettingsSavedTime = {2007, 3, 5, 8, 4, 9};
        h.LastRequestTime = {2007, 3, 6, 16, 40, 2};
        SetLines({"Line zero of twenty.", "The second description line", "And a third line, here"}, 3);
    }

    // The reference points into the vector and dies when SetLines resizes it, so it is fetched
    // anew after such a call. The constructor calls SetLines last for that reason.
    JurHeadStart& fixed() { return *reinterpret_cast<JurHeadStart*>(bytes.data()); }

    // Rewrites everything after the fixed part: the lines, VarCount, the
    // reserved byte and varCount descriptors whose bytes are 8 x i + j.
    void SetLines(const std::vector<std::string>& lines, unsigned varCount) {
        std::vector<uint8_t> tail;
        // The extra byte in the range is the line's NUL, which separates it from the next line.
        for (const std::string& line : lines)
            tail.insert(tail.end(), line.c_str(), line.c_str() + line.size() + 1);
        tail.push_back(static_cast<uint8_t>(varCount));
        // A nonzero reserved byte, so that copying it into the variables by mistake would show up
        // as 0xEE.
        tail.push_back(0xEE);
        for (unsigned i = 0; i < varCount * TJ_VAR_SIZE; ++i)
            tail.push_back(static_cast<uint8_t>(i));
        bytes.resize(std::max<std::size_t>(1024, kFixed + tail.size()));
        // Clears what an earlier, longer set of lines left behind; the constructor has already
        // written one set.
        std::fill(bytes.begin() + kFixed, bytes.end(), 0);
        std::copy(tail.begin(), tail.end(), bytes.begin() + kFixed);
        // Written after the resize through a fresh reference. The text is stored as given, even
        // when a line's length breaks the rules, because tests need such headers.
        fixed().LineCount = static_cast<uint8_t>(lines.size());
    }

    // Lines of 62 characters and a last one of at least 17 whose NUL ends
    // right before offset `end`.
    void SetLinesEndingAt(std::size_t end, unsigned varCount) {
        std::vector<std::string> lines;
        std::size_t pos = kFixed;
        // The subtraction is unsigned, so `end` must lie beyond the fixed part, by at least 18
        // bytes for the last line to have its 17 characters.
        while (end - pos > 63) {
            // Leaving 19 bytes out reserves this line's NUL and 18 bytes for the last line. With
            // 70 bytes left, a line of 62 would leave 7; min(62, 51) = 51 leaves 18, which is 17
            // characters and a NUL.
            const std::size_t length = std::min<std::size_t>(62, end - pos - 19);
            // The letter follows the line's index, so a test can tell which line landed in which
            // slot.
            lines.emplace_back(length, 'a' + lines.size() % 26);
            pos += length + 1;
        }
        lines.emplace_back(end - pos - 1, 'z');
        // VarCount lands exactly at offset `end`. For a 1024-byte count, end = 1024 puts it just
        // outside, 1023 makes it the last byte and pushes the reserved byte out, and 942 leaves 82
        // bytes: the two single bytes and ten descriptors of 8.
        SetLines(lines, varCount);
    }
};

// Calls the check on exactly `count` bytes of a fresh heap block, so that
// AddressSanitizer sees any read past the count.
int32_t Check(const Header& header, uint32_t count, JurHeadInfo* info) {
    // The block is zeroed, so a count above the header's size reads as padding. For a count of 0
    // the pointer is still not null, so the check meets a zero count and not a missing header.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[count]());
    std::copy_n(header.bytes.begin(), std::min<std::size_t>(count, header.bytes.size()), exact.get());
    if (info) std::memset(info, 0xAA, sizeof *info); // the check must zero it first
    return tj_ChkHeadStart(exact.get(), count, info);
}

// Looks at raw bytes, so any padding in the record counts as well.
bool AllZero(const JurHeadInfo& info) {
    const auto* p = reinterpret_cast<const uint8_t*>(&info);
    return std::all_of(p, p + sizeof info, [](uint8_t b) { return b == 0; });
}

// ---- Header mutations -> (result, Stage) ------------------------------------

constexpr uint32_t kWholeArea = 0; // count: the header's own HeadSize

// `stage` is the Stage expected in the record; 0 also means that the record must be entirely zero.
struct HeaderCase {
    const char* name;
    std::function<void(Header&)> mutate;
    uint32_t count;
    int32_t result;
    uint32_t stage;
};

// 1995 is one year below the earliest accepted; the other fields are valid, so the year alone is
// refused.
const JurDateTime kBadDate = {1995, 3, 5, 8, 4, 9};

// A case with one fault keeps all other fields consistent, and a case with two faults fixes which
// check comes first. Unset bytes are 0xF6: three of them at the start of PowerOnTime cover year
// and month and mean an empty journal, while two cover the year alone and are just a bad date.
const HeaderCase kHeaderCases[] = {
    {"sound_fixed_part_only", [](Header&) {}, kFixed, TJ_OK, 1},
    {"sound_whole_area", [](Header&) {}, kWholeArea, TJ_OK, 3},
    {"count_below_fixed_part", [](Header&) {}, kFixed - 1, TJ_ERR_HEAD_TOO_SHORT, 0},
    {"count_one", [](Header&) {}, 1, TJ_ERR_HEAD_TOO_SHORT, 0},
    {"magic_wrong", [](Header& h) { h.fixed().Magic = 0x414D; }, kFixed, TJ_ERR_NOT_JOURNAL, 0},
    {"magic_before_empty_mark",
     [](Header& h) {
         // Both faults are present, and the wrong magic is reported ahead of the empty mark.
         h.fixed().Magic = 0;
         h.fixed().LineCount = 0xF6;
     },
     kFixed, TJ_ERR_NOT_JOURNAL, 0},
    {"empty_mark_in_line_count", [](Header& h) { h.fixed().LineCount = 0xF6; }, kFixed, TJ_ERR_EMPTY, 0},
    {"line_count_zero", [](Header& h) { h.fixed().LineCount = 0; }, kFixed, TJ_ERR_NOT_JOURNAL, 0},
    {"power_on_year_month_unset", [](Header& h) { std::memset(&h.fixed().PowerOnTime, 0xF6, 3); }, kFixed,
     TJ_ERR_EMPTY, 0},
    {"power_on_only_two_bytes_unset", [](Header& h) { std::memset(&h.fixed().PowerOnTime, 0xF6, 2); }, kFixed,
     TJ_ERR_POWER_ON_TIME, 0},
    {"last_request_checked_first",
     [](Header& h) {
         // This case and the two below pin the order of the stamp checks: last request, settings
         // saved, power on, last power on. The first bad one gives the result.
         h.fixed().PowerOnTime = kBadDate;
         h.fixed().LastRequestTime = kBadDate;
     },
     kFixed, TJ_ERR_LAST_REQUEST_TIME, 0},
    {"settings_saved_before_power_on",
     [](Header& h) {
         h.fixed().PowerOnTime = kBadDate;
         h.fixed().SettingsSavedTime = kBadDate;
     },
     kFixed, TJ_ERR_SETTINGS_SAVED_TIME, 0},
    {"power_on_before_last_power_on",
     [](Header& h) {
         h.fixed().PowerOnTime = kBadDate;
         h.fixed().LastPowerOnTime = kBadDate;
     },
     kFixed, TJ_ERR_POWER_ON_TIME, 0},
    {"last_power_on", [](Header& h) { h.fixed().LastPowerOnTime.Second = 60; }, kFixed,
     TJ_ERR_LAST_POWER_ON_TIME, 0},
    {"stamps_before_sizes",
     [](Header& h) {
         h.fixed().HeadSize = 0;
         h.fixed().PowerOnTime.Month = 0;
     },
     kFixed, TJ_ERR_POWER_ON_TIME, 0},
    {"head_size_zero", [](Header& h) { h.fixed().HeadSize = 0; }, kFixed, TJ_ERR_SIZES, 0},
    {"head_size_512",
     [](Header& h) {
         // 512 + 16384 = 16896 bytes is 33 blocks, so the sizes add up and the refusal comes from
         // HeadSize itself.
         h.fixed().HeadSize = 512;
         h.fixed().BlockCount = 33;
     },
     kFixed, TJ_ERR_SIZES, 0},
    {"head_size_not_block_multiple",
     [](Header& h) {
         h.fixed().HeadSize = 1040;
         h.fixed().BlockCount = 20;
         h.fixed().RecSize = 16;
         h.fixed().RecCount = 575; // 20 x 512 - 1040 = 575 x 16
     },
     kFixed, TJ_ERR_SIZES, 0},
    {"head_blocks_not_below_block_count", [](Header& h) { h.fixed().BlockCount = 2; }, kFixed, TJ_ERR_SIZES,
     0},
    {"head_size_1536_consistent",
     [](Header& h) {
         // 1536 + 16384 = 17920 bytes is 35 blocks: a header area larger than 1024 passes when
         // BlockCount follows it.
         h.fixed().HeadSize = 1536;
         h.fixed().BlockCount = 35;
     },
     kFixed, TJ_OK, 1},
    {"rec_size_zero", [](Header& h) { h.fixed().RecSize = 0; }, kFixed, TJ_ERR_SIZES, 0},
    {"rec_size_not_multiple_of_16",
     [](Header& h) {
         h.fixed().RecSize = 24;
         h.fixed().BlockCount = 26; // 512 x 24 = 24 blocks
     },
     kFixed, TJ_ERR_SIZES, 0},
    {"rec_count_511",
     [](Header& h) {
         // 511 x 512 bytes is 511 blocks, plus 2 for the header area gives 513. The sum is right,
         // so it is the record count below 512 that fails.
         h.fixed().RecCount = 511;
         h.fixed().RecSize = 512;
         h.fixed().BlockCount = 513;
     },
     kFixed, TJ_ERR_SIZES, 0},
    {"records_one_block_short", [](Header& h) { h.fixed().BlockCount = 35; }, kFixed, TJ_ERR_SIZES, 0},
    {"largest_sizes_without_overflow",
     [](Header& h) {
         // 65535 x 65535 does not fit a signed int; the rule must still hold.
         h.fixed().RecSize = 65520;
         // RecSize 65520 is 4095 x 16, so the multiple-of-16 rule holds. The data size is
         // 4293853200 bytes, against a file of 65535 x 512 = 33553920.
         h.fixed().RecCount = 65535;
         h.fixed().BlockCount = 65535;
     },
     kFixed, TJ_ERR_SIZES, 0},
    {"line_count_50_fixed_part_only", [](Header& h) { h.fixed().LineCount = 50; }, kFixed, TJ_OK, 1},
    {"line_count_50_whole_area", [](Header& h) { h.fixed().LineCount = 50; }, kWholeArea, TJ_ERR_LINES, 1},
    {"line_of_16_chars", [](Header& h) { h.SetLines({std::string(16, 'x')}, 1); }, kWholeArea, TJ_ERR_LINES,
     1},
    {"line_of_17_chars", [](Header& h) { h.SetLines({std::string(17, 'x')}, 1); }, kWholeArea, TJ_OK, 3},
    {"line_of_62_chars", [](Header& h) { h.SetLines({std::string(62, 'x')}, 1); }, kWholeArea, TJ_OK, 3},
    {"line_of_63_chars_without_nul", [](Header& h) { h.SetLines({std::string(63, 'x')}, 1); }, kWholeArea,
     TJ_ERR_LINES, 1},
    {"second_line_short",
     [](Header& h) {
         h.SetLines({std::string(30, 'x'), "short line"}, 1);
     },
     kWholeArea, TJ_ERR_LINES, 1},
    {"var_count_zero", [](Header& h) { h.SetLines({std::string(30, 'x')}, 0); }, kWholeArea, TJ_ERR_NO_VARS,
     2},
    {"var_count_255", [](Header& h) { h.SetLines({std::string(30, 'x')}, 255); }, 3000, TJ_OK, 3},
    // The lines and the variable table lie inside the bytes given, or the
    // call says they cannot be loaded.
    {"lines_run_past_count", [](Header& h) { h.SetLinesEndingAt(1092, 1); }, kWholeArea, TJ_ERR_LINES, 1},
    {"var_count_byte_past_count", [](Header& h) { h.SetLinesEndingAt(1024, 1); }, kWholeArea, TJ_ERR_VARS, 2},
    {"reserved_byte_past_count", [](Header& h) { h.SetLinesEndingAt(1023, 1); }, kWholeArea, TJ_ERR_VARS, 2},
    {"var_table_one_byte_past_count", [](Header& h) { h.SetLinesEndingAt(1024 - 2 - 80 + 1, 10); },
     kWholeArea, TJ_ERR_VARS, 2},
    {"var_table_ends_at_count", [](Header& h) { h.SetLinesEndingAt(1024 - 2 - 80, 10); }, kWholeArea, TJ_OK,
     3},
    {"var_count_zero_as_last_byte", [](Header& h) { h.SetLinesEndingAt(1023, 0); }, kWholeArea,
     TJ_ERR_NO_VARS, 2},
};

class HeaderMutation : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderMutation, GivesResultAndStage) {
    const HeaderCase& c = GetParam();
    Header header;
    c.mutate(header);
    // Read after the mutation, so a changed HeadSize is followed. As 0 stands for the whole area
    // here, a real count of 0 has a test of its own below.
    const uint32_t count = c.count == kWholeArea ? header.fixed().HeadSize : c.count;
    JurHeadInfo info;
    EXPECT_EQ(Check(header, count, &info), c.result);
    // The unary plus makes a copy, so the macro's reference parameter does not bind to the field
    // itself, which compilers refuse for packed fields.
    EXPECT_EQ(+info.Stage, c.stage);
    if (c.stage == 0) {
        EXPECT_TRUE(AllZero(info)) << "a failure before unpacking leaves the record zero";
    }
    // Without a record the fixed part alone decides.
    const int32_t alone = Check(header, count, nullptr);
    // Faults in lines or variables are found while filling the record, so they vanish without one:
    // line_of_16_chars gives TJ_ERR_LINES with a record and TJ_OK with a null pointer.
    EXPECT_EQ(alone, c.stage == 0 ? c.result : TJ_OK);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Journal, HeaderMutation, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JournalHeader, NullHeaderOrZeroCountZeroesTheRecord) {
    JurHeadInfo info;
    // The next call goes straight to the library, without the 0xAA fill in Check, so the record is
    // dirtied by hand.
    std::memset(&info, 0x55, sizeof info);
    EXPECT_EQ(tj_ChkHeadStart(nullptr, 1024, &info), TJ_ERR_PARAMS);
    EXPECT_TRUE(AllZero(info));
    Header header;
    EXPECT_EQ(Check(header, 0, &info), TJ_ERR_PARAMS);
    EXPECT_TRUE(AllZero(info));
    EXPECT_EQ(tj_ChkHeadStart(nullptr, 0, nullptr), TJ_ERR_PARAMS);
}

// ---- Unpacking --------------------------------------------------------------

TEST(JournalHeader, UnpacksEveryField) {
    Header header;
    JurHeadInfo info;
    ASSERT_EQ(Check(header, 1024, &info), TJ_OK);
    EXPECT_EQ(+info.Stage, 3u);
    EXPECT_EQ(info.Reserved4, 0);
    EXPECT_STREQ(info.Descr, "TAV-01 demo");
    // The NUL is at index 11. Index 12 is zero because the call clears the record, which Check had
    // filled with 0xAA.
    EXPECT_EQ(info.Descr[12], 0);
    EXPECT_EQ(+info.PowerOnTime.Year, 2007);
    EXPECT_EQ(info.PowerOnTime.Day, 12);
    EXPECT_EQ(info.LastPowerOnTime.Second, 31);
    EXPECT_EQ(info.SettingsSavedTime.Minute, 4);
    EXPECT_EQ(info.LastRequestTime.Hour, 16);
    EXPECT_EQ(+info.HeadSize, 1024u);
    EXPECT_EQ(+info.FileSize, 34u * 512);
    // 34 blocks less the 2 of the header area.
    EXPECT_EQ(+info.DataSize, 32u * 512);
    EXPECT_EQ(+info.RecCount, 512);
    EXPECT_EQ(+info.RecSize, 32);
    EXPECT_EQ(+info.ValuesPerRec, 4);
    EXPECT_EQ(+info.LineCount, 3);
    EXPECT_STREQ(info.Lines[0], "Line zero of twenty.");
    EXPECT_STREQ(info.Lines[1], "The second description line");
    EXPECT_STREQ(info.Lines[2], "And a third line, here");
    EXPECT_EQ(info.Lines[3][0], 0);
    EXPECT_EQ(+info.VarCountRead, 3);
    EXPECT_EQ(+info.VarCount, 3);
    // SetLines wrote descriptor byte i with the value i, so byte 13, for example, must be found at
    // Vars[1][5].
    for (unsigned i = 0; i < 24; ++i)
        EXPECT_EQ(info.Vars[i / 8][i % 8], i) << "byte " << i;
    EXPECT_EQ(info.Vars[3][0], 0) << "the reserved byte after VarCount is skipped, not copied";
}

TEST(JournalHeader, SummaryJoinsLineZeroAndTheSettingsStamp) {
    Header header;
    JurHeadInfo info;
    ASSERT_EQ(Check(header, 1024, &info), TJ_OK);
    EXPECT_STREQ(info.Summary, "Line zero of twenty., 05.03.2007, 08:04:09");
    EXPECT_EQ(std::strlen(info.Summary), 42u);
}

TEST(JournalHeader, SummaryIsCutToItsFieldAndNeverFormatsLineZero) {
    Header header;
    // 40 + 16 + 6 = 62 characters, the longest line accepted. If the text were used as a format
    // string, each %s and %n would take an argument that was not passed, and %n would write
    // through it.
    header.SetLines({std::string(40, 'L') + "%s%n%s%n%s%n%s%n" + std::string(6, 'T')}, 1);
    JurHeadInfo info;
    ASSERT_EQ(Check(header, 1024, &info), TJ_OK);
    // The full text would be 62 + 22 = 84 characters; 63 fit beside the NUL, so the cut falls
    // right after the first comma.
    const std::string expected =
        (std::string(40, 'L') + "%s%n%s%n%s%n%s%n" + std::string(6, 'T') + ", 05.03.2007, 08:04:09")
            .substr(0, 63);
    EXPECT_EQ(std::string(info.Summary), expected);
    EXPECT_EQ(info.Summary[63], 0);
    EXPECT_EQ(+info.HeadSize, 1024u) << "the field after Summary is untouched";
}

TEST(JournalHeader, StageOneWhenOnlyTheFixedPartIsThere) {
    Header header;
    // Far more lines than the header contains, yet no error: the count is reported but not judged
    // until the lines are read.
    header.fixed().LineCount = 60;
    JurHeadInfo info;
    // One byte short of HeadSize is enough to stop at stage 1.
    ASSERT_EQ(Check(header, 1023, &info), TJ_OK);
    EXPECT_EQ(+info.Stage, 1u);
    EXPECT_EQ(+info.LineCount, 60);
    EXPECT_EQ(info.Lines[0][0], 0) << "the lines are not read";
    EXPECT_EQ(info.Summary[0], 0);
}

TEST(JournalHeader, RefusedLineStaysInTheRecord) {
    Header header;
    header.SetLines({std::string(20, 'a'), std::string(63, 'b'), std::string(20, 'c')}, 1);
    JurHeadInfo info;
    ASSERT_EQ(Check(header, 1024, &info), TJ_ERR_LINES);
    EXPECT_EQ(+info.Stage, 1u);
    EXPECT_EQ(std::string(info.Lines[0]), std::string(20, 'a'));
    EXPECT_EQ(std::string(info.Lines[1]), std::string(63, 'b')) << "63 bytes copied, the slot's last stays 0";
    EXPECT_EQ(info.Lines[2][0], 0);
    EXPECT_EQ(+info.LineCount, 3);
    EXPECT_EQ(info.Summary[0], 0);
}

TEST(JournalHeader, LineCutAtTheCountKeepsWhatWasThere) {
    Header header;
    header.SetLinesEndingAt(1092, 1); // line 14 starts at 966 and would end at 1029
    JurHeadInfo info;
    ASSERT_EQ(Check(header, 1024, &info), TJ_ERR_LINES);
    EXPECT_EQ(std::string(info.Lines[13]), std::string(62, 'a' + 13));
    EXPECT_EQ(std::string(info.Lines[14]), std::string(58, 'a' + 14));
    EXPECT_EQ(info.Lines[15][0], 0);
}

TEST(JournalHeader, VarTablePastTheCountKeepsTheCountRead) {
    Header header;
    // VarCount is at 1000 and the table starts at 1002; 20 x 8 = 160 bytes would end at 1162, past
    // 1024.
    header.SetLinesEndingAt(1000, 20);
    JurHeadInfo info;
    ASSERT_EQ(Check(header, 1024, &info), TJ_ERR_VARS);
    EXPECT_EQ(+info.Stage, 2u);
    // VarCountRead keeps the number found in the header, while VarCount remains 0 because no table
    // was taken. The lines had passed, so the summary is already built.
    EXPECT_EQ(+info.VarCountRead, 20);
    EXPECT_EQ(+info.VarCount, 0);
    EXPECT_NE(info.Summary[0], 0);
}

TEST(JournalHeader, DescrWithoutNulTakesTheStampsUpToAZeroByte) {
    Header header;
    // Fills the field to its last byte, so a text copy finds no NUL there and runs on into the
    // stamps.
    std::memset(header.fixed().Descr, 'D', sizeof header.fixed().Descr);
    const JurDateTime stamp = {2007, 3, 5, 8, 4, 9}; // bytes D7 07 03 05 08 04 09
    JurHeadStart& h = header.fixed();
    h.PowerOnTime = h.LastPowerOnTime = h.SettingsSavedTime = h.LastRequestTime = stamp;
    // Hour 0 is a valid time, so the stamp still passes its check while it ends the text.
    h.LastPowerOnTime.Hour = 0; // the zero byte at offset 66
    JurHeadInfo info;
    ASSERT_EQ(Check(header, 1024, &info), TJ_OK);
    // The text starts at offset 23 and the zero is at 66, so 44 bytes match, the zero included.
    // The nonzero byte after it must not appear in Descr[44].
    EXPECT_EQ(std::memcmp(info.Descr, header.bytes.data() + 23, 44), 0);
    EXPECT_EQ(info.Descr[43], 0);
    EXPECT_EQ(info.Descr[44], 0);
}

TEST(JournalHeader, DescrCopyStopsAtTheCount) {
    Header header;
    JurHeadStart& h = header.fixed();
    std::memset(h.Descr, 'D', sizeof h.Descr);
    const JurDateTime stamp = {2007, 3, 5, 8, 4, 9};
    h.PowerOnTime = h.LastPowerOnTime = h.SettingsSavedTime = h.LastRequestTime = stamp;
    // Nonzero bytes just past the fixed part, so that the count, not a NUL, ends the copy. These
    // counts are below HeadSize, so the bytes are not read as a line.
    header.bytes[84] = header.bytes[85] = header.bytes[86] = 'x';
    struct {
        uint32_t count;
        // The count less the text's offset 23: 84 gives 61. At 87 all 64 bytes of Descr are filled
        // and no NUL is left, so the test compares memory instead of strings.
        std::size_t copied;
    } const cases[] = {{84, 61}, {85, 62}, {86, 63}, {87, 64}};
    for (const auto& c : cases) {
        JurHeadInfo info;
        ASSERT_EQ(Check(header, c.count, &info), TJ_OK) << c.count;
        EXPECT_EQ(std::memcmp(info.Descr, header.bytes.data() + 23, c.copied), 0) << c.count;
        EXPECT_EQ(std::count(info.Descr, info.Descr + 64, 0), 64 - std::ptrdiff_t(c.copied)) << c.count;
        EXPECT_EQ(+info.PowerOnTime.Year, 2007) << "the field after Descr is the stamp copy, not the text";
    }
}

// ---- Stamps -----------------------------------------------------------------

TEST(JournalHeader, StampRanges) {
    // Year (1996 to 3500) and month give the date error; the day counts with the time, so day 0
    // alone is a time error, but with year 1995 the date error comes first. The day is checked
    // against 31 whatever the month, so 31 February passes.
    struct {
        JurDateTime stamp;
        int32_t result;
    } const cases[] = {
        {{1996, 1, 1, 0, 0, 0}, TJ_OK},        {{3500, 12, 31, 23, 59, 59}, TJ_OK},
        {{2007, 2, 31, 0, 0, 0}, TJ_OK},       {{1995, 1, 1, 0, 0, 0}, TJ_ERR_DATE},
        {{3501, 1, 1, 0, 0, 0}, TJ_ERR_DATE},  {{2007, 0, 1, 0, 0, 0}, TJ_ERR_DATE},
        {{2007, 13, 1, 0, 0, 0}, TJ_ERR_DATE}, {{1995, 1, 0, 0, 0, 0}, TJ_ERR_DATE},
        {{2007, 1, 0, 0, 0, 0}, TJ_ERR_TIME},  {{2007, 1, 32, 0, 0, 0}, TJ_ERR_TIME},
        {{2007, 1, 1, 24, 0, 0}, TJ_ERR_TIME}, {{2007, 1, 1, 0, 60, 0}, TJ_ERR_TIME},
        {{2007, 1, 1, 0, 0, 60}, TJ_ERR_TIME},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tj_ChkDateTime(&c.stamp), c.result)
            << c.stamp.Year << "-" << int(c.stamp.Month) << "-" << int(c.stamp.Day) << " "
            << int(c.stamp.Hour) << ":" << int(c.stamp.Minute) << ":" << int(c.stamp.Second);
}

// ---- Error texts ------------------------------------------------------------

// Windows-1251 -> UTF-8 for ASCII and the Cyrillic letters А..я, Ё, ё.
std::string Cp1251Cyrillic(const char* text) {
    std::string out;
    // Read as unsigned char, because with a signed char the bytes from 0x80 up would be negative
    // and pass as ASCII.
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned code = *p < 0x80    ? *p
                              : *p == 0xA8 ? 0x401
                              : *p == 0xB8 ? 0x451
                              : *p >= 0xC0 ? 0x410 + *p - 0xC0
                                           : '?';
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else {
            // The codes from 0x401 to 0x451 need two UTF-8 bytes. 0xCF becomes 0x410 + 0x0F =
            // 0x41F, written as D0 9F.
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Indexed by the negated code, so the order is part of the test: -5 is entry 5.
const char* const kTexts[] = {
    "НЕТ ТАКОЙ ОШИБКИ",
    "ВНУТРЕННЯЯ ОШИБКА",
    "ОШИБКА ПАРАМЕТРОВ ВЫЗВАННОЙ ФУНКЦИИ",
    "ОШИБКА РАЗМЕРА БУФЕРА",
    "Слишком мал размер стартового заголовка",
    "Это не журнал",
    "Журнал пуст",
    "Ошибка даты включения прибора",
    "Ошибка даты последнего вкл.прибора",
    "Ошибка даты сохранения настроек",
    "Ошибка даты последнего запроса данных",
    "Ошибка в заговоке журнала (размеры)",
    "Ошибка даты",
    "Ошибка времени",
    "Ошибка загрузки строк описания прибора",
    "Слишком много строк в описании прибора",
    "Ошибка загрузки описания переменных",
    "Слишком много переменных в описании",
    "Число переменных в описании равно 0",
};

TEST(ErrorTexts, EveryCode) {
    for (int32_t code = 0; code >= -18; --code)
        EXPECT_EQ(Cp1251Cyrillic(tj_Err2str(code)), kTexts[-code]) << "code " << code;
}

TEST(ErrorTexts, OutOfRangeCodesShareTheTextOfZero) {
    // Compares pointers, so the very same string must come back. INT32_MIN has no positive
    // counterpart in 32 bits, so a lookup has to check the range before it negates the code.
    for (const int32_t code : {1, 5, -19, -100, INT32_MAX, INT32_MIN})
        EXPECT_EQ(tj_Err2str(code), tj_Err2str(0)) << "code " << code;
}

TEST(ErrorTexts, AreWindows1251Bytes) {
    // Checks the bytes directly, without the decoder above, which turns unknown bytes into '?'.
    EXPECT_STREQ(tj_Err2str(-5), "\xDD\xF2\xEE \xED\xE5 \xE6\xF3\xF0\xED\xE0\xEB");
    EXPECT_STREQ(tj_Err2str(-8),
                 "\xCE\xF8\xE8\xE1\xEA\xE0 \xE4\xE0\xF2\xFB \xEF\xEE\xF1\xEB\xE5\xE4\xED\xE5\xE3\xEE "
                 "\xE2\xEA\xEB.\xEF\xF0\xE8\xE1\xEE\xF0\xE0");
}

// ---- OEM conversion ---------------------------------------------------------

std::string Convert(std::string buffer) {
    // An exact heap copy: the routine must stop at the second NUL.
    std::unique_ptr<char[]> exact(new char[buffer.size()]);
    std::copy(buffer.begin(), buffer.end(), exact.get());
    // The conversion works in place and returns its argument; for char pointers EXPECT_EQ compares
    // the addresses.
    EXPECT_EQ(tv_TransCharDos2Win(exact.get()), exact.get());
    // Built with the length, so the bytes behind the first NUL can be compared too.
    return std::string(exact.get(), buffer.size());
}

TEST(Dos2Win, ConvertsTheBasicLettersOnly) {
    // 0x80 to 0xAF move up by 0x40 and 0xE0 to 0xEF by 0x10. The pairs sit at the edges of both
    // ranges and just outside them, where bytes stay as they are.
    struct {
        unsigned char from, to;
    } const cases[] = {{0x80, 0xC0}, {0x8F, 0xCF}, {0x90, 0xD0}, {0xAF, 0xEF}, {0xE0, 0xF0},
                       {0xEF, 0xFF}, {0x01, 0x01}, {0x41, 0x41}, {0x7F, 0x7F}, {0xB0, 0xB0},
                       {0xC5, 0xC5}, {0xDF, 0xDF}, {0xF0, 0xF0}, {0xF1, 0xF1}, {0xFF, 0xFF}};
    for (const auto& c : cases) {
        // Two NULs, because one merely separates texts and the pair ends the buffer.
        const std::string in{char(c.from), '\0', '\0'};
        EXPECT_EQ(Convert(in), (std::string{char(c.to), '\0', '\0'})) << std::hex << int(c.from);
    }
}

TEST(Dos2Win, WholeAlphabetInOrder) {
    std::string oem, win;
    for (unsigned b = 0x80; b <= 0xAF; ++b)
        oem += char(b);
    for (unsigned b = 0xE0; b <= 0xEF; ++b)
        oem += char(b);
    for (unsigned b = 0xC0; b <= 0xFF; ++b)
        win += char(b);
    // 48 + 16 OEM letters map onto the 64 consecutive codes 0xC0 to 0xFF, so a gap or a swapped
    // range would show.
    EXPECT_EQ(Convert(oem + std::string(2, '\0')), win + std::string(2, '\0'));
}

TEST(Dos2Win, BufferShapes) {
    using namespace std::string_literals;
    // A null pointer is handed back and not read. The cases below use the s suffix, since a plain
    // literal would be cut at its first NUL.
    EXPECT_EQ(tv_TransCharDos2Win(nullptr), nullptr);
    EXPECT_EQ(Convert("\0"s), "\0"s) << "an empty text: nothing read past its NUL";
    EXPECT_EQ(Convert("\x80\0\xA0\x41\0\0"s), "\xC0\0\xE0\x41\0\0"s) << "two texts";
    EXPECT_EQ(Convert("\0\x80\0\0"s), "\0\x80\0\0"s) << "a leading NUL ends the work at once";
    EXPECT_EQ(Convert("\x80\0\0\x80"s), "\xC0\0\0\x80"s) << "nothing after the pair";
    // 0xE0 is also what 0xA0 converts to, so a second pass over the same buffer changes letters
    // again; a text has to be converted once.
    EXPECT_EQ(Convert("\xE0\xEF\0\0"s), "\xF0\xFF\0\0"s) << "a converted а..п turns into р..я again";
}

TEST(Dos2Win, EntryPointSucceedsForEveryNotification) {
    // In the Windows entry point convention these are process detach, process attach, thread
    // attach and thread detach.
    for (unsigned long reason : {0ul, 1ul, 2ul, 3ul})
        EXPECT_EQ(DllEntryPoint(nullptr, reason, nullptr), 1);
}

// ---- The library as a host loads it -----------------------------------------

std::string BinDir() {
    const char* dir = std::getenv("TAV_BIN_DIR");
    return dir ? dir : TAV_BINARY_DIR "/bin";
}

TEST(SharedLibrary, ExportsExactlyTheThreeNames) {
    const std::string lib = BinDir() + "/libtavutil.so";
    // nm lists the symbols defined in the dynamic table. popen succeeds even when nm or the
    // library is missing; the set then stays empty and the comparison fails.
    std::unique_ptr<FILE, int (*)(FILE*)> nm(popen(("nm -D --defined-only '" + lib + "'").c_str(), "r"),
                                             pclose);
    ASSERT_TRUE(nm);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, nm.get())) {
        char type = 0, name[400] = "";
        // Skips the address and takes the type letter and the name; 399 leaves room for the NUL in
        // name. Lines without all three parts are ignored.
        if (std::sscanf(line, "%*s %c %399s", &type, name) == 2) names.insert(name);
    }
    // Equality of sets, so an extra export fails the test just like a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"_tj_ChkHeadStart", "_tj_Err2str", "_tv_TransCharDos2Win"}));
}

TEST(SharedLibrary, CallsThroughTheExportedNames) {
    const std::string lib = BinDir() + "/libtavutil.so";
    // RTLD_NOW makes unresolved symbols fail here instead of at the first call. The handle closes
    // the library at the end of the test, so the function pointers and returned texts must not
    // outlive it.
    std::unique_ptr<void, int (*)(void*)> handle(dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose);
    ASSERT_TRUE(handle) << dlerror();
    // decltype takes the signature from the header without using the function, so the pointer type
    // follows any change to the declaration.
    auto check = reinterpret_cast<decltype(&_tj_ChkHeadStart)>(dlsym(handle.get(), "_tj_ChkHeadStart"));
    auto text = reinterpret_cast<decltype(&_tj_Err2str)>(dlsym(handle.get(), "_tj_Err2str"));
    auto dos2win =
        reinterpret_cast<decltype(&_tv_TransCharDos2Win)>(dlsym(handle.get(), "_tv_TransCharDos2Win"));
    ASSERT_TRUE(check && text && dos2win);
    // The stamp check called directly in StampRanges is internal and must not be visible to a
    // host.
    EXPECT_EQ(dlsym(handle.get(), "tj_ChkDateTime"), nullptr);

    Header header;
    JurHeadInfo info;
    // Called through the loaded pointer; the Check helper would use the functions linked into this
    // test.
    EXPECT_EQ(check(header.bytes.data(), 84, &info), TJ_OK);
    EXPECT_EQ(+info.Stage, 1u);
    EXPECT_EQ(check(header.bytes.data(), 1024, &info), TJ_OK);
    EXPECT_EQ(+info.Stage, 3u);
    EXPECT_EQ(Cp1251Cyrillic(text(-18)), kTexts[18]);
    // The written NUL and the one the literal adds form the pair that ends the conversion.
    char buffer[] = "\x8F\xE0\xA8\xA2\xA5\xE2\0"; // "Привет" in code page 866
    EXPECT_EQ(dos2win(buffer), buffer);
    EXPECT_EQ(Cp1251Cyrillic(buffer), "Привет");
}

// ---- The demo journal -------------------------------------------------------

TEST(DemoJournal, ParsesWholeInTwoSteps) {
    std::ifstream file(TAV_SOURCE_DIR "/examples/demo/sample.jur", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // Stops here if the sample is missing or short, since the next call reads the whole fixed
    // part.
    ASSERT_GE(bytes.size(), kFixed);
    JurHeadInfo info;
    ASSERT_EQ(tj_ChkHeadStart(bytes.data(), kFixed, &info), TJ_OK);
    ASSERT_EQ(+info.Stage, 1u);
    EXPECT_EQ(+info.FileSize, bytes.size()) << "the sizes describe the file as it is";
    // The first step needs just the fixed part and tells how long the header area is; that size is
    // the count of the second. The same record is reused and filled anew.
    ASSERT_EQ(tj_ChkHeadStart(bytes.data(), info.HeadSize, &info), TJ_OK);
    EXPECT_EQ(+info.Stage, 3u);
    EXPECT_EQ(+info.LineCount, 3);
    EXPECT_EQ(+info.VarCount, 4);
    // The conversion works in place, so it gets a copy. The buffer is zeroed and one byte longer
    // than the slot, so the copied line is followed by a NUL even if it fills the slot.
    char line0[TJ_LINE_SLOT_SIZE + 1] = {};
    std::memcpy(line0, info.Lines[0], TJ_LINE_SLOT_SIZE);
    EXPECT_EQ(Cp1251Cyrillic(tv_TransCharDos2Win(line0)), "Регистратор ТАВ-01, заводской номер 1234");
}

} // namespace
