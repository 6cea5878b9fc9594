// Saving the settings when the world is against it: a folder the program may not write, a file
// system that is read-only or full, and the program killed at any moment of a save. The old
// settings must always survive whole, or the new ones be there whole.
//
// The cases that need their own view of the file system run in a child process with a mount
// namespace of its own (a user namespace too when not root), so nothing is ever mounted where the
// rest of the machine can see it. Where the kernel or the container refuses namespaces, the case
// is skipped and says why.
#include "base/RuntimeError.h"
#include "settings/AtomicFileWriter.h"
#include "settings/SettingsFile.h"
#include "support/TempAppFolder.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using lullet::AtomicFileWriter;
using lullet::RuntimeError;
using lullet::SettingsFile;
using lullet::SettingsState;
using lullet::test::TempAppFolder;

namespace {

const QString kName = QStringLiteral("Options.dat");

SettingsState settings(const char* protectedMode, int restFor, int restAfter) {
  SettingsState state;
  state.ProtectedMode = QString::fromLatin1(protectedMode);
  state.RestForMinutes = static_cast<lullet::Int16>(restFor);
  state.RestAfterMinutes = static_cast<lullet::Int16>(restAfter);
  return state;
}

// What a child saw of a save.
struct Outcome {
  QString skipped;  // why the case could not be set up; empty when it ran
  int error = 0;    // the RuntimeError's number, 0 when the save worked
  QString description;
  QByteArray fileAfter;       // Options.dat after the save
  QStringList entries;        // the folder after the save
  QByteArray fileAfterRetry;  // after making room and saving again (full disk only)
};

QDataStream& operator<<(QDataStream& out, const Outcome& o) {
  return out << o.skipped << o.error << o.description << o.fileAfter << o.entries
             << o.fileAfterRetry;
}
QDataStream& operator>>(QDataStream& in, Outcome& o) {
  return in >> o.skipped >> o.error >> o.description >> o.fileAfter >> o.entries >>
         o.fileAfterRetry;
}

bool writeText(const char* path, const QByteArray& text) {
  const int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
  ::close(fd);
  return ok;
}

// A mount namespace of this process's own, private all the way down; under a user namespace when
// not root. Returns why it could not be had, or an empty text.
QString privateMountNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return QStringLiteral("unshare(CLONE_NEWNS): %1").arg(errno);
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return QStringLiteral("unshare(CLONE_NEWUSER | CLONE_NEWNS): %1")
          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    writeText("/proc/self/setgroups", "deny");
    if (!writeText("/proc/self/uid_map", QByteArray::number(uid).prepend("0 ") + " 1") ||
        !writeText("/proc/self/gid_map", QByteArray::number(gid).prepend("0 ") + " 1")) {
      return QStringLiteral("cannot map the user into its namespace");
    }
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return QStringLiteral("cannot make the mounts private: %1")
        .arg(QString::fromLocal8Bit(std::strerror(errno)));
  }
  return QString();
}

QString mountTmpfs(const QString& folder, const char* options) {
  if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options) != 0) {
    return QStringLiteral("mount -t tmpfs -o %1: %2")
        .arg(QString::fromLatin1(options), QString::fromLocal8Bit(std::strerror(errno)));
  }
  return QString();
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Saves `state` into `folder` and records what happened.
void saveInto(const QString& folder, SettingsState state, Outcome& outcome) {
  AtomicFileWriter writer;
  SettingsFile file(lullet::settingsPath(folder), writer);
  try {
    file.SaveSettings(state);
  } catch (const RuntimeError& e) {
    outcome.error = e.number();
    outcome.description = e.description();
  }
  outcome.fileAfter = readFile(lullet::settingsPath(folder));
  outcome.entries = entriesOf(folder);
}

Outcome skippedBecause(const QString& why) {
  Outcome outcome;
  outcome.skipped = why;
  return outcome;
}

