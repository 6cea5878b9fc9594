// The extra rest windows following the monitors during a rest: a monitor plugged in gets one, a
// monitor unplugged loses its own, another primary moves the rest screen; and the windows made
// ready ahead of a rest, which the rest then shows. The monitors here are scripted; the covers
// still go onto the offscreen platform's two screens behind them.
#include "restscreen/QtScreenEvents.h"
#include "restscreen/ReadyCovers.h"
#include "restscreen/RestScreenCover.h"
#include "restscreen/RestScreenCovers.h"
#include "restscreen/ScreenEvents.h"
#include "support/TwoMonitors.h"

#include <QApplication>
#include <QBackingStore>
#include <QPointer>
#include <QScreen>
#include <QtTest>

#include <algorithm>

using namespace lullet;

namespace {

enum class Change { added, removed, primaryChanged, geometryChanged };

using Places = QList<ScreenPlace>;
using Changes = QList<Change>;

}  // namespace

Q_DECLARE_METATYPE(ScreenPlace)
Q_DECLARE_METATYPE(Change)

namespace {

// Monitors a test plugs in, unplugs and moves by hand.
class ScriptedScreens : public ScreenEvents {
 public:
  Places places;
  std::uintptr_t primaryId = 0;

  QList<ScreenPlace> screens() const override { return places; }
  ScreenPlace primary() const override {
    const auto it = std::find_if(places.begin(), places.end(), [this](const ScreenPlace& place) {
      return place.id == primaryId;
    });
    return it == places.end() ? ScreenPlace{} : *it;
  }

  void report(Change change) {
    switch (change) {
      case Change::added:
        emit screenAdded();
        break;
      case Change::removed:
        emit screenRemoved();
        break;
      case Change::primaryChanged:
        emit primaryChanged();
        break;
      case Change::geometryChanged:
        emit geometryChanged();
        break;
    }
  }
};

// The offscreen platform's two screens, whose ids the scripted monitors borrow so that covers are
// really put on them.
std::uintptr_t leftId() { return QtScreenEvents::idOf(QGuiApplication::screens().at(0)); }
std::uintptr_t rightId() { return QtScreenEvents::idOf(QGuiApplication::screens().at(1)); }
ScreenPlace left(const QRect& at = test::kLeftMonitor) { return {leftId(), at}; }
ScreenPlace right(const QRect& at = test::kRightMonitor) { return {rightId(), at}; }

// Lying wholly inside the left monitor: a mirror of part of it.
const QRect kInsideLeft(0, 0, 1280, 1024);

QString nameOf(std::uintptr_t id) {
  if (id == leftId()) return QStringLiteral("left");
  if (id == rightId()) return QStringLiteral("right");
  return QStringLiteral("?");
}

std::unique_ptr<ScriptedScreens> scriptedScreens(const Places& places, std::uintptr_t primary) {
  auto scripted = std::make_unique<ScriptedScreens>();
  scripted->places = places;
  scripted->primaryId = primary;
  return scripted;
}

// Whether `cover` is a hidden window ready to show at once: its window made and its backing store
// at its size, all of it in the window's colour.
bool readyToShow(RestScreenCover& cover) {
  if (cover.isVisible() || !cover.testAttribute(Qt::WA_WState_Created)) return false;
  QBackingStore* store = cover.backingStore();
  if (store == nullptr || store->size() != cover.size()) return false;
  store->beginPaint(QRegion(cover.rect()));
  const auto* pixels = dynamic_cast<QImage*>(store->paintDevice());
  const QColor colour = cover.palette().color(cover.backgroundRole());
  const bool filled = pixels != nullptr && pixels->size() == cover.size() &&
                      pixels->pixelColor(0, 0) == colour &&
                      pixels->pixelColor(pixels->width() - 1, pixels->height() - 1) == colour;
  store->endPaint();
  return filled;
}

QList<RestScreenCover*> coverWindows() {
  QList<RestScreenCover*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* cover = qobject_cast<RestScreenCover*>(widget)) found.append(cover);
  }
  return found;
}

}  // namespace

class RestScreenCoversTest : public QObject {
  Q_OBJECT

  ScriptedScreens* screens = nullptr;  // owned by `covers`
  std::unique_ptr<RestScreenCovers> covers;
  int primaryMoves = 0;

