/*
 * Checks how a rest window is held in place, from the bare decision up to real widgets. Tables of
 * RestWindowFacts go through RestWindowNeedsRestore and PlanRestWindowRestore, which must agree on
 * whether a restore is needed. RestHoldPacer is fed made-up times in milliseconds, so its waits
 * are checked without waiting. The last tests attach a RestWindowKeeper to a live QWidget with a
 * callback that says whether the hold is on; they call refresh() before the window is shown, and
 * again when the callback's answer changes.
 */
#include "restscreen/RestHoldDecision.h"
#include "restscreen/RestWindowKeeper.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace lullet;

// Qt runs each slot ending in _data to fill the table for the slot of the same name. The tests
// share no members, so none depends on what another left behind.
class RestHoldTest : public QObject {
  Q_OBJECT

 private slots:
  void restoreDecision_data();
  void restoreDecision();
  void restoreByPlace_data();
  void restoreByPlace();
  void normalPlaceLiesInsideTheMonitor_data();
  void normalPlaceLiesInsideTheMonitor();
  void pacerWaitsForTheWindowManagerAndBacksOff();
  void keeperMakesAHeldWindowFullScreenAndAbove();
  void keeperLeavesAWindowThatIsNotHeldOrdinary();
  void keeperBringsAMinimisedHeldWindowBack();
  void keeperShowsAHeldWindowMadeAnewFullScreen();
  void keeperLetsGoWhenTheHoldEnds();
};

void RestHoldTest::restoreDecision_data() {
  QTest::addColumn<RestWindowFacts>("facts");
  QTest::addColumn<bool>("restore");
  // A held window with nothing wrong. The rows below change only the facts they are about, so the
  // outcome can be traced to those. Empty rectangles mean the place is unknown and plays no part
  // in this table.
  const RestWindowFacts fine{.holding = true,
                             .shown = true,
                             .minimised = false,
                             .mapped = true,
                             .fullScreen = true,
                             .fullScreenGranted = true,
                             .covered = false,
                             .mapPending = false,
                             .ownBoxOpen = false,
                             .inside = QRect(),
                             .outline = QRect(),
                             .monitor = QRect(),
                             .toolkitSize = QSize()};
  // Works on a fresh copy for each row, so one row's changes do not leak into the next.
  auto with = [fine](auto change) {
    RestWindowFacts facts = fine;
    change(facts);
    return facts;
  };
  QTest::newRow("held and in place") << fine << false;
  QTest::newRow("minimised") << with([](RestWindowFacts& f) { f.minimised = true; }) << true;
  QTest::newRow("unmapped") << with([](RestWindowFacts& f) { f.mapped = false; }) << true;
  // Right after a show the window is neither mapped nor full screen yet. mapPending excuses both;
  // without it the row above applies, and a window still on its way to the screen would be
  // restored.
  QTest::newRow("not yet mapped after its show") << with([](RestWindowFacts& f) {
    f.mapped = false;
    f.mapPending = true;
    f.fullScreen = false;
  }) << false;
  QTest::newRow("out of full screen")
      << with([](RestWindowFacts& f) { f.fullScreen = false; }) << true;
  QTest::newRow("covered") << with([](RestWindowFacts& f) { f.covered = true; }) << true;
  QTest::newRow("the focus in another program")
      << with([](RestWindowFacts& f) { f.focusElsewhere = true; }) << true;
  QTest::newRow("the focus elsewhere while minimised") << with([](RestWindowFacts& f) {
    f.focusElsewhere = true;
    f.minimised = true;
  }) << true;
  // Without a hold, the facts that call for a restore above call for none.
  QTest::newRow("not held, the focus elsewhere") << with([](RestWindowFacts& f) {
    f.holding = false;
    f.focusElsewhere = true;
  }) << false;
  QTest::newRow("not held, minimised") << with([](RestWindowFacts& f) {
    f.holding = false;
    f.minimised = true;
  }) << false;
  // The program's own hiding looks unmapped too; shown being false tells it apart from an
  // unmapping that must be undone.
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

namespace {

// The X server's pixels: a monitor of 1280x1024, and one of 1920x1080 left of a second one.
const QRect kMonitor(0, 0, 1280, 1024);
const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1024);

// Sets only the hold and the geometry; the other facts keep the struct's defaults, which the exact
// fit row shows to count as a window in good order.
RestWindowFacts heldAt(const QRect& inside, const QRect& outline, const QRect& monitor) {
  RestWindowFacts facts;
  facts.holding = true;
  facts.shown = true;
  facts.inside = inside;
  facts.outline = outline;
  facts.monitor = monitor;
  return facts;
}

// For a window without a frame, whose outline is its inside.
RestWindowFacts heldAt(const QRect& inside, const QRect& monitor) {
  return heldAt(inside, inside, monitor);
}

}  // namespace

