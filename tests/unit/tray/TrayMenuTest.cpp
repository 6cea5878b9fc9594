// The tray menu's entries and what each choice does, through the functions it is given.
#include "tray/TrayMenu.h"

#include <QtTest>

using namespace lullet;

namespace {

// Records which action ran; the choices are plain flags.
struct Fixture {
  // Each action appends one entry, so a test sees which ran, how often and in what order. A bool
  // goes into the text as a number: turning the warning on records "warn 1", turning it off "warn
  // 0".
  QStringList ran;
  // The four flags are only read by the menu's functions; the setters record the request and leave
  // the flag as it was. A test therefore sets a flag itself to stand for the current state.
  bool warn = false;
  bool away = false;
  bool awayAvailable = true;
  bool atLogin = false;
  // The functions are told apart by position alone, and several share a signature, so swapping two
  // would still compile: show, rest, warn read and set, away read and set, away available, login
  // read and set, exit. They capture this, so a Fixture must stay where it was made; a copy's menu
  // would go on using the first one's flags.
  TrayMenu menu{TrayMenu::Actions{
      [this] { ran.append(QStringLiteral("show")); },
      [this] { ran.append(QStringLiteral("rest")); }, [this] { return warn; },
      [this](bool on) { ran.append(QStringLiteral("warn %1").arg(on)); }, [this] { return away; },
      [this](bool on) { ran.append(QStringLiteral("away %1").arg(on)); },
      [this] { return awayAvailable; }, [this] { return atLogin; },
      [this](bool on) { ran.append(QStringLiteral("login %1").arg(on)); },
      [this] { ran.append(QStringLiteral("exit")); }}};
};

}  // namespace

// Contents are checked through items(tip), effects through contextMenu().chosen(id). Each row
// builds a fresh Fixture, so no flag or recorded action carries over from the row before.
class TrayMenuTest : public QObject {
  Q_OBJECT

 private slots:
  // The tip heads the menu, greyed, above the choices; without one the choices come first.
  void entriesInOrder_data() {
    QTest::addColumn<QString>("tip");
    // The texts expected ahead of the choices: the tip and the empty text of the separator under
    // it, or nothing at all.
    QTest::addColumn<QStringList>("heading");
    QTest::newRow("work") << "Lullet : Take a break in 29:59 Minutes"
                          << QStringList{"Lullet : Take a break in 29:59 Minutes", ""};
    QTest::newRow("resting") << "Resting Now...." << QStringList{"Resting Now....", ""};
    QTest::newRow("no tip") << "" << QStringList{};
  }
  void entriesInOrder() {
    QFETCH(QString, tip);
    QFETCH(QStringList, heading);
    Fixture f;
    const QList<ContextMenuItem> items = f.menu.items(tip);
    QStringList texts;
    for (const ContextMenuItem& item : items) texts.append(item.text);
    // A separator is an item with an empty text, so it takes a place in the list. With a tip the
    // menu has 2 + 8 = 10 entries.
    const QStringList choices{"Show Lullet",
                              "Rest now",
                              "",
                              "Warn a minute before each rest",
                              "Count time away as a rest",
                              "Start Lullet at login",
                              "",
                              "Exit"};
    QCOMPARE(texts, heading + choices);
    for (const ContextMenuItem& item : items) {
      const bool check = item.id == TrayMenu::WarnBeforeRest ||
                         item.id == TrayMenu::CountTimeAway || item.id == TrayMenu::StartAtLogin;
      QCOMPARE(item.checkable, check);
      // The fixture leaves time away available, so the tip's entry is the one expected to be
      // greyed here.
      QCOMPARE(item.enabled, item.id != TrayMenu::Countdown);
    }
    // The comparison of texts above has already returned on a mismatch, so a first item exists
    // when there is a heading.
    if (!heading.isEmpty()) QCOMPARE(items[0].id, int(TrayMenu::Countdown));
  }

  // The heading comes in front; the choices keep their ids, whatever the tip.
  void theChoicesKeepTheirIds() {
    Fixture f;
    QList<int> without;
    for (const ContextMenuItem& item : f.menu.items(QString())) without.append(item.id);
    QList<int> with;
    for (const ContextMenuItem& item : f.menu.items(QStringLiteral("Resting Now....")))
      with.append(item.id);
    // The 0 is the separator's id. Comparing whole lists shows that a tip adds exactly two entries
    // in front and changes no id after them.
    QCOMPARE(with, (QList<int>{TrayMenu::Countdown, 0} + without));
  }

