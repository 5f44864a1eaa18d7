// The channel and converter include files: whole files against golden copies,
// the device record size, the slot rules and the file failures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "tavconf/mainwindow/Progress.h"
#include "tavconf/project/AsmOperands.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/IncludeExport.h"

namespace fs = std::filesystem;

namespace {

// Sets up the global configuration, calls ExportChannels and examines the bytes of the two files
// it writes. The fixture sends both paths to a temporary directory of its own and collects the
// message boxes, so a test can check files, return value and messages together. RecordSizes adds
// up what each channel record defines, independently of the golden copies. The channel file comes
// first and the converter file second, which decides what is left on disk after a failure. The
// last test checks the number format alone, without the fixture.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line runs. Opening it also discards any earlier content.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Filled by position in MakeChannel calls, so the order of the members matters: swapping two of
// the neighbouring integers would still compile. Members from nm on may be left out. nm, ed and
// rem are UTF-8 here.
struct ChannelFields {
    const char* grName;
    int32_t nGr;
    int32_t idRes, nTable, cId;
    uint8_t frameN;
    const char* iconRef;
    uint8_t defined;
    uint8_t type;
    const char* nm = "";
    const char* ed = "";
    const char* rem = "";
    double lmin = 0, lmax = 0, fmin = 0, fmax = 0, k0 = 0;
};

// Starts from ZeroChannel so that fields not listed here have a known content. Only the three
// description texts are converted to cp1251; the group name and icon reference go in as they are
// and should stay ASCII.
TavChannel MakeChannel(const ChannelFields& s) {
    TavChannel c = ZeroChannel();
    PutFixedText(c.GR_NAME, s.grName);
    c.N_GR = s.nGr;
    c._ID_RES = s.idRes;
    c._N_TABLE = s.nTable;
    c.C_ID = s.cId;
    c.FRAME_N = s.frameN;
    PutFixedText(c.IconRef, s.iconRef);
    c.Defined = s.defined;
    c.c_type = s.type;
    PutFixedText(c.cov_nm, rtl::cp1251(s.nm));
    PutFixedText(c.cov_ed, rtl::cp1251(s.ed));
    PutFixedText(c.cov_rem, rtl::cp1251(s.rem));
    c.c_Lmin = s.lmin;
    c.c_Lmax = s.lmax;
    c.c_Fmin = s.fmin;
    c.c_Fmax = s.fmax;
    c.c_k0 = s.k0;
    return c;
}

// Values for c_type. The enum is unscoped with a uint8_t base, so its names go into
// ChannelFields::type without a cast.
enum Type : uint8_t { NOT = 0, DIR = 1, L = 2, D_INP = 4, A_OUT = 6 };

class IncludeExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears what an earlier test may have left in the globals, before the paths and the poll
        // list below are set.
        ResetGlobalsForTests();
        savedSeparator_ = rtl::DecimalSeparator();
        // The process id and the test name keep test programs that run at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() / ("tav_include_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left a directory with the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ExportPath = (dir_ / "channels.inc").string();
        AdcExportPath = (dir_ / "adc.inc").string();
        // GoldenConfiguration assigns through this pointer, so the list must exist first.
        PollOrderList = std::make_unique<StringList>();
        // Keeps each box as "caption: text" in UTF-8, to compare with plain literals, and answers
        // OK. Every box must have a single OK button and no icon. The lambda holds this, so the
        // previous handler, which the call returns, has to be put back before the fixture is
        // destroyed.
        savedBoxes_ = rtl::SetMessageHandler([this](const rtl::MessageRequest& r) {
            boxes_.push_back(rtl::Cp1251ToUtf8(r.caption) + ": " + rtl::Cp1251ToUtf8(r.text));
            EXPECT_EQ(r.buttons, rtl::MsgButtons::Ok);
            EXPECT_EQ(r.icon, rtl::MsgIcon::None);
            return int(rtl::IdOk);
        });
        // Makes sleeps requested through this seam return at once.
        savedSleep_ = rtl::SetSleepHandler([](int) {});
    }
    // Runs after a failed ASSERT too, so neither the handlers nor the separator leak into the next
    // test.
    void TearDown() override {
        rtl::SetMessageHandler(savedBoxes_);
        rtl::SetSleepHandler(savedSleep_);
        rtl::SetDecimalSeparator(savedSeparator_);
        ResetGlobalsForTests();
        fs::remove_all(dir_);
    }

    // The configuration of the golden files (see fixtures/include/make_golden.py).
    void GoldenConfiguration() {
        SpecSymbolTable = {{"deg", 248, ""}, {"mu", 230, ""}};
        // The rows include defined and undefined channels, negative numbers, an id of 300 that is
        // too large for a byte, and symbols at the start and end of texts. The value -0.00000004
        // rounds to zero at 7 decimals. Any change here needs matching golden files.
        ChannelTable = {
            MakeChannel({"Ui", 1, -1, -1, -1, 255, "0-0", 0, NOT}),
            MakeChannel({"DIR", 2, 3, 4, 8, 17, "2-5", 1, DIR, "DIR", "V", "direct"}),
            MakeChannel({"Di", 7, 100, -5, 300, 1, "3-12", 1, D_INP, "ABCDEFGHI", "X^d", "", -999999.0,
                         123.456789, -0.00000004, 0.5, -2.5}),
            MakeChannel({"Uo", 0, 0, 0, 0, 0, "7", 1, A_OUT, "^dX^d", "a^d^db"}),
            MakeChannel({"Ui", 4, -1, -1, -1, 3, "1-9", 0, L}),
            MakeChannel({"Ui", 3, 12, 2, 40, 0, "1-7", 1, L, "P1", "kPa", "", 0.0, 2.5, 4.0, 20.0, 1.0}),
            MakeChannel({"Ui", 5, 1, 1, 41, 0, "2-9", 1, L, "Темп^d", "^dC", "Давление ^m^d", -10, 10, 0, 5,
                         0.0000001}),
        };
        // One more than the seven channels, so the file ends with an empty record for slot 7.
        LogChannelCount = 8;
        AdcZeroCorrection = 1;
        UsePriorityTable = 0;
        ReqListLength = 4;
        *PollOrderList = {"3", "5", "0", "0"};
    }

    // A missing golden file reads as an empty string, so the comparison fails instead of passing
    // unnoticed.
    std::string Golden(const char* name) {
        return ReadBytes(fs::path(TAV_SOURCE_DIR) / "tests/fixtures/include" / name);
    }
    std::string Channels() { return ReadBytes(ExportPath); }
    std::string Adc() { return ReadBytes(AdcExportPath); }

    fs::path dir_;
    std::vector<std::string> boxes_;
    rtl::MessageHandler savedBoxes_;
    rtl::SleepHandler savedSleep_;
    char savedSeparator_ = '.';
};

