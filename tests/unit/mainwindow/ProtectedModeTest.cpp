// Who may change the rest times, and "Enter Password".
#include "mainwindow/ProtectedMode.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "settings/Password.h"
#include "support/ScriptedDialogs.h"

#include <QDialog>
#include <QTimer>
#include <QtTest>

using namespace lullet;

namespace {
const QString kRefused =
    QStringLiteral("You do not have the authority to edit this ,please click on 'enter password'");
const QString kWrong = QStringLiteral("This is an incorrect password ,please try again");
const QString kNotInUse =
    QStringLiteral("Protected mode is not currently in use ,there is no need to enter a password.");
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
    QTest::newRow("held past the repeat delay") << 600;
  }
  void oneHeldPressGivesOneRefusal() {
    QFETCH(int, holdMs);
    AppState state;
    state.ProtectedMode = QStringLiteral("True");
    test::ScriptedDialogs dialogs;
    QWidget window;
    window.resize(100, 200);
    auto* bar = new ScrollBar(&window);
    bar->setGeometry(10, 10, 17, 150);
    bar->setMax(59);
    bar->setMin(1);
    TextField field;
    field.setText(QStringLiteral("1"));
    connect(bar, &ScrollBar::Change, this, [&] { RestTimeScrolled(state, dialogs, *bar, field); });
    dialogs.whileOpen = [&] {
      if (dialogs.shown.size() > 5) return;  // the fault: keep the nesting bounded
      QDialog box;
      box.setModal(true);
      QTimer::singleShot(holdMs, &box,
                         [&] { QTest::mouseRelease(box.windowHandle(), Qt::LeftButton); });
      QTimer::singleShot(1500, &box, [&] { box.accept(); });
      box.exec();
    };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint downArrow(8, 145);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, bar->mapTo(&window, downArrow));
    QTest::qWait(1000);  // well past the arrow's repeat delay
    QCOMPARE(dialogs.prompts(), QStringList{kRefused});
    QCOMPARE(bar->Value(), 2);
    QCOMPARE(field.Text(), QStringLiteral("1"));
    QVERIFY(!bar->isSliderDown());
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
