/*
 * Turns an escaped exception into the text of a message box and shows it, counting each report
 * whether or not a box appears.
 */
#include "base/ErrorReporter.h"

#include "base/RuntimeError.h"

#include <new>
#include <utility>

namespace lullet {

QString ErrorReporter::messageFor(std::exception_ptr error) {
  try {
    // RuntimeError and bad_alloc also derive from std::exception, so their handlers must come
    // before the general one.
    std::rethrow_exception(std::move(error));
  } catch (const RuntimeError& e) {
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(e.number()).arg(e.description());
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Run-time error '7':\n\nOut of memory");
  } catch (const std::exception& e) {
    return QStringLiteral("Run-time error '51':\n\nInternal error: %1")
        .arg(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return QStringLiteral("Run-time error '51':\n\nInternal error");
  }
}

void ErrorReporter::report(std::exception_ptr error) {
  ++reported_;
  const QString message = messageFor(std::move(error));
  // An error arriving while a box is open is counted but not remembered, so it can still be shown
  // later.
  if (showing_ || shown_.contains(message)) return;
  shown_.insert(message);
  showing_ = true;
  try {
    dialogs_.MsgBox(message, box::Critical, kAppTitle);
  } catch (...) {
    // Nothing sensible is left to tell the user; keep the program running.
  }
  showing_ = false;
}

}  // namespace lullet
