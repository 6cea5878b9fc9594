#pragma once

#include <QString>

namespace lullet {

// Opens the program's help where the user can read it.
class HelpOpener {
 public:
  virtual ~HelpOpener() = default;

  // Opens the help at its index page. Fails with a RuntimeError whose description tells the user
  // what went wrong (no such file, nothing that can show it).
  virtual void openHelpIndex(const QString& helpFilePath) = 0;
};

}  // namespace lullet
