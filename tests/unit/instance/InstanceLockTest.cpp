// The lock that keeps a second program away from a folder: held while its holder lives, gone when
// the holder is killed, never inherited by programs the holder starts.
#include "instance/InstanceLock.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using lullet::InstanceLock;
using lullet::LockResult;

namespace {

// A child process that takes the lock on a file and keeps it until it is killed; it dies with
// the test, whatever happens to the test.
class HolderProcess {
 public:
  explicit HolderProcess(const QString& path) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(ready[0]);
      InstanceLock lock;
      const char got = lock.tryAcquire({path}) == LockResult::Acquired ? 'y' : 'n';
      if (::write(ready[1], &got, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char got = 'n';
    if (pid_ > 0 && ::read(ready[0], &got, 1) == 1) holds_ = got == 'y';
    ::close(ready[0]);
  }
  HolderProcess(const HolderProcess&) = delete;
  HolderProcess& operator=(const HolderProcess&) = delete;
  ~HolderProcess() { kill(); }

  bool holds() const { return holds_; }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

}  // namespace

class InstanceLockTest : public QObject {
  Q_OBJECT

  std::unique_ptr<lullet::test::TempAppFolder> folder;
  QString lockFile() const { return folder->filePath(QStringLiteral(".lullet.lock")); }

 private slots:
  void init() { folder = std::make_unique<lullet::test::TempAppFolder>(); }

  void aSecondLockFailsWhileTheFirstIsHeld() {
    InstanceLock first;
    QCOMPARE(first.tryAcquire({lockFile()}), LockResult::Acquired);
    QVERIFY(first.isHeld());
    QCOMPARE(first.path(), lockFile());

    InstanceLock second;
    QCOMPARE(second.tryAcquire({lockFile()}), LockResult::Busy);
    QVERIFY(!second.isHeld());

    first.release();
    QCOMPARE(second.tryAcquire({lockFile()}), LockResult::Acquired);
  }

  void aLockHeldByAnotherProcessIsFreedWhenThatOneIsKilled() {
    HolderProcess holder(lockFile());
    QVERIFY(holder.holds());
    InstanceLock lock;
    QCOMPARE(lock.tryAcquire({lockFile()}), LockResult::Busy);

    holder.kill();
    QVERIFY(QFile::exists(lockFile()));  // the file stays; its lock does not
    QCOMPARE(lock.tryAcquire({lockFile()}), LockResult::Acquired);
  }

  void aLockFileWithoutAHolderDoesNotBlock() {
    QVERIFY(folder->writeBytes(QStringLiteral(".lullet.lock"), "4242\n"));
    InstanceLock lock;
    QCOMPARE(lock.tryAcquire({lockFile()}), LockResult::Acquired);
  }

  void aPlaceWhereNoFileCanBeMadeGivesWayToTheNext() {
    const QString nowhere = folder->filePath(QStringLiteral("missing/.lullet.lock"));
    const QString fallback = folder->filePath(QStringLiteral("fallback.lock"));
    InstanceLock first;
    QCOMPARE(first.tryAcquire({nowhere, fallback}), LockResult::Acquired);
    QCOMPARE(first.path(), fallback);
    InstanceLock second;
    QCOMPARE(second.tryAcquire({nowhere, fallback}), LockResult::Busy);
  }

  void aTakenPlaceDecidesEvenWhenALaterOneIsFree() {
    const QString fallback = folder->filePath(QStringLiteral("fallback.lock"));
    InstanceLock holder;
    QCOMPARE(holder.tryAcquire({lockFile()}), LockResult::Acquired);
    InstanceLock lock;
    QCOMPARE(lock.tryAcquire({lockFile(), fallback}), LockResult::Busy);
    QVERIFY(!QFile::exists(fallback));
  }

  // A link in a lock file's place, which another user of a shared folder could have put there,
  // is passed over: following it would make or lock a file wherever that user chose.
  void aLinkInALockPlaceIsNeverFollowed() {
    const QString target = folder->filePath(QStringLiteral("chosen-by-someone-else"));
    QVERIFY(QFile::link(target, lockFile()));
    const QString fallback = folder->filePath(QStringLiteral("fallback.lock"));
    InstanceLock lock;
    QCOMPARE(lock.tryAcquire({lockFile(), fallback}), LockResult::Acquired);
    QCOMPARE(lock.path(), fallback);
    QVERIFY(!QFile::exists(target));
  }

  void noPlaceAtAllIsSaidSo() {
    InstanceLock lock;
    QCOMPARE(lock.tryAcquire({folder->filePath(QStringLiteral("missing/a.lock")), QString()}),
             LockResult::NoLockFile);
    QVERIFY(!lock.isHeld());
  }

  void aProgramStartedByTheHolderDoesNotKeepTheLock() {
    InstanceLock holder;
    QCOMPARE(holder.tryAcquire({lockFile()}), LockResult::Acquired);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(child.waitForStarted());
    holder.release();

    InstanceLock next;
    const LockResult result = next.tryAcquire({lockFile()});
    child.kill();
    child.waitForFinished();
    QCOMPARE(result, LockResult::Acquired);
  }
};

QTEST_GUILESS_MAIN(InstanceLockTest)
#include "InstanceLockTest.moc"
