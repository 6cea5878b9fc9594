// The rest screen on a desktop of two monitors: an extra window covers the second one with the
// same picture, closing it is closing the rest screen, and nothing stays after the rest screen.
#include "base/ErrorReporter.h"
#include "platform/FormSlot.h"
#include "platform/ImageControl.h"
#include "restscreen/RestScreen.h"
#include "restscreen/RestScreenCover.h"
#include "restscreen/RestScreenCovers.h"
#include "startup/AppState.h"
#include "support/FakeRestPicture.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"
#include "support/TwoMonitors.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using namespace lullet;

namespace {

// Drives a rest screen through its form slot on two simulated monitors and checks that the cover
// window on the second one follows it from show to close. Before each test, init() resets the
// state and picture source and builds a new slot, so a test makes its choices first and then calls
// Show() or get(). Covers are looked up in Qt's own list of top-level windows, so one the rest
// screen has let go of is still found. Deletion can be deferred, so the posted deletes are sent
// before windows are counted as gone.
const QString kWait = QStringLiteral("You must wait untill the rest time has elapsed");
const QRect kLeft = test::kLeftMonitor;
const QRect kRight = test::kRightMonitor;

// Hidden covers count too, as do closed ones still waiting for deletion.
QList<RestScreenCover*> coverWindows() {
  QList<RestScreenCover*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* cover = qobject_cast<RestScreenCover*>(widget)) found.append(cover);
  }
  return found;
}

// Counts windows of every class, so a rest screen with its cover gives 2.
QList<QWidget*> shownWindows() {
  QList<QWidget*> shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) shown.append(widget);
  }
  return shown;
}

}  // namespace

class SaverCoversTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  test::FakeRestPicture source;
  AppState state;
  std::unique_ptr<FormRegistry> registry;
  // Built from *registry, so cleanup() drops it before the next init() replaces the registry.
  std::unique_ptr<FormSlot<Saver>> slot;

  // Call it only after Show(): a rest screen that is merely loaded has no cover.
  RestScreenCover& theCover() {
    Saver& saver = slot->get();
    // QVERIFY returns without a value on failure, which a function returning a reference can't do;
    // the lambda takes that return.
    [&] { QVERIFY(saver.covers()); }();
    return *saver.covers()->covers().front();
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kLeft);
    QImage picture(200, 120, QImage::Format_RGB32);
    // One flat colour per file, so a single pixel tells which picture is on screen; BMP keeps the
    // colour exact.
    picture.fill(QColor(200, 30, 30));
    QVERIFY(picture.save(folder.filePath(QStringLiteral("red.bmp")), "BMP"));
    picture.fill(QColor(30, 30, 200));
    QVERIFY(picture.save(folder.filePath(QStringLiteral("blue.bmp")), "BMP"));
  }

  void init() {
    state = AppState{};
    dialogs.shown.clear();
    source = test::FakeRestPicture{};
    source.folder = folder.path();
    source.file = QStringLiteral("red.bmp");
    registry = std::make_unique<FormRegistry>([] {});
    slot = std::make_unique<FormSlot<Saver>>(*registry, errors, [this] {
      return std::make_unique<Saver>(Saver::Services{state, dialogs, errors, source, source},
                                     Units(96, 96));
    });
  }
  void cleanup() {
    slot.reset();
    // deleteLater() only posts an event; until it is sent, a closed cover would still be listed
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(coverWindows().isEmpty());
  }

  void eachMonitorIsCoveredWithTheSamePicture() {
    slot->Show();
    Saver& saver = slot->get();
    // The offscreen windows have frames here: the frames cover the monitors.
    QTRY_COMPARE(saver.frameGeometry(), kLeft);
    QCOMPARE(coverWindows().size(), 1);
    RestScreenCover& cover = theCover();
    QVERIFY(cover.isVisible());
    QCOMPARE(cover.windowTitle(), QStringLiteral("Time for a rest"));
    QTRY_COMPARE(cover.frameGeometry(), kRight);
    // Centred on its own monitor, at the rest screen's size for the picture.
    QVERIFY(cover.image()->isVisible());
    QCOMPARE(cover.image()->size(), saver.Image1->size());
    // The image's geometry is relative to the cover, so the monitor's rectangle is moved to the
    // origin before the centres are compared.
    QCOMPARE(cover.image()->geometry().center(), QRect(QPoint(0, 0), kRight.size()).center());
    QCOMPARE(cover.image()->Picture().Width(), saver.Image1->Picture().Width());
    const QImage shot = cover.grab().toImage();
    QCOMPARE(shot.pixel(kRight.width() / 2, kRight.height() / 2), qRgb(200, 30, 30));

    // A new picture on the rest screen shows on the cover too.
    saver.showPicture(folder.filePath(QStringLiteral("blue.bmp")));
    QCOMPARE(cover.grab().toImage().pixel(kRight.width() / 2, kRight.height() / 2),
             qRgb(30, 30, 200));
  }

  void wallpaperTilesTheOtherMonitorToo() {
    source.center = kFalse;
    source.wallpaper = kTrue;
    slot->Show();
    RestScreenCover& cover = theCover();
    QVERIFY(cover.image()->isHidden());
    const QImage shot = cover.grab().toImage();
    // With 200 x 120 tiles these points fall in the first tile, the one diagonally next to it, and
    // column 6, row 8 (1275 / 200 and 1019 / 120, counted from 0).
    for (const QPoint& at : {QPoint(5, 5), QPoint(205, 125), QPoint(1275, 1019)}) {
      QCOMPARE(shot.pixel(at), qRgb(200, 30, 30));
    }
  }

  void closingTheCoverIsClosingTheRestScreen_data() {
    QTest::addColumn<int>("resting");
    QTest::addColumn<QString>("protectedMode");
    // Only a running rest (-1) with protected mode "True" refuses to close.
    QTest::addColumn<bool>("refused");
    QTest::newRow("preview") << 0 << "True" << false;
    QTest::newRow("unprotected rest") << -1 << "False" << false;
    QTest::newRow("protected rest") << -1 << "True" << true;
  }
  void closingTheCoverIsClosingTheRestScreen() {
    QFETCH(int, resting);
    QFETCH(QString, protectedMode);
    QFETCH(bool, refused);
    state.Resting = static_cast<Int16>(resting);
    state.ProtectedMode = protectedMode;
    slot->Show();
    // A QPointer turns null when the cover is deleted, so it can be tested after the close.
    QPointer<RestScreenCover> cover = &theCover();
    cover->close();  // the close box, Alt+F4 and the window manager alike
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dialogs.prompts(), refused ? QStringList{kWait} : QStringList{});
    QCOMPARE(slot->isLoaded(), refused);
    if (refused) {
      QCOMPARE(state.Resting, kTrue);
      QVERIFY(cover && cover->isVisible());
      QCOMPARE(shownWindows().size(), 2);
    } else {
      QCOMPARE(state.Resting, kFalse);
      QVERIFY(cover.isNull());
      QVERIFY(shownWindows().isEmpty());
    }
  }

  void theEndOfTheRestTakesEveryWindow() {
    state.Resting = kTrue;
    state.ProtectedMode = QStringLiteral("True");
    slot->Show();
    QCOMPARE(shownWindows().size(), 2);
    state.Resting = kFalse;  // as the rest timer does before it unloads
    // True means the screen was free to go; Unload() gives false while the close guard is still
    // running.
    QVERIFY(slot->Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(coverWindows().isEmpty());
    QVERIFY(shownWindows().isEmpty());
    // The next preview covers both monitors again.
    slot->Show();
    QCOMPARE(coverWindows().size(), 1);
    QTRY_COMPARE(theCover().frameGeometry(), kRight);
  }

  void loadedButNotShownHasNoCover() {
    slot->get();  // a click in the picture list loads the rest screen, hidden
    QVERIFY(coverWindows().isEmpty());
  }
};

// Stands in for QTEST_MAIN, as both monitors must exist before initTestCase() checks them.
int main(int argc, char** argv) { return test::RunOnTwoMonitors<SaverCoversTest>(argc, argv); }

#include "SaverCoversTest.moc"
