// What a tray icon on a StatusNotifierItem host sends to Qt's item, and when: the tip, the rest
// warning titled by the countdown, its taking back, and all of it held while a menu is open.
#include "trayshell/StatusNotifierToolTip.h"

#include <QtTest>

using namespace lullet;

// The tooltip object gets two functions that write each call into a list, so a row is a script of
// steps and the exact calls it must cause, in order.
class StatusNotifierToolTipTest : public QObject {
  Q_OBJECT

 private slots:
  // Each step is "tip T", "warn W", "withdraw", "hold" or "release"; each call the item gets is
  // "tooltip T" or "message TITLE|TEXT|MSECS".
  void sendsWhatTheItemShows_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("calls");
    // Joined to a title these give the full record: "message A" + warning is "message A|W|" and
    // the time. A take-back is a message with an empty text and its own time.
    const QString warning = QStringLiteral("|W|%1").arg(StatusNotifierToolTip::kWarningMs);
    const QString withdrawn = QStringLiteral("||%1").arg(StatusNotifierToolTip::kWithdrawMs);
    QTest::newRow("each new tip, once")
        << QStringList{"tip A", "tip A", "tip B"} << QStringList{"tooltip A", "tooltip B"};
    // Repeating the same warning sends nothing. A new tip makes the shown title stale, so the
    // tooltip goes first and the message follows under the new title.
    QTest::newRow("the warning titled by the countdown, again with each new tip")
        << QStringList{"tip A", "warn W", "warn W", "tip B", "tip B"}
        << QStringList{"tooltip A", "message A" + warning, "tooltip B", "message B" + warning};
    QTest::newRow("taken back at once, a second time nothing")
        << QStringList{"tip A", "warn W", "withdraw", "withdraw", "tip B"}
        << QStringList{"tooltip A", "message A" + warning, "message A" + withdrawn, "tooltip B"};
    QTest::newRow("no warning to take back")
        << QStringList{"tip A", "withdraw"} << QStringList{"tooltip A"};
    QTest::newRow("warned again after being taken back")
        << QStringList{"tip A", "warn W", "withdraw", "warn W"}
        << QStringList{"tooltip A", "message A" + warning, "message A" + withdrawn,
                       "message A" + warning};
    QTest::newRow("held tips: the latest on release")
        << QStringList{"tip A", "hold", "tip B", "tip C", "release"}
        << QStringList{"tooltip A", "tooltip C"};
    // The tip is back at A, which the item already shows, so release compares with what was last
    // sent, not with whether anything changed meanwhile.
    QTest::newRow("a release with nothing new sends nothing")
        << QStringList{"tip A", "hold", "tip B", "tip A", "release"} << QStringList{"tooltip A"};
    QTest::newRow("a warning given while held shows on release")
        << QStringList{"tip A", "hold", "warn W", "tip B", "release"}
        << QStringList{"tooltip A", "tooltip B", "message B" + warning};
    QTest::newRow("a shown warning held: shown again on release with the latest tip")
        << QStringList{"tip A", "warn W", "hold", "tip B", "tip C", "release"}
        << QStringList{"tooltip A", "message A" + warning, "tooltip C", "message C" + warning};
    // The take-back does not wait for release. It first sends the pending tip B so that its
    // message carries the current title; the hold goes on, so C still waits.
    QTest::newRow("taken back while held: at once, with the latest tip")
        << QStringList{"tip A", "warn W", "hold", "tip B", "withdraw", "tip C", "release"}
        << QStringList{"tooltip A", "message A" + warning, "tooltip B", "message B" + withdrawn,
                       "tooltip C"};
    QTest::newRow("given and taken back within a hold: never sent")
        << QStringList{"tip A", "hold", "warn W", "withdraw", "release"}
        << QStringList{"tooltip A"};
  }
  void sendsWhatTheItemShows() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    // Declared before the tooltip object because both functions write to it by reference, so it
    // has to outlive them.
    QStringList sent;
    StatusNotifierToolTip toolTip(StatusNotifierToolTip::Sender{
        [&sent](const QString& tip) { sent.append("tooltip " + tip); },
        [&sent](const QString& title, const QString& text, int msecs) {
          // The two texts are put in by one call, so a percent sign and digit inside the title
          // cannot be taken for the place of the text.
          sent.append(QStringLiteral("message %1|%2|%3").arg(title, text).arg(msecs));
        }});
    for (const QString& step : steps) {
      const QString verb = step.section(u' ', 0, 0);
      // Everything after the first space, or empty for steps without an argument.
      const QString argument = step.section(u' ', 1);
      if (verb == u"tip") {
        toolTip.setTip(argument);
        // The tip reads back as the new one even during a hold, before the item has been sent it.
        QCOMPARE(toolTip.tip(), argument);
      } else if (verb == u"warn") {
        toolTip.showWarning(argument);
      } else if (verb == u"withdraw") {
        toolTip.withdrawWarning();
      } else if (verb == u"hold") {
        toolTip.hold();
      } else if (verb == u"release") {
        toolTip.release();
      } else {
        // Without this a misspelt step would be skipped and the row would test less than it says.
        QFAIL(qPrintable("unknown step " + step));
      }
    }
    QCOMPARE(sent, calls);
  }
};

QTEST_MAIN(StatusNotifierToolTipTest)
#include "StatusNotifierToolTipTest.moc"
