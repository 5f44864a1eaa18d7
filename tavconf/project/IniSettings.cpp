// The settings of the host's ini file.
#include "tavconf/project/IniSettings.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Seams.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/TextRoutines.h"

namespace {

// The channel include export builds one record per logical channel in
// memory, so the count is held to what an unsigned 16-bit number can say.
constexpr int kMaxLogChannelCount = 65535;

} // namespace

int32_t ReadIniSettings() {
    const rtl::IniFile ini(IniPath);

    if (ini.SectionExists("System")) {
        // The existence tests look at the values as written, before expansion.
        const AnsiString lastProject = ini.ReadString("System", "LAST_PRG", "");
        if (rtl::FileExists(lastProject)) ProjectPath = ExpandEnvVars(lastProject);
        const AnsiString exportFile = ini.ReadString("System", "EXPORT_FILE", "_channels.dat");
        if (rtl::FileExists(exportFile)) ExportPath = ExpandEnvVars(exportFile);
    }

    if (!ini.SectionExists("Channels")) return -5;

    const AnsiString count = ini.ReadString("Channels", "LOG_CH_NUM", "");
    int value = 0;
    if (count.empty() || !rtl::TryStrToInt(count, value) || value < 0 || value > kMaxLogChannelCount)
        return -1;
    LogChannelCount = value;

    if (!BmpFileList) BmpFileList = std::make_unique<StringList>();
    for (long long n = 1;; ++n) {
        const AnsiString name = ini.ReadString("Channels", "BMP_FILE" + rtl::IntToStr(n), "");
        if (name.empty()) break;
        const AnsiString path = ExpandEnvVars(name);
        if (!rtl::FileExists(path)) return -2;
        BmpFileList->push_back(path);
    }

    if (!ini.SectionExists("SymbolTablePrefix")) return -3;
    const AnsiString prefix = ini.ReadString("SymbolTablePrefix", "Prefix", SpecSymbolPrefix);
    if (prefix.empty()) return -3;
    SpecSymbolPrefix = prefix.substr(0, 1);

    if (!ini.SectionExists("SymbolTable") || !ini.SectionExists("SymbolTableComments")) return -4;
    // Comments pair with the symbols by position (N0 with the first key), not by name.
    const StringList symbols = ini.ReadSection("SymbolTable");
    std::vector<SpecSybol> table;
    table.reserve(symbols.size());
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        SpecSybol entry;
        entry.Symbol = symbols[k];
        entry.Code = ini.ReadInteger("SymbolTable", symbols[k], 0);
        entry.Comment =
            ini.ReadString("SymbolTableComments", "N" + rtl::IntToStr(static_cast<long long>(k)), "");
        table.push_back(std::move(entry));
    }
    SpecSymbolTable = std::move(table);
    return 1;
}

void ShowIniError(int32_t code) {
    const AnsiString heading = rtl::cp1251("Ошибка в ini-файле!");
    AnsiString text;
    AnsiString caption = heading;
    switch (code) {
    case -1:
        text = rtl::cp1251("Ошибка при чтении числа логических каналов!");
        break;
    case -2:
        text = rtl::cp1251("Ошибка при  чтении имен bmp-файлов !");
        break;
    case -3:
        // Here the common heading is the text and the sentence the caption.
        text = heading;
        caption = rtl::cp1251("Ошибка при определении спец. префикса !");
        break;
    case -4:
        text = rtl::cp1251("Ошибка при чтении таблицы спец. сиволов !");
        break;
    default:
        text = rtl::cp1251("Неизвестная ошибка! Обратитесь к разработчику!");
        caption = rtl::cp1251("Ошибка!");
        break;
    }
    rtl::MessageBox(text, caption, rtl::MsgButtons::Ok, rtl::MsgIcon::Error);
}
