#pragma once

#include "mainwindow/SettingsWindowState.h"
#include "platform/Form.h"
#include "platform/Units.h"

#include <QTimer>

#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lullet {

class Dialogs;
class ErrorReporter;
class FileListBox;
class ScrollBar;
class SettingsFile;
class TextField;
class ShellNotifyIcon;
class TrayRouting;
class cSysTray;

// The settings window, `Lullet`. It owns the rest clock's timer and the lists the rest media come
// from, and is hidden most of the time.
class Lullet : public Form {
  Q_OBJECT

 public:
  struct Services {
    MainWindowState state;
    Dialogs& dialogs;
    ErrorReporter& errors;
    SettingsFile& settings;
    ShellNotifyIcon& shell;
    TrayRouting& trayRouting;
    // Runs a preview: chooses the media, plays the sound and shows the rest screen.
    std::function<void()> showRestScreen;
    // A picture was selected in the image list.
    std::function<void()> imageListClick;
    // "About ": shows the About window.
    std::function<void()> showAbout;
    // "Help": opens the help at its index.
    std::function<void()> showHelp;
  };

  Lullet(Services services, const Units& units);

  // Controls, reached by name as the rest of the program expects.
  QLabel* Label3[2] = {};
  FileListBox* ImageList = nullptr;
  FileListBox* SoundList = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* Label1[4] = {};
  TextField* RestAfter = nullptr;
  ScrollBar* VScroll1 = nullptr;
  TextField* RestFor = nullptr;
  ScrollBar* VScroll2 = nullptr;
  QFrame* Frame2 = nullptr;
  QFrame* Line1 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QCheckBox* Check1 = nullptr;
  QFrame* Frame3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command7 = nullptr;
  QTimer* Timer1 = nullptr;
  cSysTray* cSysTray1 = nullptr;

  // The window's caption. While the window is hidden the text is kept and reaches the window
  // system when it is shown: the countdown rewrites it every second, and mirroring it to a window
  // nobody sees would wake the display server for nothing.
  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);

  // Writes the tray icon's tooltip.
  void setTrayTip(const QString& tip);

  // Whether a tray icon stands for this window, so that hiding it leaves it reachable.
  bool trayIconShown() const;

  void cSysTray1_MouseDblClick(qint16 Button, qint32 Id);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command7_Click();
  void Command4_Click();
  void Command5_Click();
  void ImageList_Click();
  void RestAfter_Change();
  void RestFor_Change();
  void VScroll1_Change();
  void VScroll2_Change();
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

 signals:
  // Every tick of Timer1.
  void Timer1_Timer();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void buildControls(const Units& units);
  void applyTabOrder();
  void connectHandlers();

  Services services_;
  QString caption_ = QStringLiteral("Lullet");
};

}  // namespace lullet
