// A picture is read from the file it was loaded from, whatever is put at its path afterwards:
// another file, or a named pipe that would hold up whoever reads it.
#include "base/RuntimeError.h"
#include "picture/Picture.h"
#include "support/RewriteKeepingTimes.h"
#include "support/StuckFifo.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>

using namespace lullet;

namespace {

QImage plain(const QSize& size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The colour at the centre of what `picture` draws in a box of its own pixel size, drawing only
// `visible` of it when given.
QRgb drawnCentre(const Picture& picture, const QRectF& visible = QRectF()) {
  QImage canvas(picture.pixelSize(), QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  picture.draw(painter, QRectF(canvas.rect()), visible);
  painter.end();
  return canvas.pixel(canvas.width() / 2, canvas.height() / 2);
}

int errorNumberOf(const QString& path) {
  try {
    Picture::LoadPicture(path);
    return 0;
  } catch (const RuntimeError& e) {
    return e.number();
  }
}

bool near(QRgb got, QRgb want) {
  return qAbs(qRed(got) - qRed(want)) < 8 && qAbs(qGreen(got) - qGreen(want)) < 8 &&
         qAbs(qBlue(got) - qBlue(want)) < 8;
}

}  // namespace

class PictureSwapTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;

 private slots:
  // Loaded, then its path given to a pipe: every way of showing it still reads the loaded file,
  // and none waits on the pipe.
  void pipeSwappedInAfterLoading_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("use");
    for (const char* file : {"photo.jpg", "photo.bmp", "photo.png"}) {
      for (const char* use : {"draw", "draw visible part", "decode ahead", "cut"}) {
        QTest::addRow("%s, %s", file, use) << file << use;
      }
    }
  }
  void pipeSwappedInAfterLoading() {
    QFETCH(QString, file);
    QFETCH(QString, use);
    const QString path = folder.filePath(file);
    QVERIFY(plain(QSize(64, 48), Qt::red).save(path));
    const Picture picture = Picture::LoadPicture(path);
    QVERIFY(::rename(QFile::encodeName(path).constData(),
                     QFile::encodeName(path + QStringLiteral(".away")).constData()) == 0);
    const test::StuckFifo fifo(path);
    QVERIFY(fifo.made());

    QRgb shown = 0;
    const bool unfed = fifo.finishesUnfed([&] {
      if (use == "draw") shown = drawnCentre(picture);
      if (use == "draw visible part") shown = drawnCentre(picture, QRectF(16, 12, 32, 24));
      if (use == "decode ahead") {
        picture.decodeAhead(QRect(QPoint(0, 0), picture.pixelSize()));
        shown = drawnCentre(picture, QRectF(0, 0, 64, 48));
      }
      if (use == "cut") shown = picture.pixelsCutTo(QSize(64, 48)).pixel(32, 24);
    });
    QVERIFY2(unfed, "showing the picture waited on the pipe put at its path");
    QVERIFY2(near(shown, qRgb(255, 0, 0)), qPrintable(QString::number(shown, 16)));
  }

  // Another picture put at the path after loading: the loaded one is what shows.
  void fileReplacedAfterLoading() {
    const QString path = folder.filePath(QStringLiteral("swap.bmp"));
    QVERIFY(plain(QSize(40, 30), Qt::red).save(path));
    const Picture picture = Picture::LoadPicture(path);
    const QString other = folder.filePath(QStringLiteral("other.bmp"));
    QVERIFY(plain(QSize(40, 30), Qt::blue).save(other));
    QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) ==
            0);
    QVERIFY(near(drawnCentre(picture), qRgb(255, 0, 0)));
  }

  // Whether two loadings read the same file as it was: told apart even when a new file, or new
  // content, keeps the size and the modification time.
  void sameFileAs_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("untouched") << "";
    QTest::newRow("rewritten, times put back") << "rewrite";
    QTest::newRow("another file put there, times copied") << "replace";
  }
  void sameFileAs() {
    QFETCH(QString, change);
    const QString path = folder.filePath(QStringLiteral("same.bmp"));
    QVERIFY(plain(QSize(40, 30), Qt::red).save(path));
    const Picture first = Picture::LoadPicture(path);
    QVERIFY(first.sameFileAs(first));
    const qint64 sizeBefore = QFileInfo(path).size();
    const QDateTime modifiedBefore = QFileInfo(path).lastModified();
    const QString other = folder.filePath(QStringLiteral("same-other.bmp"));
    QVERIFY(plain(QSize(40, 30), Qt::blue).save(other));
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    const QByteArray blue = otherFile.readAll();
    otherFile.close();
    if (change == "rewrite") QVERIFY(test::RewriteKeepingTimes(path, blue));
    if (change == "replace") {
      struct stat st {};
      QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0) == 0);
      QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) ==
              0);
    }
    const Picture second = Picture::LoadPicture(path);
    // What a look at the size and modification time alone would take for the same file.
    QCOMPARE(QFileInfo(path).size(), sizeBefore);
    QCOMPARE(QFileInfo(path).lastModified(), modifiedBefore);
    QCOMPARE(second.sameFileAs(first), change.isEmpty());
    QCOMPARE(first.sameFileAs(second), change.isEmpty());
    QVERIFY(!Picture().sameFileAs(Picture()));
  }

  // A pipe where a picture is looked for is no picture, and is refused at once.
  void pipeIsNoPicture_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("jpg") << "pipe.jpg";
    QTest::newRow("bmp") << "pipe.bmp";
    QTest::newRow("wmf") << "pipe.wmf";
  }
  void pipeIsNoPicture() {
    QFETCH(QString, file);
    const test::StuckFifo fifo(folder.filePath(file));
    QVERIFY(fifo.made());
    int error = 0;
    QVERIFY(fifo.finishesUnfed([&] { error = errorNumberOf(folder.filePath(file)); }));
    QCOMPARE(error, err::InvalidPicture);
  }
};

QTEST_GUILESS_MAIN(PictureSwapTest)
#include "PictureSwapTest.moc"