// The whole record is a single line of 128 zero bytes. The operand is padded to 40 characters,
// here 10 plus 30 blanks, and the remark is converted to the OEM code page.
std::string EmptyRecord(int slot) {
    return ";---" + std::to_string(slot) + "------------------------\r\n" + "db " +
           PadRightSpaces("128 dup(0)", 40) + "  ; " + AnsiToOemText(rtl::cp1251("пустая запись")) + "\r\n";
}

// Bytes per record as the device's assembler counts them: a dd piece is 4,
// a db piece 1, a quoted run one per character, "N dup(0)" N.
std::vector<int> RecordSizes(const std::string& file) {
    // A line that begins with a semicolon opens a new record with size 0; each data line after it
    // adds its bytes to the last entry.
    std::vector<int> sizes;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes the LF only, so a proper line still ends in CR here.
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF: " << line;
        line.pop_back();
        if (line.starts_with(";")) {
            sizes.push_back(0);
            continue;
        }
        const bool dd = line.starts_with("dd ");
        EXPECT_TRUE(dd || line.starts_with("db ")) << line;
        // Searches from the end because a quoted text may itself contain the same characters.
        const std::size_t comment = line.rfind("  ; ");
        const std::string value = line.substr(3, comment - 3);
        int bytes = 0;
        bool quoted = false, inPiece = false;
        std::string piece;
        // Ends an unquoted piece. After a closing quote no piece is open, so the comma there adds
        // nothing: 'ab',0 counts 2 for the characters and 1 for the zero, 3 in all. Trailing
        // blanks go first, since padding would hide the " dup(0)" ending; stoi then reads the
        // leading 128 of "128 dup(0)".
        const auto endPiece = [&] {
            if (!inPiece) return;
            while (!piece.empty() && piece.back() == ' ')
                piece.pop_back();
            bytes += piece.ends_with(" dup(0)") ? std::stoi(piece) : (dd ? 4 : 1);
            piece.clear();
            inPiece = false;
        };
        for (char c : value) {
            if (c == '\'') {
                quoted = !quoted;
            } else if (quoted) {
                ++bytes;
            } else if (c == ',') {
                endPiece();
            } else if (c != ' ' || inPiece) {
                // Leading blanks are skipped but inner ones kept, so "CFLAG_LINK or CFLAG_WORK"
                // stays one piece and counts as one byte.
                inPiece = true;
                piece += c;
            }
        }
        endPiece();
        EXPECT_FALSE(quoted) << line;
        // The check does not stop the function, so the test below still has to guard back()
        // against a data line that comes before any header.
        EXPECT_FALSE(sizes.empty());
        if (!sizes.empty()) sizes.back() += bytes;
    }
    return sizes;
}

