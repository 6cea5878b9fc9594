// Start-up from each kind of settings file, and the first-run wizard's two choices.
#include "platform/FileListBox.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "settings/Password.h"
#include "support/FileSizeLimit.h"
#include "support/SettingsLines.h"
#include "unit/startup/ApplicationFixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace lullet;

namespace {
const QString kOptions = QStringLiteral("Options.dat");
}

class StartupTest : public QObject, protected test::ApplicationFixture {
  Q_OBJECT

 private slots:
  void init() {
    freshFolder();
    shell.available = true;
    shell.calls.clear();
  }
  void cleanup() { stop(); }

  void firstRunShowsTheWizard() {
    start();
    const AppState& state = app->state();
    QVERIFY(app->form1().isLoaded());
    QVERIFY(app->form1().get().isVisible());
    QVERIFY(!main().isVisible());
    QCOMPARE(state.RestAfterMinutes, 30);
    QCOMPARE(state.RestForMinutes, 1);
    QCOMPARE(state.ProtectedMode, QString());
    QCOMPARE(state.Password, QString());
    QCOMPARE(state.Loading, kFalse);
    QCOMPARE(state.ShowCountdown, kTrue);
    QVERIFY(main().Timer1->isActive());
    QCOMPARE(main().Timer1->interval(), 1000);
    QCOMPARE(main().Timer1->timerType(), Qt::VeryCoarseTimer);
    QVERIFY(dialogs->shown.isEmpty());
  }

