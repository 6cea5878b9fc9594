// The notification area on Qt's system tray icon: what the records do to the icon, and how Qt's
// activations come back to the icon's window as the callback message.
#include "tray/TrayIcons.h"
#include "tray/cSysTray.h"
#include "tray/mSysTray.h"
#include "trayshell/QtShellNotifyIcon.h"
#include "trayshell/TrayPicture.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>

using namespace lullet;

// Lets the enum travel in a QVariant, which the data column and QFETCH below need. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

namespace {

// One call of the window's procedure, without the window handle. The defaulted comparison goes
// member by member and lets QCOMPARE compare whole lists.
struct Message {
  UINT uMsg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Message&) const = default;
};

// QCOMPARE finds this by the argument's namespace and prints a differing message with it; the
// string is allocated here and freed by QtTest.
char* toString(const Message& m) {
  return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(m.uMsg).arg(m.wParam).arg(m.lParam));
}

// A shell whose tray kind is fixed, with one window that records what it is sent.
struct Fixture {
  // The window's callback holds this fixture's address, so a Fixture must stay where it was made,
  // neither copied nor moved.
  explicit Fixture(bool statusNotifierItem = false)
      : shell([statusNotifierItem] { return statusNotifierItem; }) {
    window = shell.windows().createWindow([this](HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
      received.append(Message{uMsg, wParam, lParam});
      // Runs after the message is recorded, so a test that deletes the icon from here still finds
      // that message in the list.
      if (onMessage) onMessage();
      return 0;
    });
  }

  NOTIFYICONDATA record(UINT flags) const {
    NOTIFYICONDATA data;
    // The record size the shell accepts; callsThatCannotBeDoneFail shows 504 refused.
    data.cbSize = 88;
    data.hWnd = window;
    data.uID = 3;
    data.uFlags = flags;
    return data;
  }

  // Fills in the callback message and the picture whatever the flags are. Only the flags say which
  // of them count, and iconWithoutCallbackReportsNothing relies on that.
  bool add(UINT flags = NIF_MESSAGE) {
    NOTIFYICONDATA data = record(flags);
    data.uCallbackMessage = TrayCallbackMessage;
    data.hIcon = icon->Handle();
    return shell.Shell_NotifyIconA(NIM_ADD, data);
  }

  // Declared before icon, whose initializer uses the shell's icons; the members are destroyed in
  // reverse order, so the picture goes before the shell.
  QtShellNotifyIcon shell;
  HWND window = 0;
  TrayPictureRef icon = TrayPicture::icon(shell.icons(), lulletTrayIcon());
  QList<Message> received;
  std::function<void()> onMessage;
};

