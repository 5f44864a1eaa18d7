// The sensor database store and its raw files of 152-byte records.
#include "tavconf/sensordb/SensorDB.h"

#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Seams.h"
#include "tavconf/project/Globals.h"
#include <algorithm>
#include <cstring>
#include <exception>

// Keeps the sensor records in memory, one group per entry of MeasObjectTable, and moves them
// between memory and the objects' files. The group index is the table index throughout, so the
// table must keep its order between loading and saving. Loading passes each record through
// InsertSensorRecord, which keeps the name order and refuses duplicates. Saving first settles the
// directories, then writes each group as one block of raw records.
std::vector<std::vector<DatchikInfo>> SensorDB;

namespace {

// The files hold the memory image of DatchikInfo, so a change to its size or field layout makes
// existing files unreadable.
constexpr std::size_t RecordSize = sizeof(DatchikInfo);

// The directory part of a path without its trailing separator; the root keeps
// it. Empty for a bare file name (the current directory).
rtl::AnsiString DirectoryOf(std::string_view path) {
    rtl::AnsiString dir = rtl::ExtractFilePath(path);
    // The size test keeps a lone "/": "/db/a.dat" gives "/db/" and then "/db", while "/a.dat"
    // stays "/".
    if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

void ReportFailure(const rtl::AnsiString& message) {
    rtl::MessageBox(message, rtl::ApplicationTitle(), rtl::MsgButtons::Ok, rtl::MsgIcon::Error);
}

// Asks for and creates every missing directory the files need, before any
// file is touched.
SaveOutcome PrepareDirectories() {
    std::vector<rtl::AnsiString> missing;
    for (const IzmObjInfo& object : MeasObjectTable) {
        rtl::AnsiString dir = DirectoryOf(object.DB_FILE);
        if (dir.empty() || rtl::DirectoryExists(dir)) continue;
        // Objects that share a directory lead to one question, not one each.
        if (std::find(missing.begin(), missing.end(), dir) == missing.end())
            missing.push_back(std::move(dir));
    }
    // Every question is asked before the first directory is created, so a No to the second one
    // leaves the first uncreated as well.
    for (const rtl::AnsiString& dir : missing) {
        const int answer =
            rtl::MessageBox(rtl::cp1251("Директория") + dir + rtl::cp1251(" не найдена\rХотите ее создать?"),
                            rtl::ApplicationTitle(), rtl::MsgButtons::YesNo, rtl::MsgIcon::Question);
        if (answer != rtl::IdYes) return SaveOutcome::Refused;
    }
    // A parent is a shorter path than its children, so it is created first.
    std::stable_sort(missing.begin(), missing.end(),
                     [](const rtl::AnsiString& a, const rtl::AnsiString& b) { return a.size() < b.size(); });
    for (const rtl::AnsiString& dir : missing) {
        if (!rtl::DirectoryExists(dir) && !rtl::CreateDir(dir)) {
            ReportFailure(rtl::cp1251("Не могу создать директорию: ") + dir);
            return SaveOutcome::Failed;
        }
    }
    return SaveOutcome::Saved;
}

} // namespace

DatchikInfo ZeroSensorRecord() {
    DatchikInfo r;
    std::memset(&r, 0, sizeof r);
    return r;
}

rtl::AnsiString SensorName(const DatchikInfo& record) {
    return GetFixedText(record.DName);
}

void SetSensorName(DatchikInfo& record, std::string_view name) {
    PutFixedText(record.DName, name);
}

bool SensorNamesEqual(std::string_view a, std::string_view b) {
    return rtl::SameTextLatin(a, b);
}

bool SensorNameAfter(std::string_view a, std::string_view b) {
    // char_traits<char> compares as unsigned char.
    return a.compare(b) > 0;
}

void ResetSensorDB() {
    SensorDB.assign(MeasObjectTable.size(), {});
}

void LoadSensorDB() {
    // Groups are only added here, never emptied. Records already present stay, and the loaded ones
    // are inserted among them, so call ResetSensorDB first for a fresh load.
    if (SensorDB.size() < MeasObjectTable.size()) SensorDB.resize(MeasObjectTable.size());
    for (std::size_t i = 0; i < MeasObjectTable.size(); ++i) {
        const rtl::AnsiString& path = MeasObjectTable[i].DB_FILE;
        if (!rtl::FileExists(path)) {
            rtl::MessageBox(rtl::cp1251("Не найден файл ") + path + rtl::cp1251(" для загрузки БД!"),
                            rtl::cp1251("Ошибка!"));
            continue;
        }
        const std::string bytes = rtl::ReadWholeFile(path);
        // For example, 400 bytes give 2 records of 152 bytes, and the last 96 bytes are dropped.
        const std::size_t count = bytes.size() / RecordSize; // a partial last record is ignored
        for (std::size_t k = 0; k < count; ++k) {
            DatchikInfo record;
            std::memcpy(&record, bytes.data() + k * RecordSize, RecordSize);
            // The result is ignored: a refused duplicate is missing from memory, so the next save
            // writes the file without it.
            InsertSensorRecord(static_cast<int32_t>(i), record);
        }
    }
}

bool InsertSensorRecord(int32_t group, const DatchikInfo& record) {
    if (group < 0 || static_cast<std::size_t>(group) >= SensorDB.size()) return false;
    std::vector<DatchikInfo>& records = SensorDB[static_cast<std::size_t>(group)];

    DatchikInfo copy = record;
    // A name that fills the field without its NUL is cut to 35 characters, so
    // every stored name is terminated inside its field. The bytes after a NUL
    // stay as they came.
    if (std::memchr(copy.DName, 0, sizeof copy.DName) == nullptr) copy.DName[sizeof copy.DName - 1] = '\0';
    const rtl::AnsiString name = SensorName(copy);

    // One pass does both the duplicate test and the search for the place. With "A" and "C"
    // present, "B" passes "A", finds that "C" sorts after it and goes in at index 1.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const rtl::AnsiString present = SensorName(records[i]);
        // The same name may occur again with another EqvIndex; the new record then goes behind the
        // present one.
        if (SensorNamesEqual(present, name) && records[i].EqvIndex == copy.EqvIndex) {
            rtl::MessageBox(rtl::cp1251("Датчик с таким именем и эквивалентом уже содержится в базе!"),
                            rtl::cp1251("Ошибка"));
            return false;
        }
        if (SensorNameAfter(present, name)) {
            records.insert(records.begin() + static_cast<std::ptrdiff_t>(i), copy);
            return true;
        }
    }
    records.push_back(copy);
    return true;
}

