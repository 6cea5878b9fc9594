// The tray control against a recording notification area: the records it sends, its states, its
// stored properties, its face, and the routing of the icon's messages into its events.
#include "RecordingShell.h"
#include "tray/TrayIcons.h"
#include "tray/cSysTray.h"
#include "tray/mSysTray.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace lullet;
using lullet::test::RecordingShell;

namespace {

// Returned only by the recorded procedure below, so a `send` that yields 77 shows that the routing
// handed back the previous procedure's own result.
constexpr LRESULT kPreviousResult = 77;

// Takes all 64 bytes by explicit size. A NUL does not end the copy, so comparisons also cover what
// follows the text.
QByteArray tipOf(const NOTIFYICONDATA& data) { return QByteArray(data.szTip, kTipSize); }

// The tip member as the control should fill it: text, NUL, spaces to 64 bytes.
QByteArray filledTip(QByteArray text) {
  // "abc" becomes 4 bytes with the NUL, then 60 spaces. `leftJustified` does not cut here, so a
  // text over 63 bytes would give more than 64; the rows for long tips spell out their expected
  // bytes instead.
  text += '\0';
  return text.leftJustified(kTipSize, ' ');
}

// The member of a record that carries no tip. It differs from an empty tip that was sent, which is
// one NUL followed by 63 spaces.
const QByteArray kNoTip(kTipSize, '\0');

// A host with one tray control. The shell and routing come first, so they outlive the control
// that the host deletes.
struct Fixture {
  // The recording procedure goes in while the icon is still off, so when InTray turns true the
  // tray routing finds it as the previous procedure and passes messages on to it. Installed later,
  // it would replace the routing and no event would be raised.
  explicit Fixture(bool userMode = true, Units units = Units()) {
    tray = new cSysTray(&host, shell, routing, userMode, units);
    // The procedure the control's window had before the tray routing: records what reaches it.
    shell.windows().SetWindowLongA(tray->ControlWindow(), GWL_WNDPROC,
                                   [this](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
                                     // The first field is 1 when the window is the control's own,
                                     // so "previous(1,1125,0,515)" reads as right window, callback
                                     // message, icon 0, left double click.
                                     log.append(QStringLiteral("previous(%1,%2,%3,%4)")
                                                    .arg(hWnd == tray->ControlWindow())
                                                    .arg(uMsg)
                                                    .arg(wParam)
                                                    .arg(lParam));
                                     return kPreviousResult;
                                   });
    QObject::connect(tray, &cSysTray::MouseMove,
                     [this](qint32 id) { log.append(QStringLiteral("MouseMove(%1)").arg(id)); });
    QObject::connect(tray, &cSysTray::MouseDown, [this](qint16 button, qint32 id) {
      log.append(QStringLiteral("MouseDown(%1,%2)").arg(button).arg(id));
    });
    QObject::connect(tray, &cSysTray::MouseUp, [this](qint16 button, qint32 id) {
      log.append(QStringLiteral("MouseUp(%1,%2)").arg(button).arg(id));
    });
    QObject::connect(tray, &cSysTray::MouseDblClick, [this](qint16 button, qint32 id) {
      log.append(QStringLiteral("MouseDblClick(%1,%2)").arg(button).arg(id));
    });
  }

  // Shown as the main window leaves it after loading, with the calls so far forgotten.
  void loadMainFormInstance() {
    // In user mode the load itself sends three calls. Clearing them lets a test count from zero
    // and take `calls[0]` as the first result of its own action. The event log is left as it is.
    tray->UserControl_ReadProperties(mainFormTrayProperties());
    shell.calls.clear();
  }

  // Goes to whatever procedure the window has at that moment: the tray routing while it is
  // installed, otherwise the recorded one directly.
  LRESULT send(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return shell.windows().SendMessageA(tray->ControlWindow(), uMsg, wParam, lParam);
  }

  TrayPictureRef icon() { return TrayPicture::icon(shell.icons(), lulletTrayIcon()); }

  RecordingShell shell;
  TrayRouting routing{shell.windows()};
  QWidget host;
  cSysTray* tray = nullptr;
  // Events and calls of the previous procedure share one list, so comparing it also checks their
  // order relative to each other.
  QStringList log;
};

}  // namespace

