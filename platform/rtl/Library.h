// Loading an outside shared library by its bare file name.
#pragma once
#include "platform/rtl/Text.h"

namespace rtl {

// Looks `name` up in the directory of the host's executable, then through the
// dynamic loader's search path (and as "lib<stem>.so" for a "*.DLL" name);
// never in the current directory. nullptr when it cannot be loaded.
void* LoadLibrary(std::string_view name);
void* GetProcAddress(void* handle, std::string_view symbol);
void FreeLibrary(void* handle);
// The directory searched first by LoadLibrary, for tests: an absolute path
// ("" = the executable's directory).
void SetLibrarySearchDirForTests(std::string_view dir);

} // namespace rtl
