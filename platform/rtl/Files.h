// File system access. Paths are cp1251 text; '\' is read as '/', and the
// name is converted to UTF-8 where it reaches the file system.
#pragma once
#include "platform/rtl/Text.h"
#include <cstdint>
#include <ctime>
#include <string>

namespace rtl {

std::string NativePath(std::string_view path); // '\' -> '/', cp1251 -> UTF-8
bool FileExists(std::string_view path);        // a regular file
bool DirectoryExists(std::string_view path);
bool CreateDir(std::string_view path);             // one level; false on failure
std::int64_t FileSize(std::string_view path);      // -1 when absent
std::time_t FileAge(std::string_view path);        // mtime, -1 when absent
AnsiString ExtractFileName(std::string_view path); // after the last '/' or '\'
AnsiString ExtractFilePath(std::string_view path); // up to and with the last '/' or '\'

// Whole file; EFOpenError when it cannot be opened, EReadError on a failed read.
std::string ReadWholeFile(std::string_view path);
// Writes all bytes to a temporary file in the same directory and renames it
// over `path`. EFCreateError when the temporary cannot be created,
// EWriteError when writing, closing or renaming fails; the old file then stays.
void WriteFileAtomic(std::string_view path, std::string_view bytes);

} // namespace rtl