  void checkMarksFollowTheState_data() {
    QTest::addColumn<bool>("warn");
    QTest::addColumn<bool>("away");
    QTest::addColumn<bool>("atLogin");
    // One flag at a time is on in the middle rows, so a mark that followed another item's flag
    // would fail.
    QTest::newRow("none") << false << false << false;
    QTest::newRow("warn") << true << false << false;
    QTest::newRow("away") << false << true << false;
    QTest::newRow("login") << false << false << true;
    QTest::newRow("all") << true << true << true;
  }
  void checkMarksFollowTheState() {
    QFETCH(bool, warn);
    QFETCH(bool, away);
    QFETCH(bool, atLogin);
    Fixture f;
    f.warn = warn;
    f.away = away;
    f.atLogin = atLogin;
    // A tip is given so that the final branch also covers the heading: it, the separators and the
    // plain choices must carry no mark.
    for (const ContextMenuItem& item : f.menu.items(QStringLiteral("Resting Now...."))) {
      if (item.id == TrayMenu::WarnBeforeRest)
        QCOMPARE(item.checked, warn);
      else if (item.id == TrayMenu::CountTimeAway)
        QCOMPARE(item.checked, away);
      else if (item.id == TrayMenu::StartAtLogin)
        QCOMPARE(item.checked, atLogin);
      else
        QVERIFY(!item.checked);
    }
  }

  // Where the desktop can't tell time away, the item is greyed and can't be turned on; turned on
  // before (on a desktop that could), it can still be turned off.
  void timeAwayGreyedWhereNotAvailable_data() {
    QTest::addColumn<bool>("away");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("ran");
    QTest::newRow("off") << false << false << "";
    QTest::newRow("on") << true << true << "away 0";
  }
  void timeAwayGreyedWhereNotAvailable() {
    QFETCH(bool, away);
    QFETCH(bool, enabled);
    QFETCH(QString, ran);
    Fixture f;
    f.away = away;
    f.awayAvailable = false;
    // For other ids the left side is already true, so they must stay enabled; for time away the
    // row's value decides.
    for (const ContextMenuItem& item : f.menu.items(QString()))
      QCOMPARE(item.enabled, item.id != TrayMenu::CountTimeAway || enabled);
    // The choice is sent straight to the menu, past any greying on screen, so the menu itself has
    // to refuse turning it on.
    f.menu.contextMenu().chosen(TrayMenu::CountTimeAway);
    QCOMPARE(f.ran.join(QLatin1Char(' ')), ran);
  }

  void eachChoiceRunsItsAction_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("ran");
    QTest::newRow("show") << int(TrayMenu::ShowWindow) << false << "show";
    QTest::newRow("rest now") << int(TrayMenu::RestNow) << false << "rest";
    // A choice asks for the opposite of the current state: with the flag off it records 1, with it
    // on 0.
    QTest::newRow("warn, off") << int(TrayMenu::WarnBeforeRest) << false << "warn 1";
    QTest::newRow("warn, on") << int(TrayMenu::WarnBeforeRest) << true << "warn 0";
    QTest::newRow("away, off") << int(TrayMenu::CountTimeAway) << false << "away 1";
    QTest::newRow("away, on") << int(TrayMenu::CountTimeAway) << true << "away 0";
    QTest::newRow("login, off") << int(TrayMenu::StartAtLogin) << false << "login 1";
    QTest::newRow("login, on") << int(TrayMenu::StartAtLogin) << true << "login 0";
    QTest::newRow("exit") << int(TrayMenu::Exit) << false << "exit";
    QTest::newRow("the tip's entry") << int(TrayMenu::Countdown) << true << "";
    QTest::newRow("separator") << 0 << false << "";
    QTest::newRow("unknown") << 99 << false << "";
  }
  void eachChoiceRunsItsAction() {
    QFETCH(int, id);
    QFETCH(bool, on);
    QFETCH(QString, ran);
    Fixture f;
    // All three flags get the same value, and the whole list is compared below, so an action run
    // for a neighbouring item would show.
    f.warn = on;
    f.away = on;
    f.atLogin = on;
    f.menu.contextMenu().chosen(id);
    // An empty name means nothing ran. It needs a list with no entries, because QStringList{""}
    // holds one empty string and would not match.
    QCOMPARE(f.ran, ran.isEmpty() ? QStringList() : QStringList{ran});
  }

  void theContextMenuReadsTheStateAndTheTipWhenAsked() {
    Fixture f;
    const ContextMenu menu = f.menu.contextMenu();
    // Turned on after the menu was handed out, so the mark looked for below can only come from
    // reading the state inside items().
    f.atLogin = true;
    const QList<ContextMenuItem> items =
        menu.items(QStringLiteral("Lullet : Take a break in 0:5 Minutes"));
    QCOMPARE(items[0].text, QStringLiteral("Lullet : Take a break in 0:5 Minutes"));
    QVERIFY(std::any_of(items.begin(), items.end(), [](const ContextMenuItem& item) {
      return item.id == TrayMenu::StartAtLogin && item.checked;
    }));
  }
};

QTEST_GUILESS_MAIN(TrayMenuTest)
#include "TrayMenuTest.moc"