void DeleteSensorRecord(int32_t group, int32_t position) {
    if (group < 0 || static_cast<std::size_t>(group) >= SensorDB.size()) return;
    std::vector<DatchikInfo>& records = SensorDB[static_cast<std::size_t>(group)];
    if (position < 0 || static_cast<std::size_t>(position) >= records.size()) return;
    // Later records move down by one, so positions taken before the call no longer fit them.
    records.erase(records.begin() + position);
}

SaveOutcome SaveSensorDB() {
    if (MeasObjectTable.empty()) return SaveOutcome::Saved;
    try {
        // Must come before the writing loop: a refusal or failure here returns while every sensor
        // file is still untouched.
        if (const SaveOutcome prepared = PrepareDirectories(); prepared != SaveOutcome::Saved)
            return prepared;
        for (std::size_t i = 0; i < MeasObjectTable.size(); ++i) {
            std::string bytes;
            // An object without a group gets an empty file, as does one whose group holds no
            // records.
            if (i < SensorDB.size()) {
                const std::vector<DatchikInfo>& records = SensorDB[i];
                bytes.resize(records.size() * RecordSize);
                if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
            }
            rtl::WriteFileAtomic(MeasObjectTable[i].DB_FILE, bytes);
        }
        return SaveOutcome::Saved;
    } catch (const rtl::Exception& e) {
        // Files written before the failing one keep their new contents; the loop stops there and
        // the later ones keep their old contents.
        ReportFailure(e.Message());
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    }
    return SaveOutcome::Failed;
}
