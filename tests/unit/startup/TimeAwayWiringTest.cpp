// "Count time away as a rest" as the program wires it: remembered with the warning, no idle
// source opened while it is off, and an absence of a rest's length sparing the user the rest.
#include "support/SettingsLines.h"
#include "tray/cSysTray.h"
#include "unit/startup/ApplicationFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <utility>

using namespace lullet;

namespace {

// The desktop's idle count, as a test sets it.
struct Desktop {
  bool available = true;
  std::optional<qint64> idleMs = 0;
  int opened = 0;
  int open = 0;  // sources alive
  // The machine's sleep: going to sleep, and the time asleep not yet taken.
  bool goingToSleep = false;
  qint64 sleptMs = 0;
  int sleepWatches = 0;  // alive
};

class FakeIdleSource : public IdleSource {
 public:
  explicit FakeIdleSource(Desktop& desktop) : desktop_(desktop) {
    ++desktop_.opened;
    ++desktop_.open;
  }
  ~FakeIdleSource() override { --desktop_.open; }
  bool available() const override { return desktop_.available; }
  std::optional<qint64> idleMs() override { return desktop_.idleMs; }

 private:
  Desktop& desktop_;
};

class FakeSleepWatch : public SleepWatch {
 public:
  explicit FakeSleepWatch(Desktop& desktop) : desktop_(desktop) { ++desktop_.sleepWatches; }
  ~FakeSleepWatch() override { --desktop_.sleepWatches; }
  bool holding() const override { return desktop_.goingToSleep; }
  qint64 takeSleptMs() override { return std::exchange(desktop_.sleptMs, 0); }

 private:
  Desktop& desktop_;
};

}  // namespace

class TimeAwayWiringTest : public QObject, protected test::ApplicationFixture {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> config;
  Desktop desktop;
  bool offered = true;

  // Rest after 2 minutes, for 1.
  void startWorking(const QString& protectedMode = QStringLiteral("False")) {
    QVERIFY(folder->writeBytes(QStringLiteral("Options.dat"),
                               test::settingsBytes({protectedMode, "", "1", "2"})));
    app = std::make_unique<Application>(folder->path(),
                                        PlatformServices{*dialogs, shell, media, random, help},
                                        [this] { ++quits; });
    app->setIdleSources(
        IdleSources{[this] { return offered; },
                    [this] { return std::unique_ptr<IdleSource>(new FakeIdleSource(desktop)); }});
    app->setSleepWatches(
        [this] { return std::unique_ptr<SleepWatch>(new FakeSleepWatch(desktop)); });
    app->Main();
    QVERIFY(app->lullet().isLoaded());
  }
  ContextMenuItem item() const {
    for (const ContextMenuItem& entry : shell.menu.items(QString()))
      if (entry.id == TrayMenu::CountTimeAway) return entry;
    return {};
  }
  void choose() { shell.menu.chosen(TrayMenu::CountTimeAway); }
  // Ticks of the clock, the user away all along or busy all along.
  void awayFor(int count) {
    for (int i = 0; i < count; ++i) {
      *desktop.idleMs += 1000;
      emit main().Timer1_Timer();
    }
  }
  void busyFor(int count) {
    for (int i = 0; i < count; ++i) {
      desktop.idleMs = 0;
      emit main().Timer1_Timer();
    }
  }
  // The machine asleep for `sleptMs`, with `heldTicks` ticks still coming as it goes to sleep,
  // and the first tick on waking.
  void sleep(qint64 sleptMs, int heldTicks = 3) {
    desktop.goingToSleep = true;
    busyFor(heldTicks);
    desktop.goingToSleep = false;
    desktop.sleptMs = sleptMs;
    busyFor(1);
  }

 private slots:
  void init() {
    config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    freshFolder();
    shell.menu = ContextMenu();
    desktop = Desktop();
    offered = true;
  }
  void cleanup() { stop(); }

  // Off, the rests come on time however long the user is away, and no source is opened.
  void offChangesNothing() {
    startWorking();
    QVERIFY(!item().checked);
    QVERIFY(item().enabled);
    awayFor(121);
    QCOMPARE(app->state().Resting, kTrue);
    QVERIFY(app->saver().isLoaded());
    QCOMPARE(desktop.opened, 0);
    QCOMPARE(desktop.sleepWatches, 0);
  }

  void awayARestsLengthCountsAsTheRest() {
    startWorking();
    choose();
    QVERIFY(item().checked);
    QVERIFY(item().enabled);
    QCOMPARE(desktop.open, 1);
    busyFor(30);
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 1:30 Minutes"));
    // Away for less than a minute: the work clock went on.
    awayFor(59);
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 0:31 Minutes"));
    // A minute away: the work interval starts again, and stays at its start while away, past the
    // time the rest was due.
    awayFor(1);
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 1:59 Minutes"));
    awayFor(200);
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 1:59 Minutes"));
    QCOMPARE(main().cSysTray1->TrayTip(), QStringLiteral("Lullet : Take a break in 1:59 Minutes"));
    QVERIFY(!app->saver().isLoaded());
    QCOMPARE(media.commands.size(), 0);
    // Back: the whole interval, then the rest on time.
    busyFor(1);
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 1:58 Minutes"));
    busyFor(118);
    QCOMPARE(app->state().Resting, kFalse);
    busyFor(1);
    QCOMPARE(app->state().Resting, kTrue);
  }

