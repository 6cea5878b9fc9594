#include "startup/FirstRunWizard.h"

#include "base/Dialogs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/RestTimes.h"
#include "mainwindow/SaveCommand.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "platform/WindowPlacement.h"
#include "platform/WrappingButton.h"
#include "settings/Password.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace lullet {

namespace {

QFont arial975() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(9.75);
  return font;
}

}  // namespace

Form1::Form1(Services services, const Units& units) : services_(std::move(services)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Welcome to Lullet 1.0"));
  setFixedSize(units.pixelsX(5880), units.pixelsY(3585));

  Label1 = new QLabel(
      QStringLiteral(
          "Lullet has detected that this is your first time running Lullet. Now is a good time to "
          "decide wether or not you want your rest times to be ensured via a protected mode that "
          "ignores users input for the duration of the rest.If you would like to use the "
          "protected mode you will need to enter a password that will allow you to change the "
          "rest times and exit the rest before the specified time has elapsed."),
      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setFont(arial975());
  units.place(*Label1, 120, 120, 5655, 1695);

  Line1 = new QFrame(this);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  units.place(*Line1, 120, 1905, 5520, 30);

  Option1 = new OptionButton(
      QStringLiteral("Yes ,let me use protected mode , I want to be forced to take a rest."), this);
  Option1->setObjectName(QStringLiteral("Option1"));
  units.place(*Option1, 360, 2160, 4695, 495);
  Option2 = new OptionButton(
      QStringLiteral("No , I want to be able to ignore the rest and get back to work."), this);
  Option2->setObjectName(QStringLiteral("Option2"));
  units.place(*Option2, 360, 2760, 4695, 495);
  for (QRadioButton* option : {Option1, Option2}) option->setFont(arial975());
  Option2->setChecked(true);

  Command1 = new QPushButton(QStringLiteral("Next >>"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // Read as "Next", not "Next greater greater".
  Command1->setAccessibleName(QStringLiteral("Next"));
  units.place(*Command1, 4200, 3120, 1575, 375);
  connect(Command1, &QPushButton::clicked, this,
          [this] { services_.errors.run([this] { Command1_Click(); }); });

  CentreOnScreen(*this);
}

void Form1::Command1_Click() {
  AppState& state = services_.state;
  if (Option1->isChecked()) {
    QString typed = services_.dialogs.InputBox(
        QStringLiteral("Please enter a password that will let you edit the rest times."),
        QStringLiteral("Password Entry"), QString(), true);
    state.ProtectedMode = QStringLiteral("True");
    SetPassword(state, typed);
    typed.fill(u'\0');
    typed.clear();
  }
  if (Option2->isChecked()) state.ProtectedMode = QStringLiteral("False");

  // A failed save is reported; the wizard still opens the settings window so the user can go on
  // and save again from there.
  SaveSettingsTellingUser(services_.settings, state, services_.dialogs);

  Lullet* main = services_.mainWindow.tryGet();
  if (main) {
    state.Loading = kTrue;
    main->VScroll1->setValueChecked(5);
    main->VScroll2->setValueChecked(5);
    main->RestAfter->setText(QStringLiteral("5"));
    main->RestFor->setText(QStringLiteral("5"));
    main->VScroll1->setMin(1);
    main->VScroll1->setMax(59);
    main->VScroll2->setMin(1);
    main->VScroll2->setMax(59);
    state.Loading = kFalse;
  }
  services_.unloadWizard();
  if (main) main->Show();
}

void Form1::Form_Load() {
  // The settings window can be opened from the tray while the wizard is up, or after it was
  // closed without "Next >>": it shows the rest times the clock runs on, and its arrows keep
  // them within 1 to 59.
  Lullet* main = services_.mainWindow.tryGet();
  if (!main) return;
  AppState& state = services_.state;
  state.Loading = kTrue;
  for (ScrollBar* bar : {main->VScroll1, main->VScroll2}) {
    bar->setMax(kMostRestMinutes);
    bar->setMin(kFewestRestMinutes);
  }
  if (IsRestTime(state.RestAfterMinutes)) {
    main->VScroll1->setValueChecked(state.RestAfterMinutes);
    main->RestAfter->setText(QString::number(state.RestAfterMinutes));
  }
  if (IsRestTime(state.RestForMinutes)) {
    main->VScroll2->setValueChecked(state.RestForMinutes);
    main->RestFor->setText(QString::number(state.RestForMinutes));
  }
  state.Loading = kFalse;
}

void Form1::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) { unloadMode_ = UnloadMode; }

void Form1::Form_Unload(int& /*Cancel*/) {
  if (unloadMode_ != unload_mode::ControlMenu) return;
  // Closed without "Next >>": the program goes on in the background. Without a tray icon to
  // reach it there, the settings window comes up instead of leaving the program unreachable.
  Lullet* main = services_.mainWindow.loaded();
  if (main && !main->trayIconShown()) main->Show();
}

}  // namespace lullet
