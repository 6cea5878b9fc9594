#include "desktop/DesktopOverview.h"
#include "restscreen/OverviewHold.h"
#include "restscreen/OverviewKeeper.h"

#include <QSignalSpy>
#include <QTest>

using namespace lullet;

namespace {

// A shell's overview driven by the test: records what the program asks of it.
class ScriptedOverview : public DesktopOverview {
 public:
  std::function<void(bool)> report;
  int watches = 0;
  int closes = 0;
  bool openAtWatch = false;

  void watch(std::function<void(bool open)> changed) override {
    ++watches;
    report = std::move(changed);
    if (openAtWatch) report(true);
  }
  void unwatch() override { report = nullptr; }
  void close() override { ++closes; }
};

}  // namespace

class OverviewHoldTest : public QObject {
  Q_OBJECT

 private slots:
  // The overview opened: closed after a short settle, and looked at again after the shell's
  // answer had time to come.
  void openedIsClosedAfterASettle() {
    ScriptedOverview overview;
    OverviewHold hold(overview);
    QCOMPARE(hold.reported(true, 1000), std::optional<std::int64_t>(RestHoldPacer::kSettleMs));
    QCOMPARE(overview.closes, 0);
    QCOMPARE(hold.look(1030), std::optional<std::int64_t>(RestHoldPacer::kFirstGapMs));
    QCOMPARE(overview.closes, 1);
    QCOMPARE(hold.reported(false, 1100), std::nullopt);
    QCOMPARE(hold.look(1430), std::nullopt);
    QCOMPARE(overview.closes, 1);
  }

  // A closed overview, or the report of one, asks for nothing.
  void closedAsksNothing() {
    ScriptedOverview overview;
    OverviewHold hold(overview);
    QCOMPARE(hold.reported(false, 0), std::nullopt);
    QCOMPARE(hold.look(50), std::nullopt);
    QCOMPARE(overview.closes, 0);
  }

  // Opened again and again at once after each close: the closes come ever more rarely, up to a
  // second apart, and as soon as it stays closed the next opening is closed at once again.
  void reopenedAgainAndAgainIsClosedPaced() {
    ScriptedOverview overview;
    OverviewHold hold(overview);
    std::int64_t now = 0;
    QList<std::int64_t> gaps;
    for (int i = 0; i < 6; ++i) {
      const auto delay = hold.reported(true, now);
      QVERIFY(delay);
      now += *delay;
      const auto gap = hold.look(now);
      QVERIFY(gap);
      gaps << *gap;
      now += 1;  // the shell opens it again straight away
    }
    QCOMPARE(gaps, (QList<std::int64_t>{400, 800, 1000, 1000, 1000, 1000}));
    QCOMPARE(overview.closes, 6);
    // The report of the reopening came before the gap was over: looked at when it is.
    QVERIFY(*hold.reported(true, now) > RestHoldPacer::kSettleMs);

    hold.reported(false, now + 1000);
    QCOMPARE(hold.look(now + 1000), std::nullopt);
    QCOMPARE(hold.reported(true, now + 9000),
             std::optional<std::int64_t>(RestHoldPacer::kSettleMs));
    QCOMPARE(hold.look(now + 9030), std::optional<std::int64_t>(RestHoldPacer::kFirstGapMs));
  }

  // The keeper watches only during a protected rest, closes an overview open as the rest begins
  // or opened during it, and lets go when the rest can be left.
  void keeperWatchesOnlyWhileHolding() {
    ScriptedOverview overview;
    overview.openAtWatch = true;
    bool holding = false;
    OverviewKeeper keeper(overview, [&holding] { return holding; });
    keeper.refresh();
    QCOMPARE(overview.watches, 0);

    holding = true;
    keeper.refresh();
    QCOMPARE(overview.watches, 1);
    QTRY_COMPARE_WITH_TIMEOUT(overview.closes, 1, 1000);
    overview.report(false);
    overview.report(true);
    QTRY_COMPARE_WITH_TIMEOUT(overview.closes, 2, 2000);

    holding = false;
    keeper.refresh();
    QVERIFY(!overview.report);
    QTest::qWait(100);
    QCOMPARE(overview.closes, 2);
  }

  // A rest that became one that can be left is not kept, even before refresh() is called.
  void keeperLetsGoWhenTheRestMayBeLeft() {
    ScriptedOverview overview;
    bool holding = true;
    OverviewKeeper keeper(overview, [&holding] { return holding; });
    keeper.refresh();
    holding = false;
    overview.report(true);
    QTest::qWait(100);
    QCOMPARE(overview.closes, 0);
    QVERIFY(!overview.report);
  }
};

QTEST_GUILESS_MAIN(OverviewHoldTest)
#include "OverviewHoldTest.moc"