  // What a user would see change: the monitors covered, and how often the rest screen moved.
  QString seen() const {
    QStringList covered;
    for (const RestScreenCover* cover : covers->covers()) covered.append(nameOf(cover->screenId()));
    return QStringLiteral("covers: %1; rest screen moved: %2")
        .arg(covered.join(QLatin1Char(' ')))
        .arg(primaryMoves);
  }

  // A rest shown on `places`, its covers put up as the rest screen does when it shows, taking
  // the windows `ready` made ahead when given.
  void startRest(const Places& places, std::uintptr_t primary, ReadyCovers* ready = nullptr) {
    auto scripted = scriptedScreens(places, primary);
    screens = scripted.get();
    RestScreenCovers::Services services{[] { return CoverLook{}; }, [] {}, [] { return false; },
                                        [this] { ++primaryMoves; }, [] { return false; }};
    if (ready) services.readyCover = [ready](std::uintptr_t id) { return ready->take(id); };
    covers = std::make_unique<RestScreenCovers>(std::move(services), std::move(scripted));
    covers->refresh();
  }

 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

  void cleanup() {
    covers.reset();
    screens = nullptr;
    primaryMoves = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(coverWindows().isEmpty());
  }

  void coversFollowTheMonitors_data() {
    QTest::addColumn<Places>("before");
    QTest::addColumn<Places>("after");
    QTest::addColumn<bool>("rightBecomesPrimary");
    QTest::addColumn<Changes>("reported");
    QTest::addColumn<QString>("seenAfter");
    QTest::newRow("a monitor plugged in")
        << Places{left()} << Places{left(), right()} << false << Changes{Change::added}
        << "covers: right; rest screen moved: 0";
    QTest::newRow("a monitor unplugged")
        << Places{left(), right()} << Places{left()} << false << Changes{Change::removed}
        << "covers: ; rest screen moved: 0";
    QTest::newRow("the other monitor made primary")
        << Places{left(), right()} << Places{left(), right()} << true
        << Changes{Change::primaryChanged} << "covers: left; rest screen moved: 1";
    QTest::newRow("the primary unplugged, the other made primary")
        << Places{left(), right()} << Places{right()} << true
        << Changes{Change::removed, Change::primaryChanged} << "covers: ; rest screen moved: 1";
    QTest::newRow("the primary resized")
        << Places{left(), right()} << Places{left(QRect(0, 0, 1600, 900)), right()} << false
        << Changes{Change::geometryChanged} << "covers: right; rest screen moved: 1";
    QTest::newRow("a monitor moved to mirror the primary")
        << Places{left(), right()} << Places{left(), right(kInsideLeft)} << false
        << Changes{Change::geometryChanged} << "covers: ; rest screen moved: 0";
    QTest::newRow("a mirror moved beside the primary")
        << Places{left(), right(kInsideLeft)} << Places{left(), right()} << false
        << Changes{Change::geometryChanged} << "covers: right; rest screen moved: 0";
  }
  void coversFollowTheMonitors() {
    QFETCH(Places, before);
    QFETCH(Places, after);
    QFETCH(bool, rightBecomesPrimary);
    QFETCH(Changes, reported);
    QFETCH(QString, seenAfter);
    startRest(before, leftId());
    const QString seenBefore = seen();
    QVERIFY(seenBefore != seenAfter);

    screens->places = after;
    if (rightBecomesPrimary) screens->primaryId = rightId();
    for (Change change : reported) screens->report(change);
    // Changes come in bursts: the covers follow once they are all in.
    QCOMPARE(seen(), seenBefore);
    QTRY_COMPARE(seen(), seenAfter);

    // Each cover is a shown window on its own monitor, and a monitor's cover goes with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(coverWindows().size(), covers->covers().size());
    for (RestScreenCover* cover : covers->covers()) {
      QVERIFY(cover->isVisible());
      QTRY_COMPARE(cover->frameGeometry(), QtScreenEvents::screenOf(cover->screenId())->geometry());
    }
  }

