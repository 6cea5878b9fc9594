// The compositor's idle state through the Wayland idle protocols, with a compositor of the test's
// own: which compositors offer it, the idle time from its events, and a compositor gone.
#include "away/WaylandIdleSource.h"
#include "unit/away/FakeIdleCompositor.h"

#include <QtTest>

using namespace lullet;
using test::FakeIdleCompositor;

// Lets the protocol be a column in the data table below.
Q_DECLARE_METATYPE(FakeIdleCompositor::Protocol)

class WaylandIdleSourceTest : public QObject {
  Q_OBJECT

 private slots:
  // A source needs a seat and at least one of the two protocols; which of them is there makes no
  // difference to being offered.
  void offeredByTheRegistry_data() {
    QTest::addColumn<bool>("seat");
    QTest::addColumn<bool>("ext");
    QTest::addColumn<bool>("kde");
    QTest::addColumn<bool>("offered");
    QTest::newRow("both protocols (KWin)") << true << true << true << true;
    QTest::newRow("KDE's only (sway)") << true << false << true << true;
    QTest::newRow("the standard one only") << true << true << false << true;
    QTest::newRow("neither (weston, mutter)") << true << false << false << false;
    // Input is counted per seat, so both protocols together are of no use without one.
    QTest::newRow("no seat") << false << true << true << false;
  }
  // Asking whether a compositor offers idle state must leave no request behind, hence the count of
  // 0 after offeredBy. Only the source itself asks, once, and not at all where nothing is offered.
  void offeredByTheRegistry() {
    QFETCH(bool, seat);
    QFETCH(bool, ext);
    QFETCH(bool, kde);
    QFETCH(bool, offered);
    FakeIdleCompositor compositor({seat, ext, kde});
    QCOMPARE(WaylandIdleSource::offeredBy(compositor.name()), offered);
    QCOMPARE(compositor.asked().count, 0);
    WaylandIdleSource source(compositor.name());
    QCOMPARE(source.available(), offered);
    QCOMPARE(source.idleMs().has_value(), offered);
    QCOMPARE(compositor.asked().count, offered ? 1 : 0);
  }

  void idleFromTheEvents_data() {
    QTest::addColumn<bool>("ext");
    QTest::addColumn<bool>("kde");
    QTest::addColumn<FakeIdleCompositor::Protocol>("used");
    QTest::newRow("both: the standard one") << true << true << FakeIdleCompositor::Protocol::Ext;
    QTest::newRow("KDE's only") << false << true << FakeIdleCompositor::Protocol::Kde;
    QTest::newRow("the standard one only") << true << false << FakeIdleCompositor::Protocol::Ext;
  }
  // With both protocols there the standard one is used, and only that one: a count of 1 rules out
  // asking through each. The steps then follow one request through idle, resume and idle again.
  void idleFromTheEvents() {
    QFETCH(bool, ext);
    QFETCH(bool, kde);
    QFETCH(FakeIdleCompositor::Protocol, used);
    FakeIdleCompositor compositor({true, ext, kde});
    WaylandIdleSource source(compositor.name());
    const FakeIdleCompositor::Asked asked = compositor.asked();
    QCOMPARE(asked.count, 1);
    QCOMPARE(asked.protocol, used);
    // The braces widen the timeout to qint64 without narrowing, as QCOMPARE wants both sides of
    // one type.
    QCOMPARE(qint64{asked.timeoutMs}, WaylandIdleSource::kTimeoutMs);
    // Before the first event the user counts as active: 0 ms, not an empty answer.
    QCOMPARE(source.idleMs(), qint64{0});
    compositor.idle();
    // The compositor speaks up only after the timeout has passed, so the idle time starts from
    // kTimeoutMs and not from 0. An empty optional compares less than any value, so a missing
    // answer fails here too.
    QVERIFY(source.idleMs() >= WaylandIdleSource::kTimeoutMs);
    compositor.resume();
    QCOMPARE(source.idleMs(), qint64{0});
    compositor.idle();
    // The same request must report again after a resume; nothing is asked anew in between.
    QVERIFY(source.idleMs() >= WaylandIdleSource::kTimeoutMs);
  }

  // The source is first brought to idle, so that a stale idle time would show once the connection
  // is closed. idleMs is asked before available, so it has to notice the loss by itself, and the
  // last call checks that the loss is lasting.
  void connectionClosedByTheCompositor() {
    FakeIdleCompositor compositor({});
    WaylandIdleSource source(compositor.name());
    compositor.idle();
    QVERIFY(source.idleMs() >= WaylandIdleSource::kTimeoutMs);
    compositor.closeClients();
    QVERIFY(!source.idleMs());
    QVERIFY(!source.available());
    QVERIFY(!source.idleMs());
  }

  void compositorEnded() {
    // Held by pointer so that it can be destroyed while the source is still alive; in the other
    // tests the source goes first.
    auto compositor = std::make_unique<FakeIdleCompositor>(FakeIdleCompositor::Offer{});
    WaylandIdleSource source(compositor->name());
    QVERIFY(source.available());
    compositor.reset();
    QVERIFY(!source.idleMs());
    QVERIFY(!source.available());
  }

  // With no socket of this name, both the question and the source must give a plain no instead of
  // failing.
  void noCompositor() {
    const QByteArray name = "lullet-idle-test-no-compositor";
    QVERIFY(!WaylandIdleSource::offeredBy(name));
    WaylandIdleSource source(name);
    QVERIFY(!source.available());
    QVERIFY(!source.idleMs());
  }
};

QTEST_GUILESS_MAIN(WaylandIdleSourceTest)
#include "WaylandIdleSourceTest.moc"
