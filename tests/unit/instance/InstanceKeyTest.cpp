// Where the starts from one folder meet: one key per folder however it is named, the lock first in
// the folder itself, the socket in the user's runtime folder or a private folder of the user's.
#include "instance/InstanceKey.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using lullet::InstanceKey;
using lullet::instanceKeyFor;
using lullet::isPrivateFolder;
using lullet::privateFolderIn;

class InstanceKeyTest : public QObject {
  Q_OBJECT

  lullet::test::TempAppFolder scratch;
  QString app, runtime, own;

  static mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

 private slots:
  void initTestCase() {
    QDir root(scratch.path());
    QVERIFY(root.mkpath(QStringLiteral("app")) && root.mkpath(QStringLiteral("other")) &&
            root.mkpath(QStringLiteral("run")) && root.mkpath(QStringLiteral("own")));
    app = root.filePath(QStringLiteral("app"));
    runtime = root.filePath(QStringLiteral("run"));
    own = root.filePath(QStringLiteral("own"));
    QVERIFY(QFile::link(app, root.filePath(QStringLiteral("link"))));
  }

  void oneFolderHasOneKeyHoweverItIsNamed() {
    const InstanceKey key = instanceKeyFor(app, runtime, own);
    for (const QString& name : {scratch.filePath(QStringLiteral("link")),
                                scratch.filePath(QStringLiteral("other/../app")), app + '/'}) {
      const InstanceKey same = instanceKeyFor(name, runtime, own);
      QCOMPARE(same.lockFiles, key.lockFiles);
      QCOMPARE(same.socketName, key.socketName);
    }
  }

  // A folder whose name is no UTF-8 text is reached through a descriptor; two descriptors of it
  // are one folder, and its own lock file is made in it.
  void aFolderNamedInOtherBytesHasOneKeyAndItsOwnLock() {
    const QByteArray folder = QFile::encodeName(scratch.path()) + "/caf\xe9";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const int a = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int b = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(a >= 0 && b >= 0);
    const InstanceKey key = instanceKeyFor(QStringLiteral("/proc/self/fd/%1").arg(a), runtime, own);
    const InstanceKey same =
        instanceKeyFor(QStringLiteral("/proc/self/fd/%1").arg(b), runtime, own);
    QCOMPARE(same.socketName, key.socketName);
    QFile lock(key.lockFiles.first());
    const bool made = lock.open(QIODevice::WriteOnly);
    ::close(a);
    ::close(b);
    QVERIFY2(made, qPrintable(key.lockFiles.first()));
    lock.close();
    QCOMPARE(::unlink((folder + "/.lullet.lock").constData()), 0);
    QCOMPARE(::rmdir(folder.constData()), 0);
  }

  void differentFoldersHaveDifferentKeys() {
    const InstanceKey a = instanceKeyFor(app, runtime, own);
    const InstanceKey b = instanceKeyFor(scratch.filePath(QStringLiteral("other")), runtime, own);
    QVERIFY(a.socketName != b.socketName);
    for (int i = 0; i < a.lockFiles.size(); ++i) QVERIFY(a.lockFiles[i] != b.lockFiles[i]);
  }

  void theLockLivesInTheFolderFirstThenWithTheUser() {
    const InstanceKey key = instanceKeyFor(app, runtime, own);
    QCOMPARE(key.lockFiles.size(), 3);
    QCOMPARE(key.lockFiles[0], QDir(app).filePath(QStringLiteral(".lullet.lock")));
    QVERIFY(key.lockFiles[1].startsWith(runtime + QStringLiteral("/lullet-")));
    QVERIFY(key.lockFiles[2].startsWith(own + QStringLiteral("/lullet-")));
    QVERIFY(key.socketName.startsWith(runtime + QStringLiteral("/lullet-")));
    QVERIFY(key.socketName.endsWith(QStringLiteral(".socket")));
  }

  void withoutAUsableRuntimeFolderThePrivateFolderIsUsed_data() {
    QTest::addColumn<QString>("runtimeDir");
    QTest::newRow("unset") << QString();
    QTest::newRow("missing") << scratch.filePath(QStringLiteral("gone"));
    QTest::newRow("too long for a socket") << QString();  // made below
  }
  void withoutAUsableRuntimeFolderThePrivateFolderIsUsed() {
    QFETCH(QString, runtimeDir);
    if (QTest::currentDataTag() == QLatin1String("too long for a socket")) {
      runtimeDir = scratch.filePath(QString(100, 'r'));
      QVERIFY(QDir().mkpath(runtimeDir));
    }
    const InstanceKey key = instanceKeyFor(app, runtimeDir, own);
    QVERIFY(key.socketName.startsWith(own + QStringLiteral("/lullet-")));
    QVERIFY(key.socketName.endsWith(QStringLiteral(".socket")));
    QCOMPARE(key.lockFiles.first(), QDir(app).filePath(QStringLiteral(".lullet.lock")));
    QVERIFY(key.lockFiles.last().startsWith(own + QStringLiteral("/lullet-")));
  }

