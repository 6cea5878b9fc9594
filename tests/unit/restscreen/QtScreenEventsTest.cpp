// The window system's screens as the rest windows follow them: their places, and one signal for
// each change Qt reports.
#include "restscreen/QtScreenEvents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <functional>

using namespace lullet;

using Report = std::function<void(QtScreenEvents&)>;
Q_DECLARE_METATYPE(Report)

class QtScreenEventsTest : public QObject {
  Q_OBJECT

  static QScreen* screen() { return QGuiApplication::primaryScreen(); }

 private slots:
  void theScreensAreQtsOwn() {
    QtScreenEvents events;
    const ScreenPlace place{QtScreenEvents::idOf(screen()), screen()->geometry()};
    QCOMPARE(events.screens(), QList<ScreenPlace>{place});
    QVERIFY(events.primary() == place);
    QCOMPARE(QtScreenEvents::screenOf(place.id), screen());
    QVERIFY(!QtScreenEvents::screenOf(place.id + 1));
  }

  // Qt's own signals, raised by hand: an offscreen platform can't plug a monitor in.
  void eachChangeIsReportedOnce_data() {
    QTest::addColumn<Report>("qtReports");
    QTest::addColumn<QString>("reported");
    QTest::newRow("a screen added")
        << Report([](QtScreenEvents&) { emit qGuiApp->screenAdded(screen()); }) << "added";
    QTest::newRow("a screen removed")
        << Report([](QtScreenEvents&) { emit qGuiApp->screenRemoved(screen()); }) << "removed";
    QTest::newRow("another primary")
        << Report([](QtScreenEvents&) { emit qGuiApp->primaryScreenChanged(screen()); })
        << "primary";
    QTest::newRow("a screen moved")
        << Report([](QtScreenEvents&) { emit screen()->geometryChanged(QRect(10, 0, 800, 600)); })
        << "geometry";
    // A monitor plugged in later is followed from then on.
    QTest::newRow("a new screen added, then moved") << Report([](QtScreenEvents& events) {
      QObject::disconnect(screen(), nullptr, &events, nullptr);  // as if it were new
      emit qGuiApp->screenAdded(screen());
      emit screen()->geometryChanged(QRect(10, 0, 800, 600));
    }) << "added geometry";
    // Added again, it is still followed once.
    QTest::newRow("a known screen added, then moved") << Report([](QtScreenEvents&) {
      emit qGuiApp->screenAdded(screen());
      emit screen()->geometryChanged(QRect(10, 0, 800, 600));
    }) << "added geometry";
  }
  void eachChangeIsReportedOnce() {
    QFETCH(Report, qtReports);
    QFETCH(QString, reported);
    QtScreenEvents events;
    QStringList seen;
    connect(&events, &ScreenEvents::screenAdded, this,
            [&] { seen.append(QStringLiteral("added")); });
    connect(&events, &ScreenEvents::screenRemoved, this,
            [&] { seen.append(QStringLiteral("removed")); });
    connect(&events, &ScreenEvents::primaryChanged, this,
            [&] { seen.append(QStringLiteral("primary")); });
    connect(&events, &ScreenEvents::geometryChanged, this,
            [&] { seen.append(QStringLiteral("geometry")); });
    qtReports(events);
    QCOMPARE(seen.join(QLatin1Char(' ')), reported);
  }
};

QTEST_MAIN(QtScreenEventsTest)
#include "QtScreenEventsTest.moc"
