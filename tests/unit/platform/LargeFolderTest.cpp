// The file lists on a program folder of 10,000 files: every matching file is listed, in order,
// and can be selected.
#include "platform/FileListBox.h"
#include "support/TempAppFolder.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace lullet;

class LargeFolderTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;

 private slots:
  void initTestCase() {
    const char* suffixes[] = {".jpg", ".wav", ".txt", ".GIF"};
    for (int i = 0; i < 10000; ++i) {
      // The suffixes take turns, so each gets 10000 / 4 = 2500 files: number 0 is a .jpg, 1 a
      // .wav, 2 a .txt, 3 a .GIF, 4 a .jpg again.
      QFile file(folder.filePath(QStringLiteral("Picture %1%2").arg(i).arg(suffixes[i % 4])));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
  }

  void listsEveryMatchingFileInOrder_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("count");
    // 2500 .jpg and 2500 .GIF files; the capitals must match the pattern's "*.gif", or the count
    // would be 2500.
    QTest::newRow("pictures") << "*.jpg;*.bmp;*.wmf;*.gif" << 5000;
    QTest::newRow("sounds") << "*.wav" << 2500;
  }
  void listsEveryMatchingFileInOrder() {
    QFETCH(QString, pattern);
    QFETCH(int, count);
    FileListBox list;
    list.setPattern(pattern);
    list.setPath(folder.path());
    QCOMPARE(list.ListCount(), count);
    for (int i = 1; i < list.ListCount(); ++i) {
      // Zero counts as a failure too, so a name listed twice is caught as well as a wrong order.
      if (list.List(i - 1).compare(list.List(i), Qt::CaseInsensitive) >= 0) {
        QFAIL(
            qPrintable(QStringLiteral("\"%1\" before \"%2\"").arg(list.List(i - 1), list.List(i))));
      }
    }
    // The last entry, whose index is one less than the count.
    list.setListIndex(count - 1);
    QCOMPARE(list.FileName(), list.List(count - 1));
  }
};

QTEST_MAIN(LargeFolderTest)
#include "LargeFolderTest.moc"
