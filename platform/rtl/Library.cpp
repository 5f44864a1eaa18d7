#include "platform/rtl/Library.h"

#include <dlfcn.h>
#include <string>

#include "platform/rtl/Files.h"
#include "platform/rtl/Seams.h"

namespace rtl {
namespace {

AnsiString& SearchDirOverride() {
    static AnsiString dir;
    return dir;
}

void* Open(const std::string& file) {
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// "tavlink.DLL" -> "libtavlink.so"; empty for a name without that suffix.
std::string SharedObjectName(std::string_view name) {
    constexpr std::string_view kDll = ".dll";
    if (name.size() <= kDll.size() || !SameTextLatin(name.substr(name.size() - kDll.size()), kDll)) return {};
    return "lib" + std::string(name.substr(0, name.size() - kDll.size())) + ".so";
}

} // namespace

void* LoadLibrary(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string file = NativePath(name);
    // A path is loaded as it is written.
    if (file.find('/') != std::string::npos) return Open(file);

    // 1. The executable's directory, always as an absolute path: dlopen
    //    takes a name with a '/' literally and does no search.
    const AnsiString& override = SearchDirOverride();
    std::string dir = NativePath(override.empty() ? ExtractFilePath(ExeName()) : override);
    if (!dir.empty() && dir.front() == '/') {
        if (dir.back() != '/') dir += '/';
        if (void* h = Open(dir + file)) return h;
    }
    // 2. The dynamic loader's search path. A bare name passed to dlopen is
    //    looked for only there, never in the current directory.
    if (void* h = Open(file)) return h;
    const std::string so = SharedObjectName(file);
    return so.empty() ? nullptr : Open(so);
}

void* GetProcAddress(void* handle, std::string_view symbol) {
    if (!handle || symbol.empty()) return nullptr;
    return ::dlsym(handle, std::string(symbol).c_str());
}

void FreeLibrary(void* handle) {
    if (handle) ::dlclose(handle);
}

void SetLibrarySearchDirForTests(std::string_view dir) {
    SearchDirOverride() = AnsiString(dir);
}

} // namespace rtl