// Tests that need a control build their own Fixture, so no window, routing or log carries over
// between them. Qt Test runs a slot once for each row that its `_data` slot adds.
class TrayControlTest : public QObject {
  Q_OBJECT

 private slots:
  void loadingTheMainFormAddsThenModifiesIconThenTip() {
    // What the shell's window holds when each call arrives: the add must already find the
    // control behind the window's messages. Declared first: the control's end still calls.
    QList<void*> userData;
    Fixture f;
    QSignalSpy notices(f.tray, &cSysTray::PropertyChanged);
    f.shell.onCall = [&](const RecordingShell::Call& call) {
      // Sampled inside the call, since looking after the load could not tell whether the control
      // was attached before or after the add. Only the first sample is compared.
      userData.append(f.shell.windows().GetWindowLongA(call.data.hWnd, GWL_USERDATA));
    };

    f.tray->UserControl_ReadProperties(mainFormTrayProperties());

    // InTray is applied first, when neither picture nor tip is set, so the add carries the
    // callback message alone. Icon and tip then each follow as a modify of their own.
    QCOMPARE(f.shell.calls.size(), 3);
    for (const auto& call : f.shell.calls) {
      // Six four-byte members and the 64-byte tip: 6 * 4 + 64 = 88, the size of the 32-bit ANSI
      // structure.
      QCOMPARE(call.data.cbSize, 88u);
      QCOMPARE(call.data.hWnd, f.tray->ControlWindow());
      QCOMPARE(call.data.uID, 0u);
    }
    const NOTIFYICONDATA& add = f.shell.calls[0].data;
    QCOMPARE(f.shell.calls[0].message, NIM_ADD);
    QCOMPARE(add.uFlags, NIF_MESSAGE);
    // Written as a number to pin the value itself; comparing with `TrayCallbackMessage` would
    // still pass if the constant changed.
    QCOMPARE(add.uCallbackMessage, 1125u);
    QCOMPARE(add.hIcon, 0u);
    QCOMPARE(tipOf(add), kNoTip);
    QCOMPARE(userData[0], static_cast<void*>(f.tray));

    const NOTIFYICONDATA& icon = f.shell.calls[1].data;
    QCOMPARE(f.shell.calls[1].message, NIM_MODIFY);
    QCOMPARE(icon.uFlags, NIF_ICON);
    QVERIFY(f.tray->TrayIcon());
    QCOMPARE(icon.hIcon, f.tray->TrayIcon()->Handle());
    // A handle that is merely not zero is not enough: the shell must be able to find an image for
    // it.
    QVERIFY(!f.shell.icons().iconFor(icon.hIcon).isNull());
    QCOMPARE(icon.uCallbackMessage, 0u);
    QCOMPARE(tipOf(icon), kNoTip);

    const NOTIFYICONDATA& tip = f.shell.calls[2].data;
    QCOMPARE(f.shell.calls[2].message, NIM_MODIFY);
    QCOMPARE(tip.uFlags, NIF_TIP);
    QCOMPARE(tipOf(tip), filledTip("Corvane Software's Lullet Application"));
    QCOMPARE(tip.hIcon, 0u);
    QCOMPARE(tip.uCallbackMessage, 0u);

    QVERIFY(f.tray->InTray());
    QVERIFY(f.tray->IconAdded());
    QVERIFY(f.tray->iconShown());
    QCOMPARE(f.tray->TrayIcon()->Type(), picture_type::Icon);
    QCOMPARE(f.tray->Picture(), f.tray->TrayIcon());
    QCOMPARE(f.tray->TrayTip(), QStringLiteral("Corvane Software's Lullet Application"));
    QStringList names;
    for (const auto& notice : notices) names.append(notice.at(0).toString());
    // One notice for each property, in the order in which they were applied.
    QCOMPARE(names, (QStringList{"InTray", "TrayIcon", "TrayTip"}));
  }