// Runs `body` in a child process and hands back the Outcome it filled in.
Outcome inChild(const std::function<void(Outcome&)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return skippedBecause(QStringLiteral("pipe() failed"));
  const pid_t pid = ::fork();
  if (pid < 0) return skippedBecause(QStringLiteral("fork() failed"));
  if (pid == 0) {
    ::close(fds[0]);
    Outcome outcome;
    try {
      body(outcome);
    } catch (const std::exception& e) {
      outcome.skipped =
          QStringLiteral("the child failed: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << outcome;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fds[1], data, static_cast<size_t>(left));
      if (n <= 0) break;
      data += n;
      left -= n;
    }
    ::_exit(0);  // never back into the test runner
  }
  ::close(fds[1]);
  QByteArray bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome outcome;
  QDataStream in(bytes);
  in >> outcome;
  if (bytes.isEmpty()) outcome.skipped = QStringLiteral("the child reported nothing");
  return outcome;
}

QByteArray savedBytes(SettingsState state) {
  TempAppFolder scratch;
  AtomicFileWriter writer;
  SettingsFile(lullet::settingsPath(scratch.path()), writer).SaveSettings(state);
  return scratch.readBytes(kName);
}

}  // namespace

class SettingsFaultTest : public QObject {
  Q_OBJECT

