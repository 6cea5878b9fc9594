// The extra rest windows following the monitors during a rest: a monitor plugged in gets one, a
// monitor unplugged loses its own, another primary moves the rest screen. The monitors here are
// scripted; the covers still go onto the offscreen platform's two screens behind them.
#include "restscreen/QtScreenEvents.h"
#include "restscreen/RestScreenCover.h"
#include "restscreen/RestScreenCovers.h"
#include "restscreen/ScreenEvents.h"
#include "support/TwoMonitors.h"

#include <QApplication>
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

  // A rest shown on `places`, its covers put up as the rest screen does when it shows.
  void startRest(const Places& places, std::uintptr_t primary) {
    auto scripted = std::make_unique<ScriptedScreens>();
    scripted->places = places;
    scripted->primaryId = primary;
    screens = scripted.get();
    covers = std::make_unique<RestScreenCovers>(
        RestScreenCovers::Services{[] { return CoverLook{}; }, [] {}, [] { return false; },
                                   [this] { ++primaryMoves; }, [] { return false; }},
        std::move(scripted));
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
};

int main(int argc, char** argv) { return test::RunOnTwoMonitors<RestScreenCoversTest>(argc, argv); }

#include "RestScreenCoversTest.moc"
