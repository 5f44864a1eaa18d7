// Exception kinds the runtime raises. Messages are Windows-1251 text.
// Every export and every event handler catches rtl::Exception (and std::exception).
#pragma once
#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    const std::string Message() const { return what(); }
};

// Text that does not read as a number.
class EConvertError : public Exception {
    using Exception::Exception;
};
// A file that cannot be created or replaced.
class EFCreateError : public Exception {
    using Exception::Exception;
};
// A file that cannot be opened.
class EFOpenError : public Exception {
    using Exception::Exception;
};
// A read that fails or ends early.
class EReadError : public Exception {
    using Exception::Exception;
};
// A write that fails (disk full, rename refused).
class EWriteError : public Exception {
    using Exception::Exception;
};
// An index outside a table (the old arrays' range check).
class ERangeError : public Exception {
    using Exception::Exception;
};

} // namespace rtl
