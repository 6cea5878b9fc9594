#pragma once

#include "platform/Form.h"
#include "platform/FormSlot.h"
#include "platform/Units.h"
#include "startup/AppState.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lullet {

class Dialogs;
class Lullet;
class SettingsFile;

// The first-run wizard, `Form1`: asks whether to use protected mode, takes the password, saves the
// settings and opens the settings window.
class Form1 : public Form {
  Q_OBJECT

 public:
  struct Services {
    AppState& state;
    Dialogs& dialogs;
    ErrorReporter& errors;
    SettingsFile& settings;
    FormSlot<Lullet>& mainWindow;
    std::function<void()> unloadWizard;
  };

  Form1(Services services, const Units& units);

  QLabel* Label1 = nullptr;
  QFrame* Line1 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QPushButton* Command1 = nullptr;

  void Command1_Click();
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

 private:
  Services services_;
  int unloadMode_ = unload_mode::Code;
};

}  // namespace lullet
