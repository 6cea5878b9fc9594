// The tray menu as the program wires it: each choice reaches what the double click, the clock and
// the close box reach, and the two check items land in their own files.
#include "restscreen/RestScreen.h"
#include "support/SettingsLines.h"
#include "unit/startup/ApplicationFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lullet;

namespace {
const QString kOptions = QStringLiteral("Options.dat");
// The shell's messages are kept as title, bar and text, so a bare "|" in the tests below is the
// empty message that takes the last one back.
const QString kWarning = QStringLiteral("Lullet|A rest starts in one minute.");
}  // namespace

// Drives the program through the menu it gave the shell: startWith writes the settings and starts
// it, choose calls the menu's own handler, checked asks for the items again, and ticks stands in
// for the clock, so no real time passes.
class TrayMenuWiringTest : public QObject, protected test::ApplicationFixture {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> config;

  // The third and fourth options are the minutes of rest and of work. A failed check in here
  // returns only from this helper; the calling test goes on.
  void startWith(const QStringList& options) {
    QVERIFY(folder->writeBytes(kOptions, test::settingsBytes(options)));
    start();
    QVERIFY(app->lullet().isLoaded());
  }
  void choose(TrayMenu::Item item) {
    QVERIFY(shell.menu.chosen);
    shell.menu.chosen(item);
  }
  // Asks for the items on each call, so the answer is the state of the moment. An item that is not
  // in the menu counts as unchecked.
  bool checked(TrayMenu::Item item) const {
    for (const ContextMenuItem& entry : shell.menu.items(QString()))
      if (entry.id == item) return entry.checked;
    return false;
  }
  // One tick is one second, and an interval ends on the tick after its last second: 60 seconds
  // take 61 ticks.
  void ticks(int count) {
    for (int i = 0; i < count; ++i) emit main().Timer1_Timer();
  }

 private slots:
  void initTestCase() {
    // No notification service: the warning goes to the tray icon's message.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  }
  void init() {
    // A new directory for each test, kept through a restart within the test, so that remembered
    // choices last that long and no longer.
    config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    freshFolder();
    shell.menu = ContextMenu();
    shell.messages.clear();
  }
  void cleanup() { stop(); }

  void theIconHasTheMenu() {
    startWith({"False", "", "1", "30"});
    QVERIFY(shell.menu.items);
    QCOMPARE(shell.menu.items(QString()).size(), 8);
    QVERIFY(!checked(TrayMenu::WarnBeforeRest));
    QVERIFY(!checked(TrayMenu::StartAtLogin));
  }

  void showBringsTheHiddenWindowBack() {
    startWith({"False", "", "1", "30"});
    main().hide();
    choose(TrayMenu::ShowWindow);
    QVERIFY(main().isVisible());
  }

  void restNowStartsTheRestAndItsCountdownAfter_data() {
    QTest::addColumn<QString>("protectedMode");
    QTest::newRow("plain") << "False";
    QTest::newRow("protected") << "True";
  }
  void restNowStartsTheRestAndItsCountdownAfter() {
    QFETCH(QString, protectedMode);
    startWith({protectedMode, "", "1", "30"});
    // Uses up part of the 30 minutes, so the caption at the end can tell a fresh interval from the
    // old one going on.
    ticks(100);
    choose(TrayMenu::RestNow);
    QVERIFY(app->saver().isLoaded());
    QVERIFY(app->saver().get().isVisible());
    QCOMPARE(app->state().Resting, kTrue);
    QCOMPARE(main().Caption(), QStringLiteral("Resting Now...."));
    if (protectedMode == "True") {
      // The protected rest keeps its screen against a close.
      app->saver().Unload(unload_mode::ControlMenu);
      QVERIFY(app->saver().isLoaded());
    }
    ticks(61);
    QVERIFY(!app->saver().isLoaded());
    // The whole interval again: 29 minutes and 60 seconds are 1800 seconds, the 30 minutes of the
    // settings.
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 29:60 Minutes"));
  }

  void exitAsksAsTheCloseBoxDoes_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(box::No);
    QTest::newRow("yes") << int(box::Yes);
  }
  void exitAsksAsTheCloseBoxDoes() {
    QFETCH(int, answer);
    startWith({"False", "", "1", "30"});
    // Queued first, because the question is asked and answered inside choose.
    dialogs->answers.enqueue(answer);
    choose(TrayMenu::Exit);
    QCOMPARE(dialogs->shown.size(), 1);
    QCOMPARE(dialogs->shown[0].title, QStringLiteral("Exit Lullet?"));
    QCOMPARE(app->lullet().isLoaded(), answer == box::No);
    QCOMPARE(quits, answer == box::Yes ? 1 : 0);
  }

