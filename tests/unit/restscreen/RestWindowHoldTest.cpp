/*
 * Feeds a RestWindowHold made-up window facts and clock times, then compares the actions it asks
 * for, in order, and the delay it answers with. The actions go to a recorder that writes them down
 * as text, so no real window, window manager or waiting is needed. look() restores the window and
 * says when to look again, delayForNotice() says how long a notice should wait, and putInPlace()
 * starts the hold. A hold remembers its earlier restores, so the later tests use one instance with
 * rising times.
 */
#include "restscreen/RestWindowActions.h"
#include "restscreen/RestWindowHold.h"

#include <QStringList>
#include <QTest>

using namespace lullet;

namespace {

// Writes down what the hold does to the window, in order.
class RecordedActions : public RestWindowActions {
 public:
  QStringList done;

  void hide() override { done << QStringLiteral("hide"); }
  void leaveFullScreen() override { done << QStringLiteral("leaveFullScreen"); }
  void placeOn(const QRect& monitor) override {
    done << QStringLiteral("placeOn %1,%2 %3x%4")
                .arg(monitor.x())
                .arg(monitor.y())
                .arg(monitor.width())
                .arg(monitor.height());
  }
  void showFullScreen() override { done << QStringLiteral("showFullScreen"); }
  void keepAbove() override { done << QStringLiteral("keepAbove"); }
  void raise() override { done << QStringLiteral("raise"); }
  void activate() override { done << QStringLiteral("activate"); }
  void raiseOwnBox() override { done << QStringLiteral("raiseOwnBox"); }
  void activateOwnBox() override { done << QStringLiteral("activateOwnBox"); }
};

const QRect kMonitor(0, 0, 1280, 1024);

// A held rest window full screen on a 1280x1024 monitor, as it should be.
RestWindowFacts inPlace() {
  // Fields not set here keep their defaults; the "in place" row relies on these asking for no
  // action.
  RestWindowFacts facts;
  facts.holding = true;
  facts.shown = true;
  facts.inside = kMonitor;
  facts.outline = kMonitor;
  facts.monitor = kMonitor;
  return facts;
}

// Applies the caller's change to a fresh set of in-place facts, so a row states just what is wrong
// with the window.
template <typename Change>
RestWindowFacts inPlaceBut(Change change) {
  RestWindowFacts facts = inPlace();
  change(facts);
  return facts;
}

}  // namespace

class RestWindowHoldTest : public QObject {
  Q_OBJECT

 private slots:
  void lookPutsBack_data();
  void lookPutsBack();
  void startOfTheHoldPutsInPlace();
  void undoneRestoresComeEverMoreRarely();
  void askedAnewInVainItIsMappedAnew();
};