// needed says whether to act at all, askAnew whether to ask for full screen once more, and place
// whether the window must first be put on its own monitor.
void RestHoldTest::restoreByPlace_data() {
  QTest::addColumn<RestWindowFacts>("facts");
  QTest::addColumn<bool>("needed");
  QTest::addColumn<bool>("askAnew");
  QTest::addColumn<bool>("place");
  QTest::newRow("exact fit") << heldAt(kMonitor, kMonitor) << false << false << false;
  QTest::newRow("19 px down, unframed")
      << heldAt(QRect(0, 19, 1280, 1024), kMonitor) << true << true << false;
  // The outline covers the whole monitor, but the inside starts at row 19 and leaves the title bar
  // in view. The inside decides, not the frame.
  QTest::newRow("framed, title bar on the screen")
      << heldAt(QRect(0, 19, 1280, 1024), QRect(0, 0, 1280, 1043), kMonitor) << true << true
      << false;
  QTest::newRow("moved and resized to 100,100 300x300")
      << heldAt(QRect(100, 100, 300, 300), kMonitor) << true << true << false;
  // Columns 0 to 1278 leave column 1279 bare: there is no tolerance for the server's pixels.
  QTest::newRow("one pixel short on the right")
      << heldAt(QRect(0, 0, 1279, 1024), kMonitor) << true << true << false;
  QTest::newRow("one pixel short at the bottom")
      << heldAt(QRect(0, 0, 1280, 1023), kMonitor) << true << true << false;
  QTest::newRow("below a panel at the top")
      << heldAt(QRect(0, 24, 1280, 1000), kMonitor) << true << true << false;
  // The frame lies off the monitor: nothing of the monitor shows but the window.
  QTest::newRow("a frame around a full screen window")
      << heldAt(kMonitor, QRect(-4, -23, 1288, 1051), kMonitor) << false << false << false;
  // Covering more than the monitor is fine; only a part left bare calls for a restore.
  QTest::newRow("larger than a monitor the window manager does not know")
      << heldAt(kLeft, QRect(0, 0, 1600, 900)) << false << false << false;
  QTest::newRow("on the second monitor of two")
      << heldAt(kRight, kRight) << false << false << false;
  // The window ends at column 1919 and its monitor begins at 1920. Asking for full screen alone
  // could keep it on the wrong monitor, so it is also placed.
  QTest::newRow("meant for the second monitor, full screen on the first")
      << heldAt(kLeft, kRight) << true << true << true;
  // Columns 1000 to 2919 lie on both monitors. Reaching beyond its own is enough to have it
  // placed, unlike the 300x300 window above, which stays inside.
  QTest::newRow("meant for the first monitor, straddling both")
      << heldAt(QRect(1000, 0, 1920, 1080), kLeft) << true << true << true;
  // Under a scale factor of 2 the toolkit's 1280x1024 is the server's 2560x2048.
  QTest::newRow("HiDPI monitor, covered in its own pixels")
      << heldAt(QRect(0, 0, 2560, 2048), QRect(0, 0, 2560, 2048)) << false << false << false;
  // Logical pixels taken for the server's cover just a quarter of the monitor.
  QTest::newRow("HiDPI monitor, sized in logical pixels")
      << heldAt(QRect(0, 0, 1280, 1024), QRect(0, 0, 2560, 2048)) << true << true << false;
  // The server has the window in place but the toolkit believes in 960x768, so it would lay out
  // its contents too small. That needs a restore, though neither a new request nor a new place.
  RestWindowFacts lagging = heldAt(kMonitor, kMonitor);
  lagging.toolkitSize = QSize(960, 768);
  QTest::newRow("in place, the toolkit taking it for its normal size")
      << lagging << true << false << false;
  // One pixel either way in the toolkit's size is let pass; otherwise a fractional scale factor
  // could call for restores without end.
  RestWindowFacts rounded = heldAt(kMonitor, kMonitor);
  rounded.toolkitSize = QSize(1281, 1023);
  QTest::newRow("in place, the toolkit a pixel off (a scale factor's rounding)")
      << rounded << false << false << false;
  QTest::newRow("unknown place (not X11)") << heldAt(QRect(), QRect()) << false << false << false;
  // Without a monitor to measure against, even a small window is left alone on account of its
  // place.
  QTest::newRow("unknown monitor")
      << heldAt(QRect(100, 100, 300, 300), QRect()) << false << false << false;
  // The window is no longer full screen, so there is no standing state to ask for anew, but it
  // still has to go to its own monitor.
  RestWindowFacts notFull = heldAt(kLeft, kRight);
  notFull.fullScreen = false;
  QTest::newRow("out of full screen on the other monitor") << notFull << true << false << true;
  // The geometry fits, yet the window manager no longer grants the state, so it is asked for
  // again.
  RestWindowFacts dropped = heldAt(kMonitor, kMonitor);
  dropped.fullScreenGranted = false;
  QTest::newRow("in place, the state dropped by the window manager")
      << dropped << true << true << false;
  // The same 19 pixel offset asked for full screen anew above. Here bringing the window back comes
  // first, and its old place is not acted on.
  RestWindowFacts minimised = heldAt(QRect(0, 19, 1280, 1024), kMonitor);
  minimised.minimised = true;
  QTest::newRow("minimised, its last place is no matter") << minimised << true << false << false;
  RestWindowFacts unmanaged = heldAt(QRect(160, 128, 960, 768), kMonitor);
  unmanaged.windowManaged = false;
  QTest::newRow("no window manager, shrunk: nobody to ask") << unmanaged << true << false << false;
  // Placing is left out as well as asking when no window manager is there, though the window is on
  // the wrong monitor.
  RestWindowFacts unmanagedElsewhere = heldAt(kLeft, kRight);
  unmanagedElsewhere.windowManaged = false;
  QTest::newRow("no window manager, on the other monitor")
      << unmanagedElsewhere << true << false << false;
  RestWindowFacts preview = heldAt(QRect(100, 100, 300, 300), kMonitor);
  preview.holding = false;
  preview.fullScreen = false;
  QTest::newRow("not held, anywhere") << preview << false << false << false;
}

