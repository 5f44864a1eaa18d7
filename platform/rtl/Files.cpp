#include "platform/rtl/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Except.h"

namespace rtl {
namespace {

// The reason of a failed call, in English whatever the process locale.
std::string Reason(int err) {
    const char* d = strerrordesc_np(err);
    return d ? d : "error " + std::to_string(err);
}

std::string Quoted(std::string_view path) {
    return "\"" + std::string(path) + "\"";
}

bool StatPath(std::string_view path, struct stat& st) {
    if (path.empty()) return false;
    return ::stat(NativePath(path).c_str(), &st) == 0;
}

std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

// Writes all bytes, retrying after interrupted or partial writes.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string NativePath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return Cp1251ToUtf8(p);
}

bool FileExists(std::string_view path) {
    struct stat st;
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(std::string_view path) {
    if (path.empty()) return false;
    return ::mkdir(NativePath(path).c_str(), 0777) == 0;
}

std::int64_t FileSize(std::string_view path) {
    struct stat st;
    if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::time_t FileAge(std::string_view path) {
    struct stat st;
    if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return -1;
    return st.st_mtime;
}

AnsiString ExtractFileName(std::string_view path) {
    const std::size_t p = LastSeparator(path);
    return AnsiString(p == std::string_view::npos ? path : path.substr(p + 1));
}

AnsiString ExtractFilePath(std::string_view path) {
    const std::size_t p = LastSeparator(path);
    return p == std::string_view::npos ? AnsiString() : AnsiString(path.substr(0, p + 1));
}

std::string ReadWholeFile(std::string_view path) {
    const std::string native = NativePath(path);
    const int fd = path.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError("Cannot open file " + Quoted(path) + ". " + Reason(path.empty() ? ENOENT : errno));
    struct stat st;
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int err = !statted ? errno : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        ::close(fd);
        throw EFOpenError("Cannot open file " + Quoted(path) + ". " + Reason(err));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw EReadError("Read error in file " + Quoted(path) + ". " + Reason(err));
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void WriteFileAtomic(std::string_view path, std::string_view bytes) {
    if (path.empty()) throw EFCreateError("Cannot create file " + Quoted(path) + ". " + Reason(ENOENT));
    const std::string target = NativePath(path);
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    // A new name in the same directory, so that the rename stays on one file
    // system. O_EXCL never takes over a file that is already there; the mode
    // 0666 lets the umask decide, as for any new file.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    int err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = errno;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) throw EFCreateError("Cannot create file " + Quoted(path) + ". " + Reason(err));

    // A file being replaced keeps its permissions.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    const auto fail = [&](const char* what, int e) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw EWriteError(std::string(what) + Quoted(path) + ". " + Reason(e));
    };
    if (!WriteAll(fd, bytes)) fail("Write error in file ", errno);
    if (::fsync(fd) != 0) fail("Write error in file ", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("Write error in file ", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) fail("Cannot replace file ", errno);

    // Make the new directory entry durable too; the file is in place whether
    // or not this succeeds.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace rtl