void RestWindowHoldTest::lookPutsBack_data() {
  QTest::addColumn<RestWindowFacts>("facts");
  QTest::addColumn<QString>("actions");
  const QString back = QStringLiteral("showFullScreen raise activate");
  QTest::newRow("in place") << inPlace() << QString();
  // Minimised as well, so that only holding = false explains why nothing is done.
  QTest::newRow("not held") << inPlaceBut([](RestWindowFacts& f) {
    f.holding = false;
    f.minimised = true;
  }) << QString();
  QTest::newRow("minimised") << inPlaceBut([](RestWindowFacts& f) { f.minimised = true; }) << back;
  QTest::newRow("covered") << inPlaceBut([](RestWindowFacts& f) { f.covered = true; }) << back;
  QTest::newRow("another program activated")
      << inPlaceBut([](RestWindowFacts& f) { f.focusElsewhere = true; }) << back;
  QTest::newRow("out of full screen")
      << inPlaceBut([](RestWindowFacts& f) { f.fullScreen = false; }) << back;
  // An unmapped window has no place on the screen, hence the empty rectangles. It is hidden first,
  // so that showing it maps it anew.
  QTest::newRow("unmapped by another client") << inPlaceBut([](RestWindowFacts& f) {
    f.mapped = false;
    f.inside = f.outline = QRect();
  }) << QStringLiteral("hide ") + back;
  // The box is raised after the rest window and activated in its stead, so it ends up on top and
  // with the focus.
  QTest::newRow("covered, our own box open above it") << inPlaceBut([](RestWindowFacts& f) {
    f.covered = true;
    f.ownBoxOpen = true;
  }) << QStringLiteral("showFullScreen raise raiseOwnBox activateOwnBox");
  QTest::newRow("mapped anew 19 px down")
      << inPlaceBut([](RestWindowFacts& f) { f.inside = f.outline = QRect(0, 19, 1280, 1024); })
      << QStringLiteral("leaveFullScreen ") + back;
  // The window is first put on its own monitor at three quarters of the size, centred, and goes
  // full screen from there: 1280 x 3/4 = 960, 1024 x 3/4 = 768, (1280 - 960) / 2 = 160 and (1024 -
  // 768) / 2 = 128.
  QTest::newRow("moved onto another monitor")
      << inPlaceBut([](RestWindowFacts& f) { f.inside = f.outline = QRect(1920, 0, 1280, 1024); })
      << QStringLiteral("leaveFullScreen placeOn 160,128 960x768 ") + back;
  QTest::newRow("full screen dropped by the window manager")
      << inPlaceBut([](RestWindowFacts& f) { f.fullScreenGranted = false; })
      << QStringLiteral("leaveFullScreen ") + back;
  QTest::newRow("put below by another client")
      << inPlaceBut([](RestWindowFacts& f) { f.keptBelow = true; })
      << QStringLiteral("showFullScreen keepAbove raise activate");
  // The two remedies combine: the shift still calls for leaveFullScreen first, and keepAbove keeps
  // its turn between showFullScreen and raise.
  QTest::newRow("put below and moved 19 px down") << inPlaceBut([](RestWindowFacts& f) {
    f.keptBelow = true;
    f.inside = f.outline = QRect(0, 19, 1280, 1024);
  }) << QStringLiteral("leaveFullScreen showFullScreen keepAbove raise activate");
  // The window manager ended mid-rest and left the window at its size outside full screen.
  QTest::newRow("no window manager any more, shrunk") << inPlaceBut([](RestWindowFacts& f) {
    // With no window manager to carry out the full screen request, the window is given the
    // monitor's whole rectangle directly.
    f.windowManaged = false;
    f.inside = f.outline = QRect(160, 128, 960, 768);
  }) << QStringLiteral("showFullScreen placeOn 0,0 1280x1024 raise activate");
  // Inside and outline already fill the monitor, so toolkitSize alone gives this away.
  QTest::newRow("in place, the toolkit painting it at its normal size")
      << inPlaceBut([](RestWindowFacts& f) { f.toolkitSize = QSize(960, 768); })
      << QStringLiteral("showFullScreen placeOn 0,0 1280x1024 raise activate");
  QTest::newRow("no window manager, covered by another client")
      << inPlaceBut([](RestWindowFacts& f) {
           f.windowManaged = false;
           f.covered = true;
         })
      << back;
  // Unmapped too, but mapPending says the window is already coming, so it is left alone instead of
  // being hidden and shown.
  QTest::newRow("on its way to the screen") << inPlaceBut([](RestWindowFacts& f) {
    f.mapped = false;
    f.mapPending = true;
    f.inside = f.outline = QRect();
  }) << QString();
}

void RestWindowHoldTest::lookPutsBack() {
  QFETCH(RestWindowFacts, facts);
  QFETCH(QString, actions);
  RecordedActions done;
  RestWindowHold hold(done);
  // The clock stands at 1000, not 0, so an answer given as a point in time instead of a delay
  // would fail below.
  const std::optional<std::int64_t> next = hold.look(facts, 1000);
  QCOMPARE(done.done.join(QLatin1Char(' ')), actions);
  // A restore is looked at again, to catch what the window manager made of it; a window on its
  // way is looked at soon; one in place only on the next notice.
  if (facts.mapPending) {
    QCOMPARE(next, std::optional<std::int64_t>(RestWindowHold::kMapPollMs));
  } else if (actions.isEmpty()) {
    QCOMPARE(next, std::nullopt);
  } else {
    QCOMPARE(next, std::optional<std::int64_t>(RestHoldPacer::kFirstGapMs));
  }
}

