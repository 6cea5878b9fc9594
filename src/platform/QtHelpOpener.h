#pragma once

#include "base/HelpOpener.h"

#include <QUrl>

#include <functional>

namespace lullet {

// Opens the help pages in the user's web browser through the desktop (xdg-open and friends).
class QtHelpOpener : public HelpOpener {
 public:
  // `open` hands a URL to the desktop and says whether something took it; by default
  // QDesktopServices::openUrl.
  explicit QtHelpOpener(std::function<bool(const QUrl&)> open = {});

  // Fails with error 53 when the path is not an existing file, and with error 5, naming the file,
  // when the desktop has nothing that opens it.
  void openHelpIndex(const QString& helpFilePath) override;

 private:
  std::function<bool(const QUrl&)> open_;
};

}  // namespace lullet
