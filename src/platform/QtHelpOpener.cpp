#include "platform/QtHelpOpener.h"

#include "platform/RuntimeError.h"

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
  if (!open_(QUrl::fromLocalFile(file.absoluteFilePath())))
    throw RuntimeError(err::InvalidCall, QStringLiteral("No web browser could open the help"));
}

}  // namespace lullet