  // Idle through a rest is what a rest is for: it neither closes nor restarts it.
  void aRestRunsItsTimeWhileAway_data() {
    QTest::addColumn<QString>("protectedMode");
    QTest::newRow("plain") << "False";
    QTest::newRow("protected") << "True";
  }
  void aRestRunsItsTimeWhileAway() {
    QFETCH(QString, protectedMode);
    startWorking(protectedMode);
    choose();
    busyFor(121);
    QCOMPARE(app->state().Resting, kTrue);
    awayFor(60);
    QCOMPARE(app->state().Resting, kTrue);
    QVERIFY(app->saver().isLoaded());
    awayFor(1);
    QCOMPARE(app->state().Resting, kFalse);
    QVERIFY(!app->saver().isLoaded());
  }

  // Ticks between going to sleep and being back count nothing: the sleep is counted once, by the
  // time it lasted.
  void heldTicksCountNothing() {
    startWorking();
    choose();
    busyFor(30);
    QVERIFY(app->sleepWatch());
    desktop.goingToSleep = true;
    busyFor(200);
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 1:30 Minutes"));
    QCOMPARE(app->state().Resting, kFalse);
    desktop.goingToSleep = false;
    busyFor(1);
    QCOMPARE(main().Caption(), QStringLiteral("Take a break in 1:29 Minutes"));
  }

  // Asleep during work: a rest's length of it puts the work clock back, less changes nothing.
  void asleepDuringWork_data() {
    QTest::addColumn<qint64>("sleptMs");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a rest's length") << qint64{60000} << "Take a break in 1:59 Minutes";
    QTest::newRow("a night") << qint64{8 * 3600 * 1000} << "Take a break in 1:59 Minutes";
    QTest::newRow("less") << qint64{59000} << "Take a break in 1:29 Minutes";
  }
  void asleepDuringWork() {
    QFETCH(qint64, sleptMs);
    QFETCH(QString, caption);
    startWorking();
    choose();
    busyFor(30);
    sleep(sleptMs);
    QCOMPARE(main().Caption(), caption);
    QVERIFY(!app->saver().isLoaded());
  }

  // Asleep during a rest: its seconds count toward the rest, protected or not; a rest that should
  // have ended while asleep ends on waking, a shorter sleep leaves the rest its remaining time.
  void asleepDuringRest_data() {
    QTest::addColumn<QString>("protectedMode");
    QTest::addColumn<qint64>("sleptMs");
    QTest::addColumn<int>("ticksLeft");  // of the rest after waking
    QTest::newRow("past its end") << "False" << qint64{3600 * 1000} << 0;
    QTest::newRow("past its end, protected") << "True" << qint64{3600 * 1000} << 0;
    QTest::newRow("to its end") << "False" << qint64{50000} << 0;
    QTest::newRow("short") << "False" << qint64{20000} << 30;
    QTest::newRow("short, protected") << "True" << qint64{20000} << 30;
  }
  void asleepDuringRest() {
    QFETCH(QString, protectedMode);
    QFETCH(qint64, sleptMs);
    QFETCH(int, ticksLeft);
    startWorking(protectedMode);
    choose();
    busyFor(121);
    QCOMPARE(app->state().Resting, kTrue);
    busyFor(10);
    sleep(sleptMs);
    if (ticksLeft > 0) {
      QCOMPARE(app->state().Resting, kTrue);
      busyFor(ticksLeft - 1);
      QCOMPARE(app->state().Resting, kTrue);
      QVERIFY(app->saver().isLoaded());
      busyFor(1);
    }
    QCOMPARE(app->state().Resting, kFalse);
    QVERIFY(!app->saver().isLoaded());
  }

  void rememberedWithTheWarning() {
    startWorking();
    choose();
    shell.menu.chosen(TrayMenu::WarnBeforeRest);
    app.reset();
    startWorking();
    QVERIFY(item().checked);
    QVERIFY(app->menuChoices().warnBeforeRest());
    // Turned off: the source is closed, and stays so.
    choose();
    QVERIFY(!item().checked);
    QCOMPARE(desktop.open, 0);
    QCOMPARE(desktop.sleepWatches, 0);
    QVERIFY(!app->idleSource());
    awayFor(121);
    QCOMPARE(desktop.open, 0);
    QCOMPARE(app->state().Resting, kTrue);
    QVERIFY(app->menuChoices().warnBeforeRest());
  }

  // A session with no source of the program's (Wayland), or a source that can't answer (an X
  // server without the extension): the item greyed (but for turning it off), and the rests as
  // always.
  void noSourceGreysTheItem_data() {
    QTest::addColumn<bool>("sessionOffers");
    QTest::newRow("none in the session") << false;
    QTest::newRow("the source does not answer") << true;
  }
  void noSourceGreysTheItem() {
    QFETCH(bool, sessionOffers);
    offered = sessionOffers;
    desktop.available = false;
    startWorking();
    if (!sessionOffers) {
      QVERIFY(!item().enabled);
      choose();
      QVERIFY(!item().checked);
      QCOMPARE(desktop.opened, 0);
      return;
    }
    QVERIFY(item().enabled);
    choose();
    awayFor(121);
    QCOMPARE(app->state().Resting, kTrue);
    // Turned on where it can't work, it can be turned off again.
    QVERIFY(item().checked);
    QVERIFY(item().enabled);
    choose();
    QVERIFY(!item().checked);
  }
};

QTEST_MAIN(TimeAwayWiringTest)
#include "TimeAwayWiringTest.moc"
