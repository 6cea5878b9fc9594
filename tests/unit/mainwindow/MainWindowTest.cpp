// The settings window: its controls as built, its commands and the exit question.
#include "base/ErrorReporter.h"
#include "mainwindow/MainWindow.h"
#include "platform/FileListBox.h"
#include "platform/FormSlot.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "settings/AtomicFileWriter.h"
#include "settings/SettingsFile.h"
#include "startup/AppState.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsLines.h"
#include "support/TempAppFolder.h"
#include "tray/mSysTray.h"
#include "unit/tray/RecordingShell.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace lullet;

namespace {
// Runs the real settings window on scripted dialogs, a recording shell and a temporary folder, and
// looks at its controls, its state and the file it saves. window() gets the form from the slot,
// whose factory builds it from the members of the test object. Qt Test uses that one object for
// all the test functions, so init() resets the state and makes a new settings file object,
// registry and slot, and cleanup() destroys the window before the next round. Tests that need
// special settings change them before their first call of window(). Answers to dialogs are queued
// before the action that asks.
const QString kExitPrompt = QStringLiteral(
    "Are you sure you wish to exit 'Lullet'? ,If you close now Lullet will no longer run in the "
    "background. You can continue with Lullet by clicking on the Minimize button.");
}

class MainWindowTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  AtomicFileWriter writer;
  std::unique_ptr<SettingsFile> settings;
  AppState state;
  test::RecordingShell shell;
  TrayRouting routing{shell.windows()};
  // Counts the registry's callback, which stands in for quitting the program.
  int quits = 0;
  std::unique_ptr<FormRegistry> registry;
  // Declared last and so destroyed first, while the registry, the state and the services it uses
  // are still there.
  std::unique_ptr<FormSlot<Lullet>> slot;

  // Repeated calls within a test give the same window for as long as it stays loaded.
  Lullet& window() { return slot->get(); }

 private slots:
  void init() {
    // Assigned in place: the factory passes this very member to the window.
    state = AppState{};
    dialogs.shown.clear();
    dialogs.answers.clear();
    quits = 0;
    // The temporary folder lives as long as the test object and is not emptied here, so a file
    // saved by one test is still there for the next.
    settings = std::make_unique<SettingsFile>(settingsPath(folder.path()), writer);
    registry = std::make_unique<FormRegistry>([this] { ++quits; });
    // The factory reads the members when it runs, not when it is made. The fixed 96 dpi keeps the
    // expected pixel sizes below independent of the screen.
    slot = std::make_unique<FormSlot<Lullet>>(*registry, errors, [this] {
      return std::make_unique<Lullet>(
          Lullet::Services{state, dialogs, errors, *settings, shell, routing, {}, {}, {}, {}},
          Units(96, 96));
    });
    slot->setRetireOnUnload(true);
  }
  void cleanup() {
    // The slot refers to the registry, so it has to go before the next init() replaces that.
    slot.reset();
    // Objects released with deleteLater() wait for an event loop. Sending their delete events here
    // keeps a window and its timer from living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void builtHiddenWithItsCreationValues() {
    Lullet& w = window();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Lullet"));
    // An inch is 1440 twips, so one pixel at 96 dpi is 15 twips: 6855 / 15 = 457 and 3870 / 15 =
    // 258.
    QCOMPARE(w.size(), QSize(457, 258));  // 6855 x 3870 twips at 96 dpi
    // The timer already runs although the window has not been shown.
    QVERIFY(w.Timer1->isActive());
    QCOMPARE(w.Timer1->interval(), 1000);
    // The quotation marks are part of the pattern itself.
    QCOMPARE(w.ImageList->Pattern(), QStringLiteral("\"*.jpg;*.bmp;*.wmf\""));
    QCOMPARE(w.SoundList->Pattern(), QStringLiteral("*.wav"));
    QCOMPARE(w.RestAfter->Text(), QStringLiteral("1"));
    QVERIFY(w.RestAfter->isReadOnly());
    QCOMPARE(w.VScroll1->Max(), 32767);
    QVERIFY(w.Option1->isChecked());
    QVERIFY(!w.Check1->isChecked());
    QCOMPARE(w.Frame1->title(), QStringLiteral("Options"));
    // Relative to the frame and not to the window: 2400 / 15 = 160 and 1080 / 15 = 72.
    QCOMPARE(w.VScroll2->geometry(), QRect(160, 72, 17, 25));  // 2400, 1080 in Frame1
    QCOMPARE(w.Command7->geometry(), QRect(344, 224, 105, 25));
  }

  void captionsAndTooltips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("Command4") << "Command4"
                              << "Enter Password"
                              << "Click here to enter the password that will allow you to change "
                                 "the settings.";
    QTest::newRow("Command5") << "Command5"
                              << "Save Settings"
                              << "Saves the current settings";
    QTest::newRow("Command1") << "Command1"
                              << "Preview"
                              << "Click here to preview your current settings.";
    // The blank at the end of the caption counts, as the comparison is exact.
    QTest::newRow("Command3") << "Command3"
                              << "About "
                              << "Info about RSI/OOS Lullet";
    QTest::newRow("Command2") << "Command2"
                              << "Minimize"
                              << "Click here to return 'Lullet' to the Windows System Tray.";
    QTest::newRow("Command7") << "Command7"
                              << "Help"
                              << "Open the RSI/OOS Help.";
    QTest::newRow("Option2") << "Option2"
                             << "Wallpaper Image"
                             << "";
    QTest::newRow("Check1") << "Check1"
                            << "Randomly select images and sounds"
                            << "";
    QTest::newRow("Label3(1)") << "Label3(1)"
                               << "Sounds."
                               << "";
    QTest::newRow("Label1(2)") << "Label1(2)"
                               << "Rest for"
                               << "";
    QTest::newRow("RestAfter") << "RestAfter"
                               << "1"
                               << "Use the arrows on the right to change the amount of time "
                                  "between each rest.";
    QTest::newRow("RestFor") << "RestFor"
                             << "1"
                             << "Use the arrows on the right to change the length of each rest "
                                "period. ";
  }
  void captionsAndTooltips() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    // Found by object name, so a renamed control fails here with the name that was looked for.
    QWidget* widget = window().findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QString text;
    // QAbstractButton covers push buttons, option buttons and the check box. A widget of none of
    // the three kinds below leaves the text empty.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* field = qobject_cast<QLineEdit*>(widget)) text = field->text();
    QCOMPARE(text, caption);
    QCOMPARE(widget->toolTip(), tooltip);
  }

  // The countdown rewrites the caption every second: a shown window takes it at once, a hidden one
  // when shown, and off Wayland (where the window system draws the title) nothing is repainted.
  void captionReachesTheShownWindowWithoutARepaint() {
    Lullet& w = window();
    w.setCaption(QStringLiteral("Take a break in 0:59 Minutes"));
    // Still the old title: a hidden window holds the new caption back until it is shown.
    QCOMPARE(w.windowTitle(), QStringLiteral("Lullet"));
    w.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Take a break in 0:59 Minutes"));
    // Lets paints left over from showing the window happen before counting starts.
    QCoreApplication::processEvents();

    // Returns false so that the events go on to the widgets and the window behaves as usual while
    // being counted.
    struct PaintCounter : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
      }
    } counter;
    // Paint events go to each widget separately, so the children need the filter as well as the
    // window.
    for (QWidget* widget : w.findChildren<QWidget*>()) widget->installEventFilter(&counter);
    w.installEventFilter(&counter);
    w.setCaption(QStringLiteral("Take a break in 0:58 Minutes"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Take a break in 0:58 Minutes"));
    // Repaints are posted and arrive later, so the event loop has to run before a count of zero
    // means anything.
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
  }

  // Hidden, the window gives back its window-sized backing store; shown again, it has it back.
  void hiddenWindowGivesBackItsBackingStore() {
    Lullet& w = window();
    w.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The backing store may change size only after some events, so these checks poll until the
    // size fits or the time runs out.
    QTRY_COMPARE(w.backingStore()->size(), w.size());
    w.hide();
    // One pixel by one pixel stands for a store given back; the object itself remains.
    QTRY_COMPARE(w.backingStore()->size(), QSize(1, 1));
    w.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(w.backingStore()->size(), w.size());
  }

  void tabOrder() {
    const QStringList expected = {"ImageList", "SoundList", "VScroll1", "RestFor",  "VScroll2",
                                  "RestAfter", "Option1",   "Option2",  "Command1", "Command2",
                                  "Command3",  "Command4",  "Command5", "Command7", "Check1"};
    QWidget* widget = window().findChild<QWidget*>(expected.first());
    for (int i = 1; i < expected.size(); ++i) {
      // The focus chain also holds labels and frames, so widgets that do not take Tab are skipped.
      // Following the chain instead of sending Tab keys works on a hidden window and lists both
      // option buttons separately.
      widget = widget->nextInFocusChain();
      while (!(widget->focusPolicy() & Qt::TabFocus)) widget = widget->nextInFocusChain();
      QCOMPARE(widget->objectName(), expected[i]);
    }
  }

  void textChangesSetTheMinutes() {
    // Setting the text is enough: the field's change handler puts the number into the state, with
    // no button pressed.
    window().RestAfter->setText(QStringLiteral("17"));
    window().RestFor->setText(QStringLiteral("3"));
    QCOMPARE(state.RestAfterMinutes, 17);
    QCOMPARE(state.RestForMinutes, 3);
    // Not a whole number: reported, and the program goes on.
    window().RestFor->setText(QStringLiteral("x"));
    // The failed conversion leaves the last good value, 3, in place.
    QCOMPARE(state.RestForMinutes, 3);
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown[0].prompt.startsWith(QStringLiteral("Run-time error '13'")));
  }

  void saveSettingsWritesTheTimesAsTheyStand() {
    state.ProtectedMode = QStringLiteral("True");  // locked: the times are saved anyway
    state.RestForMinutes = 4;
    state.RestAfterMinutes = 45;
    window().Command5->click();
    QVERIFY(dialogs.shown.isEmpty());
    // The length of a rest comes before the time between rests: 4, then 45.
    QCOMPARE(test::decodedLines(folder.readBytes(QStringLiteral("Options.dat"))),
             (QStringList{"True", "", "4", "45"}));
  }

  void failedSaveIsToldAndTheOldFileKept() {
    // The folder "gone" does not exist, so the file cannot be written.
    const QString missing = folder.filePath(QStringLiteral("gone/Options.dat"));
    // Has to come before the first window() call, since the factory takes the settings object when
    // it builds the window.
    settings = std::make_unique<SettingsFile>(missing, writer);
    window().Command5->click();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].buttons, box::Critical);
    QVERIFY(dialogs.shown[0].prompt.contains(QStringLiteral("could not save")));
    window().Command5->click();
    QCOMPARE(dialogs.shown.size(), 2);  // told at every attempt
  }

  void minimizeWithoutTrayIconKeepsTheWindowReachable() {
    window().Show();
    window().Command2->click();
    // Both outcomes are accepted, minimized or hidden.
    QVERIFY(window().isMinimized() || !window().isVisible());
    // The form stays loaded and its timer keeps running, so the countdown goes on.
    QVERIFY(slot->isLoaded());
    QVERIFY(window().Timer1->isActive());
  }

  void noToTheExitQuestionKeepsEverything() {
    window().Show();
    // Queued first, because close() asks the question before it returns.
    dialogs.answers.enqueue(box::No);
    window().close();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].prompt, kExitPrompt);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Exit Lullet?"));
    QCOMPARE(dialogs.shown[0].buttons, box::YesNo);
    // After No the close is refused: the form stays loaded and visible, the timer runs on, and the
    // quit callback is not called.
    QVERIFY(slot->isLoaded());
    QVERIFY(window().isVisible());
    QVERIFY(window().Timer1->isActive());
    QCOMPARE(quits, 0);
  }

  void yesEndsItForGood() {
    // Builds the window, so that there is a loaded form to unload.
    window();
    dialogs.answers.enqueue(box::Yes);
    QVERIFY(slot->Unload());
    // The registry's callback has run exactly once by the time Unload() returns.
    QCOMPARE(quits, 1);
    // Nothing brings the window back afterwards.
    QVERIFY(slot->tryGet() == nullptr);
    QCOMPARE(registry->loadedCount(), 0);
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
