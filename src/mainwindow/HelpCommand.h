#pragma once

#include <QString>

namespace lullet {

class Dialogs;
class HelpOpener;

// The settings window's "Help" command. With no help associated (an empty path) it says so in a
// box titled `currentCaption`, the settings window's caption at that moment; otherwise it opens
// the help at its index and shows the description of any failure to do so.
void ShowHelp(const QString& helpFilePath, const QString& currentCaption, Dialogs& dialogs,
              HelpOpener& opener);

}  // namespace lullet
