// The project file. Layout, little-endian, no gaps:
//   0  '{'        marks a project file
//   1  version    3; a byte below 3 (signed) is an older file whose channel
//                 records follow directly at offset 2
//   2  AdcZeroCorrection, 3 UsePriorityTable (one byte each)
//   4  n          int32, the number of poll entries
//   8  n x int32  the poll order, 0 for an empty place
//   8 + 4n        352-byte TavChannel records up to the end of the file
#include "tavconf/project/ProjectFile.h"

#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/GroupNames.h"
#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the project file is little-endian");

namespace {

constexpr unsigned char kProjectMark = 0x7B;
constexpr signed char kProjectVersion = 3;
constexpr std::size_t kRecordSize = sizeof(TavChannel);

void AppendInt32(std::string& out, int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

// A cursor over the file's bytes; every read is bounded by what is there.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool ReadByte(unsigned char& v) {
        if (Remaining() < 1) return false;
        v = static_cast<unsigned char>(bytes_[pos_++]);
        return true;
    }
    bool ReadInt32(int32_t& v) {
        if (Remaining() < 4) return false;
        std::memcpy(&v, bytes_.data() + pos_, 4);
        pos_ += 4;
        return true;
    }
    bool ReadRecord(TavChannel& v) {
        if (Remaining() < kRecordSize) return false;
        std::memcpy(&v, bytes_.data() + pos_, kRecordSize);
        pos_ += kRecordSize;
        return true;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// A stored text is taken up to its NUL or its field's end, and cut to fit.
template <std::size_t N> void CopyText(char (&to)[N], const char (&from)[N]) {
    PutFixedText(to, GetFixedText(from));
}

// Takes the logical part of a stored record into the channel at position c.
void MergeStoredChannel(std::size_t c, const TavChannel& s) {
    TavChannel& ch = ChannelTable[c];
    if (ch.c_type == CL_TYPE_DIR) {
        ch.Defined = 1;
        return;
    }
    if (s.Defined == 0) return;
    ch.Reserved66 = s.Reserved66;
    ch.FromSensorDB = s.FromSensorDB;
    if (s.InOutChoice != 0) {
        ch.InOutChoice = s.InOutChoice;
        ApplyInOutChoice(static_cast<int>(c));
    }
    if (s.FDChoice != 0) {
        ch.FDChoice = s.FDChoice;
        ApplyFDChoice(static_cast<int>(c));
    }
    // Whatever a change of type cleared comes back from the stored record.
    ch.Defined = s.Defined;
    ch.ProcessingType = s.ProcessingType;
    CopyText(ch.cov_nm, s.cov_nm);
    CopyText(ch.cov_ed, s.cov_ed);
    CopyText(ch.cov_rem, s.cov_rem);
    CopyText(ch.IconRef, s.IconRef);
    ch.c_Fmin = s.c_Fmin;
    ch.c_Fmax = s.c_Fmax;
    ch.c_Lmin = s.c_Lmin;
    ch.c_Lmax = s.c_Lmax;
    CopyText(ch.SensorName, s.SensorName);
    ch.MeasObjectId = s.MeasObjectId;
    CopyText(ch.MeasUnitText, s.MeasUnitText);
    ch.c_k0 = s.c_k0;
}

void FillDefaultPollOrder() {
    for (int32_t j = 1; j <= ReqListLength - 1; ++j)
        PollOrderList->push_back(j <= CurrentChannelCount ? rtl::IntToStr(j) : AnsiString("0"));
    PollOrderList->push_back("0");
}

} // namespace

bool SaveProject(const rtl::AnsiString& path) {
    std::string bytes;
    const std::size_t entries = PollOrderList ? PollOrderList->size() : 0;
    bytes.reserve(8 + 4 * entries + kRecordSize * ChannelTable.size());
    bytes.push_back(static_cast<char>(kProjectMark));
    bytes.push_back(static_cast<char>(kProjectVersion));
    bytes.push_back(static_cast<char>(AdcZeroCorrection));
    bytes.push_back(static_cast<char>(UsePriorityTable));
    AppendInt32(bytes, static_cast<int32_t>(entries));
    for (std::size_t i = 0; i < entries; ++i)
        AppendInt32(bytes, rtl::StrToInt((*PollOrderList)[i]));
    for (const TavChannel& ch : ChannelTable)
        bytes.append(reinterpret_cast<const char*>(&ch), kRecordSize);

    try {
        rtl::WriteFileAtomic(path, bytes);
    } catch (const rtl::Exception&) {
        // The old file is untouched and the project still counts as changed.
        rtl::MessageBox(rtl::cp1251("Ошибка при записи файла ") + path +
                            rtl::cp1251("!\rПроект не сохранен!"),
                        rtl::cp1251("Ошибка!"));
        return false;
    }
    ProjectModified = 0;
    return true;
}

void LoadProject(const rtl::AnsiString& path) {
    if (!rtl::FileExists(path)) {
        rtl::MessageBox(rtl::cp1251("Не найден файл ") + path + rtl::cp1251(" для загрузки каналов!"),
                        rtl::cp1251("Ошибка!"));
        ChannelTable.clear();
        return;
    }
    const std::string bytes = rtl::ReadWholeFile(path);
    ByteReader in(bytes);

    // An empty file has no mark either.
    unsigned char mark = 0;
    if (!in.ReadByte(mark) || mark != kProjectMark) {
        rtl::MessageBox(rtl::cp1251("Файл ") + path + rtl::cp1251(" не является файлом каналов!"),
                        rtl::cp1251("Ошибка!"));
        return;
    }

    unsigned char versionByte = 0;
    const bool hasVersion = in.ReadByte(versionByte);
    const auto version = static_cast<signed char>(versionByte);
    if (!hasVersion || version != kProjectVersion)
        rtl::MessageBox(rtl::cp1251("Неверная версия файла ") + path + rtl::cp1251("!\rВозможны ошибки!"),
                        rtl::cp1251("Внимание!"));

    if (!PollOrderList) PollOrderList = std::make_unique<StringList>();

    // A file cut short inside its header or poll list keeps the flags of an
    // older file, keeps the poll entries read so far and gives no records.
    AdcZeroCorrection = 1;
    UsePriorityTable = 0;
    bool complete = hasVersion;
    if (hasVersion && version >= kProjectVersion) {
        unsigned char adcZero = 0, usePriority = 0;
        int32_t n = 0;
        const bool header = in.ReadByte(adcZero) && in.ReadByte(usePriority) && in.ReadInt32(n);
        PollOrderList->clear();
        complete = header;
        for (int32_t i = 0; header && i < n; ++i) {
            int32_t v = 0;
            if (!in.ReadInt32(v)) {
                complete = false;
                break;
            }
            if (i < ReqListLength)
                PollOrderList->push_back(v > CurrentChannelCount ? AnsiString("0") : rtl::IntToStr(v));
        }
        if (complete) {
            AdcZeroCorrection = adcZero;
            UsePriorityTable = usePriority;
        }
    }
    if (PollOrderList->empty()) FillDefaultPollOrder();

    if (complete) {
        // Bound of the clearing of mismatching channels, counted from offset 2
        // whatever the version.
        const auto R = (static_cast<long long>(bytes.size()) - 2) / static_cast<long long>(kRecordSize);
        bool answered = false;
        TavChannel s;
        for (std::size_t c = 0; c < ChannelTable.size() && in.ReadRecord(s); ++c) {
            if (!answered && ChannelTable[c].EqvIndex != s.EqvIndex) {
                rtl::MessageBox(rtl::cp1251("Расхождение в описании физ. каналов!"), rtl::cp1251("Внимание"),
                                rtl::MsgButtons::Ok, rtl::MsgIcon::Warning);
                const long long bound =
                    std::min<long long>(R, static_cast<long long>(ChannelTable.size()) - 1);
                while (ChannelTable[c].EqvIndex != s.EqvIndex && static_cast<long long>(c) < bound) {
                    if (!answered) {
                        answered = true;
                        if (rtl::MessageBox(rtl::cp1251("Очистить несовпадающие каналы ?"),
                                            rtl::cp1251("Внимание !"), rtl::MsgButtons::YesNo) != rtl::IdYes)
                            break;
                    }
                    ChannelTable[c].Reserved66 = 0;
                    ChannelTable[c].Defined = 0;
                    ++c;
                }
            }
            MergeStoredChannel(c, s);
        }
    }
    ProjectModified = 0;
}
