// Who may change the rest times, and "Enter Password".
#include "mainwindow/ProtectedMode.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "settings/Password.h"
#include "startup/AppState.h"
#include "support/ScriptedDialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using namespace lullet;

namespace {
const QString kRefused =
    QStringLiteral("You do not have the authority to edit this ,please click on 'enter password'");
const QString kWrong = QStringLiteral("This is an incorrect password ,please try again");
const QString kNotInUse =
    QStringLiteral("Protected mode is not currently in use ,there is no need to enter a password.");

// A pressed scroll-bar arrow steps once, waits this long (QScrollBar's own delay, not a style
// hint), then steps again every kArrowRepeatMs until released.
constexpr int kArrowRepeatDelayMs = 500;
constexpr int kArrowRepeatMs = 50;
constexpr int kHeldMs = kArrowRepeatDelayMs + 100;

// A rest-time scroll bar at 1 in a shown window, and its lower arrow.
struct RestTimeBar {
  QWidget window;
  ScrollBar* bar = new ScrollBar(&window);
  TextField field;

  RestTimeBar() {
    window.resize(100, 200);
    bar->setGeometry(10, 10, 17, 150);
    bar->setMax(59);
    bar->setMin(1);
    field.setText(QStringLiteral("1"));
    window.show();
  }
  QPoint downArrow() const { return bar->mapTo(&window, QPoint(8, 145)); }
  void press() { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, downArrow()); }
  void release() { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, downArrow()); }
};

}  // namespace

class ProtectedModeTest : public QObject {
  Q_OBJECT

 private slots:
  void editingRule_data() {
    QTest::addColumn<QString>("protectedMode");
    QTest::addColumn<int>("unlocked");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("on, locked") << "True" << 0 << false;
    QTest::newRow("on, unlocked") << "True" << -1 << true;
    QTest::newRow("off") << "False" << 0 << true;
    QTest::newRow("other case is off") << "true" << 0 << true;
    QTest::newRow("empty is off") << "" << 0 << true;
  }
  void editingRule() {
    QFETCH(QString, protectedMode);
    QFETCH(int, unlocked);
    QFETCH(bool, allowed);
    AppState state;
    state.ProtectedMode = protectedMode;
    state.Unlocked = static_cast<Int16>(unlocked);
    QCOMPARE(EditAllowed(state), allowed);
  }

  void lockedScrollMovesTheBarButNotTheTime() {
    AppState state;
    state.ProtectedMode = QStringLiteral("True");
    test::ScriptedDialogs dialogs;
    ScrollBar bar;
    bar.setMax(59);
    bar.setMin(1);
    TextField field;
    field.setText(QStringLiteral("20"));
    bar.setValueChecked(21);
    RestTimeScrolled(state, dialogs, bar, field);
    bar.setValueChecked(22);
    RestTimeScrolled(state, dialogs, bar, field);
    QCOMPARE(dialogs.prompts(), (QStringList{kRefused, kRefused}));
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Lullet"));
    QCOMPARE(dialogs.shown[0].buttons, 0);
    QCOMPARE(field.Text(), QStringLiteral("20"));

    // Unlocked, the next move copies where the bar is now, refused steps included.
    dialogs.inputs.enqueue(QStringLiteral("Pa55 word"));
    SetPassword(state, QStringLiteral("Pa55 word"));
    EnterPassword(state, dialogs);
    QCOMPARE(state.Unlocked, kTrue);
    bar.setValueChecked(23);
    RestTimeScrolled(state, dialogs, bar, field);
    QCOMPARE(field.Text(), QStringLiteral("23"));
    QCOMPARE(dialogs.shown.size(), 3);  // the two refusals and the password box only
  }

