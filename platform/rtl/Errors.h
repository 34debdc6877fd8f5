#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rtl {

// Base of every failure the user can see. The message is exactly the text the
// error box shows, before its final "." rule is applied.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message, even where the text it names holds a NUL character
  // (what() would end there).
  std::string_view Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// "'%s' is not a valid integer value"
class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string_view text);
};

// "Floating point division by zero"
class EZeroDivide : public Exception {
 public:
  EZeroDivide();
};

// "Invalid floating point operation"
class EInvalidOp : public Exception {
 public:
  EInvalidOp();
};

// "Range check error"
class ERangeError : public Exception {
 public:
  ERangeError();
};

// "Out of memory"
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory();
};

// "Cannot open file "%s". %s": the full path and the system's reason.
class EFOpenError : public Exception {
 public:
  EFOpenError(std::string_view path, std::string_view reason);
};

// "Cannot create file "%s". %s": writing a file failed.
class EFCreateError : public Exception {
 public:
  EFCreateError(std::string_view path, std::string_view reason);
};

// "Bitmap image is not valid"
class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic();
};

namespace messages {
inline constexpr std::string_view kInvalidInteger = "'%s' is not a valid integer value";
inline constexpr std::string_view kZeroDivide = "Floating point division by zero";
inline constexpr std::string_view kInvalidOp = "Invalid floating point operation";
inline constexpr std::string_view kRangeError = "Range check error";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kCannotOpenFile = "Cannot open file \"%s\". %s";
inline constexpr std::string_view kCannotCreateFile = "Cannot create file \"%s\". %s";
inline constexpr std::string_view kInvalidBitmap = "Bitmap image is not valid";
}  // namespace messages

// Replaces each "%s" of `pattern`, left to right, with the next argument.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

// The text the error box shows: the message, with "." appended when its last
// character sorts after "." in character-code order.
std::string WithFinalPeriod(std::string_view message);

}  // namespace rtl
