// Where the starts from one folder meet: one key per folder however it is named, the lock first in
// the folder itself, the socket in the user's runtime folder.
#include "platform/InstanceKey.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using lullet::InstanceKey;
using lullet::instanceKeyFor;

class InstanceKeyTest : public QObject {
  Q_OBJECT

  lullet::test::TempAppFolder scratch;
  // Set once in initTestCase and read by the tests after it: the program folder, the runtime
  // folder and the temporary folder.
  QString app, runtime, temp;

 private slots:
  void initTestCase() {
    QDir root(scratch.path());
    // The folders must really exist: the path "other/../app" below leads through "other", and the
    // link needs its target.
    QVERIFY(root.mkpath(QStringLiteral("app")) && root.mkpath(QStringLiteral("other")) &&
            root.mkpath(QStringLiteral("run")) && root.mkpath(QStringLiteral("tmp")));
    app = root.filePath(QStringLiteral("app"));
    runtime = root.filePath(QStringLiteral("run"));
    temp = root.filePath(QStringLiteral("tmp"));
    QVERIFY(QFile::link(app, root.filePath(QStringLiteral("link"))));
  }

  void oneFolderHasOneKeyHoweverItIsNamed() {
    const InstanceKey key = instanceKeyFor(app, runtime, temp, 1000);
    // Three other names for the same folder: through a symbolic link, through a parent step and
    // with a slash at the end. A key built from the text of the path would differ for each.
    for (const QString& name : {scratch.filePath(QStringLiteral("link")),
                                scratch.filePath(QStringLiteral("other/../app")), app + '/'}) {
      const InstanceKey same = instanceKeyFor(name, runtime, temp, 1000);
      QCOMPARE(same.lockFiles, key.lockFiles);
      QCOMPARE(same.socketName, key.socketName);
    }
  }

  void differentFoldersHaveDifferentKeys() {
    const InstanceKey a = instanceKeyFor(app, runtime, temp, 1000);
    const InstanceKey b =
        instanceKeyFor(scratch.filePath(QStringLiteral("other")), runtime, temp, 1000);
    QVERIFY(a.socketName != b.socketName);
    // The lock names outside the program folder must differ too, since the starts from both
    // folders share the runtime and temporary folders.
    for (int i = 0; i < a.lockFiles.size(); ++i) QVERIFY(a.lockFiles[i] != b.lockFiles[i]);
  }

  void theLockLivesInTheFolderFirstThenWithTheUser() {
    const InstanceKey key = instanceKeyFor(app, runtime, temp, 1000);
    // The order matters: the program folder's own lock comes first, then the runtime folder's,
    // then the temporary folder's.
    QCOMPARE(key.lockFiles.size(), 3);
    QCOMPARE(key.lockFiles[0], QDir(app).filePath(QStringLiteral(".lullet.lock")));
    QVERIFY(key.lockFiles[1].startsWith(runtime + QStringLiteral("/lullet-")));
    // Only the names in the temporary folder are expected to begin with the user's number, here
    // 1000.
    QVERIFY(key.lockFiles[2].startsWith(temp + QStringLiteral("/lullet-1000-")));
    QVERIFY(key.socketName.startsWith(runtime + QStringLiteral("/lullet-")));
    QVERIFY(key.socketName.endsWith(QStringLiteral(".socket")));
  }

  void withoutAUsableRuntimeFolderTheNamesCarryTheUser_data() {
    QTest::addColumn<QString>("runtimeDir");
    QTest::newRow("unset") << QString();
    QTest::newRow("missing") << scratch.filePath(QStringLiteral("gone"));
    QTest::newRow("too long for a socket") << QString();  // made below
  }
  void withoutAUsableRuntimeFolderTheNamesCarryTheUser() {
    QFETCH(QString, runtimeDir);
    if (QTest::currentDataTag() == QLatin1String("too long for a socket")) {
      // The folder exists, so only its length rules it out: 100 letters, plus 8 for "/lullet-" and
      // 7 for ".socket", make 115 bytes, already over the 108 that Linux allows a socket path,
      // before the scratch folder is counted.
      runtimeDir = scratch.filePath(QString(100, 'r'));
      QVERIFY(QDir().mkpath(runtimeDir));
    }
    const InstanceKey key = instanceKeyFor(app, runtimeDir, temp, 1000);
    QVERIFY(key.socketName.startsWith(temp + QStringLiteral("/lullet-1000-")));
    QVERIFY(key.socketName.endsWith(QStringLiteral(".socket")));
    // Just the first and last locks are checked, which leaves open how many there are without a
    // runtime folder.
    QCOMPARE(key.lockFiles.first(), QDir(app).filePath(QStringLiteral(".lullet.lock")));
    QVERIFY(key.lockFiles.last().startsWith(temp + QStringLiteral("/lullet-1000-")));
    // Users 1000 and 1001 starting from one folder must not meet on the same socket.
    QVERIFY(instanceKeyFor(app, runtimeDir, temp, 1001).socketName != key.socketName);
  }
};

QTEST_GUILESS_MAIN(InstanceKeyTest)
#include "InstanceKeyTest.moc"