  // The flags must name just the members that were set. The callback message is in every row, as
  // without it the icon's mouse messages would not reach the control.
  void addCarriesWhatWasSetBefore_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<uint>("flags");
    QTest::newRow("nothing") << QString() << false << NIF_MESSAGE;
    QTest::newRow("tip") << QStringLiteral("Rest soon") << false << (NIF_MESSAGE | NIF_TIP);
    QTest::newRow("icon") << QString() << true << (NIF_MESSAGE | NIF_ICON);
    QTest::newRow("both") << QStringLiteral("Rest soon") << true
                          << (NIF_MESSAGE | NIF_ICON | NIF_TIP);
  }
  void addCarriesWhatWasSetBefore() {
    QFETCH(QString, tip);
    QFETCH(bool, withIcon);
    QFETCH(uint, flags);
    Fixture f;
    const TrayPictureRef icon = f.icon();
    f.tray->setTrayTip(tip);
    if (withIcon) f.tray->setTrayIcon(icon);
    QVERIFY(f.shell.calls.isEmpty());  // nothing is sent while no icon is shown

    f.tray->setInTray(true);

    // One add is enough here because picture and tip were set before InTray. Loading the main form
    // takes three calls for the same state, as InTray comes first there.
    QCOMPARE(f.shell.calls.size(), 1);
    const NOTIFYICONDATA& add = f.shell.calls[0].data;
    QCOMPARE(f.shell.calls[0].message, NIM_ADD);
    QCOMPARE(add.uFlags, flags);
    QCOMPARE(add.uCallbackMessage, TrayCallbackMessage);
    QCOMPARE(add.hIcon, withIcon ? icon->Handle() : 0u);
    // An unset tip leaves the member all zero and its flag off. The text here is plain ASCII, so
    // Latin-1 gives the same bytes as the control's code page.
    QCOMPARE(tipOf(add), tip.isEmpty() ? kNoTip : filledTip(tip.toLatin1()));
  }

  void tipWhileShownFillsTheTipMember_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QByteArray>("szTip");
    // The length 4 is needed: built from the literal alone, the array would stop before the NUL. 4
    // + 60 = 64.
    QTest::newRow("three letters")
        << QStringLiteral("abc") << QByteArray("abc\0", 4) + QByteArray(60, ' ');
    // Clearing the tip of a shown icon still sends a record, with an empty text and the usual
    // padding.
    QTest::newRow("empty") << QString() << QByteArray(1, '\0') + QByteArray(63, ' ');
    // The longest text that fits: 63 bytes and the NUL fill the member, leaving no room for
    // spaces.
    QTest::newRow("63 characters") << QString(63, u'x') << QByteArray(63, 'x') + '\0';
    QTest::newRow("64 characters") << QString(64, u'x') << QByteArray(63, 'x') + '\0';
    // The final "y" would show up if the end of the text were kept instead of its beginning.
    QTest::newRow("200 characters") << QString(199, u'x') + u'y' << QByteArray(63, 'x') + '\0';
    // The dash and the euro sign are bytes 0x96 and 0x80 in Windows-1252 but do not exist in
    // Latin-1, so this row tells the two conversions apart.
    QTest::newRow("code page") << QStringLiteral("Caf\u00e9 \u2013 5 \u20ac")
                               << filledTip("Caf\xe9 \x96 5 \x80");
    // Each character without a code becomes one "?". The emoji takes two UTF-16 units in the
    // QString, yet must give a single "?".
    QTest::newRow("outside the code page")
        << QStringLiteral("\u4f11 \U0001F642!") << filledTip("? ?!");
  }
  void tipWhileShownFillsTheTipMember() {
    QFETCH(QString, tip);
    QFETCH(QByteArray, szTip);
    Fixture f;
    f.loadMainFormInstance();
    QSignalSpy notices(f.tray, &cSysTray::PropertyChanged);

    f.tray->setTrayTip(tip);

    QCOMPARE(f.shell.calls.size(), 1);
    QCOMPARE(f.shell.calls[0].message, NIM_MODIFY);
    QCOMPARE(f.shell.calls[0].data.uFlags, NIF_TIP);
    QCOMPARE(tipOf(f.shell.calls[0].data), szTip);
    QCOMPARE(f.tray->TrayTip(), tip);  // the control keeps the whole text
    QCOMPARE(notices.size(), 1);
  }

  // The tip setter does not compare with the old text, unlike InTray, where setting the present
  // value does nothing.
  void sameTipAgainIsSentAgain() {
    Fixture f;
    f.loadMainFormInstance();
    f.tray->setTrayTip(QStringLiteral("Take a break in 29:59 Minutes"));
    f.tray->setTrayTip(QStringLiteral("Take a break in 29:59 Minutes"));
    QCOMPARE(f.shell.calls.size(), 2);
  }

  void designModeStoresInTrayAndLeavesTheTrayAlone() {
    Fixture f(/*userMode=*/false);
    QSignalSpy notices(f.tray, &cSysTray::PropertyChanged);

    f.tray->UserControl_ReadProperties(mainFormTrayProperties());
    QVERIFY(f.tray->InTray());
    QVERIFY(!f.tray->IconAdded());
    QVERIFY(!f.tray->iconShown());
    QVERIFY(f.shell.calls.isEmpty());
    // Empty user data means that the control never attached itself to the window, so the callback
    // message sent next reaches the previous procedure alone and raises no event.
    QCOMPARE(f.shell.windows().GetWindowLongA(f.tray->ControlWindow(), GWL_USERDATA), nullptr);
    f.send(TrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
    QCOMPARE(f.log, QStringList{"previous(1,1125,0,515)"});

    f.tray->setInTray(false);
    QVERIFY(!f.tray->InTray());
    QVERIFY(f.shell.calls.isEmpty());
    QCOMPARE(notices.size(), 4);  // InTray, TrayIcon, TrayTip, InTray
    QCOMPARE(notices.last().at(0).toString(), QStringLiteral("InTray"));
  }

  void settingInTrayToItsOwnValueDoesNothing_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("off") << false;
    QTest::newRow("shown") << true;
  }
  void settingInTrayToItsOwnValueDoesNothing() {
    QFETCH(bool, shown);
    Fixture f;
    // Without the load InTray is still false, so each row sets the value the property already has.
    // In the "shown" row a second add would be the visible mistake.
    if (shown) f.loadMainFormInstance();
    QSignalSpy notices(f.tray, &cSysTray::PropertyChanged);

    f.tray->setInTray(shown);

    QVERIFY(f.shell.calls.isEmpty());
    QCOMPARE(notices.size(), 0);
    QCOMPARE(f.tray->IconAdded(), shown);
  }

  void pictureThatIsNoIconIsIgnored_data() {
    QTest::addColumn<bool>("bitmap");
    QTest::newRow("bitmap") << true;
    QTest::newRow("absent") << false;
  }
  void pictureThatIsNoIconIsIgnored() {
    QFETCH(bool, bitmap);
    Fixture f;
    f.loadMainFormInstance();
    const TrayPictureRef before = f.tray->TrayIcon();
    QSignalSpy notices(f.tray, &cSysTray::PropertyChanged);

    // The bitmap is made from the same image as the program's icon, so only the picture's type can
    // cause its refusal. A null picture must not clear the present one either.
    f.tray->setTrayIcon(bitmap ? TrayPicture::bitmap(f.shell.icons(), lulletTrayIcon()) : nullptr);

    QCOMPARE(f.tray->TrayIcon(), before);
    QCOMPARE(f.tray->Picture(), before);
    QVERIFY(f.shell.calls.isEmpty());
    QCOMPARE(notices.size(), 0);
  }

  void iconWhileShownIsSharedAndSent() {
    Fixture f;
    f.loadMainFormInstance();
    const TrayPictureRef icon = f.icon();
    QSignalSpy notices(f.tray, &cSysTray::PropertyChanged);

    f.tray->setTrayIcon(icon);

    QCOMPARE(f.shell.calls.size(), 1);
    QCOMPARE(f.shell.calls[0].message, NIM_MODIFY);
    QCOMPARE(f.shell.calls[0].data.uFlags, NIF_ICON);
    QCOMPARE(f.shell.calls[0].data.hIcon, icon->Handle());
    // The references are compared, not the images: the control keeps the very picture it was
    // given, and the handle sent is that picture's.
    QCOMPARE(f.tray->TrayIcon(), icon);
    QCOMPARE(f.tray->Picture(), icon);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].at(0).toString(), QStringLiteral("TrayIcon"));
  }

  void terminateWhileShownDeletesThenRestores() {
    Fixture f;
    f.loadMainFormInstance();
    // At the delete the icon's messages still go through the tray routing.
    f.shell.onCall = [&f](const RecordingShell::Call& call) {
      // Sent from inside the delete, so the event in the log proves that the routing was still in
      // place then. The message leads only to log entries, not to another shell call, so the list
      // holding `call` does not grow meanwhile.
      if (call.message == NIM_DELETE) f.send(TrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
    };

    f.tray->UserControl_Terminate();

    QCOMPARE(f.shell.calls.size(), 1);
    const NOTIFYICONDATA& del = f.shell.calls[0].data;
    QCOMPARE(f.shell.calls[0].message, NIM_DELETE);
    QCOMPARE(del.cbSize, 88u);
    QCOMPARE(del.hWnd, f.tray->ControlWindow());
    QCOMPARE(del.uID, 0u);
    // A delete identifies the icon by window and id alone; the remaining members stay zero.
    QCOMPARE(del.uFlags, 0u);
    QCOMPARE(del.uCallbackMessage, 0u);
    QCOMPARE(del.hIcon, 0u);
    QCOMPARE(tipOf(del), kNoTip);
    QCOMPARE(f.log, (QStringList{"MouseDblClick(1,0)", "previous(1,1125,0,515)"}));
    QVERIFY(!f.tray->InTray());
    QVERIFY(!f.tray->IconAdded());

    // Restored: the window's messages reach its own procedure only.
    f.log.clear();
    QCOMPARE(f.send(TrayCallbackMessage, 0, WM_LBUTTONDBLCLK), kPreviousResult);
    QCOMPARE(f.log, QStringList{"previous(1,1125,0,515)"});
  }

  void destroyingTheControlWhileShownDeletesTheIcon() {
    Fixture f;
    f.loadMainFormInstance();
    // Kept beforehand, because `f.tray` dangles after the delete. The control is a child of the
    // host and leaves it when destroyed, so the host does not delete it a second time.
    const HWND window = f.tray->ControlWindow();

    delete f.tray;

    QCOMPARE(f.shell.calls.size(), 1);
    QCOMPARE(f.shell.calls[0].message, NIM_DELETE);
    QCOMPARE(f.shell.calls[0].data.hWnd, window);
    QVERIFY(!f.shell.windows().IsWindow(window));
  }

  void unloadAfterInTrayFalseSendsNothingMore() {
    Fixture f;
    f.loadMainFormInstance();
    f.tray->setInTray(false);  // the main window's unload
    QCOMPARE(f.shell.calls.size(), 1);
    delete f.tray;
    // Still the one delete from `setInTray(false)`: the destructor sends its own only while the
    // icon is there.
    QCOMPARE(f.shell.calls.size(), 1);
  }

  void storedInstanceWithoutNamesGetsDefaults() {
    Fixture f;
    // With an empty bag each property falls back to its default. InTray defaults to false, so
    // picture and tip are stored without any shell call.
    f.tray->UserControl_ReadProperties(PropertyBag());
    QVERIFY(!f.tray->InTray());
    QVERIFY(f.tray->TrayIcon());
    QCOMPARE(f.tray->TrayIcon(), f.tray->Picture());
    QCOMPARE(f.tray->TrayTip(), cSysTray::defaultTip());
    QVERIFY(f.shell.calls.isEmpty());
  }

  void savedInstanceLoadsAlike() {
    Fixture first;
    first.loadMainFormInstance();
    first.tray->setTrayTip(QStringLiteral("Resting Now...."));
    PropertyBag bag;
    first.tray->UserControl_WriteProperties(bag);
    QCOMPARE(bag.names(), (QStringList{"InTray", "TrayIcon", "TrayTip"}));

    Fixture second;
    second.tray->UserControl_ReadProperties(bag);
    QVERIFY(second.tray->IconAdded());
    QCOMPARE(second.tray->TrayTip(), QStringLiteral("Resting Now...."));
    QCOMPARE(second.tray->TrayIcon()->Type(), picture_type::Icon);
    // Equal cache keys mean that both controls share the same image data, which is stricter than
    // two images that look alike.
    QCOMPARE(second.tray->TrayIcon()->image().cacheKey(),
             first.tray->TrayIcon()->image().cacheKey());
  }

  // A twip is 1/1440 inch: 510 * 96 / 1440 = 34 pixels and 510 * 144 / 1440 = 51. In the last row
  // 34 pixels is therefore the wrong size and must grow.
  void faceSettlesAt510Twips_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("userMode");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("96 dpi, designing") << 96.0 << false << QSize(100, 20) << QSize(34, 34);
    QTest::newRow("96 dpi, running") << 96.0 << true << QSize(1, 300) << QSize(34, 34);
    QTest::newRow("same size") << 96.0 << false << QSize(34, 34) << QSize(34, 34);
    QTest::newRow("144 dpi") << 144.0 << false << QSize(34, 34) << QSize(51, 51);
  }
  void faceSettlesAt510Twips() {
    QFETCH(double, dpi);
    QFETCH(bool, userMode);
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    Fixture f(userMode, Units(dpi, dpi));
    f.host.resize(200, 200);
    f.host.show();
    // While running the control stays hidden even though its host is shown; only in design mode
    // does its face appear.
    QCOMPARE(f.tray->isVisible(), !userMode);
    QCOMPARE(f.tray->size(), expected);

    f.tray->resize(requested);
    // Pending events run before the size is read, so a correction made through the event loop
    // counts as well.
    QCoreApplication::processEvents();

    QCOMPARE(f.tray->size(), expected);
  }

  void faceShowsThePictureInsideARaisedEdge() {
    Fixture f(/*userMode=*/false);
    f.tray->UserControl_InitProperties();
    const QImage face = f.tray->grab().toImage();
    const QPalette palette = f.tray->palette();
    const QRgb light = palette.color(QPalette::Light).rgba();
    const QRgb shadow = palette.color(QPalette::Shadow).rgba();
    // The face is 34 pixels square at 96 dpi, so 33 is the last row and column. Light on the top
    // and left with shadow on the bottom and right makes the edge look raised.
    QCOMPARE(face.pixel(0, 0), light);
    QCOMPARE(face.pixel(0, 20), light);
    QCOMPARE(face.pixel(33, 33), shadow);
    QCOMPARE(face.pixel(33, 10), shadow);
    const QColor disc = face.pixelColor(16, 28);  // below the pause bars
    QVERIFY2(disc.green() > 120 && disc.red() < 100, qPrintable(disc.name()));
  }

  void programIconHasEveryTraySize_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64}) QTest::addRow("%d", size) << size;
  }
  void programIconHasEveryTraySize() {
    QFETCH(int, size);
    const QImage image = lulletTrayIcon().pixmap(QSize(size, size)).toImage();
    // `QIcon::pixmap` may return less than the size asked for, so this fails when the icon has
    // nothing large enough.
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);              // round, on a clear ground
    const QColor gap = image.pixelColor(size / 2, size / 2);  // the disc between the bars
    QVERIFY2(gap.green() > 140 && gap.red() < 70, qPrintable(gap.name()));
    // Three eighths across lies on the left bar: x = 6 at size 16 and x = 24 at size 64. The
    // limits, not exact colours, leave room for smoothing at small sizes.
    const QColor bar = image.pixelColor(size * 3 / 8, size / 2);
    QVERIFY2(qMin(bar.red(), qMin(bar.green(), bar.blue())) > 230, qPrintable(bar.name()));
  }

  void iconShownNeedsTheIconAndATray_data() {
    QTest::addColumn<bool>("inTray");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << true << true << true;
    // The recording shell accepts the add even without a tray, so only its `trayAvailable` answer
    // makes this row differ from the first.
    QTest::newRow("no tray") << true << false << false;
    QTest::newRow("off") << false << true << false;
  }
  void iconShownNeedsTheIconAndATray() {
    QFETCH(bool, inTray);
    QFETCH(bool, available);
    QFETCH(bool, shown);
    Fixture f;
    f.shell.available = available;
    f.tray->setInTray(inTray);
    QCOMPARE(f.tray->iconShown(), shown);
  }

  // The icon's id travels in wParam and the mouse message in lParam. Button 1 is left and 2 is
  // right; 511, 519 and 520 raise no event but are still passed on.
  void callbacksRaiseEventsThenPassOn_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("mouseMessage");
    QTest::addColumn<QString>("event");
    QTest::newRow("512 move") << 0 << 512 << QStringLiteral("MouseMove(0)");
    QTest::newRow("513 left down") << 0 << 513 << QStringLiteral("MouseDown(1,0)");
    QTest::newRow("514 left up") << 0 << 514 << QStringLiteral("MouseUp(1,0)");
    QTest::newRow("515 left double") << 0 << 515 << QStringLiteral("MouseDblClick(1,0)");
    QTest::newRow("516 right down") << 0 << 516 << QStringLiteral("MouseDown(2,0)");
    QTest::newRow("517 right up") << 0 << 517 << QStringLiteral("MouseUp(2,0)");
    QTest::newRow("518 right double") << 0 << 518 << QStringLiteral("MouseDblClick(2,0)");
    QTest::newRow("519 middle down") << 0 << 519 << QString();
    QTest::newRow("511") << 0 << 511 << QString();
    QTest::newRow("520 middle up") << 0 << 520 << QString();
    // The control's own id is 0, yet 7 is reported: the routing neither checks nor replaces the
    // id.
    QTest::newRow("identifier as it came") << 7 << 515 << QStringLiteral("MouseDblClick(1,7)");
  }
  void callbacksRaiseEventsThenPassOn() {
    QFETCH(int, id);
    QFETCH(int, mouseMessage);
    QFETCH(QString, event);
    Fixture f;
    f.loadMainFormInstance();

    const LRESULT result = f.send(TrayCallbackMessage, id, mouseMessage);

    QStringList expected;
    if (!event.isEmpty()) expected.append(event);
    // Always expected last, with or without an event, so handlers run before the window's previous
    // procedure sees the message.
    expected.append(QStringLiteral("previous(1,1125,%1,%2)").arg(id).arg(mouseMessage));
    QCOMPARE(f.log, expected);
    QCOMPARE(result, kPreviousResult);
  }

  void otherMessagesPassThroughUnchanged_data() {
    QTest::addColumn<uint>("message");
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("lParam");
    QTest::newRow("paint") << 15u << 0 << 0;
    // As the message itself, 512 is the pointer over the control's window and not over the icon.
    // The negative lParam must arrive with its sign.
    QTest::newRow("mouse move on the window") << 512u << 123 << -456;
    // One below the callback number, with an lParam that would be a double click, so the message
    // number has to match exactly.
    QTest::newRow("1124") << 1124u << 0 << 515;
  }
  void otherMessagesPassThroughUnchanged() {
    QFETCH(uint, message);
    QFETCH(int, wParam);
    QFETCH(int, lParam);
    Fixture f;
    f.loadMainFormInstance();

    QCOMPARE(f.send(message, wParam, lParam), kPreviousResult);

    QCOMPARE(
        f.log,
        QStringList{QStringLiteral("previous(1,%1,%2,%3)").arg(message).arg(wParam).arg(lParam)});
  }

  void noEventsOnceInTrayIsFalse() {
    Fixture f;
    f.loadMainFormInstance();
    f.tray->setInTray(false);

    QCOMPARE(f.send(TrayCallbackMessage, 0, WM_LBUTTONDBLCLK), kPreviousResult);

    QCOMPARE(f.log, QStringList{"previous(1,1125,0,515)"});
  }

  void aHandlerMayTurnTheIconOffAndOnAgain() {
    Fixture f;
    f.loadMainFormInstance();
    // Takes the routing out and puts it back while it is still handling this message. It must
    // nevertheless pass the message on to the previous procedure once and return that result.
    QObject::connect(f.tray, &cSysTray::MouseDblClick, f.tray, [&f] {
      f.tray->setInTray(false);
      f.tray->setInTray(true);
    });

    QCOMPARE(f.send(TrayCallbackMessage, 0, WM_LBUTTONDBLCLK), kPreviousResult);
    QCOMPARE(f.log, (QStringList{"MouseDblClick(1,0)", "previous(1,1125,0,515)"}));

    // Installed again in front of the window's own procedure, not in front of itself.
    f.log.clear();
    // A right button's release does not run the handler above, so this message tests only the
    // chain it left behind. A routing that had saved itself as the previous procedure would not
    // give one event and one pass.
    f.send(TrayCallbackMessage, 0, WM_RBUTTONUP);
    QCOMPARE(f.log, (QStringList{"MouseUp(2,0)", "previous(1,1125,0,517)"}));
  }
};

QTEST_MAIN(TrayControlTest)
#include "TrayControlTest.moc"