 private slots:
  // The settings stay as they were and the user is told the folder is not writable, whether the
  // folder's permissions or a read-only file system forbid the write.
  void unwritableFolderKeepsOldSettings_data() {
    QTest::addColumn<bool>("readOnlyFileSystem");
    QTest::newRow("folder without write permission") << false;
    QTest::newRow("read-only file system") << true;
  }
  void unwritableFolderKeepsOldSettings() {
    QFETCH(bool, readOnlyFileSystem);
    TempAppFolder folder;
    const QByteArray old = savedBytes(settings("True", 1, 30));
    const SettingsState wanted = settings("False", 5, 25);
    Outcome outcome;
    if (readOnlyFileSystem) {
      outcome = inChild([&](Outcome& o) {
        o.skipped = privateMountNamespace();
        if (o.skipped.isEmpty()) o.skipped = mountTmpfs(folder.path(), "size=64k");
        if (!o.skipped.isEmpty()) return;
        QFile file(folder.filePath(kName));
        if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size()) {
          o.skipped = QStringLiteral("cannot write the old settings");
          return;
        }
        file.close();
        if (::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs",
                    MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
          o.skipped = QStringLiteral("cannot remount the tmpfs read-only");
          return;
        }
        saveInto(folder.path(), wanted, o);
      });
    } else {
      QVERIFY(folder.writeBytes(kName, old));
      // Root writes into any folder, so the save runs as nobody then.
      QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                       QFile::ReadGroup | QFile::ExeGroup |
                                                       QFile::ReadOther | QFile::ExeOther));
      outcome = inChild([&](Outcome& o) {
        if (::geteuid() == 0) {
          const uid_t nobody = 65534;
          if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            o.skipped = QStringLiteral("cannot become nobody to test as a user");
            return;
          }
        }
        saveInto(folder.path(), wanted, o);
      });
      QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!outcome.skipped.isEmpty()) QSKIP(qPrintable(outcome.skipped));
    QCOMPARE(outcome.error, 70);
    QCOMPARE(outcome.description,
             QStringLiteral("The folder %1 is not writable: the settings could not be saved.")
                 .arg(folder.path()));
    QCOMPARE(outcome.fileAfter, old);
    QCOMPARE(outcome.entries, QStringList{kName});
  }

  // A full disk: the save fails saying so, the old file is whole and nothing half-written is
  // left; once there is room again the same save works.
  void fullDiskKeepsOldSettings() {
    TempAppFolder folder;
    const QByteArray old = savedBytes(settings("False", 1, 30));
    const SettingsState wanted = settings("True", 5, 25);
    const Outcome outcome = inChild([&](Outcome& o) {
      o.skipped = privateMountNamespace();
      if (o.skipped.isEmpty()) o.skipped = mountTmpfs(folder.path(), "size=64k");
      if (!o.skipped.isEmpty()) return;
      QFile file(folder.filePath(kName));
      if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size()) {
        o.skipped = QStringLiteral("cannot write the old settings");
        return;
      }
      file.close();
      // Fill every block that is left.
      const QByteArray fillerPath = QFile::encodeName(folder.filePath(QStringLiteral("filler")));
      const int fd = ::open(fillerPath.constData(), O_WRONLY | O_CREAT, 0644);
      const QByteArray block(4096, 'x');
      while (fd >= 0 && ::write(fd, block.constData(), block.size()) > 0) {
      }
      if (fd >= 0) {
        // A partial block may still fit; take that too.
        while (::write(fd, "x", 1) > 0) {
        }
        ::close(fd);
      }
      saveInto(folder.path(), wanted, o);
      ::unlink(fillerPath.constData());
      AtomicFileWriter writer;
      try {
        SettingsFile(lullet::settingsPath(folder.path()), writer)
            .SaveSettings(*new SettingsState(wanted));
      } catch (const RuntimeError&) {
      }
      o.fileAfterRetry = readFile(folder.filePath(kName));
      o.entries.removeAll(QStringLiteral("filler"));
    });
    if (!outcome.skipped.isEmpty()) QSKIP(qPrintable(outcome.skipped));
    QCOMPARE(outcome.error, 61);
    QVERIFY2(outcome.description.contains(QStringLiteral("The disk is full")),
             qPrintable(outcome.description));
    QCOMPARE(outcome.fileAfter, old);
    QCOMPARE(outcome.entries, QStringList{kName});
    QCOMPARE(outcome.fileAfterRetry, savedBytes(wanted));
  }

  // A child saves two different settings in turn, without end, and is killed with SIGKILL at a
  // random moment (seeded, so a failure can be replayed); then Options.dat is one of the two files
  // exactly, and it loads.
  void killedSaveLeavesOldOrNewFile() {
    TempAppFolder folder;
    SettingsState first = settings("True", 1, 30);
    first.Password = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
        "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g");
    const SettingsState second = settings("False", 5, 25);
    const QByteArray firstBytes = savedBytes(first);
    const QByteArray secondBytes = savedBytes(second);
    QVERIFY(firstBytes.size() != secondBytes.size());
    QVERIFY(folder.writeBytes(kName, firstBytes));
    const QString path = lullet::settingsPath(folder.path());

    constexpr unsigned kSeed = 20240611;
    std::mt19937 random(kSeed);
    // A save takes about a millisecond here (two fsyncs); the kills land all over it.
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    for (int round = 1; round <= 150; ++round) {
      const pid_t pid = ::fork();
      QVERIFY(pid >= 0);
      if (pid == 0) {
        AtomicFileWriter writer;
        SettingsFile file(path, writer);
        SettingsState states[] = {second, first};
        for (unsigned i = 0;; ++i) {
          try {
            file.SaveSettings(states[i % 2]);
          } catch (...) {
            ::_exit(1);
          }
        }
      }
      ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
      ::kill(pid, SIGKILL);
      int status = 0;
      QCOMPARE(::waitpid(pid, &status, 0), pid);
      QVERIFY2(WIFSIGNALED(status), "the saving child ended by itself");

      const QByteArray now = folder.readBytes(kName);
      if (now != firstBytes && now != secondBytes) {
        QFAIL(qPrintable(QStringLiteral("round %1 (seed %2): Options.dat holds %3 bytes: %4")
                             .arg(round)
                             .arg(kSeed)
                             .arg(now.size())
                             .arg(QString::fromLatin1(now.toPercentEncoding()))));
      }
      AtomicFileWriter writer;
      SettingsState loaded;
      SettingsFile(path, writer).LoadSettings(loaded);
      QCOMPARE(loaded.RestAfterMinutes, now == firstBytes ? 30 : 25);

      // A kill between creating the temporary file and renaming it leaves that file behind; the
      // settings do not depend on it. Clear it so the folder stays small over the rounds.
      for (const QString& entry : folder.entries()) {
        if (entry != kName) QFile::remove(folder.filePath(entry));
      }
    }
  }
};

QTEST_GUILESS_MAIN(SettingsFaultTest)
#include "SettingsFaultTest.moc"
