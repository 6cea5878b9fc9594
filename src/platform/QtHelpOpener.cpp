#include "platform/QtHelpOpener.h"

#include "base/RuntimeError.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace lullet {

QtHelpOpener::QtHelpOpener(std::function<bool(const QUrl&)> open) : open_(std::move(open)) {
  if (!open_) open_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void QtHelpOpener::openHelpIndex(const QString& helpFilePath) {
  // The desktop's opener runs detached and reports nothing about a missing file, so the program
  // checks before handing the page on.
  const QFileInfo file(helpFilePath);
  if (!file.isFile())
    throw RuntimeError(err::FileNotFound,
                       QStringLiteral("Help file not found: %1").arg(helpFilePath));
  // With nothing to hand the page to, the user can still open it by hand, so the message names it.
  const QString page = file.absoluteFilePath();
  if (!open_(QUrl::fromLocalFile(page)))
    throw RuntimeError(
        err::InvalidCall,
        QStringLiteral("No web browser could open the help. Open this file in a web browser: %1")
            .arg(page));
}

}  // namespace lullet