  void aCoverKeepsItsWindowWhileItsMonitorStays() {
    startRest({left(), right()}, leftId());
    QPointer<RestScreenCover> cover = covers->covers().front();
    screens->places = {left(QRect(0, 0, 1600, 900)), right()};
    screens->report(Change::geometryChanged);
    QTRY_COMPARE(primaryMoves, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(covers->covers().size(), 1u);
    QCOMPARE(covers->covers().front(), cover.data());
  }

  // Ahead of a rest, one hidden window for each monitor a rest covers besides the primary one.
  void coversAreMadeReadyForTheMonitorsBesidesThePrimary_data() {
    QTest::addColumn<Places>("places");
    QTest::addColumn<bool>("rightIsPrimary");
    QTest::addColumn<QString>("readyFor");
    QTest::newRow("left primary") << Places{left(), right()} << false << "right";
    QTest::newRow("right primary") << Places{left(), right()} << true << "left";
    QTest::newRow("a mirror of the primary") << Places{left(), right(kInsideLeft)} << false << "";
    QTest::newRow("one monitor") << Places{left()} << false << "";
  }
  void coversAreMadeReadyForTheMonitorsBesidesThePrimary() {
    QFETCH(Places, places);
    QFETCH(bool, rightIsPrimary);
    QFETCH(QString, readyFor);
    const std::uintptr_t primary = rightIsPrimary ? rightId() : leftId();
    ReadyCovers ready(scriptedScreens(places, primary), ReadyCovers::kKeepMs);
    ready.prepare();
    QStringList found;
    for (RestScreenCover* cover : coverWindows()) {
      found.append(nameOf(cover->screenId()));
      QVERIFY(readyToShow(*cover));
      QCOMPARE(cover->geometry(), QtScreenEvents::screenOf(cover->screenId())->geometry());
    }
    QCOMPARE(found.join(QLatin1Char(' ')), readyFor);
    QCOMPARE(ready.count(), static_cast<int>(found.size()));
  }

  // The rest shows the window made ready for a monitor instead of making another; a monitor
  // without one still gets its own.
  void aRestShowsTheCoverMadeReadyForItsMonitor() {
    ReadyCovers ready(scriptedScreens({left(), right()}, leftId()), ReadyCovers::kKeepMs);
    ready.prepare();
    QCOMPARE(coverWindows().size(), 1);
    QPointer<RestScreenCover> made = coverWindows().front();
    startRest({left(), right()}, leftId(), &ready);
    QCOMPARE(covers->covers().size(), 1u);
    QCOMPARE(covers->covers().front(), made.data());
    QVERIFY(made->isVisible());
    QCOMPARE(ready.count(), 0);
    QCOMPARE(coverWindows().size(), 1);

    // Made ready for the right monitor; the rest comes with the right one primary.
    covers.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(made.isNull());
    ready.prepare();
    made = coverWindows().front();
    startRest({left(), right()}, rightId(), &ready);
    QCOMPARE(covers->covers().size(), 1u);
    QCOMPARE(nameOf(covers->covers().front()->screenId()), QStringLiteral("left"));
    QVERIFY(covers->covers().front() != made.data());
    QCOMPARE(ready.count(), 1);  // left for the rest screen's closing, or its time to end
    ready.drop();
    QVERIFY(made.isNull());
  }

  // Covers made ready are taken once, replaced by the next preparation, and let go of when no
  // rest takes them in time.
  void readyCoversAreTakenOnceAndNotKept() {
    ReadyCovers ready(scriptedScreens({left(), right()}, leftId()), 200);
    ready.prepare();
    QPointer<RestScreenCover> first = coverWindows().front();
    ready.prepare();
    QVERIFY(first.isNull());
    QCOMPARE(coverWindows().size(), 1);

    QCOMPARE(ready.take(leftId()), nullptr);
    std::unique_ptr<RestScreenCover> taken(ready.take(rightId()));
    QVERIFY(taken != nullptr);
    QCOMPARE(ready.take(rightId()), nullptr);
    taken.reset();

    ready.prepare();
    QPointer<RestScreenCover> waiting = coverWindows().front();
    QVERIFY(!waiting.isNull());
    QTRY_VERIFY(waiting.isNull());
    QCOMPARE(ready.count(), 0);
  }
};

int main(int argc, char** argv) { return test::RunOnTwoMonitors<RestScreenCoversTest>(argc, argv); }

#include "RestScreenCoversTest.moc"
