// The tray icon's context menu and message on Qt's system tray icon, given through the tray
// control: the entries Qt's menu shows, their check marks, the tip at their head, and what a
// choice runs, and when.
#include "tray/TrayIcons.h"
#include "tray/TrayMenu.h"
#include "tray/cSysTray.h"
#include "tray/mSysTray.h"
#include "trayshell/QtShellNotifyIcon.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace lullet;
using namespace std::chrono_literals;

namespace {

// A tray control on Qt's notification area, with a menu whose entries a test sets.
struct Fixture {
  explicit Fixture(bool statusNotifierItem = false)
      : shell([statusNotifierItem] { return statusNotifierItem; }) {
    tray = new cSysTray(&host, shell, routing, true, Units());
  }

  void addIcon() {
    tray->UserControl_ReadProperties(mainFormTrayProperties());
    QVERIFY(tray->IconAdded());
  }
  QSystemTrayIcon* qtIcon() const {
    return shell.trayIcon(tray->ControlWindow(), static_cast<UINT>(tray->IconId()));
  }
  ContextMenu menu() {
    return ContextMenu{[this](const QString& tip) {
                         tips.append(tip);
                         return items;
                       },
                       [this](int id) {
                         chosen.append(id);
                         if (onChosen) onChosen();
                       }};
  }
  QStringList shownTexts() const {
    QStringList texts;
    for (const QAction* action : qtIcon()->contextMenu()->actions())
      texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  }
  QAction* action(const QString& text) const {
    for (QAction* action : qtIcon()->contextMenu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }

  QtShellNotifyIcon shell;
  TrayRouting routing{shell.windows()};
  QWidget host;
  cSysTray* tray = nullptr;
  QList<ContextMenuItem> items{{1, QStringLiteral("Show")},
                               {},
                               {2, QStringLiteral("Warn"), true, false},
                               {3, QStringLiteral("Exit")}};
  QStringList tips;  // the tip given, each time the entries were read
  QList<int> chosen;
  std::function<void()> onChosen;
};

const QString kTip = QStringLiteral("Lullet : Take a break in 29:59 Minutes");

}  // namespace

class TrayContextMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void aMenuGivenBeforeTheIconComesWithIt() {
    Fixture f;
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    QVERIFY(f.qtIcon()->contextMenu());
    QCOMPARE(f.shownTexts(), (QStringList{"Show", "-", "Warn", "Exit"}));
    QVERIFY(f.action(QStringLiteral("Warn"))->isCheckable());
    QVERIFY(!f.action(QStringLiteral("Show"))->isCheckable());
  }

  void aMenuGivenLaterReachesTheShownIcon() {
    Fixture f;
    f.addIcon();
    QVERIFY(!f.qtIcon()->contextMenu());
    f.tray->setContextMenu(f.menu());
    QCOMPARE(f.shownTexts(), (QStringList{"Show", "-", "Warn", "Exit"}));
  }

  void aChoiceRunsOnceTheMenuHasClosed() {
    Fixture f;
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    f.action(QStringLiteral("Exit"))->trigger();
    QVERIFY(f.chosen.isEmpty());
    QTRY_COMPARE(f.chosen, QList<int>{3});
  }

  // Qt turns a check item over as it is triggered; the mark then shows the state, read again.
  void checkMarksShowTheStateAfterAChoiceAndEachOpening() {
    Fixture f;
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    QAction* warn = f.action(QStringLiteral("Warn"));
    f.onChosen = [&f] { f.items[2].checked = true; };
    warn->trigger();
    QTRY_COMPARE(f.chosen, QList<int>{2});
    QVERIFY(warn->isChecked());

    f.items[2].checked = false;  // changed elsewhere, as a removed autostart file
    emit f.qtIcon()->contextMenu()->aboutToShow();
    QVERIFY(!f.action(QStringLiteral("Warn"))->isChecked());

    f.onChosen = [] {};  // a choice that changes nothing: Qt's toggle is undone
    f.action(QStringLiteral("Warn"))->trigger();
    QTRY_COMPARE(f.chosen.size(), 2);
    QVERIFY(!f.action(QStringLiteral("Warn"))->isChecked());
  }

  void entriesThatChangeShapeAreMadeAgain() {
    Fixture f;
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    f.items = {{7, QStringLiteral("Only")}};
    emit f.qtIcon()->contextMenu()->aboutToShow();
    QCOMPARE(f.shownTexts(), QStringList{"Only"});
    f.action(QStringLiteral("Only"))->trigger();
    QTRY_COMPARE(f.chosen, QList<int>{7});
  }

  // Exit takes the icon, and its menu, away from inside the choice.
  void aChoiceMayTakeTheIconAway() {
    Fixture f;
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    QPointer<QMenu> menu = f.qtIcon()->contextMenu();
    f.onChosen = [&f] { f.tray->setInTray(false); };
    f.action(QStringLiteral("Exit"))->trigger();
    QTRY_COMPARE(f.chosen, QList<int>{3});
    QTRY_VERIFY(menu.isNull());
    QVERIFY(!f.qtIcon());
  }

