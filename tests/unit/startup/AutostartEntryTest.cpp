// The autostart entry: where it goes, what it says, and that removing it removes only it.
#include "startup/AutostartEntry.h"
#include "startup/MenuChoices.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace lullet;

namespace {

QString read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString line(const QString& text, const QString& key) {
  for (const QString& l : text.split(u'\n'))
    if (l.startsWith(key + u'=')) return l.mid(key.size() + 1);
  return QStringLiteral("<none>");
}

}  // namespace

class AutostartEntryTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QByteArray savedConfigHome;

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
  }
  void cleanup() { qputenv("XDG_CONFIG_HOME", savedConfigHome); }

  void foldersFollowXdgConfigHome_data() {
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/x/conf") << "/x/conf";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.config";
    QTest::newRow("relative, ignored") << QByteArray("conf") << QDir::homePath() + "/.config";
  }
  void foldersFollowXdgConfigHome() {
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    if (configHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", configHome);
    QCOMPARE(AutostartEntry::defaultFolder(), expected + "/autostart");
    QCOMPARE(MenuChoices::defaultPath(), expected + "/lullet/lullet.conf");
  }

  void writtenWholeAndNamingTheProgram() {
    const QString folder = dir.filePath(QStringLiteral("w/autostart"));
    const AutostartEntry entry(folder, QStringLiteral("/opt/Lullet/lullet"));
    QVERIFY(!entry.exists());
    QCOMPARE(entry.write(), QString());
    QVERIFY(entry.exists());
    QCOMPARE(entry.path(), folder + "/local.lullet.Lullet.desktop");
    const QString text = read(entry.path());
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QCOMPARE(line(text, "Type"), "Application");
    QCOMPARE(line(text, "Name"), "Lullet");
    QCOMPARE(line(text, "Exec"), "/opt/Lullet/lullet");
    QCOMPARE(line(text, "TryExec"), "/opt/Lullet/lullet");
    QCOMPARE(line(text, "Icon"), "local.lullet.Lullet");
    QVERIFY(!text.contains(u'@'));
    // Nothing else lands in the folder, such as a temporary file.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"local.lullet.Lullet.desktop"});
    // Written again over a hand-edited copy: the entry as the program makes it.
    QFile::remove(entry.path());
    QFile edited(entry.path());
    QVERIFY(edited.open(QIODevice::WriteOnly));
    edited.write("[Desktop Entry]\nExec=old\n");
    edited.close();
    QCOMPARE(entry.write(), QString());
    QCOMPARE(read(entry.path()), text);
  }

  void aPathWithSpacesIsQuoted() {
    const AutostartEntry entry(dir.filePath(QStringLiteral("q")),
                               QStringLiteral("/my apps/lullet"));
    QCOMPARE(entry.write(), QString());
    QCOMPARE(line(read(entry.path()), "Exec"), "\"/my apps/lullet\"");
    QCOMPARE(line(read(entry.path()), "TryExec"), "/my apps/lullet");
  }

  void execQuoting_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/home/a/Lullet-1.0/lullet"
                           << "/home/a/Lullet-1.0/lullet";
    QTest::newRow("space") << "/a b/lullet"
                           << "\"/a b/lullet\"";
    QTest::newRow("quote") << "/a\"b/lullet"
                           << "\"/a\\\\\"b/lullet\"";
    QTest::newRow("dollar, backtick") << "/a$`b/lullet"
                                      << "\"/a\\\\$\\\\`b/lullet\"";
    QTest::newRow("backslash") << "/a\\b/lullet"
                               << "\"/a\\\\\\\\b/lullet\"";
    QTest::newRow("percent") << "/100%/lullet"
                             << "\"/100%%/lullet\"";
    QTest::newRow("non-ASCII") << "/home/zoë/lullet"
                               << "\"/home/zoë/lullet\"";
  }
  void execQuoting() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(desktopEntryExec(program), exec);
  }

  void removedAloneAndOnlyWhenItIsAFile() {
    const QString folder = dir.filePath(QStringLiteral("r"));
    const AutostartEntry entry(folder, QStringLiteral("/opt/lullet"));
    QCOMPARE(entry.remove(), QString());  // not there: nothing to do
    QCOMPARE(entry.write(), QString());
    QFile other(folder + "/other.desktop");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QCOMPARE(entry.remove(), QString());
    QVERIFY(!entry.exists());
    QVERIFY(QFile::exists(folder + "/other.desktop"));

    QVERIFY(QDir(folder).mkdir(AutostartEntry::kFileName));
    QVERIFY(!entry.exists());
    QVERIFY(!entry.remove().isEmpty());
    QVERIFY(QFileInfo(entry.path()).isDir());
  }

  void aFolderThatCannotBeMadeIsReported() {
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const AutostartEntry entry(blocker.fileName() + "/autostart", QStringLiteral("/opt/lullet"));
    QVERIFY(!entry.write().isEmpty());
    QVERIFY(!entry.exists());
  }
};

QTEST_GUILESS_MAIN(AutostartEntryTest)
#include "AutostartEntryTest.moc"