// Copies raw bytes, so a test can put a null in the middle of the tip. The bytes must fit in
// szTip; clearing it first leaves no remains of an earlier tip behind a shorter one.
void setTip(NOTIFYICONDATA& data, const QByteArray& bytes) {
  std::memset(data.szTip, 0, sizeof data.szTip);
  std::memcpy(data.szTip, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A tooltip on screen that a test puts there; remembers what was put into it.
class ScriptedToolTip : public ShownToolTip {
 public:
  QString shown;  // null: none on screen
  QStringList replaced;

  QString text() const override { return shown; }
  // Also changes what is on screen, so the next change of tip finds the text it put there, as a
  // real tooltip would show it.
  void replaceTrayTip(const QString& text) override {
    replaced.append(text);
    shown = text;
  }
};

}  // namespace

// The records go in through Shell_NotifyIconA, and trayIcon gives the Qt icon made for a window
// and id, or null. The activations are emitted by hand on that icon, so no desktop tray has to
// deliver a click.
class QtShellNotifyIconTest : public QObject {
  Q_OBJECT

 private slots:
  void activationsArriveAsMouseMessages_data() {
    QTest::addColumn<bool>("statusNotifierItem");
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<QList<int>>("mouseMessages");
    // A click comes as two messages in this order, the first of them WM_LBUTTONDOWN; a double
    // click comes as one.
    QTest::newRow("XEmbed click") << false << QSystemTrayIcon::Trigger << QList<int>{513, 514};
    QTest::newRow("XEmbed double click")
        << false << QSystemTrayIcon::DoubleClick << QList<int>{515};
    QTest::newRow("XEmbed right click")
        << false << QSystemTrayIcon::Context << QList<int>{516, 517};
    QTest::newRow("XEmbed middle click")
        << false << QSystemTrayIcon::MiddleClick << QList<int>{519};
    QTest::newRow("unknown") << false << QSystemTrayIcon::Unknown << QList<int>{};
    // A StatusNotifierItem host reports no double click; its activation brings the window back.
    QTest::newRow("StatusNotifierItem activate")
        << true << QSystemTrayIcon::Trigger << QList<int>{515};
    QTest::newRow("StatusNotifierItem middle")
        << true << QSystemTrayIcon::MiddleClick << QList<int>{519};
  }
  void activationsArriveAsMouseMessages() {
    QFETCH(bool, statusNotifierItem);
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(QList<int>, mouseMessages);
    Fixture f(statusNotifierItem);
    QVERIFY(f.add());

    emit f.shell.trayIcon(f.window, 3)->activated(reason);

    QList<Message> expected;
    // The icon's id comes as wParam and the mouse message as lParam: an XEmbed double click on
    // icon 3 gives (TrayCallbackMessage, 3, 515).
    for (int m : mouseMessages) expected.append(Message{TrayCallbackMessage, 3, m});
    QCOMPARE(f.received, expected);
  }

  void iconWithoutCallbackReportsNothing() {
    Fixture f;
    QVERIFY(f.add(NIF_ICON));
    emit f.shell.trayIcon(f.window, 3)->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.received.isEmpty());
  }

  void recordsSetTheIconAndItsTooltip() {
    Fixture f;
    NOTIFYICONDATA add = f.record(NIF_MESSAGE | NIF_TIP);
    add.uCallbackMessage = TrayCallbackMessage;
    // The length is given because the text has a null inside: 23 bytes and the closing null. The
    // tip is read up to the first null, and the bytes e9 and 80 come out as é and €, as in
    // Windows-1252.
    setTip(add, QByteArray("Caf\xe9 \x80 5\0 after the end", 24));
    QVERIFY(f.shell.Shell_NotifyIconA(NIM_ADD, add));
    QSystemTrayIcon* tray = f.shell.trayIcon(f.window, 3);
    QVERIFY(tray);
    QCOMPARE(tray->toolTip(), QStringLiteral("Caf\u00e9 \u20ac 5"));
    QVERIFY(tray->icon().isNull());
    QVERIFY(!tray->isVisible());  // no picture yet: nothing to show

    // Carries the picture flag alone, so the tooltip set by the add must still be there
    // afterwards; the tip record below checks the same the other way round.
    NOTIFYICONDATA icon = f.record(NIF_ICON);
    icon.hIcon = f.icon->Handle();
    QVERIFY(f.shell.Shell_NotifyIconA(NIM_MODIFY, icon));
    QCOMPARE(tray->icon().cacheKey(), f.icon->image().cacheKey());
    QVERIFY(tray->isVisible());
    QCOMPARE(tray->toolTip(), QStringLiteral("Caf\u00e9 \u20ac 5"));

    NOTIFYICONDATA tip = f.record(NIF_TIP);
    char full[kTipSize];
    makeTip(QString(63, u'z'), full);
    std::memcpy(tip.szTip, full, kTipSize);
    QVERIFY(f.shell.Shell_NotifyIconA(NIM_MODIFY, tip));
    QCOMPARE(tray->toolTip(), QString(63, u'z'));
    QCOMPARE(tray->icon().cacheKey(), f.icon->image().cacheKey());

    // Deleting takes the icon out of the shell and hides it at once, but the object itself goes
    // only with the deferred delete. So tray may still be used until the posted events are sent.
    QPointer<QSystemTrayIcon> gone(tray);
    QVERIFY(f.shell.Shell_NotifyIconA(NIM_DELETE, f.record(0)));
    QVERIFY(!f.shell.trayIcon(f.window, 3));
    QVERIFY(!tray->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
  }

  // The tooltip on screen follows the tip while it shows the icon's tip, and only then.
  void shownTooltipFollowsTheTip_data() {
    QTest::addColumn<QString>("onScreen");  // null: no tooltip shown
    QTest::addColumn<QString>("newTip");
    QTest::addColumn<QStringList>("replaced");
    QTest::newRow("the icon's tooltip is shown")
        << "Corvane Software's Lullet Application"
        << "Take a break in 29:59 Minutes" << QStringList{"Take a break in 29:59 Minutes"};
    QTest::newRow("no tooltip shown")
        << QString() << "Take a break in 29:59 Minutes" << QStringList{};
    QTest::newRow("someone else's tooltip") << "Save Settings"
                                            << "Take a break in 29:59 Minutes" << QStringList{};
    QTest::newRow("the tip did not change")
        << "Corvane Software's Lullet Application"
        << "Corvane Software's Lullet Application" << QStringList{};
  }
  void shownTooltipFollowsTheTip() {
    QFETCH(QString, onScreen);
    QFETCH(QString, newTip);
    QFETCH(QStringList, replaced);
    auto toolTip = std::make_unique<ScriptedToolTip>();
    // The shell takes ownership on the next line; this reference stays good for as long as the
    // shell lives.
    ScriptedToolTip& screen = *toolTip;
    QtShellNotifyIcon shell([] { return false; }, std::move(toolTip));
    NOTIFYICONDATA data;
    data.cbSize = 88;
    data.hWnd = shell.windows().createWindow();
    data.uFlags = NIF_TIP;
    makeTip(QStringLiteral("Corvane Software's Lullet Application"), data.szTip);
    QVERIFY(shell.Shell_NotifyIconA(NIM_ADD, data));
    // Set after the add, so that only the change of tip below can replace anything.
    screen.shown = onScreen;

    makeTip(newTip, data.szTip);
    QVERIFY(shell.Shell_NotifyIconA(NIM_MODIFY, data));
    QCOMPARE(screen.replaced, replaced);

    // Second after second, as the countdown runs.
    if (!replaced.isEmpty()) {
      // The screen now shows 29:59, the tip being replaced, so it matches again and follows to
      // 29:58.
      makeTip(QStringLiteral("Take a break in 29:58 Minutes"), data.szTip);
      QVERIFY(shell.Shell_NotifyIconA(NIM_MODIFY, data));
      QCOMPARE(screen.shown, QStringLiteral("Take a break in 29:58 Minutes"));
    }
  }

  void callsThatCannotBeDoneFail_data() {
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("otherWindow");
    QTest::addColumn<uint>("cbSize");
    // Each row breaks one condition of a call that would otherwise work.
    QTest::newRow("add twice") << NIM_ADD << true << false << 88u;
    QTest::newRow("add for no window") << NIM_ADD << false << true << 88u;
    QTest::newRow("modify without add") << NIM_MODIFY << false << false << 88u;
    QTest::newRow("delete without add") << NIM_DELETE << false << false << 88u;
    QTest::newRow("wrong record size") << NIM_ADD << false << false << 504u;
    QTest::newRow("unknown message") << 3 << true << false << 88u;
  }
  void callsThatCannotBeDoneFail() {
    QFETCH(int, message);
    QFETCH(bool, added);
    QFETCH(bool, otherWindow);
    QFETCH(uint, cbSize);
    Fixture f;
    if (added) QVERIFY(f.add());
    NOTIFYICONDATA data = f.record(NIF_MESSAGE);
    data.cbSize = cbSize;
    if (otherWindow) data.hWnd = f.window + 1;
    QVERIFY(!f.shell.Shell_NotifyIconA(message, data));
    // A refused call changes nothing: the icon is there afterwards just when it was added before.
    QCOMPARE(f.shell.trayIcon(f.window, 3) != nullptr, added);
  }

  void iconDeletedByTheFirstMessageHearsNoMore() {
    Fixture f;
    QVERIFY(f.add());
    // A click sends two messages; with the icon deleted during the first, the second must not be
    // sent. This is also why the Qt icon can't be destroyed on the spot: its own signal is still
    // running.
    f.onMessage = [&f] { f.shell.Shell_NotifyIconA(NIM_DELETE, f.record(0)); };

    emit f.shell.trayIcon(f.window, 3)->activated(QSystemTrayIcon::Trigger);

    QCOMPARE(f.received, (QList<Message>{{TrayCallbackMessage, 3, WM_LBUTTONDOWN}}));
    QVERIFY(!f.shell.trayIcon(f.window, 3));
  }

  void trayKindIsAskedOnceBeforeTheFirstIcon() {
    int asked = 0;
    QtShellNotifyIcon shell([&asked] {
      ++asked;
      return false;
    });
    const HWND window = shell.windows().createWindow();
    NOTIFYICONDATA data;
    data.cbSize = 88;
    data.hWnd = window;
    // Neither making the shell nor making a window asks; the first add does.
    QCOMPARE(asked, 0);
    QVERIFY(shell.Shell_NotifyIconA(NIM_ADD, data));
    QVERIFY(shell.Shell_NotifyIconA(NIM_DELETE, data));
    QVERIFY(shell.Shell_NotifyIconA(NIM_ADD, data));
    // The answer is kept, even after the only icon was deleted and added again.
    QCOMPARE(asked, 1);
  }

  // The control on the real shell: the main window's instance makes an icon with the program's
  // picture and tooltip, a double click raises MouseDblClick, and InTray false takes it away.
  void mainWindowsControlOnQtsTray() {
    QtShellNotifyIcon shell([] { return false; });
    TrayRouting routing(shell.windows());
    QWidget host;
    // Made last and so destroyed first, while the shell, the routing and the host it was given are
    // still there.
    cSysTray tray(&host, shell, routing, true, Units());
    QSignalSpy doubleClicks(&tray, &cSysTray::MouseDblClick);

    // Reading the properties is what puts the icon in the tray; here its id is 0.
    tray.UserControl_ReadProperties(mainFormTrayProperties());
    QSystemTrayIcon* icon = shell.trayIcon(tray.ControlWindow(), 0);
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), QStringLiteral("Corvane Software's Lullet Application"));
    QCOMPARE(icon->icon().cacheKey(), tray.TrayIcon()->image().cacheKey());
    QVERIFY(icon->isVisible());

    tray.setTrayTip(QStringLiteral("Take a break in 29:59 Minutes"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Take a break in 29:59 Minutes"));

    // The single click goes first to show that it raises no MouseDblClick: two activations, one
    // signal.
    emit icon->activated(QSystemTrayIcon::Trigger);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(doubleClicks[0].at(0).value<qint16>(), qint16(1));
    QCOMPARE(doubleClicks[0].at(1).value<qint32>(), 0);

    tray.setInTray(false);
    QVERIFY(!shell.trayIcon(tray.ControlWindow(), 0));
  }
};

QTEST_MAIN(QtShellNotifyIconTest)
#include "QtShellNotifyIconTest.moc"
