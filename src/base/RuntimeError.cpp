/*
 * Builds exceptions from an error number and a text. The text is held twice: as UTF-8 for what(),
 * and as the QString that ErrorReporter puts in its box.
 */
#include "base/RuntimeError.h"

namespace lullet {

RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

RuntimeError RuntimeError::overflow() {
  return RuntimeError(err::Overflow, QStringLiteral("Overflow"));
}

RuntimeError RuntimeError::typeMismatch() {
  return RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
}

RuntimeError RuntimeError::invalidProperty() {
  return RuntimeError(err::InvalidProperty, QStringLiteral("Invalid property value"));
}

}  // namespace lullet
