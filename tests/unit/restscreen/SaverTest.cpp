// The rest screen window: its picture, its cover of the screen, its close guard and its tiles.
#include "base/ErrorReporter.h"
#include "platform/FormSlot.h"
#include "platform/ImageControl.h"
#include "restscreen/RestScreen.h"
#include "startup/AppState.h"
#include "support/FakeRestPicture.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <xcb/xcb.h>

using namespace lullet;

namespace {

const QString kWait = QStringLiteral("You must wait untill the rest time has elapsed");

}  // namespace

class SaverTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  test::FakeRestPicture source;
  AppState state;
  int quits = 0;
  std::unique_ptr<FormRegistry> registry;
  std::unique_ptr<FormSlot<Saver>> slot;

 private slots:
  void initTestCase() {
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    QVERIFY(picture.save(folder.filePath(QStringLiteral("red.png")), "PNG"));
    QVERIFY(picture.save(folder.filePath(QStringLiteral("red.bmp")), "BMP"));
    QVERIFY(folder.writeBytes(QStringLiteral("broken.jpg"), "not a picture at all"));
  }

  void init() {
    state = AppState{};
    quits = 0;
    dialogs.shown.clear();
    dialogs.whileOpen = nullptr;
    dialogs.dismissed = 0;
    source = test::FakeRestPicture{};
    source.folder = folder.path();
    registry = std::make_unique<FormRegistry>([this] { ++quits; });
    slot = std::make_unique<FormSlot<Saver>>(*registry, errors, [this] {
      return std::make_unique<Saver>(Saver::Services{state, dialogs, errors, source, source},
                                     Units(96, 96));
    });
  }
  void cleanup() {
    slot.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void loadCentresThePicture() {
    source.file = QStringLiteral("red.bmp");
    Saver& saver = slot->get();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(saver.windowTitle(), QStringLiteral("Time for a rest"));
    QCOMPARE(saver.size(), screen.size());  // no frame on the offscreen platform
    QCOMPARE(saver.pos(), QPoint(0, 0));
    // 200 x 120 pixels, shown at exactly that size: one picture pixel to one screen pixel.
    const QRect image = saver.Image1->geometry();
    QCOMPARE(image.size(), QSize(200, 120));
    QVERIFY(qAbs(image.center().x() - screen.width() / 2) <= 1);
    QVERIFY(qAbs(image.center().y() - screen.height() / 2) <= 1);
    QVERIFY(!saver.Image1->isHidden());
    QVERIFY(saver.noPictureText().isEmpty());
    QCOMPARE(saver.Image1->Picture().Width(), 5292);
  }

  void wallpaperHidesTheCentredImage() {
    source.file = QStringLiteral("red.png");
    source.center = kFalse;
    source.wallpaper = kTrue;
    QVERIFY(slot->get().Image1->isHidden());
  }

  // The screen is loaded hidden by a click in the image list, and the picture option may be
  // changed before it shows: what it shows follows the option at that moment, a centred picture
  // or tiles, never neither nor both.
  void optionChosenAfterTheLoadIsShown_data() {
    QTest::addColumn<bool>("centreAtLoad");
    QTest::addColumn<bool>("centreAtShow");
    QTest::newRow("centre, then wallpaper") << true << false;
    QTest::newRow("wallpaper, then centre") << false << true;
    QTest::newRow("centre all along") << true << true;
    QTest::newRow("wallpaper all along") << false << false;
  }
  void optionChosenAfterTheLoadIsShown() {
    QFETCH(bool, centreAtLoad);
    QFETCH(bool, centreAtShow);
    const auto choose = [this](bool centre) {
      source.center = centre ? kTrue : kFalse;
      source.wallpaper = centre ? kFalse : kTrue;
    };
    source.file = QStringLiteral("red.png");
    choose(centreAtLoad);
    Saver& saver = slot->get();
    choose(centreAtShow);
    slot->Show();
    QCOMPARE(!saver.Image1->isHidden(), centreAtShow);
  }

  void unusablePictureGivesAPlainScreenWithOneLine_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("nothing selected") << QString();
    QTest::newRow("missing file") << QStringLiteral("gone.jpg");
    QTest::newRow("not a picture") << QStringLiteral("broken.jpg");
  }
  void unusablePictureGivesAPlainScreenWithOneLine() {
    QFETCH(QString, file);
    source.file = file;
    Saver& saver = slot->get();
    QVERIFY(saver.Image1->Picture().isEmpty());
    QCOMPARE(saver.noPictureText(),
             QStringLiteral("No usable picture was found in ") + folder.path());
    QVERIFY(dialogs.shown.isEmpty());
  }

  void closeGuard_data() {
    QTest::addColumn<int>("resting");
    QTest::addColumn<QString>("protectedMode");
    QTest::addColumn<bool>("refused");
    QTest::newRow("protected rest") << -1 << "True" << true;
    QTest::newRow("unprotected rest") << -1 << "False" << false;
    QTest::newRow("preview") << 0 << "True" << false;
    QTest::newRow("other letter case") << -1 << "TRUE" << false;
  }
  void closeGuard() {
    QFETCH(int, resting);
    QFETCH(QString, protectedMode);
    QFETCH(bool, refused);
    state.Resting = static_cast<Int16>(resting);
    state.ProtectedMode = protectedMode;
    state.Unlocked = kTrue;  // the password does not lift the guard
    slot->Show();
    slot->get().close();  // the close box, Alt+F4 and the window manager alike
    QCOMPARE(slot->isLoaded(), refused);
    QCOMPARE(dialogs.prompts(), refused ? QStringList{kWait} : QStringList{});
    if (refused) {
      QCOMPARE(state.Resting, kTrue);
    } else {
      QCOMPARE(state.Resting, kFalse);
    }
  }

  // Another client destroys the rest screen's window (xdotool windowclose, a window manager that
  // dies): a protected rest's screen comes back at once, anything else counts as closed.
  void windowDestroyedFromOutside_data() {
    QTest::addColumn<int>("resting");
    QTest::addColumn<QString>("protectedMode");
    QTest::addColumn<bool>("comesBack");
    QTest::newRow("protected rest") << -1 << "True" << true;
    QTest::newRow("unprotected rest") << -1 << "False" << false;
    QTest::newRow("preview in protected mode") << 0 << "True" << false;
  }
  void windowDestroyedFromOutside() {
    QFETCH(int, resting);
    QFETCH(QString, protectedMode);
    QFETCH(bool, comesBack);
    state.Resting = static_cast<Int16>(resting);
    state.ProtectedMode = protectedMode;
    source.file = QStringLiteral("red.bmp");
    slot->Show();
    Saver& saver = slot->get();
    const WId lost = saver.winId();
    xcb_destroy_notify_event_t notice{};
    notice.response_type = XCB_DESTROY_NOTIFY;
    notice.event = notice.window = static_cast<xcb_window_t>(lost);
    slot->windowWatch().nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), &notice,
                                          nullptr);
    QCoreApplication::processEvents();

    QVERIFY(dialogs.shown.isEmpty());  // no "You must wait" for a window nobody closed here
    QCOMPARE(slot->isLoaded(), comesBack);
    if (comesBack) {
      QCOMPARE(state.Resting, kTrue);
      QVERIFY(saver.isVisible());
      QVERIFY(saver.internalWinId() != lost);
      // Full screen again.
      QVERIFY(saver.isFullScreen());
      QTRY_COMPARE(saver.size(), QGuiApplication::primaryScreen()->size());
    } else {
      QCOMPARE(state.Resting, kFalse);
      QCOMPARE(quits, 1);
      // The next preview shows a fresh rest screen.
      state.Resting = kFalse;
      slot->Show();
      QVERIFY(slot->get().isVisible());
    }
  }

  void restEndingWhileTheGuardIsUpTakesTheBoxAlong() {
    state.Resting = kTrue;
    state.ProtectedMode = QStringLiteral("True");
    slot->Show();
    // A timer tick arrives while the box is open: the rest is over and the screen unloads.
    dialogs.whileOpen = [this] {
      dialogs.whileOpen = nullptr;
      state.Resting = kFalse;
      QVERIFY(!slot->Unload());  // the guard is still on the stack: not yet
      QVERIFY(slot->isLoaded());
    };
    QPointer<Saver> saver = &slot->get();
    saver->close();
    QCOMPARE(dialogs.dismissed, 1);
    QVERIFY(!slot->isLoaded());
    QCOMPARE(quits, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(saver.isNull());
  }

  void tilingLeavesThePictureBoxEmpty() {
    source.file = QStringLiteral("red.png");
    source.center = kFalse;
    Saver& saver = slot->get();
    saver.ScaleMode = 1;
    QImage canvas(saver.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
      QPainter painter(&canvas);
      saver.Form_Paint(painter, QRect(QPoint(0, 0), saver.size()));
    }
    QCOMPARE(canvas.pixel(5, 5), qRgb(200, 30, 30));
    QCOMPARE(canvas.pixel(205, 125), qRgb(200, 30, 30));
    QVERIFY(saver.Picture1.Picture.isEmpty());
    QCOMPARE(saver.Picture1.ScaleMode, 3);
    QCOMPARE(saver.ScaleMode, 1);

    // "Center Image" chosen: the paint handler leaves the background plain.
    source.center = kTrue;
    canvas.fill(Qt::black);
    {
      QPainter painter(&canvas);
      saver.Form_Paint(painter, QRect(QPoint(0, 0), saver.size()));
    }
    QCOMPARE(canvas.pixel(5, 5), qRgb(0, 0, 0));
  }
};

QTEST_MAIN(SaverTest)
#include "SaverTest.moc"
