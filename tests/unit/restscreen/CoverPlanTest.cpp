// Which monitors get an extra rest window, and what changes when the screens change.
#include "restscreen/CoverPlan.h"

#include <QtTest>

using namespace lullet;

// QTest::addColumn and QFETCH pass values as meta-types, so ScreenPlace has to be declared as one
// before a table uses it. Lists of it need no declaration of their own.
Q_DECLARE_METATYPE(ScreenPlace)

namespace {

using Places = QList<ScreenPlace>;
using Ids = QList<std::uintptr_t>;

// The two monitors meet without overlapping: kLeft takes columns 0 to 1919 and kRight starts at
// 1920.
const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1024);

// Keeps the order of the places, so comparing the result also checks the order in which covers are
// planned.
Ids idsOf(const Places& places) {
  Ids ids;
  for (const ScreenPlace& place : places) ids.append(place.id);
  return ids;
}

}  // namespace

class CoverPlanTest : public QObject {
  Q_OBJECT

 private slots:
  // Monitor 1 is the primary in every row. It holds the rest screen itself and so is not expected
  // among the covered ids, wherever it is listed.
  void screensToCover_data() {
    QTest::addColumn<Places>("screens");
    QTest::addColumn<Ids>("covered");
    QTest::newRow("one monitor") << Places{{1, kLeft}} << Ids{};
    QTest::newRow("two monitors") << Places{{1, kLeft}, {2, kRight}} << Ids{2};
    QTest::newRow("primary listed last") << Places{{2, kRight}, {1, kLeft}} << Ids{2};
    QTest::newRow("three monitors")
        << Places{{1, kLeft}, {2, kRight}, {3, QRect(0, 1080, 1024, 768)}} << Ids{2, 3};
    QTest::newRow("a mirror of the primary") << Places{{1, kLeft}, {2, kLeft}} << Ids{};
    // 1280x1024 at the origin lies wholly inside 1920x1080, so the primary's own window already
    // hides it.
    QTest::newRow("a smaller mirror inside the primary")
        << Places{{1, kLeft}, {2, QRect(0, 0, 1280, 1024)}} << Ids{};
    // Monitors 2 and 3 show the same area. One cover is enough, and it goes to the one listed
    // first.
    QTest::newRow("two mirrors beside the primary")
        << Places{{1, kLeft}, {2, kRight}, {3, kRight}} << Ids{2};
    // Columns 1000 to 2919 reach past the primary's last column, 1919, so an overlap alone must
    // not count as covered.
    QTest::newRow("partly overlapping the primary")
        << Places{{1, kLeft}, {2, QRect(1000, 0, 1920, 1080)}} << Ids{2};
    QTest::newRow("an empty screen") << Places{{1, kLeft}, {2, QRect()}} << Ids{};
    // Id 1 is passed as primary but is not in the list; the monitor that remains still needs its
    // cover.
    QTest::newRow("no primary any more") << Places{{2, kRight}} << Ids{2};
  }
  void screensToCover() {
    QFETCH(Places, screens);
    QFETCH(Ids, covered);
    QCOMPARE(idsOf(ScreensToCover(1, screens)), covered);
  }

  // The inputs are the monitors now, where the rest screen was last put and the covers already
  // standing. The other four columns are the changes expected from them.
  void planCovers_data() {
    QTest::addColumn<Places>("screens");
    QTest::addColumn<ScreenPlace>("restScreenAt");
    QTest::addColumn<Places>("covers");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<Places>("add");
    QTest::addColumn<Places>("move");
    QTest::addColumn<Ids>("remove");
    const ScreenPlace left{1, kLeft};
    const ScreenPlace right{2, kRight};
    QTest::newRow("nothing changed")
        << Places{left, right} << left << Places{right} << false << Places{} << Places{} << Ids{};
    QTest::newRow("first show on two monitors")
        << Places{left, right} << left << Places{} << false << Places{right} << Places{} << Ids{};
    QTest::newRow("second monitor removed")
        << Places{left} << left << Places{right} << false << Places{} << Places{} << Ids{2};
    const ScreenPlace below{3, QRect(0, 1080, 1600, 900)};
    // A different id means a different monitor: the old cover is removed and a new one added, not
    // moved.
    QTest::newRow("second monitor replaced by another elsewhere")
        << Places{left, below} << left << Places{right} << false << Places{below} << Places{}
        << Ids{2};
    const ScreenPlace rightBigger{2, QRect(1920, 0, 1920, 1200)};
    // The same id with another rectangle keeps its cover, which is only moved to the new place.
    QTest::newRow("second monitor resized") << Places{left, rightBigger} << left << Places{right}
                                            << false << Places{} << Places{rightBigger} << Ids{};
    // The rest screen stays on monitor 1 but still has the old 1920x1080 rectangle, so it must be
    // placed again although the id is the same.
    const ScreenPlace leftBigger{1, QRect(0, 0, 2560, 1440)};
    const ScreenPlace rightMoved{2, QRect(2560, 0, 1280, 1024)};
    QTest::newRow("primary grows and pushes the second along")
        << Places{leftBigger, rightMoved} << left << Places{right} << true << Places{}
        << Places{rightMoved} << Ids{};
    // The rest screen was on monitor 2 with a cover on 1; now 1 is primary: the rest screen
    // moves there, its cover goes and monitor 2 gets one.
    QTest::newRow("another monitor made primary") << Places{left, right} << right << Places{left}
                                                  << true << Places{right} << Places{} << Ids{1};
    QTest::newRow("a mirror added") << Places{left, right, {3, kLeft}} << left << Places{right}
                                    << false << Places{} << Places{} << Ids{};
  }
  void planCovers() {
    QFETCH(Places, screens);
    QFETCH(ScreenPlace, restScreenAt);
    QFETCH(Places, covers);
    QFETCH(bool, replace);
    QFETCH(Places, add);
    QFETCH(Places, move);
    QFETCH(Ids, remove);
    const CoverChanges changes = PlanCovers(1, screens, restScreenAt, covers);  // 1 is primary
    QCOMPARE(changes.replaceRestScreen, replace);
    QCOMPARE(changes.add, add);
    QCOMPARE(changes.move, move);
    QCOMPARE(changes.remove, remove);
    // Ties isEmpty() to all four kinds of change, so a plan that only replaces the rest screen
    // does not pass for an empty one.
    QCOMPARE(changes.isEmpty(), !replace && add.isEmpty() && move.isEmpty() && remove.isEmpty());
  }
};

// Only plain values are compared here, so the test runs without an application object.
QTEST_APPLESS_MAIN(CoverPlanTest)
#include "CoverPlanTest.moc"
