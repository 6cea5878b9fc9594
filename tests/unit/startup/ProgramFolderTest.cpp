// The program's own folder, whatever its name: the settings and the lock are found there.
#include "startup/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using lullet::programFolderOf;

class ProgramFolderTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  const QByteArray unusual = QFile::encodeName(dir.path()) + "/caf\xe9";

 private slots:
  // The folder the string can't name is one the temporary folder can't remove.
  void cleanupTestCase() {
    ::unlink((unusual + "/Options.dat").constData());
    ::rmdir(unusual.constData());
  }

  void anOrdinaryNameIsTheFolder_data() {
    QTest::addColumn<QByteArray>("exe");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << QByteArray("/opt/Lullet/lullet") << "/opt/Lullet";
    QTest::newRow("root") << QByteArray("/lullet") << "/";
    QTest::newRow("UTF-8") << QByteArray("/home/zo\xc3\xab/Lullet/lullet") << "/home/zoë/Lullet";
    QTest::newRow("newline") << QByteArray("/a\nb/lullet") << "/a\nb";
    QTest::newRow("no folder") << QByteArray("lullet") << QString();
  }
  void anOrdinaryNameIsTheFolder() {
    QFETCH(QByteArray, exe);
    QFETCH(QString, folder);
    QCOMPARE(programFolderOf(exe), folder);
  }

  // A name that is not UTF-8 still gives a folder whose files open by name: the settings file
  // put there beforehand is the one found.
  void aNameThatIsNotUtf8IsStillTheFolder() {
    const QByteArray& folder = unusual;
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    QFile settings(QFile::decodeName(folder + "/Options.dat"));
    const QByteArray bytes = "\"True\"\r\n";
    {
      FILE* file = std::fopen((folder + "/Options.dat").constData(), "wb");
      QVERIFY(file);
      QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
      std::fclose(file);
    }
    QVERIFY(!settings.exists());  // the string names another folder

    const QString found = programFolderOf(folder + "/lullet");
    QVERIFY(!found.isEmpty());
    QFile there(found + QStringLiteral("/Options.dat"));
    QVERIFY2(there.open(QIODevice::ReadOnly), qPrintable(found));
    QCOMPARE(there.readAll(), bytes);
  }

  void aFolderThatIsGoneIsNone() {
    QVERIFY(programFolderOf(QFile::encodeName(dir.path()) + "/gon\xe9/lullet").isEmpty());
  }

  void theRunningProgramsFolder() {
    QCOMPARE(lullet::programFolder(), QCoreApplication::applicationDirPath());
  }
};

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "ProgramFolderTest.moc"
