// A rest's picture prepared ahead of the rest: shown at the rest when nothing has changed since,
// pixel for pixel as the picture decoded at the rest; anything changed falls back to that.
#include "platform/ErrorReporter.h"
#include "platform/FormSlot.h"
#include "platform/ImageControl.h"
#include "platform/Paths.h"
#include "restscreen/RestPicturePreparer.h"
#include "restscreen/RestScreen.h"
#include "restscreen/RestScreenSource.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace lullet;

namespace {

struct FakeSource : RestScreenSource {
  QString folder;
  QString file;
  Int16 center = kTrue;
  Int16 wallpaper = kFalse;
  QString imageFolder() override { return folder; }
  QString imageFileName() override { return file; }
  Int16 centerImage() override { return center; }
  Int16 wallpaperImage() override { return wallpaper; }
};

// A photo larger than the screen, with detail everywhere, so that any pixel decoded or placed
// differently shows.
QImage noisyPhoto(const QSize& size, quint32 seed) {
  QImage image(size, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      line[x] = qRgb((x * 7 + y) & 0xff, static_cast<int>(random.bounded(256)), (y * 3) & 0xff);
    }
  }
  return image;
}

}  // namespace

class RestPicturePreparerTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  FakeSource source;
  AppState state;
  bool random = false;
  int taken = 0;  // prepared pictures the rest screen took
  std::unique_ptr<RestPicturePreparer> preparer;
  std::unique_ptr<FormRegistry> registry;
  std::unique_ptr<FormSlot<Saver>> slot;

  QString selectedPath() const {
    return source.file.isEmpty() ? QString() : JoinFolderFile(source.folder, source.file);
  }

  // The rest screen as the rest shows it, painted.
  QImage showRest() {
    slot->Show();
    return slot->get().grab().toImage();
  }

 private slots:
  void initTestCase() {
    QVERIFY(noisyPhoto(QSize(2400, 1700), 1).save(folder.filePath("big.jpg"), "JPG", 90));
    QVERIFY(noisyPhoto(QSize(300, 200), 2).save(folder.filePath("small.jpg"), "JPG", 90));
    QVERIFY(noisyPhoto(QSize(2400, 1700), 3).save(folder.filePath("other.jpg"), "JPG", 90));
  }

  void init() {
    state = AppState{};
    random = false;
    taken = 0;
    source = FakeSource{};
    source.folder = folder.path();
    source.file = QStringLiteral("big.jpg");
    preparer = std::make_unique<RestPicturePreparer>(RestPicturePreparer::Services{
        [this] { return CurrentRestPictureKey(source, selectedPath()); },
        [this] { return random; }});
    registry = std::make_unique<FormRegistry>([] {});
    slot = std::make_unique<FormSlot<Saver>>(*registry, errors, [this] {
      auto saver =
          std::make_unique<Saver>(Saver::Services{state, dialogs, errors, source}, Units(96, 96));
      saver->setPreparedPicture([this](const Picture& loaded) {
        std::optional<Picture> prepared = preparer->take(loaded);
        if (prepared) ++taken;
        return prepared;
      });
      return saver;
    });
  }
  void cleanup() {
    slot.reset();
    preparer.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void preparedPictureShowsTheSamePixels_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("larger than the screen") << QStringLiteral("big.jpg");
    QTest::newRow("smaller than the screen") << QStringLiteral("small.jpg");
  }
  void preparedPictureShowsTheSamePixels() {
    QFETCH(QString, file);
    source.file = file;
    const QImage atTheRest = showRest();  // decoded as it is painted
    QVERIFY(slot->Unload());
    QCOMPARE(taken, 0);

    preparer->prepare();
    QVERIFY(preparer->preparing());
    slot->Show();
    QCOMPARE(taken, 1);
    QVERIFY(!preparer->preparing());  // used up
    // Its pixels were read ahead: with the file gone they still show.
    const QString path = folder.filePath(file);
    const QString away = path + QStringLiteral(".away");
    QVERIFY(QFile::rename(path, away));
    const QImage prepared = slot->get().grab().toImage();
    QVERIFY(QFile::rename(away, path));
    QCOMPARE(prepared.size(), atTheRest.size());
    QVERIFY(prepared == atTheRest);
  }

  void changesSinceFallBackToTheRest_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("another picture selected") << "selection";
    QTest::newRow("file rewritten") << "file";
    QTest::newRow("centre option off") << "centre";
    QTest::newRow("wallpaper option on") << "wallpaper";
  }
  void changesSinceFallBackToTheRest() {
    QFETCH(QString, change);
    const QByteArray bigBytes = folder.readBytes("big.jpg");
    preparer->prepare();
    QVERIFY(preparer->preparing());
    if (change == "selection") source.file = QStringLiteral("other.jpg");
    if (change == "file") QVERIFY(folder.writeBytes("big.jpg", folder.readBytes("other.jpg")));
    if (change == "centre") source.center = kFalse;
    if (change == "wallpaper") source.wallpaper = kTrue;
    const QImage shown = showRest();
    QCOMPARE(taken, 0);
    QVERIFY(!preparer->preparing());  // let go of all the same
    // What shows is what the rest finds, as without preparation.
    QVERIFY(slot->Unload());
    const QImage fresh = showRest();
    QVERIFY(folder.writeBytes("big.jpg", bigBytes));
    QVERIFY(shown == fresh);
  }

  void nothingIsPreparedForARandomChoice() {
    random = true;
    preparer->prepare();
    QVERIFY(!preparer->preparing());
    showRest();
    QCOMPARE(taken, 0);
  }

  void unloadedRestScreenLetsGoOfIt() {
    preparer->prepare();
    preparer->drop();
    QVERIFY(!preparer->preparing());
    showRest();
    QCOMPARE(taken, 0);
  }
};

QTEST_MAIN(RestPicturePreparerTest)
#include "RestPicturePreparerTest.moc"
