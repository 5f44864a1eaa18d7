// The exports of tavconf and the configuration loader they share.
#include "tavconf/api/Dllfunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/rtl/Except.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "platform/ui/App.h"
#include "tavconf/mainwindow/Chanels.h"
#include "tavconf/project/ConfigReaders.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/IncludeExport.h"
#include "tavconf/project/IniSettings.h"
#include "tavconf/project/ProjectFile.h"
#include "tavconf/project/TextRoutines.h"
#include "tavconf/sensordb/DatchikUnit.h"

// Implements the exported calls, which share one pattern: copy the host's paths into program-wide
// variables, load the tables, do the work, then free the tables. LoadChannelConfig takes no
// arguments and reads those variables, so an export must store its paths before calling it, and a
// path it does not set keeps the value an earlier call left. Each export body runs inside Guarded,
// which turns an exception into a return code. The exports that open a window also start the UI
// layer and check for a display before loading.
#define TAV_EXPORT extern "C" __attribute__((visibility("default")))

using rtl::AnsiString;
using rtl::cp1251;

extern "C" {
// Holds the address of the window that _ChCfgMainForm creates and goes back to null when that
// window's block ends, normally or through an exception.
__attribute__((visibility("default"))) void* _zMainForm = nullptr;
}

namespace {

bool EndsWithSeparator(const AnsiString& s) {
    return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

// Shows the message and yields -1 in one expression, so a loader step can write "return
// LoaderError(...)". The literals are UTF-8 and are converted to cp1251 for the box.
int32_t LoaderError(const char* utf8Text) {
    rtl::MessageBox(cp1251(utf8Text), cp1251("Ошибка!"));
    return -1;
}

// A directory key of [Channels]: trimmed, closed by a separator, expanded.
// Blanks only count as a missing value.
bool ReadDirectoryKey(const rtl::IniFile& ini, const char* key, AnsiString& dir) {
    // On false, dir is left untouched, so the caller's variable keeps its former value. The
    // separator is appended to the raw text before the environment references in it are expanded.
    AnsiString value = rtl::Trim(ini.ReadString("Channels", key, ""));
    if (value.empty()) return false;
    dir = ExpandEnvVars(WithTrailingSeparator(value));
    return true;
}

// Runs an export body so that no exception ever reaches the host.
template <class Body> int32_t Guarded(Body body, int32_t onFailure = -1) {
    // The body's own result passes through unchanged; onFailure is returned only after an
    // exception. A std::exception is shown in an error box first, anything else ends silently with
    // the same code.
    try {
        return body();
    } catch (const std::exception& e) {
        rtl::ShowMessageBox({rtl::MsgKind::ExceptionBox, e.what(), rtl::ApplicationTitle(),
                             rtl::MsgButtons::Ok, rtl::MsgIcon::Error, nullptr});
    } catch (...) {
    }
    return onFailure;
}

} // namespace

AnsiString WithTrailingSeparator(const AnsiString& dir) {
    // Either slash counts as a separator: "cfg" becomes "cfg/", while "cfg\" stays as it is. An
    // empty text must stay empty, because a lone "/" would name the root directory and would also
    // make LoadChannelConfig believe that SensorDBDir had been given.
    if (dir.empty() || EndsWithSeparator(dir)) return dir;
    return dir + '/';
}

AnsiString ExportArgument(const char* text) {
    return ExpandEnvVars(text ? text : "");
}

void ApplySensorDirRule() {
    SensorDBDir = WithTrailingSeparator(SensorDBDir);
}

int32_t LoadChannelConfig() {
    CreateScratchBitmap();
    BmpFileList = std::make_unique<rtl::StringList>();
    PollOrderList = std::make_unique<rtl::StringList>();

    if (rtl::FileExists(IniPath)) {
        rtl::IniFile ini(IniPath);
        if (ini.SectionExists("Channels")) {
            if (!ReadDirectoryKey(ini, "CLINK_CFG_DIR", ConfigDir))
                return LoaderError("Не найден путь к файлам настроек 'Канал-Датчик'!");
            // A sensor directory that is already set wins over the ini key, which is then not even
            // looked up. ConfigDir has no such override and is read whenever the section exists.
            if (SensorDBDir.empty() && !ReadDirectoryKey(ini, "CLINK_DATDB_DIR", SensorDBDir))
                return LoaderError("Не найден путь к БД 'Датчики'!");
        }
    }

    const AnsiString objects = ConfigDir + "TAV_IObj.cfg";
    if (!rtl::FileExists(objects)) return LoaderError("Не найден файл описания объектов измерения!");
    // A reader that returns false ends the load with no further message from here.
    if (!ReadMeasObjects(objects)) return -1;

    const AnsiString equivalents = ConfigDir + "TAV_Eqv.cfg";
    if (!rtl::FileExists(equivalents)) return LoaderError("Не найден файл описания эквивалентов!");
    if (!ReadEquivalents(equivalents)) return -1;

    // The file is tested a second time because the block above merely skips a missing ini. Its
    // absence is therefore reported only after both description files have been found and read.
    if (!rtl::FileExists(IniPath)) return LoaderError("Не найден ini-файл!");
    const int32_t iniResult = ReadIniSettings();
    // The negative code selects the message in ShowIniError; callers of the loader see just -1.
    if (iniResult < 0) {
        ShowIniError(iniResult);
        return -1;
    }

    // With no path from the host, the default file in ConfigDir is required and its absence fails
    // the load. A path that was given but does not exist takes the last branch, which returns 1
    // before the channel count and the project are touched.
    if (PhysChannelsPath.empty()) {
        const AnsiString phys = ConfigDir + "TAV_FChn.cfg";
        if (!rtl::FileExists(phys)) return LoaderError("Не найден файл конфигурации физ. каналов!");
        ReadPhysChannels(phys);
    } else if (rtl::FileExists(PhysChannelsPath)) {
        ReadPhysChannels(PhysChannelsPath);
    } else {
        rtl::MessageBox(cp1251("Не найден файл описания физ каналов ") + PhysChannelsPath, rtl::ExeName(),
                        rtl::MsgButtons::Ok, rtl::MsgIcon::Error);
        return 1;
    }

    CurrentChannelCount = 0;
    // Counts the channels whose group name contains "Ui" at any position, not just at the start.
    for (const TavChannel& c : ChannelTable)
        if (GetFixedText(c.GR_NAME).find("Ui") != AnsiString::npos) ++CurrentChannelCount;

    // A missing project file is no error: the load still succeeds with the tables read so far.
    if (rtl::FileExists(ProjectPath)) LoadProject(ProjectPath);
    return 1;
}

void FreeChannelConfig() {
    BmpFileList.reset();
    PollOrderList.reset();
    ChannelTable.clear();
    MeasObjectTable.clear();
    EquivTable.clear();
    FreeScratchBitmap();
}

bool LogicalChannelText(int32_t index, AnsiString& text) {
    // Cleared before the range check, so a false result comes with an empty text that the caller
    // can copy out without testing.
    text.clear();
    // In 64 bits: LOG_CH_NUM may be any integer the ini file holds.
    const int64_t position = int64_t(index) + 2;
    // The position must lie below both LogChannelCount and the table size. With a count of 10,
    // index 7 reaches position 9 and index 8 is refused. Indexes -2 and -1 are accepted and reach
    // positions 0 and 1.
    if (index > int64_t(LogChannelCount) - 3 || position < 0 || position >= int64_t(ChannelTable.size()))
        return false;
    const TavChannel& c = ChannelTable[size_t(position)];
    const auto number = [](double v) { return DecSepToPoint(rtl::FloatToStrG(v, 8)); };
    // A negative result means that no measured object has this id. The name line is then empty but
    // still present, so the lines after it keep their places.
    const int object = FindMeasObjectIndex(c.MeasObjectId);
    const AnsiString lines[] = {
        GetFixedText(c.GR_NAME) + rtl::IntToStr(c.N_GR),
        object >= 0 ? MeasObjectTable[size_t(object)].NAME : AnsiString(),
        number(c.c_Fmin),
        number(c.c_Fmax),
        GetFixedText(c.ED_IZM),
        number(c.c_Lmin),
        number(c.c_Lmax),
        GetFixedText(c.MeasUnitText),
        number(c.c_k0),
    };
    for (const AnsiString& line : lines) {
        // Comparing addresses picks out the first element, so nine lines get eight line breaks and
        // none at the end.
        if (&line != &lines[0]) text += '\n';
        text += line;
    }
    return true;
}

void CopyToHostBuffer(std::string_view text, char* out) {
    // One byte is kept for the NUL, so a text of TAV_LCHSTRING_BUFSIZE bytes or more loses its
    // tail. The host's buffer must have the full size, since the length is not passed in.
    const size_t n = std::min(text.size(), size_t(TAV_LCHSTRING_BUFSIZE - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

TAV_EXPORT int32_t _ChCfgGetLChString(const char* project, const char* ini, const char* physChannels,
                                      int32_t index, char* out) {
    // A host that reads the buffer after a failure finds an empty text.
    if (out) out[0] = '\0';
    // The failure value is 0 instead of the default -1, so an exception looks to the host like a
    // channel that was not found.
    return Guarded(
        [&]() -> int32_t {
            ProjectPath = ExportArgument(project);
            IniPath = ExportArgument(ini);
            PhysChannelsPath = ExportArgument(physChannels);
            (void)LoadChannelConfig();
            AnsiString text;
            const bool found = LogicalChannelText(index, text);
            // The text is already a copy of its own, so the tables can go before it reaches the
            // host.
            FreeChannelConfig();
            // With a null buffer the answer is 0 even when the channel exists.
            if (!out) return 0;
            CopyToHostBuffer(text, out);
            return found ? 1 : 0;
        },
        0);
}

TAV_EXPORT int32_t _ChCfgExport(const char* project, const char* ini, const char* channelInclude,
                                const char* adcInclude, const char* physChannels) {
    return Guarded([&]() -> int32_t {
        ProjectPath = ExportArgument(project);
        IniPath = ExportArgument(ini);
        ExportPath = ExportArgument(channelInclude);
        AdcExportPath = ExportArgument(adcInclude);
        PhysChannelsPath = ExportArgument(physChannels);
        // This export takes no sensor directory; the rule is applied to the value left by an
        // earlier call, and an empty one lets the loader use the ini key.
        ApplySensorDirRule();
        (void)LoadChannelConfig();
        const int32_t result = ExportChannels();
        FreeChannelConfig();
        return result;
    });
}

TAV_EXPORT int32_t _ChCfgMainForm(const char* project, const char* ini, const char* channelInclude,
                                  const char* adcInclude, const char* sensorDbDir, const char* physChannels) {
    return Guarded([&]() -> int32_t {
        // The paths are stored first, so that later calls keep them even
        // when no window can be shown.
        ProjectPath = ExportArgument(project);
        IniPath = ExportArgument(ini);
        ExportPath = ExportArgument(channelInclude);
        AdcExportPath = ExportArgument(adcInclude);
        SensorDBDir = ExportArgument(sensorDbDir);
        PhysChannelsPath = ExportArgument(physChannels);
        ApplySensorDirRule();
        ui::Init();
        if (!ui::HasDisplay()) {
            std::fprintf(stderr, "tavconf: the main window needs a display (DISPLAY or WAYLAND_DISPLAY)\n");
            return -1;
        }
        // After a failed load the tables stay as they are: the next load
        // replaces them.
        const int32_t loaded = LoadChannelConfig();
        if (loaded < 0) return loaded;
        {
            // The destructor clears the pointer even if the window throws. The enclosing block
            // matters too: it destroys the form before FreeChannelConfig empties the tables.
            struct Published {
                ~Published() { _zMainForm = nullptr; }
            } published;
            ui::Ptr<TzMainForm> form(new TzMainForm(nullptr));
            _zMainForm = form.get();
            // ExportPath doubles as a command: a leading '>' selects the hidden single-channel
            // edit, anything else opens the window. The empty test comes first so that the first
            // character is read only when there is one.
            if (ExportPath.empty() || ExportPath[0] != '>') {
                form->ShowModal();
            } else {
                // ">N": the window stays hidden and edits channel N alone,
                // saving the project when the dialog reports a change. The
                // command runs as the button's handler does, so an error in
                // it is shown and the window and tables are still freed.
                const std::function<void()> editChannel = [&] { form->DatchikBtnClick(form->DatchikBtn); };
                ui::Invoke(editChannel);
            }
        }
        FreeChannelConfig();
        return 1;
    });
}

TAV_EXPORT int32_t _ChCfgSensorDB(const char* ini, const char* sensorDbDir) {
    return Guarded([&]() -> int32_t {
        IniPath = ExportArgument(ini);
        SensorDBDir = ExportArgument(sensorDbDir);
        ApplySensorDirRule();
        ui::Init();
        if (!ui::HasDisplay()) {
            std::fprintf(
                stderr, "tavconf: the sensor database window needs a display (DISPLAY or WAYLAND_DISPLAY)\n");
            return -1;
        }
        // Unlike in _ChCfgMainForm, a failed load does not stop the window; the load result is
        // simply returned once it closes.
        const int32_t loaded = LoadChannelConfig();
        // The tables are freed also when the window ends in an error (a
        // database file that cannot be read); the error box then reports it
        // and the export returns -1.
        struct Freed {
            ~Freed() { FreeChannelConfig(); }
        } freed;
        int32_t objectId = MeasObjectIdAt(0);
        (void)ShowSensorDB(objectId, nullptr, -1, 0, 0.0, 0.0);
        return loaded;
    });
}