  void validFileFillsTheControlsSilently() {
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes({"True", "", "1", "20"})));
    QVERIFY(folder->writeBytes(QStringLiteral("a.JPG"), "x"));
    QVERIFY(folder->writeBytes(QStringLiteral("b.gif"), "x"));
    QVERIFY(folder->writeBytes(QStringLiteral("ding.wav"), "x"));
    start();
    QCOMPARE(main().VScroll1->Value(), 20);
    QCOMPARE(main().VScroll2->Value(), 1);
    QCOMPARE(main().RestAfter->Text(), QStringLiteral("20"));
    QCOMPARE(main().RestFor->Text(), QStringLiteral("1"));
    QCOMPARE(app->state().RestAfterMinutes, 20);
    QCOMPARE(app->state().RestForMinutes, 1);
    QCOMPARE(app->state().Loading, kFalse);
    QVERIFY(dialogs->shown.isEmpty());  // no refusal although protected mode is on
    QVERIFY(main().isVisible());
    QVERIFY(!app->form1().isLoaded());
    QCOMPARE(main().ImageList->ListCount(), 2);
    QCOMPARE(main().SoundList->ListCount(), 1);
  }

  void unusableFilesLeadToTheWizard_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("rest after 0") << test::settingsBytes({"False", "", "1", "0"});
    QTest::newRow("rest after 60") << test::settingsBytes({"False", "", "1", "60"});
    QTest::newRow("rest for 60") << test::settingsBytes({"False", "", "60", "20"});
    QTest::newRow("beyond 16 bits") << test::settingsBytes({"False", "", "1", "40000"});
    QTest::newRow("not a number") << test::settingsBytes({"False", "", "1", "abc"});
    QTest::newRow("bad code") << QByteArray("97**\r\n\r\n49*\r\n50*\r\n");
    QTest::newRow("binary") << QByteArray("\x00\xff\x13\x37garbage\n\x01", 13);
    QTest::newRow("huge line") << QByteArray(3 * 1024 * 1024, '7');
  }
  void unusableFilesLeadToTheWizard() {
    QFETCH(QByteArray, bytes);
    QVERIFY(folder->writeBytes(kOptions, bytes));
    start();
    QVERIFY(app->form1().isLoaded());
    QVERIFY(!main().isVisible());
    QCOMPARE(app->state().Loading, kFalse);
    QCOMPARE(app->state().RestAfterMinutes, 30);
    QCOMPARE(app->state().RestForMinutes, 1);
    QVERIFY(dialogs->shown.isEmpty());
  }

  void twoLineFileKeepsWhatWasRead() {
    AppState stored;
    SetPassword(stored, QStringLiteral("kept"));
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes({"True", stored.Password})));
    start();
    QCOMPARE(app->state().ProtectedMode, QStringLiteral("True"));
    QCOMPARE(app->state().Password, stored.Password);
    QCOMPARE(app->state().RestAfterMinutes, 30);
    QVERIFY(app->form1().isLoaded());

    // "No" in the wizard writes the password back unchanged.
    app->form1().get().Option2->setChecked(true);
    app->form1().get().Command1->click();
    const QStringList lines = test::decodedLines(folder->readBytes(kOptions));
    QCOMPARE(lines, (QStringList{"False", stored.Password, "1", "30"}));
  }

  void wizardWithoutProtectedMode() {
    start();
    Form1& wizard = app->form1().get();
    QVERIFY(wizard.Option2->isChecked());
    wizard.Command1->click();
    QCOMPARE(folder->readBytes(kOptions),
             QByteArray("70*97*108*115*101*\r\n\r\n49*\r\n51*48*\r\n"));
    QCOMPARE(main().RestAfter->Text(), QStringLiteral("5"));
    QCOMPARE(main().RestFor->Text(), QStringLiteral("5"));
    QCOMPARE(main().VScroll1->Value(), 5);
    QCOMPARE(main().VScroll2->Value(), 5);
    QCOMPARE(app->state().RestAfterMinutes, 5);
    QCOMPARE(app->state().RestForMinutes, 5);
    QVERIFY(dialogs->shown.isEmpty());
    QVERIFY(!app->form1().isLoaded());
    QVERIFY(main().isVisible());
    QCOMPARE(app->forms().loadedCount(), 1);
    for (ScrollBar* bar : {main().VScroll1, main().VScroll2}) {
      QCOMPARE(bar->Min(), 1);
      QCOMPARE(bar->Max(), 59);
    }
  }

  void wizardWithProtectedMode_data() {
    QTest::addColumn<QString>("typed");  // null: the box is cancelled
    QTest::newRow("password typed") << QStringLiteral("Rest Now!");
    QTest::newRow("box cancelled") << QString();
  }
  void wizardWithProtectedMode() {
    QFETCH(QString, typed);
    start();
    Form1& wizard = app->form1().get();
    wizard.Option1->setChecked(true);
    if (!typed.isNull()) dialogs->inputs.enqueue(typed);
    wizard.Command1->click();

    QCOMPARE(dialogs->shown.size(), 1);
    QCOMPARE(dialogs->shown[0].prompt,
             QStringLiteral("Please enter a password that will let you edit the rest times."));
    QCOMPARE(dialogs->shown[0].title, QStringLiteral("Password Entry"));
    QVERIFY(dialogs->shown[0].masked);
    const AppState& state = app->state();
    QCOMPARE(state.ProtectedMode, QStringLiteral("True"));
    QCOMPARE(state.Unlocked, kFalse);
    QVERIFY(PasswordMatches(state, typed.isNull() ? QString() : typed));
    QVERIFY(!PasswordMatches(state, QStringLiteral("other")));
    const QStringList lines = test::decodedLines(folder->readBytes(kOptions));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], state.Password);
    QVERIFY(lines[1].startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!folder->readBytes(kOptions).contains("Rest Now"));
  }

  void closingTheWizardSavesNothingAndKeepsRunning_data() {
    QTest::addColumn<bool>("trayAvailable");
    QTest::newRow("with a tray") << true;
    QTest::newRow("without a tray") << false;
  }
  void closingTheWizardSavesNothingAndKeepsRunning() {
    QFETCH(bool, trayAvailable);
    shell.available = trayAvailable;
    start();
    app->form1().get().close();
    QVERIFY(!app->form1().isLoaded());
    QVERIFY(!QFile::exists(folder->filePath(kOptions)));
    QCOMPARE(quits, 0);
    QVERIFY(!app->state().protectedModeOn());
    // The program goes on in the tray; without a tray the settings window stays reachable.
    QCOMPARE(main().isVisible(), !trayAvailable);
  }

  // Closed with its close box, the wizard leaves the settings window showing the rest times the
  // clock runs on, and its arrows within 1 to 59.
  void closedWizardLeavesTheRestTimesInForce() {
    start();
    app->form1().get().close();
    QVERIFY(!app->form1().isLoaded());
    Lullet& w = main();
    QCOMPARE(w.RestAfter->Text(), QStringLiteral("30"));
    QCOMPARE(w.RestFor->Text(), QStringLiteral("1"));
    QCOMPARE(w.VScroll1->Value(), 30);
    QCOMPARE(w.VScroll2->Value(), 1);
    for (const ScrollBar* bar : {w.VScroll1, w.VScroll2}) {
      QCOMPARE(bar->Min(), 1);
      QCOMPARE(bar->Max(), 59);
    }
    w.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // down: one more minute
    QCOMPARE(app->state().RestAfterMinutes, 31);
    w.VScroll2->triggerAction(QAbstractSlider::SliderSingleStepSub);  // up, already at 1
    w.VScroll2->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(app->state().RestForMinutes, 1);
    QVERIFY(dialogs->shown.isEmpty());
  }

  // Whatever reaches the rest-time fields, the clock never runs on a time outside 1 to 59.
  void restTimesStayWithinOneToFiftyNine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("0") << "0" << 30;
    QTest::newRow("60") << "60" << 30;
    QTest::newRow("negative") << "-1" << 30;
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("59") << "59" << 59;
  }
  void restTimesStayWithinOneToFiftyNine() {
    QFETCH(QString, text);
    QFETCH(int, minutes);
    start();  // the wizard is open, the clock runs on 30 and 1
    main().RestAfter->setText(text);
    main().RestFor->setText(text);
    QCOMPARE(app->state().RestAfterMinutes, minutes);
    QCOMPARE(app->state().RestForMinutes, minutes == 30 ? 1 : minutes);
  }

  void theTrayIconComesWithTheSettingsWindow() {
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes({"False", "", "1", "30"})));
    start();
    QCOMPARE(shell.calls.size(), 3);  // add, then the icon, then the tip
    QCOMPARE(shell.calls[0].message, 0);
    QCOMPARE(shell.calls[0].data.uCallbackMessage, 1125u);
    for (int tick = 0; tick < 3; ++tick) app->restTimer().Timer1_Timer();
    QCOMPARE(QString::fromLatin1(shell.calls.last().data.szTip),
             QStringLiteral("Lullet : Take a break in 29:57 Minutes"));
    dialogs->answers.enqueue(box::Yes);
    app->lullet().get().close();
    QCOMPARE(shell.calls.last().message, 2);  // the icon is deleted
    QCOMPARE(quits, 1);
  }

  void exitDuringARest_data() {
    QTest::addColumn<QString>("protectedMode");
    QTest::newRow("protected rest ends on time") << "True";
    QTest::newRow("unprotected rest closes with the program") << "False";
  }
  void exitDuringARest() {
    QFETCH(QString, protectedMode);
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes({protectedMode, "", "1", "1"})));
    start();
    for (int tick = 1; tick <= 61; ++tick) app->restTimer().Timer1_Timer();
    QVERIFY(app->saver().isLoaded());
    QVERIFY(app->saver().get().isVisible());
    QCOMPARE(app->state().Resting, kTrue);

    dialogs->answers.enqueue(box::Yes);
    QVERIFY(app->lullet().Unload());
    QVERIFY(app->lullet().tryGet() == nullptr);  // nothing brings it back
    if (protectedMode == QLatin1String("True")) {
      QVERIFY(app->saver().isLoaded());
      QVERIFY(app->lastRestClock().isActive());
      QCOMPARE(quits, 0);
      for (int tick = 1; tick <= 61; ++tick) app->restTimer().Timer1_Timer();
      QVERIFY(app->lullet().tryGet() == nullptr);
    }
    QVERIFY(!app->saver().isLoaded());
    QVERIFY(!app->lastRestClock().isActive());
    QCOMPARE(quits, 1);
  }

  // What start-up and a rest screen freed goes back to the system once they are over. The wait
  // is short here; the program's own is Application::kSettleMs.
  void memoryIsTrimmedAfterStartUpAndAfterARest() {
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes({"False", "", "1", "1"})));
    start(20);
    main().Timer1->stop();  // only the ticks below count the minutes
    QVERIFY(app->heapTrimmer().pending());
    QTRY_VERIFY(!app->heapTrimmer().pending());
    for (int tick = 1; tick <= 61; ++tick) app->restTimer().Timer1_Timer();
    QVERIFY(app->saver().isLoaded());
    QVERIFY(!app->heapTrimmer().pending());
    for (int tick = 1; tick <= 61; ++tick) app->restTimer().Timer1_Timer();
    QVERIFY(!app->saver().isLoaded());
    QVERIFY(app->heapTrimmer().pending());
    QTRY_VERIFY(!app->heapTrimmer().pending());
  }

  void failedWizardSaveIsReportedAndTheProgramGoesOn() {
    start();
    QVERIFY(QDir(folder->path()).mkdir(kOptions));  // a folder where the file should go
    app->form1().get().Command1->click();
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY(dialogs->shown[0].prompt.startsWith(QStringLiteral("Lullet could not save")));
    QVERIFY(main().isVisible());
    QCOMPARE(app->state().RestAfterMinutes, 5);
  }
  // A settings file that is there but cannot be read may hold protected mode and a password: the
  // user is told which file and why, and the program ends without the wizard, which would
  // overwrite it.
  void unreadableSettingsFileIsToldAndKept() {
    QVERIFY(QDir(folder->path()).mkdir(kOptions));  // a folder where the file should be
    QVERIFY(folder->writeBytes(kOptions + QStringLiteral("/inside"), "kept"));
    start();
    QCOMPARE(dialogs->prompts().size(), 1);
    const QString prompt = dialogs->shown[0].prompt;
    QVERIFY2(prompt.contains(settingsPath(folder->path())), qPrintable(prompt));
    QVERIFY2(prompt.contains(QStringLiteral("Is a directory")), qPrintable(prompt));
    QVERIFY(dialogs->shown[0].buttons & box::Critical);
    QVERIFY(app->refusedToStart());
    QVERIFY(!app->form1().isLoaded());
    QVERIFY(app->lullet().tryGet() == nullptr);  // the settings window is gone for good
    QCOMPARE(shell.calls.last().message, 2);     // and its tray icon with it
    QCOMPARE(app->forms().loadedCount(), 0);
    QCOMPARE(quits, 1);
    QVERIFY(QFileInfo(folder->filePath(kOptions)).isDir());
    QCOMPARE(folder->readBytes(kOptions + QStringLiteral("/inside")), QByteArray("kept"));
  }

  void readableSettingsStartNormally() {
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes({"False", "", "1", "20"})));
    start();
    QVERIFY(!app->refusedToStart());
    QVERIFY(main().isVisible());
  }

  // A password an older version kept in plain form is in the file as its hash once the program
  // has started, before anyone presses "Save Settings".
  void plainPasswordIsHashedOnDiskAtStart() {
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes({"True", "hunter2", "1", "20"})));
    start();
    QVERIFY(main().isVisible());
    QVERIFY(dialogs->shown.isEmpty());
    const QStringList lines = test::decodedLines(folder->readBytes(kOptions));
    QCOMPARE(lines, (QStringList{"True", app->state().Password, "1", "20"}));
    QVERIFY(lines[1].startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(PasswordMatches(app->state(), QStringLiteral("hunter2")));
  }

  // When the hash cannot be written the user is told, the file keeps what it held and the
  // program starts as usual.
  void failedPlainPasswordRewriteIsToldAndTheStartGoesOn() {
    const QByteArray old = test::settingsBytes({"True", "hunter2", "1", "20"});
    QVERIFY(folder->writeBytes(kOptions, old));
    {
      const test::FileSizeLimit limit(16);  // far less than a hash
      QVERIFY(limit.applied());
      start();
    }
    QCOMPARE(dialogs->prompts().size(), 1);
    const QString prompt = dialogs->shown[0].prompt;
    QVERIFY2(prompt.contains(settingsPath(folder->path())), qPrintable(prompt));
    QVERIFY2(prompt.contains(QStringLiteral("The disk is full")), qPrintable(prompt));
    QVERIFY(main().isVisible());
    QVERIFY(!app->form1().isLoaded());
    QCOMPARE(folder->readBytes(kOptions), old);
    QCOMPARE(folder->entries(), QStringList{kOptions});
    QVERIFY(PasswordMatches(app->state(), QStringLiteral("hunter2")));
  }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
