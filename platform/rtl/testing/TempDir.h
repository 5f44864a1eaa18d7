// A fresh directory under the system's temporary directory for one test,
// removed with everything in it when the object goes. Paths are native
// (UTF-8) strings, which are also valid cp1251 paths while they are ASCII.
#pragma once
#include <string>
#include <string_view>

namespace rtl::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, without a trailing '/'.
    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(std::string_view name) const;
    // Writes `bytes` to File(name) (directories are not created) and
    // returns that path.
    std::string Write(std::string_view name, std::string_view bytes) const;

  private:
    std::string path_;
};

} // namespace rtl::testing