void RestHoldTest::restoreByPlace() {
  QFETCH(RestWindowFacts, facts);
  QFETCH(bool, needed);
  QFETCH(bool, askAnew);
  QFETCH(bool, place);
  const RestWindowRestore plan = PlanRestWindowRestore(facts);
  QCOMPARE(plan.needed, needed);
  QCOMPARE(RestWindowNeedsRestore(facts), needed);
  // The details of the plan are checked for held windows only; for the others it is enough that
  // nothing is needed.
  if (!facts.holding) return;
  QCOMPARE(plan.askFullScreenAnew, askAnew);
  QCOMPARE(plan.placeOnMonitor, place);
  QVERIFY(!plan.mapAnew);
  // Asked for anew in vain: mapped anew instead, which sets its states afresh.
  const RestWindowRestore again = PlanRestWindowRestore(facts, true);
  // The second argument says that asking was tried already. For the window 19 pixels down, the
  // first plan asks anew and this one maps anew instead, while needed and the placing stay as they
  // were.
  QCOMPARE(again.needed, needed);
  QCOMPARE(again.mapAnew, askAnew);
  QVERIFY(!again.askFullScreenAnew);
  QCOMPARE(again.placeOnMonitor, place);
}

// The expected places leave an eighth of the monitor, rounded down, on each side. For 1023x767 at
// -1023,5 the margins are 127 and 95, which gives -896,100 and a size of 769x577.
void RestHoldTest::normalPlaceLiesInsideTheMonitor_data() {
  QTest::addColumn<QRect>("monitor");
  QTest::addColumn<QRect>("place");
  QTest::newRow("1280x1024") << kMonitor << QRect(160, 128, 960, 768);
  QTest::newRow("the second of two") << kRight << QRect(2080, 128, 960, 768);
  QTest::newRow("odd sizes") << QRect(-1023, 5, 1023, 767) << QRect(-896, 100, 769, 577);
}

void RestHoldTest::normalPlaceLiesInsideTheMonitor() {
  QFETCH(QRect, monitor);
  QFETCH(QRect, place);
  QCOMPARE(RestWindowNormalPlace(monitor), place);
  // The monitor at a negative x shows that the place is reckoned from the monitor's corner, not
  // from the origin.
  QVERIFY(monitor.contains(place));
  QVERIFY(place.size() != monitor.size());
}