TEST_F(IncludeExportTest, GoldenFilesWhateverTheLocaleSeparator) {
    GoldenConfiguration();
    // Both rounds compare with the same golden files: the output must not depend on the separator
    // the user has set. The second round also writes over the files of the first.
    for (char separator : {'.', ','}) {
        SCOPED_TRACE(std::string("separator ") + separator);
        rtl::SetDecimalSeparator(separator);
        ASSERT_EQ(ExportChannels(), 1);
        EXPECT_EQ(Channels(), Golden("channels.inc"));
        EXPECT_EQ(Adc(), Golden("adc.inc"));
    }
    EXPECT_TRUE(boxes_.empty());
    const std::vector<int> sizes = RecordSizes(Channels());
    // Seven channels and one empty slot, each of 128 bytes.
    EXPECT_EQ(sizes, std::vector<int>(8, 128));
}

TEST_F(IncludeExportTest, SampleChannelLines) {
    GoldenConfiguration();
    ASSERT_EQ(ExportChannels(), 1);
    const std::string file = Channels();
    EXPECT_NE(file.find(";-- #5 -- Ui3 --------------\r\n"), std::string::npos);
    // Operands are padded to 40 characters before the remark: 9 plus 31 here, 2 plus 38 for -1
    // below, and 39 plus 1 for the flags.
    EXPECT_NE(file.find("dd 1.0000000" + std::string(31, ' ') + "  ; c_k0\r\n"), std::string::npos);
    EXPECT_NE(file.find("db -1" + std::string(38, ' ') + "  ; cov_p_idres\r\n"), std::string::npos);
    EXPECT_NE(file.find("db CFLAG_LINK or CFLAG_WORK or CFLAG_POWER   ; c_flag\r\n"), std::string::npos);
    EXPECT_TRUE(file.ends_with(EmptyRecord(7)));
}

// Texts the editors would never let through: too long, apostrophes, line
// breaks, lone prefixes, prefix pairs, unknown letters. Each record still
// defines exactly 128 bytes and no line breaks.
TEST_F(IncludeExportTest, EveryRecordDefines128BytesWhateverTheTexts) {
    // With just one symbol defined, the pairs ^z, ^y and ^x in the texts have no entry.
    SpecSymbolTable = {{"deg", 248, ""}};
    const char* texts[] = {"ABCDEFGHIJKLMNOPQR",
                           "it's",
                           "'''''",
                           "end^",
                           "^^^^^^",
                           "^z^y^x",
                           "a\r\nb",
                           "Длинное описание канала для проверки",
                           "^d^d^d^d^d^d^d^d^d^d^d^d^d^d^d^d^d^d^d^d",
                           "x^",
                           ""};
    for (const char* t : texts)
        ChannelTable.push_back(MakeChannel({"Ui", 1, 1, 1, 1, 1, "1-1", 1, L, t, t, t}));
    // Two slots more than channels, so empty records are measured as well.
    LogChannelCount = static_cast<int32_t>(ChannelTable.size()) + 2;
    ASSERT_EQ(ExportChannels(), 1);
    const std::string file = Channels();
    EXPECT_EQ(RecordSizes(file), std::vector<int>(ChannelTable.size() + 2, 128));
    // Twenty symbols make an 81-character operand: written whole, not cut.
    std::string twenty = "248";
    // Twenty times "248" with 19 commas is 79 characters, and the closing ",0" makes 81. That is
    // beyond the 40-character column, so the remark follows without padding.
    for (int i = 1; i < 20; ++i)
        twenty += ",248";
    EXPECT_NE(file.find("\r\ndb " + twenty + ",0  ; cov_rem\r\n"), std::string::npos);
}