  // With neither a runtime nor a private folder there is only the program's folder's lock, and
  // no socket: the start still runs, it only can't be found by a later one.
  void withoutAnyFolderOfTheUsersThereIsNoSocket() {
    const InstanceKey key = instanceKeyFor(app, QString(), QString());
    QCOMPARE(key.lockFiles, QStringList{QDir(app).filePath(QStringLiteral(".lullet.lock"))});
    QVERIFY(key.socketName.isEmpty());
  }

  // The decision on what lstat says: only a real folder of the user's that nobody else may enter.
  void aPrivateFolderIsTheUsersAlone_data() {
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("expected");
    QTest::newRow("0700, the user's") << 1000u << uint(S_IFDIR | 0700) << true;
    QTest::newRow("another user's") << 1001u << uint(S_IFDIR | 0700) << false;
    QTest::newRow("root's") << 0u << uint(S_IFDIR | 0700) << false;
    QTest::newRow("readable by others") << 1000u << uint(S_IFDIR | 0755) << false;
    QTest::newRow("open to the group") << 1000u << uint(S_IFDIR | 0770) << false;
    QTest::newRow("open to all, sticky") << 1000u << uint(S_IFDIR | 01777) << false;
    QTest::newRow("a link") << 1000u << uint(S_IFLNK | 0777) << false;
    QTest::newRow("a file") << 1000u << uint(S_IFREG | 0600) << false;
  }
  void aPrivateFolderIsTheUsersAlone() {
    QFETCH(uint, owner);
    QFETCH(uint, mode);
    QFETCH(bool, expected);
    struct stat info {};
    info.st_uid = owner;
    info.st_mode = mode;
    QCOMPARE(isPrivateFolder(info, 1000), expected);
  }

  // The folder in the temporary folder is made when missing, for the user alone whatever the
  // umask, and taken again at the next start.
  void thePrivateFolderIsMadeForTheUserAlone() {
    lullet::test::TempAppFolder temp;
    const uint me = ::geteuid();
    const mode_t mask = ::umask(0);
    const QString made = privateFolderIn(temp.path(), me);
    ::umask(mask);
    QCOMPARE(made, temp.filePath(QStringLiteral("lullet-%1").arg(me)));
    QCOMPARE(modeOf(made), mode_t(0700));
    QCOMPARE(privateFolderIn(temp.path(), me), made);
  }

  // What another local user may have put there first is never used: a folder of theirs (faked
  // here by asking for another user's folder), a link to a folder, a file.
  void whatAnotherUserPutThereIsNotUsed_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("someone else's folder") << "owner";
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("a file") << "file";
  }
  void whatAnotherUserPutThereIsNotUsed() {
    QFETCH(QString, what);
    lullet::test::TempAppFolder temp;
    const uint me = ::geteuid();
    uint asked = me;
    const QString place = temp.filePath(QStringLiteral("lullet-%1").arg(me));
    if (what == QLatin1String("owner")) {
      // This user's folder is, to a user of another id, someone else's.
      QVERIFY(QDir().mkpath(place));
      QCOMPARE(::chmod(QFile::encodeName(place).constData(), 0700), 0);
      QCOMPARE(privateFolderIn(temp.path(), me), place);
      asked = me + 1;
      QVERIFY(QFile::rename(place, temp.filePath(QStringLiteral("lullet-%1").arg(asked))));
    } else if (what == QLatin1String("link")) {
      QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("elsewhere"))));
      QCOMPARE(
          ::chmod(QFile::encodeName(temp.filePath(QStringLiteral("elsewhere"))).constData(), 0700),
          0);
      QVERIFY(QFile::link(temp.filePath(QStringLiteral("elsewhere")), place));
    } else {
      QVERIFY(temp.writeBytes(QStringLiteral("lullet-%1").arg(me), "x"));
    }
    QVERIFY(privateFolderIn(temp.path(), asked).isEmpty());
  }

  // A folder of the user's own that a wide umask left readable is narrowed; one that others
  // could write may hold what they put there (a socket that answers for the user's program), and
  // is not used.
  void anOpenFolderOfTheUsersIsNarrowedOrRefused_data() {
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("used");
    QTest::newRow("0755") << 0755u << true;
    QTest::newRow("0750") << 0750u << true;
    QTest::newRow("0770") << 0770u << false;
    QTest::newRow("0777") << 0777u << false;
  }
  void anOpenFolderOfTheUsersIsNarrowedOrRefused() {
    QFETCH(uint, mode);
    QFETCH(bool, used);
    lullet::test::TempAppFolder temp;
    const uint me = ::geteuid();
    const QString place = temp.filePath(QStringLiteral("lullet-%1").arg(me));
    QVERIFY(QDir().mkpath(place));
    QCOMPARE(::chmod(QFile::encodeName(place).constData(), static_cast<mode_t>(mode)), 0);
    QCOMPARE(privateFolderIn(temp.path(), me), used ? place : QString());
    QCOMPARE(modeOf(place), used ? mode_t(0700) : static_cast<mode_t>(mode));
  }
};

QTEST_GUILESS_MAIN(InstanceKeyTest)
#include "InstanceKeyTest.moc"
