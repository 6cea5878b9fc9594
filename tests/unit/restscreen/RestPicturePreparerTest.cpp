// A rest's picture prepared ahead of the rest: shown at the rest when nothing has changed since,
// pixel for pixel as the picture decoded at the rest; anything changed falls back to that.
#include "base/ErrorReporter.h"
#include "platform/FormSlot.h"
#include "platform/ImageControl.h"
#include "restscreen/RestPicturePreparer.h"
#include "restscreen/RestScreen.h"
#include "startup/AppState.h"
#include "support/FakeRestPicture.h"
#include "support/RewriteKeepingTimes.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace lullet;

namespace {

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

// A gate a preparation waits at until it is opened, as at a file that does not answer.
class Gate {
 public:
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  bool waitFor(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, limit, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

}  // namespace

class RestPicturePreparerTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  test::FakeRestPicture source;
  AppState state;
  bool random = false;
  int taken = 0;                                       // prepared pictures the rest screen took
  std::atomic<int> made{0};                            // preparations finished
  std::function<Picture(const RestPictureKey&)> make;  // what a preparation does first
  std::unique_ptr<RestPicturePreparer> preparer;
  std::unique_ptr<FormRegistry> registry;
  std::unique_ptr<FormSlot<Saver>> slot;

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
    // Two pictures whose files are of one size.
    QVERIFY(noisyPhoto(QSize(1400, 1000), 4).save(folder.filePath("twin.bmp"), "BMP"));
    QVERIFY(noisyPhoto(QSize(1400, 1000), 5).save(folder.filePath("other-twin.bmp"), "BMP"));
  }

  void init() {
    state = AppState{};
    random = false;
    taken = 0;
    made = 0;
    make = nullptr;
    source = test::FakeRestPicture{};
    source.folder = folder.path();
    source.file = QStringLiteral("big.jpg");
    preparer = std::make_unique<RestPicturePreparer>(RestPicturePreparer::Services{
        [this] { return CurrentRestPictureKey(source, source.chosenPicturePath()); },
        [this] { return random; },
        [this, before = &make](const RestPictureKey& key) {
          Picture picture = *before ? (*before)(key) : PrepareRestPicture(key);
          ++made;
          return picture;
        }});
    registry = std::make_unique<FormRegistry>([] {});
    slot = std::make_unique<FormSlot<Saver>>(*registry, errors, [this] {
      auto saver = std::make_unique<Saver>(Saver::Services{state, dialogs, errors, source, source},
                                           Units(96, 96));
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
    QTRY_VERIFY_WITH_TIMEOUT(made == 1, 60000);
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
    QTest::newRow("file rewritten, size and times kept") << "same times";
    QTest::newRow("another file put there, size and times kept") << "other file";
    QTest::newRow("centre option off") << "centre";
    QTest::newRow("wallpaper option on") << "wallpaper";
  }
  void changesSinceFallBackToTheRest() {
    QFETCH(QString, change);
    const bool twins = change == "same times" || change == "other file";
    if (twins) source.file = QStringLiteral("twin.bmp");
    const QString picture = source.file;
    const QString other = twins ? QStringLiteral("other-twin.bmp") : QStringLiteral("other.jpg");
    const QByteArray bytes = folder.readBytes(picture);
    QCOMPARE(folder.readBytes(other).size() == bytes.size(), twins);
    preparer->prepare();
    QVERIFY(preparer->preparing());
    QTRY_VERIFY_WITH_TIMEOUT(made == 1, 60000);  // prepared before the change
    if (change == "same times") {
      QVERIFY(test::RewriteKeepingTimes(folder.filePath(picture), folder.readBytes(other)));
    }
    if (change == "other file") {
      const QString big = folder.filePath(picture);
      const QString copy = folder.filePath("copy.bmp");
      QVERIFY(QFile::copy(folder.filePath(other), copy));
      QFile file(copy);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QFileInfo(big).lastModified(), QFileDevice::FileModificationTime));
      file.close();
      QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(big).constData()) ==
              0);
    }
    if (change == "selection") source.file = other;
    if (change == "file") QVERIFY(folder.writeBytes(picture, folder.readBytes(other)));
    if (change == "centre") source.center = kFalse;
    if (change == "wallpaper") source.wallpaper = kTrue;
    const QImage shown = showRest();
    QCOMPARE(taken, 0);
    QVERIFY(!preparer->preparing());  // let go of all the same
    // What shows is what the rest finds, as without preparation.
    QVERIFY(slot->Unload());
    const QImage fresh = showRest();
    QVERIFY(folder.writeBytes(picture, bytes));
    QVERIFY(shown == fresh);
  }

  // A preparation that does not finish (its file does not answer) holds up nothing: the rest
  // comes with its picture decoded at the rest, and neither letting go of it nor the next
  // preparation waits for it.
  void stuckPreparationHoldsUpNothing_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("the rest comes") << "rest";
    QTest::newRow("the rest screen lets go of it") << "drop";
    QTest::newRow("another picture is chosen") << "other";
  }
  void stuckPreparationHoldsUpNothing() {
    QFETCH(QString, then);
    QImage fresh = showRest();
    QVERIFY(slot->Unload());
    Gate gate;
    make = [&gate](const RestPictureKey& key) {
      gate.waitFor(std::chrono::seconds(60));
      return PrepareRestPicture(key);
    };
    preparer->prepare();
    QVERIFY(preparer->preparing());
    // Should the test itself be held up, this lets it go on and tells.
    std::atomic<bool> heldUp{false};
    Gate done;
    std::thread watchdog([&] {
      if (!done.waitFor(std::chrono::seconds(10))) {
        heldUp = true;
        gate.open();
      }
    });
    QImage shown;
    if (then == "rest") shown = showRest();
    if (then == "drop") preparer->drop();
    if (then == "other") {
      source.file = QStringLiteral("other.jpg");
      preparer->prepare();
    }
    done.open();
    watchdog.join();
    gate.open();
    QVERIFY2(!heldUp, "waited on the preparation");
    QCOMPARE(taken, 0);
    if (then == "rest") QVERIFY(shown == fresh);
    QTRY_VERIFY_WITH_TIMEOUT(made >= 1, 60000);  // the stuck one ends before the test does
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
