// A picture's file opened once: only regular files open, and every reader of the descriptor
// reads as a file of its own would.
#include "picture/PictureFile.h"
#include "support/StuckFifo.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>
#include <QtTest>

#include <unistd.h>

using namespace lullet;

// Exercises PictureFile::open and what can be read through the file it returns, using real files,
// links, a folder and a pipe in a temporary folder. One table-driven test checks which names open
// and which failure the others report. The other two check the opened file itself: that its
// readers keep separate positions, and that it outlives its name. The tests share only `folder`
// and each writes the files it needs, so they don't rely on running in order.
class PictureFileTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;

 private slots:
  void opensOnlyARegularFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failure");
    using F = PictureFile::Failure;
    QTest::newRow("regular file") << "plain.jpg" << int(F::None);
    QTest::newRow("link to it") << "link.jpg" << int(F::None);
    QTest::newRow("missing") << "missing.jpg" << int(F::Missing);
    QTest::newRow("dangling link") << "dangling.jpg" << int(F::Missing);
    QTest::newRow("in a missing folder") << "nowhere/plain.jpg" << int(F::Missing);
    QTest::newRow("folder") << "folder.jpg" << int(F::NotReadable);
    QTest::newRow("pipe") << "pipe.jpg" << int(F::NotReadable);
    QTest::newRow("device") << "/dev/null" << int(F::NotReadable);
  }
  void opensOnlyARegularFile() {
    QFETCH(QString, name);
    QFETCH(int, failure);
    QVERIFY(folder.writeBytes("plain.jpg", "bytes"));
    // The results of link and mkdir go unchecked because the body runs once per row in the same
    // folder: from the second row on these names already exist and the calls just fail.
    QFile::link(folder.filePath("plain.jpg"), folder.filePath("link.jpg"));
    QFile::link(folder.filePath("gone.jpg"), folder.filePath("dangling.jpg"));
    QDir(folder.path()).mkdir("folder.jpg");
    const test::StuckFifo fifo(folder.filePath("pipe.jpg"));
    const QString path = name.startsWith('/') ? name : folder.filePath(name);

    PictureFile::Failure got = PictureFile::Failure::None;
    std::shared_ptr<const PictureFile> file;
    // Opening a pipe for reading normally blocks until a writer turns up, so the open runs under
    // the fifo's watch, and waiting for data counts as a failure.
    QVERIFY(fifo.finishesUnfed([&] { file = PictureFile::open(path, &got); }));
    QCOMPARE(int(got), failure);
    QCOMPARE(file != nullptr, failure == int(PictureFile::Failure::None));
    if (file) QCOMPARE(file->readAll(), QByteArray("bytes"));
  }

  // Seeks, peeks and reads of any length, through two readers at once, give what a plain file
  // gives.
  void readersReadLikeTheFile() {
    QByteArray bytes(200000, Qt::Uninitialized);
    // A fixed seed repeats the same bytes and the same steps on every run, so a failure can be
    // reproduced.
    QRandomGenerator random(7);
    for (char& c : bytes) c = static_cast<char>(random.bounded(256));
    QVERIFY(folder.writeBytes("random.bin", bytes));
    PictureFile::Failure failure;
    const auto file = PictureFile::open(folder.filePath("random.bin"), &failure);
    QVERIFY(file);
    QCOMPARE(file->size(), bytes.size());
    QCOMPARE(file->readAll(), bytes);
    const std::unique_ptr<QIODevice> a = file->reader();
    const std::unique_ptr<QIODevice> b = file->reader();
    QCOMPARE(a->size(), bytes.size());
    qint64 atA = 0;
    qint64 atB = 0;
    for (int step = 0; step < 500; ++step) {
      // Odd steps use `a` and even steps `b`, each with its own expected position, so a file
      // offset shared between the readers would show up as wrong bytes.
      QIODevice& device = step % 2 ? *a : *b;
      qint64& at = step % 2 ? atA : atB;
      const qint64 length = random.bounded(5000);
      switch (random.bounded(3)) {
        case 0:
          at = random.bounded(bytes.size() + 10);
          QVERIFY(device.seek(at));
          break;
        case 1:
          QCOMPARE(device.peek(length), bytes.mid(at, length));
          break;
        default:
          QCOMPARE(device.read(length), bytes.mid(at, length));
          // A read stops at the end: from 198000, asking for 4000 gives 2000 bytes and leaves the
          // position at 200000. A peek leaves `at` alone.
          at = qMin<qint64>(bytes.size(), at + length);
      }
      QCOMPARE(device.pos(), at);
      QCOMPARE(device.atEnd(), at >= bytes.size());
    }
  }

  // The descriptor reads the file it opened after the file's name is gone.
  void readsTheOpenedFileAfterItsNameIsGone() {
    QVERIFY(folder.writeBytes("going.jpg", "first"));
    PictureFile::Failure failure;
    const auto file = PictureFile::open(folder.filePath("going.jpg"), &failure);
    QVERIFY(file);
    QVERIFY(QFile::remove(folder.filePath("going.jpg")));
    // Both contents are five bytes long, so only the bytes themselves tell the opened file from
    // the new one.
    QVERIFY(folder.writeBytes("going.jpg", "other"));
    QCOMPARE(file->readAll(), QByteArray("first"));
  }
};

QTEST_GUILESS_MAIN(PictureFileTest)
#include "PictureFileTest.moc"