TEST_F(IncludeExportTest, SlotRules) {
    struct Case {
        const char* name;
        int channels;
        int32_t logCount;
        int records;      // channel records written
        int emptyRecords; // then empty slots
        bool message;
    };
    // Slots take channels in table order and the rest are written empty; a negative count acts
    // like zero. The message depends on the table being longer than the slot count: 3 channels for
    // 2 slots give two records and one message, while an empty table with 3 slots gives none.
    const Case cases[] = {
        {"empty table", 0, 3, 0, 3, false},       {"fewer channels", 2, 4, 2, 2, false},
        {"exactly the slots", 3, 3, 3, 0, false}, {"more channels", 3, 2, 2, 0, true},
        {"no slots", 1, 0, 0, 0, true},           {"negative slots", 1, -1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so boxes from the previous case would be counted again.
        boxes_.clear();
        ChannelTable.assign(c.channels, MakeChannel({"Ui", 1, 1, 1, 1, 1, "1-1", 1, L}));
        LogChannelCount = c.logCount;
        ASSERT_EQ(ExportChannels(), 1);
        const std::string file = Channels();
        std::string expectedEmpty;
        for (int k = c.records; k < c.records + c.emptyRecords; ++k)
            expectedEmpty += EmptyRecord(k);
        // Needed next to the ends_with check, which holds for any file when no empty slots are
        // expected.
        EXPECT_EQ(RecordSizes(file).size(), std::size_t(c.records + c.emptyRecords));
        EXPECT_TRUE(file.ends_with(expectedEmpty));
        if (c.records > 0) {
            EXPECT_NE(file.find(";-- #" + std::to_string(c.records - 1) + " -- "), std::string::npos);
        }
        // Numbers start at 0, so a header with this number would mean one record too many.
        EXPECT_EQ(file.find(";-- #" + std::to_string(c.records) + " -- "), std::string::npos);
        if (c.records + c.emptyRecords == 0) {
            EXPECT_EQ(file, "");
        }
        const std::vector<std::string> tooMany{
            "Внимание!: Число логических каналов превышает число физических!"};
        EXPECT_EQ(boxes_, c.message ? tooMany : std::vector<std::string>{});
        // Too many channels is only a warning: the export still returns 1 and goes on to write the
        // converter file.
        EXPECT_TRUE(Adc().starts_with(";---------------------------\r\n"));
    }
}

// The non-stop progress window counts the channel records and is still open
// when the message about too many channels shows; it is gone afterwards.
TEST_F(IncludeExportTest, ProgressWindowDuringTheChannelRecords) {
    // Five channels for three slots bring up the message, and its handler is the place where the
    // open window can be examined. The gauge runs to the table size, 5, while the counter stands
    // at the 3 records written.
    ChannelTable.assign(5, MakeChannel({"Ui", 1, 1, 1, 1, 1, "1-1", 1, L}));
    LogChannelCount = 3;
    // Stays 0 if the handler never runs or finds no window. The check for 1 after the export
    // catches that, as the checks inside the handler would then be skipped silently.
    std::size_t open = 0;
    const rtl::MessageHandler fixtureBoxes = rtl::SetMessageHandler([&](const rtl::MessageRequest&) {
        open = Progress::ProgressWindowList.size();
        if (const Progress::TfProgress* f = Progress::CurrentProgressForm()) {
            EXPECT_EQ(f->Process->Caption(), rtl::cp1251("Конфигуратор: экспорт логических каналов..."));
            EXPECT_EQ(f->Gauge->Max(), 5);
            EXPECT_EQ(f->Counter, 3);
            EXPECT_FALSE(f->eStop->Visible());
        }
        return int(rtl::IdOk);
    });
    // EXPECT rather than ASSERT, so that the next line is reached in any case: the handler refers
    // to a local variable and must be gone before the test returns.
    EXPECT_EQ(ExportChannels(), 1);
    rtl::SetMessageHandler(fixtureBoxes);
    EXPECT_EQ(open, 1u);
    EXPECT_TRUE(Progress::ProgressWindowList.empty());
}

TEST_F(IncludeExportTest, EmptyPollListEndsWithTheOpenLabel) {
    EXPECT_EQ(ExportChannels(), 1);
    EXPECT_TRUE(Adc().ends_with("\r\nadc_p_data"));
    // No list at all gives the same ending as an empty list.
    PollOrderList.reset();
    EXPECT_EQ(ExportChannels(), 1);
    EXPECT_TRUE(Adc().ends_with("\r\nadc_p_data"));
    // Poll entries and flags are written as they stand; any non-zero flag is set.
    PollOrderList = std::make_unique<StringList>(StringList{"12"});
    AdcZeroCorrection = 0;
    UsePriorityTable = 7;
    ReqListLength = -3;
    EXPECT_EQ(ExportChannels(), 1);
    const std::string adc = Adc();
    EXPECT_TRUE(adc.ends_with("adc_p_data      db 12  ;       1\r\n"));
    EXPECT_NE(adc.find("\r\nadc_isZero db 0  ; "), std::string::npos);
    EXPECT_NE(adc.find("\r\nadc_p_maxNUM db -3  ; "), std::string::npos);
    EXPECT_NE(adc.find("\r\nadc_p_isdb db 1  ; "), std::string::npos);
}

TEST_F(IncludeExportTest, ExistingFilesAreReplacedWhole) {
    // Far longer than the new content, so a file that was overwritten without being cut would show
    // a tail of old characters.
    WriteBytes(ExportPath, std::string(100000, 'x'));
    WriteBytes(AdcExportPath, std::string(100000, 'y'));
    LogChannelCount = 1;
    ASSERT_EQ(ExportChannels(), 1);
    EXPECT_EQ(Channels(), EmptyRecord(0));
    EXPECT_TRUE(Adc().ends_with("adc_p_data"));
}

TEST_F(IncludeExportTest, ChannelFileFailureLeavesBothFilesAlone) {
    const std::string channelsError = "Ошибка!: Ошибка при создании экпортного файла каналов";
    const std::string missingDir = (dir_ / "missing" / "channels.inc").string();
    const std::string isDirectory = (dir_ / "sub").string();
    fs::create_directories(isDirectory);
    // A missing parent directory, a path that is itself a directory, and an empty path. Each one
    // fails with the same single message and -1.
    for (const std::string& path : {missingDir, isDirectory, std::string()}) {
        SCOPED_TRACE("path '" + path + "'");
        boxes_.clear();
        // Written anew in each round to show that the converter file is not touched once the
        // channel file has failed.
        WriteBytes(AdcExportPath, "old converter file");
        ExportPath = path;
        LogChannelCount = 2;
        EXPECT_EQ(ExportChannels(), -1);
        EXPECT_EQ(boxes_, std::vector<std::string>{channelsError});
        EXPECT_EQ(Adc(), "old converter file");
    }
    // The failed export must not have removed or replaced the directory that stood at its path.
    EXPECT_TRUE(fs::is_directory(isDirectory));
}

TEST_F(IncludeExportTest, ConverterFileFailureKeepsTheChannelFile) {
    WriteBytes(ExportPath, "old channel file");
    AdcExportPath = (dir_ / "missing" / "adc.inc").string();
    LogChannelCount = 1;
    // By now the channel file has been replaced, and nothing restores the old one. The result -1
    // therefore does not mean that both files are unchanged; the message tells which file failed.
    EXPECT_EQ(ExportChannels(), -1);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Ошибка!: Ошибка при создании экпортного файла АЦП"});
    EXPECT_EQ(Channels(), EmptyRecord(0));
}

TEST(IncludeFloatText, FixedFormWithSevenDecimals) {
    // There is no fixture here, so the separator is saved and restored by hand. The checks in
    // between are all EXPECT, which lets the last line run even after a failure.
    const char saved = rtl::DecimalSeparator();
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Two limits apply, 8 significant digits and 7 decimals. 123.456789 is cut by the first to
    // 123.45679 and filled up with zeros; 0.123456789 is cut by the second to 0.1234568. A result
    // that rounds to zero carries no minus sign.
    const Case cases[] = {
        {0.0, "0.0000000"},
        {-0.0, "0.0000000"},
        {2.5, "2.5000000"},
        {1.0, "1.0000000"},
        {123.456789, "123.4567900"},
        {-0.00000004, "0.0000000"},
        {-999999.0, "-999999.0000000"},
        {0.123456789, "0.1234568"},
        {12345678.9, "12345679.0000000"},
        // Not finite: the unset value.
        {std::nan(""), "-999999.0000000"},
        {inf, "-999999.0000000"},
        {-inf, "-999999.0000000"},
        // More than 8 integer digits: 8 significant digits in the fixed form.
        {123456789.0, "123456790.0000000"},
        {-1234567891.0, "-1234567900.0000000"},
        {99999999.6, "100000000.0000000"},
        {1e20, "100000000000000000000.0000000"},
        // Halves round the magnitude up, on either side of 8 integer digits.
        {12345678.5, "12345679.0000000"},
        {123456785.0, "123456790.0000000"},
        {99999999.5, "100000000.0000000"},
        {99999999.4, "99999999.0000000"},
    };
    // The expected texts have a point in both rounds, even when the separator is a comma.
    for (char separator : {'.', ','}) {
        rtl::SetDecimalSeparator(separator);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("separator ") + separator + " expected " + c.text);
            EXPECT_EQ(IncludeFloatText(c.value), c.text);
        }
    }
    rtl::SetDecimalSeparator(saved);
}

} // namespace