  // The program's menu: the tip at its head, greyed, above a separator. While the menu is open on
  // screen each new tip changes that entry alone, in place, and the menu stays open.
  void theOpenMenuFollowsTheTip() {
    Fixture f;
    TrayMenu::Actions offered;
    offered.timeAwayAvailable = [] { return true; };
    TrayMenu trayMenu{offered};
    f.tray->setContextMenu(trayMenu.contextMenu());
    f.addIcon();
    f.tray->setTrayTip(kTip);
    QMenu* menu = f.qtIcon()->contextMenu();
    menu->popup(QPoint(0, 0));
    QVERIFY(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(
        f.shownTexts(),
        (QStringList{kTip, "-", "Show Lullet", "Rest now", "-", "Warn a minute before each rest",
                     "Count time away as a rest", "Start Lullet at login", "-", "Exit"}));
    QVERIFY(!actions[0]->isEnabled());
    for (qsizetype i = 1; i < actions.size(); ++i) QVERIFY(actions[i]->isEnabled());

    std::vector<std::unique_ptr<QSignalSpy>> changes;
    for (QAction* action : actions)
      changes.push_back(std::make_unique<QSignalSpy>(action, &QAction::changed));
    for (const QString& tip : {QStringLiteral("Lullet : Take a break in 29:58 Minutes"),
                               QStringLiteral("Resting Now....")}) {
      f.tray->setTrayTip(tip);
      QCOMPARE(actions[0]->text(), tip);
    }
    QCOMPARE(menu->actions(), actions);
    QCOMPARE(changes[0]->count(), 2);
    for (std::size_t i = 1; i < changes.size(); ++i) QCOMPARE(changes[i]->count(), 0);
    QVERIFY(menu->isVisible());
    menu->hide();
  }

  // Each second sets the tip: a closed menu is not read for it, nor an open one for a tip that
  // did not change.
  void entriesAreReadForANewTipOnlyWhileTheMenuIsOpen() {
    Fixture f;
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    QMenu* menu = f.qtIcon()->contextMenu();
    f.tips.clear();
    f.tray->setTrayTip(QStringLiteral("closed 1"));
    f.tray->setTrayTip(QStringLiteral("closed 2"));
    QCOMPARE(f.tips, QStringList{});

    emit menu->aboutToShow();
    f.tray->setTrayTip(QStringLiteral("closed 2"));
    f.tray->setTrayTip(QStringLiteral("open"));
    QCOMPARE(f.tips, (QStringList{"closed 2", "open"}));

    emit menu->aboutToHide();
    f.tray->setTrayTip(QStringLiteral("closed 3"));
    QCOMPARE(f.tips, (QStringList{"closed 2", "open"}));
  }

  // A StatusNotifierItem host shows a tooltip sent while it shows the menu over the menu. New tips
  // wait, while the menu's heading follows them, until the menu closes, an entry is chosen, or the
  // bound since the menu opened is up; a menu opened again holds them anew. An XEmbed tray's
  // tooltip is Qt's own: it never waits.
  void theTooltipWaitsWhileTheMenuIsOpen_data() {
    QTest::addColumn<bool>("statusNotifierItem");
    QTest::addColumn<QString>("release");
    QTest::newRow("StatusNotifierItem, menu closed") << true << "closed";
    QTest::newRow("StatusNotifierItem, entry chosen") << true << "chosen";
    QTest::newRow("StatusNotifierItem, bound up") << true << "bound";
    QTest::newRow("XEmbed") << false << "closed";
  }
  void theTooltipWaitsWhileTheMenuIsOpen() {
    QFETCH(bool, statusNotifierItem);
    QFETCH(QString, release);
    Fixture f(statusNotifierItem);
    f.shell.setMenuHoldBound(release == u"bound" ? 100ms : 1h);
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    f.tray->setTrayTip(QStringLiteral("closed"));
    QMenu* menu = f.qtIcon()->contextMenu();

    emit menu->aboutToShow();
    f.tray->setTrayTip(QStringLiteral("open 1"));
    f.tray->setTrayTip(QStringLiteral("open 2"));
    QCOMPARE(f.tips.last(), QStringLiteral("open 2"));
    QCOMPARE(f.qtIcon()->toolTip(), statusNotifierItem ? "closed" : "open 2");
    if (!statusNotifierItem) return;

    if (release == u"closed") {
      emit menu->aboutToHide();
    } else if (release == u"chosen") {
      f.action(QStringLiteral("Show"))->trigger();
      QTRY_COMPARE(f.chosen, QList<int>{1});
    }
    QTRY_COMPARE(f.qtIcon()->toolTip(), QStringLiteral("open 2"));
    f.tray->setTrayTip(QStringLiteral("after"));
    QCOMPARE(f.qtIcon()->toolTip(), QStringLiteral("after"));

    emit menu->aboutToShow();
    f.tray->setTrayTip(QStringLiteral("open again"));
    QCOMPARE(f.qtIcon()->toolTip(), QStringLiteral("after"));
    emit menu->aboutToHide();
    QCOMPARE(f.qtIcon()->toolTip(), QStringLiteral("open again"));
  }

  void aDisabledEntryCannotBeChosen() {
    Fixture f;
    f.items.prepend(ContextMenuItem{9, kTip, false, false, false});
    f.tray->setContextMenu(f.menu());
    f.addIcon();
    QAction* heading = f.action(kTip);
    QVERIFY(!heading->isEnabled());
    heading->trigger();
    f.action(QStringLiteral("Show"))->trigger();
    QTRY_COMPARE(f.chosen, QList<int>{1});
  }

  void aMessageNeedsTheIcon_data() {
    QTest::addColumn<bool>("statusNotifierItem");
    QTest::newRow("XEmbed") << false;
    QTest::newRow("StatusNotifierItem") << true;
  }
  void aMessageNeedsTheIcon() {
    QFETCH(bool, statusNotifierItem);
    Fixture f(statusNotifierItem);
    QVERIFY(!f.tray->showMessage(QStringLiteral("Lullet"), QStringLiteral("soon")));
    f.addIcon();
    QVERIFY(f.tray->showMessage(QStringLiteral("Lullet"), QStringLiteral("soon")));
    QVERIFY(f.tray->showMessage(QString(), QString()));
  }
};

QTEST_MAIN(TrayContextMenuTest)
#include "TrayContextMenuTest.moc"