  // As closing the window during a protected rest: the rest stays on screen and ends on time.
  void exitDuringAProtectedRestLeavesTheRest() {
    startWith({"True", "", "1", "30"});
    choose(TrayMenu::RestNow);
    dialogs->answers.enqueue(box::Yes);
    choose(TrayMenu::Exit);
    QVERIFY(!app->lullet().isLoaded());
    QVERIFY(app->saver().isLoaded());
    // The main window is unloaded by now, so this clock has to be running for the rest.
    QVERIFY(app->lastRestClock().isActive());
  }

  void theWarningIsRememberedApartFromTheSettingsFile() {
    startWith({"False", "", "1", "30"});
    const QByteArray options = folder->readBytes(kOptions);
    choose(TrayMenu::WarnBeforeRest);
    QVERIFY(checked(TrayMenu::WarnBeforeRest));
    QVERIFY(app->menuChoices().warnBeforeRest());
    QCOMPARE(app->menuChoices().path(), config->path() + "/lullet/lullet.conf");
    QVERIFY(QFile::exists(app->menuChoices().path()));
    QCOMPARE(folder->readBytes(kOptions), options);
    // The restart writes Options.dat afresh, so the check mark can only come from what was kept in
    // the config directory.
    app.reset();
    startWith({"False", "", "1", "30"});
    QVERIFY(checked(TrayMenu::WarnBeforeRest));
    choose(TrayMenu::WarnBeforeRest);
    QVERIFY(!checked(TrayMenu::WarnBeforeRest));
  }

  void startAtLoginWritesAndRemovesTheEntry() {
    startWith({"False", "", "1", "30"});
    const QString entry = config->path() + "/autostart/local.lullet.Lullet.desktop";
    choose(TrayMenu::StartAtLogin);
    QVERIFY(QFile::exists(entry));
    QVERIFY(checked(TrayMenu::StartAtLogin));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match the whole Exec line, not a part of a longer
    // one.
    QVERIFY(file.readAll().contains(
        "\nExec=" + desktopEntryExec(QCoreApplication::applicationFilePath()).toUtf8() + "\n"));
    choose(TrayMenu::StartAtLogin);
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!checked(TrayMenu::StartAtLogin));
    QVERIFY(dialogs->shown.isEmpty());
  }

  // Two minutes of work: the warning a minute ahead, taken back as the rest starts, and again a
  // minute ahead of the next rest.
  void theWarningComesAMinuteAheadAndGoesWithTheRest() {
    startWith({"False", "", "1", "2"});
    ticks(5);
    choose(TrayMenu::WarnBeforeRest);
    QVERIFY(shell.messages.isEmpty());  // more than a minute ahead
    // 5 and 54 make 59 ticks, with 61 of the 120 seconds left; the next tick leaves 60 and brings
    // the warning.
    ticks(54);
    QVERIFY(shell.messages.isEmpty());
    ticks(1);
    QCOMPARE(shell.messages, QStringList{kWarning});
    ticks(61);
    QCOMPARE(app->state().Resting, kTrue);
    QCOMPARE(shell.messages, (QStringList{kWarning, "|"}));
    // 61 ticks end the one-minute rest, and 60 more bring the new interval to its last minute.
    ticks(61 + 60);
    QCOMPARE(app->state().Resting, kFalse);
    QCOMPARE(shell.messages, (QStringList{kWarning, "|", kWarning}));
  }

  // One minute of work is all last minute: no warning, neither when chosen nor after a rest.
  void oneMinuteOfWorkHasNoWarning() {
    startWith({"False", "", "1", "1"});
    choose(TrayMenu::WarnBeforeRest);
    QVERIFY(checked(TrayMenu::WarnBeforeRest));
    ticks(61);
    QCOMPARE(app->state().Resting, kTrue);
    ticks(61);
    QCOMPARE(app->state().Resting, kFalse);
    QVERIFY(shell.messages.isEmpty());
  }

  void restNowTakesTheWarningBack() {
    startWith({"False", "", "1", "2"});
    ticks(60);
    // With 60 of the 120 seconds left, the choice itself shows the warning; no tick is needed.
    choose(TrayMenu::WarnBeforeRest);
    QCOMPARE(shell.messages, QStringList{kWarning});
    choose(TrayMenu::RestNow);
    QCOMPARE(shell.messages, (QStringList{kWarning, "|"}));
  }
};

QTEST_MAIN(TrayMenuWiringTest)
#include "TrayMenuWiringTest.moc"