// The times are passed in by hand and must run forward, as each wait is reckoned from the restore
// before it.
void RestHoldTest::pacerWaitsForTheWindowManagerAndBacksOff() {
  RestHoldPacer pacer;
  // A first notice is looked at after the short settle only.
  QCOMPARE(pacer.delayForNotice(1000), RestHoldPacer::kSettleMs);
  QCOMPARE(pacer.restored(1030), RestHoldPacer::kFirstGapMs);
  // Right after a restore, notices (the echo of our own unmap and map) wait for the look-again.
  QCOMPARE(pacer.delayForNotice(1100), 1030 + RestHoldPacer::kFirstGapMs - 1100);
  // Undone again and again: the gaps double up to the longest, never shorter.
  std::int64_t now = 1430;
  // Each restore comes exactly when the gap before it ends, as if the window had escaped again at
  // once. With a first gap of 400 the gaps go on to 800 and then stay at 1000.
  std::int64_t gap = 0;
  for (int i = 0; i < 10; ++i) {
    gap = pacer.restored(now);
    QVERIFY(gap >= RestHoldPacer::kFirstGapMs);
    now += gap;
  }
  QCOMPARE(gap, RestHoldPacer::kLongestGapMs);
  // Once it held, the next escape is answered at once again.
  pacer.settled();
  QCOMPARE(pacer.delayForNotice(now + 10), RestHoldPacer::kSettleMs);
  // The telling check: without settled() the pacer would still be at its longest gap here.
  QCOMPARE(pacer.restored(now + 40), RestHoldPacer::kFirstGapMs);
}

void RestHoldTest::keeperMakesAHeldWindowFullScreenAndAbove() {
  QWidget window;
  // Declared after the window, the keeper is destroyed before it.
  RestWindowKeeper keeper(window, [] { return true; });
  keeper.refresh();
  // A plain show(), so the full screen state and the stay-on-top flag checked below can come only
  // from the keeper.
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.isFullScreen());
  QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
  // Facts read from the live window go through the same decision as the tables, so a window just
  // put in place must not set off another restore.
  QVERIFY(!RestWindowNeedsRestore(keeper.facts()));
}

void RestHoldTest::keeperLeavesAWindowThatIsNotHeldOrdinary() {
  QWidget window;
  // Flags set by hand, so that the checks below can tell whether the keeper changed a window it
  // does not hold.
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
  // Lets the event loop run, so a restore wrongly queued by the minimising would show up in the
  // next check.
  QTest::qWait(100);
  QVERIFY(window.isMinimized());
}

void RestHoldTest::keeperBringsAMinimisedHeldWindowBack() {
  QWidget window;
  RestWindowKeeper keeper(window, [] { return true; });
  keeper.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // setWindowState() replaces the whole state, so this drops full screen as well as minimising;
  // the keeper has to bring both back.
  window.setWindowState(Qt::WindowMinimized);
  // Polled, because the restore comes from the event loop after a delay and not within the call
  // above.
  QTRY_VERIFY_WITH_TIMEOUT(window.isFullScreen() && !window.isMinimized(), 1000);
}

void RestHoldTest::keeperShowsAHeldWindowMadeAnewFullScreen() {
  // A window whose native window can be let go of, as the rest screen does when it loses it.
  struct RemadeWindow : QWidget {
    using QWidget::destroy;
  } window;
  RestWindowKeeper keeper(window, [] { return true; });
  keeper.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // As after another client destroyed it: a new native window, its state lost.
  window.hide();
  window.destroy();
  // QWidget remembers its state across a new native window. Clearing it makes sure that full
  // screen comes from the keeper and not from that memory.
  window.setWindowState(Qt::WindowNoState);
  window.show();
  // Full screen as it is mapped, not put right after.
  QVERIFY(window.isFullScreen());
}

void RestHoldTest::keeperLetsGoWhenTheHoldEnds() {
  QWidget window;
  // Captured by reference and declared before the keeper, so the callback sees the change below
  // and does not outlive the flag.
  bool holding = true;
  RestWindowKeeper keeper(window, [&holding] { return holding; });
  keeper.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  holding = false;
  // Has the keeper take up the changed answer before the window is minimised.
  keeper.refresh();
  window.setWindowState(Qt::WindowMinimized);
  // Waits long enough for a delayed restore left over from the hold to show itself.
  QTest::qWait(600);
  QVERIFY(window.isMinimized());
}

// Real widgets need a full application object, unlike tests of plain values.
QTEST_MAIN(RestHoldTest)
#include "RestHoldTest.moc"
