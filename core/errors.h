// The failures a calculation throws, each carrying the message the user reads.
#pragma once

#include <exception>
#include <string>

namespace halvex {

// A calculation failure: carries the message shown to the user.
class Exception : public std::exception {
  public:
    explicit Exception(std::u16string message);
    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    std::u16string message_;
    std::string utf8_;
};

// A text that is not a valid number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// A value too large for the single-precision store.
class EOverflow : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace halvex