void RestWindowHoldTest::startOfTheHoldPutsInPlace() {
  // look() does nothing with these same facts, while putInPlace() goes through the whole restore.
  RecordedActions done;
  RestWindowHold hold(done);
  // Whatever the facts: the window was just made full screen and above.
  hold.putInPlace(inPlace());
  QCOMPARE(done.done, QStringList({"showFullScreen", "raise", "activate"}));
}

void RestWindowHoldTest::undoneRestoresComeEverMoreRarely() {
  RecordedActions done;
  RestWindowHold hold(done);
  const RestWindowFacts moved =
      inPlaceBut([](RestWindowFacts& f) { f.inside = f.outline = QRect(100, 100, 300, 300); });
  // With G for kFirstGapMs: restored at 0, the next look is due after G; still moved at G, it is
  // restored again and the wait doubles to 2G. At 3G it is found in place, which resets the gap,
  // so the move at 3G + 40 is answered with G and not 4G.
  std::int64_t now = 0;
  QCOMPARE(hold.look(moved, now), std::optional<std::int64_t>(RestHoldPacer::kFirstGapMs));
  // The echo of its own restore waits for the look-again.
  QCOMPARE(hold.delayForNotice(now + 100), RestHoldPacer::kFirstGapMs - 100);
  now += RestHoldPacer::kFirstGapMs;
  QCOMPARE(hold.look(moved, now), std::optional<std::int64_t>(2 * RestHoldPacer::kFirstGapMs));
  now += 2 * RestHoldPacer::kFirstGapMs;
  QCOMPARE(done.done.count(QStringLiteral("showFullScreen")), 2);
  // Once in place, the next escape is answered at once again.
  QCOMPARE(hold.look(inPlace(), now), std::nullopt);
  QCOMPARE(hold.delayForNotice(now + 10), RestHoldPacer::kSettleMs);
  QCOMPARE(hold.look(moved, now + 40), std::optional<std::int64_t>(RestHoldPacer::kFirstGapMs));
}

void RestWindowHoldTest::askedAnewInVainItIsMappedAnew() {
  RecordedActions done;
  RestWindowHold hold(done);
  const RestWindowFacts down =
      inPlaceBut([](RestWindowFacts& f) { f.inside = f.outline = QRect(0, 19, 1280, 1024); });
  hold.look(down, 0);
  QCOMPARE(done.done.join(QLatin1Char(' ')),
           QStringLiteral("leaveFullScreen showFullScreen raise activate"));
  // Still 19 px down after the window manager's answer: asking again would not help.
  done.done.clear();
  hold.look(down, RestHoldPacer::kFirstGapMs);
  QCOMPARE(done.done.join(QLatin1Char(' ')), QStringLiteral("hide showFullScreen raise activate"));
  // Then asked anew again, should that not help either.
  done.done.clear();
  // The two ways take turns: leaveFullScreen at 0, hide after one gap, leaveFullScreen again at
  // three.
  hold.look(down, 3 * RestHoldPacer::kFirstGapMs);
  QCOMPARE(done.done.first(), QStringLiteral("leaveFullScreen"));
  // A window back in place starts over.
  hold.look(inPlace(), 7 * RestHoldPacer::kFirstGapMs);
  done.done.clear();
  // leaveFullScreen came last, so without a reset this turn would be hide; being found in place
  // made the hold start from the first way again.
  hold.look(down, 8 * RestHoldPacer::kFirstGapMs);
  QCOMPARE(done.done.first(), QStringLiteral("leaveFullScreen"));
}

QTEST_GUILESS_MAIN(RestWindowHoldTest)
#include "RestWindowHoldTest.moc"