  // A person presses the lower arrow for a moment and reads the refusal before pressing OK; the
  // button is released into the box. One press brings one box, and none comes after OK.
  void oneHeldPressGivesOneRefusal_data() {
    QTest::addColumn<int>("holdMs");
    QTest::newRow("a short press") << 120;
    QTest::newRow("held past the repeat delay") << kHeldMs;
  }
  void oneHeldPressGivesOneRefusal() {
    QFETCH(int, holdMs);
    AppState state;
    state.ProtectedMode = QStringLiteral("True");
    test::ScriptedDialogs dialogs;
    RestTimeBar arrow;
    connect(arrow.bar, &ScrollBar::Change, this,
            [&] { RestTimeScrolled(state, dialogs, *arrow.bar, arrow.field); });
    dialogs.whileOpen = [&] {
      if (dialogs.shown.size() > 5) return;  // the fault: keep the nesting bounded
      QDialog box;
      box.setModal(true);
      QTimer::singleShot(holdMs, &box,
                         [&] { QTest::mouseRelease(box.windowHandle(), Qt::LeftButton); });
      QTimer::singleShot(holdMs + kArrowRepeatMs, &box, [&] { box.accept(); });
      box.exec();
    };
    QVERIFY(QTest::qWaitForWindowExposed(&arrow.window));
    QElapsedTimer sincePress;
    sincePress.start();
    arrow.press();  // returns once OK is pressed
    // Past the arrow's repeat delay and a few of its repeats after OK: a repeat left running
    // would have come by then.
    const qint64 quietUntil = std::max(sincePress.elapsed() + 3 * kArrowRepeatMs,
                                       qint64{kArrowRepeatDelayMs + 3 * kArrowRepeatMs});
    QTest::qWait(static_cast<int>(quietUntil - sincePress.elapsed()));
    QCOMPARE(dialogs.prompts(), QStringList{kRefused});
    QCOMPARE(arrow.bar->Value(), 2);
    QCOMPARE(arrow.field.Text(), QStringLiteral("1"));
    QVERIFY(!arrow.bar->isSliderDown());
  }

  // The hold above is long enough to repeat: where editing is allowed, the same hold moves the
  // bar more than one step.
  void theHeldArrowRepeatsWhenEditingIsAllowed() {
    AppState state;
    state.ProtectedMode = QStringLiteral("False");
    test::ScriptedDialogs dialogs;
    RestTimeBar arrow;
    connect(arrow.bar, &ScrollBar::Change, this,
            [&] { RestTimeScrolled(state, dialogs, *arrow.bar, arrow.field); });
    QVERIFY(QTest::qWaitForWindowExposed(&arrow.window));
    arrow.press();
    QTest::qWait(kHeldMs);
    arrow.release();
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE_GT(arrow.bar->Value(), 2);
    QCOMPARE(arrow.field.Text(), QString::number(arrow.bar->Value()));
  }

  void silentWhileLoading() {
    AppState state;
    state.ProtectedMode = QStringLiteral("True");
    state.Loading = kTrue;
    test::ScriptedDialogs dialogs;
    ScrollBar bar;
    TextField field;
    bar.setValueChecked(7);
    RestTimeScrolled(state, dialogs, bar, field);
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(field.Text().isEmpty());
  }

  void enterPassword_data() {
    QTest::addColumn<QString>("password");  // as set; null for no password at all
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("wrongMessages");
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("right") << "Secret" << QStringList{"Secret"} << 0 << true;
    QTest::newRow("case matters") << "Secret" << QStringList{"secret"} << 1 << false;
    QTest::newRow("blanks are not trimmed") << "Secret" << QStringList{"Secret "} << 1 << false;
    QTest::newRow("wrong after right stays unlocked")
        << "Secret" << QStringList{"Secret", "nope"} << 1 << true;
    QTest::newRow("cancelled box is an empty answer") << "Secret" << QStringList{""} << 1 << false;
    QTest::newRow("no password: empty unlocks") << QString() << QStringList{""} << 0 << true;
    QTest::newRow("no password: text refused") << QString() << QStringList{"x"} << 1 << false;
    QTest::newRow("empty password set: empty unlocks") << "" << QStringList{""} << 0 << true;
  }
  void enterPassword() {
    QFETCH(QString, password);
    QFETCH(QStringList, answers);
    QFETCH(int, wrongMessages);
    QFETCH(bool, unlocked);
    AppState state;
    state.ProtectedMode = QStringLiteral("True");
    if (!password.isNull()) SetPassword(state, password);
    test::ScriptedDialogs dialogs;
    for (const QString& answer : answers) {
      dialogs.inputs.enqueue(answer);
      EnterPassword(state, dialogs);
    }
    QCOMPARE(dialogs.prompts().count(kWrong), wrongMessages);
    QCOMPARE(state.Unlocked, unlocked ? kTrue : kFalse);
    const test::ScriptedDialogs::Shown& box = dialogs.shown.first();
    QVERIFY(box.input);
    QVERIFY(box.masked);
    QCOMPARE(box.prompt, QStringLiteral("A password is currently required to edit this feild "
                                        ",please enter it below"));
    QCOMPARE(box.title, QStringLiteral("Enter you Password"));
  }

  void enterPasswordWithoutProtectedMode() {
    AppState state;
    state.ProtectedMode = QStringLiteral("False");
    test::ScriptedDialogs dialogs;
    EnterPassword(state, dialogs);
    QCOMPARE(dialogs.prompts(), QStringList{kNotInUse});
    QVERIFY(!dialogs.shown[0].input);
    QCOMPARE(state.Unlocked, kFalse);
  }
};

QTEST_MAIN(ProtectedModeTest)
#include "ProtectedModeTest.moc"
