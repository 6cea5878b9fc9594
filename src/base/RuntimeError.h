#pragma once

#include <QString>

#include <stdexcept>

namespace lullet {

// Error numbers the program raises. They are the classic runtime numbers, so a message the user
// reports ("Run-time error '6'") means the same thing wherever it comes from.
namespace err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidProperty = 380;
inline constexpr int InvalidPicture = 481;
}  // namespace err

// A failing runtime operation. It leaves handlers until a trap takes it; an untrapped one reaches
// the ErrorReporter, which tells the user.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const QString& description);

  int number() const { return number_; }
  QString description() const { return description_; }

  static RuntimeError overflow();
  static RuntimeError typeMismatch();
  static RuntimeError invalidProperty();

 private:
  int number_;
  QString description_;
};

}  // namespace lullet
