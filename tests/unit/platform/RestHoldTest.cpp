/*
 * Checks how a window is kept full screen and on top while a rest holds it, and left alone
 * otherwise. The decision is tested as a table of plain facts, and the pacing of repeated restores
 * with times passed in as numbers, so neither needs a window or a real clock. The keeper is tested
 * on real windows, and the facts it gathers go through the same decision function. In those tests
 * the keeper is refreshed before the window is shown, and again when the hold ends.
 */
#include "platform/RestHoldDecision.h"
#include "platform/RestWindowKeeper.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace lullet;

class RestHoldTest : public QObject {
  Q_OBJECT

 private slots:
  void restoreDecision_data();
  void restoreDecision();
  void pacerWaitsForTheWindowManagerAndBacksOff();
  void keeperMakesAHeldWindowFullScreenAndAbove();
  void keeperLeavesAWindowThatIsNotHeldOrdinary();
  void keeperBringsAMinimisedHeldWindowBack();
  void keeperLetsGoWhenTheHoldEnds();
};

void RestHoldTest::restoreDecision_data() {
  QTest::addColumn<RestWindowFacts>("facts");
  QTest::addColumn<bool>("restore");
  // The state in which nothing needs doing; the other rows change it just where they say, so a
  // row's result comes from those changes.
  const RestWindowFacts fine{.holding = true,
                             .shown = true,
                             .minimised = false,
                             .mapped = true,
                             .fullScreen = true,
                             .covered = false,
                             .mapPending = false,
                             .fillsScreen = true};
  // Works on a copy, so one row's change does not reach the next.
  auto with = [fine](auto change) {
    RestWindowFacts facts = fine;
    change(facts);
    return facts;
  };
  QTest::newRow("held and in place") << fine << false;
  QTest::newRow("minimised") << with([](RestWindowFacts& f) { f.minimised = true; }) << true;
  QTest::newRow("unmapped") << with([](RestWindowFacts& f) { f.mapped = false; }) << true;
  // A pending map outweighs both the missing map and the missing full screen: a window still on
  // its way up must not be restored again.
  QTest::newRow("not yet mapped after its show") << with([](RestWindowFacts& f) {
    f.mapped = false;
    f.mapPending = true;
    f.fullScreen = false;
  }) << false;
  QTest::newRow("out of full screen")
      << with([](RestWindowFacts& f) { f.fullScreen = false; }) << true;
  // The full-screen flag alone is not enough; a window manager may grant the state and still give
  // a smaller frame.
  QTest::newRow("full screen as asked, framed as given")
      << with([](RestWindowFacts& f) { f.fillsScreen = false; }) << true;
  QTest::newRow("covered") << with([](RestWindowFacts& f) { f.covered = true; }) << true;
  // Without a hold, even a minimised window stays as the user left it.
  QTest::newRow("not held, minimised") << with([](RestWindowFacts& f) {
    f.holding = false;
    f.minimised = true;
  }) << false;
  // A window the program itself hid is not an escape, although it is unmapped.
  QTest::newRow("hidden by the program") << with([](RestWindowFacts& f) {
    f.shown = false;
    f.mapped = false;
  }) << false;
}

void RestHoldTest::restoreDecision() {
  QFETCH(RestWindowFacts, facts);
  QFETCH(bool, restore);
  QCOMPARE(RestWindowNeedsRestore(facts), restore);
}

void RestHoldTest::pacerWaitsForTheWindowManagerAndBacksOff() {
  RestHoldPacer pacer;
  // A first notice is looked at after the short settle only.
  QCOMPARE(pacer.delayForNotice(1000), RestHoldPacer::kSettleMs);
  QCOMPARE(pacer.restored(1030), RestHoldPacer::kFirstGapMs);
  // Right after a restore, notices (the echo of our own unmap and map) wait for the look-again.
  QCOMPARE(pacer.delayForNotice(1100), 1030 + RestHoldPacer::kFirstGapMs - 1100);
  // Undone again and again: the gaps double up to the longest, never shorter.
  std::int64_t now = 1430;
  std::int64_t gap = 0;
  // Each restore comes exactly when the gap before it ends, as if the window escaped again every
  // time. Ten rounds are enough for the doubling to reach its limit.
  for (int i = 0; i < 10; ++i) {
    gap = pacer.restored(now);
    QVERIFY(gap >= RestHoldPacer::kFirstGapMs);
    now += gap;
  }
  QCOMPARE(gap, RestHoldPacer::kLongestGapMs);
  // Once it held, the next escape is answered at once again.
  pacer.settled();
  QCOMPARE(pacer.delayForNotice(now + 10), RestHoldPacer::kSettleMs);
  // The first gap here shows that settled() reset the doubling; otherwise the longest gap would
  // come back.
  QCOMPARE(pacer.restored(now + 40), RestHoldPacer::kFirstGapMs);
}

void RestHoldTest::keeperMakesAHeldWindowFullScreenAndAbove() {
  QWidget window;
  RestWindowKeeper keeper(window, [] { return true; });
  // Refreshed before the show, so that the window comes up full screen and on top from the start.
  keeper.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.isFullScreen());
  QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(!RestWindowNeedsRestore(keeper.facts()));
}

void RestHoldTest::keeperLeavesAWindowThatIsNotHeldOrdinary() {
  QWidget window;
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  RestWindowKeeper keeper(window, [] { return false; });
  keeper.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(!window.isFullScreen());
  QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
  QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
  window.showMinimized();
  // Time for a wrong restore to happen; the window must still be minimised afterwards.
  QTest::qWait(100);
  QVERIFY(window.isMinimized());
}

void RestHoldTest::keeperBringsAMinimisedHeldWindowBack() {
  QWidget window;
  RestWindowKeeper keeper(window, [] { return true; });
  keeper.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // This replaces the whole state, so full screen is lost along with the minimising and both have
  // to be put right.
  window.setWindowState(Qt::WindowMinimized);
  QTRY_VERIFY_WITH_TIMEOUT(window.isFullScreen() && !window.isMinimized(), 1000);
}

void RestHoldTest::keeperLetsGoWhenTheHoldEnds() {
  QWidget window;
  bool holding = true;
  // Captured by reference, so the test can end the hold while the keeper lives.
  RestWindowKeeper keeper(window, [&holding] { return holding; });
  keeper.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  holding = false;
  // Tells the keeper that the answer has changed, before the window is minimised.
  keeper.refresh();
  window.setWindowState(Qt::WindowMinimized);
  QTest::qWait(600);
  QVERIFY(window.isMinimized());
}

QTEST_MAIN(RestHoldTest)
#include "RestHoldTest.moc"
