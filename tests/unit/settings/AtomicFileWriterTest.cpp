#include "base/RuntimeError.h"
#include "settings/AtomicFileWriter.h"
#include "settings/SettingsFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempAppFolder.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

using lullet::AtomicFileWriter;
using lullet::RuntimeError;
using lullet::test::FileSizeLimit;
using lullet::test::TempAppFolder;

namespace {

const QString kName = QStringLiteral("Options.dat");

// Watches a folder for changed attributes (chmod, chown) of the files in it.
class InotifyWatch {
 public:
  explicit InotifyWatch(const QString& folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_ATTRIB);
  }
  ~InotifyWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  InotifyWatch(const InotifyWatch&) = delete;
  InotifyWatch& operator=(const InotifyWatch&) = delete;

  bool isValid() const { return fd_ >= 0; }

  // The names of the files whose attributes changed since the watch began.
  QStringList namesWithChangedAttributes() const {
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0) names.append(QFile::decodeName(event->name));
        at += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }

 private:
  int fd_ = -1;
};

class UmaskGuard {
 public:
  explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(previous_); }
  UmaskGuard(const UmaskGuard&) = delete;
  UmaskGuard& operator=(const UmaskGuard&) = delete;

 private:
  mode_t previous_;
};

// Runs `f`; the RuntimeError it threw, if any.
template <typename F>
std::optional<RuntimeError> failureOf(F f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace

class AtomicFileWriterTest : public QObject {
  Q_OBJECT

 private slots:
  // The write fails after some bytes are out: the old settings must survive whole.
  void failedSaveKeepsOldFile() {
    TempAppFolder folder;
    const QByteArray old("70*97*108*115*101*\r\n\r\n49*\r\n51*48*\r\n");
    QVERIFY(folder.writeBytes(kName, old));
    AtomicFileWriter writer;
    lullet::SettingsFile file(lullet::settingsPath(folder.path()), writer);
    lullet::SettingsState state;
    state.ProtectedMode = QStringLiteral("True");
    state.RestForMinutes = 5;
    state.RestAfterMinutes = 25;

    bool limited = false;
    std::optional<RuntimeError> failure;
    {
      // Nothing but the save runs under the limit, so the test log is never cut short by it.
      const FileSizeLimit limit(8);
      limited = limit.applied();
      failure = failureOf([&] { file.SaveSettings(state); });
    }
    QVERIFY(limited);
    QVERIFY(failure.has_value());
    QCOMPARE(failure->number(), 61);
    QVERIFY2(failure->description().contains(QStringLiteral("disk is full")),
             qPrintable(failure->description()));
    QCOMPARE(folder.readBytes(kName), old);
    QCOMPARE(folder.entries(), QStringList{kName});
  }

  void missingFolderCreatesNothing() {
    TempAppFolder folder;
    const QString missing = folder.filePath(QStringLiteral("missing"));
    AtomicFileWriter writer;
    const auto failure = failureOf([&] { writer.writeFile(missing + u'/' + kName, "49*\r\n"); });
    QVERIFY(failure.has_value());
    QCOMPARE(failure->number(), 76);
    QCOMPARE(failure->description(),
             QStringLiteral("The folder %1 does not exist: the settings could not be saved.")
                 .arg(missing));
    QVERIFY(folder.entries().isEmpty());
  }

  void unwritableFolderIsReported() {
    if (::geteuid() == 0) QSKIP("root writes into any folder");
    TempAppFolder folder;
    QVERIFY(folder.writeBytes(kName, "old"));
    QFile::Permissions writable = QFile::permissions(folder.path());
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    AtomicFileWriter writer;
    const auto failure = failureOf([&] { writer.writeFile(folder.filePath(kName), "new"); });
    QVERIFY(QFile::setPermissions(folder.path(), writable));
    QVERIFY(failure.has_value());
    QCOMPARE(failure->number(), 70);
    QCOMPARE(failure->description(),
             QStringLiteral("The folder %1 is not writable: the settings could not be saved.")
                 .arg(folder.path()));
    QCOMPARE(folder.readBytes(kName), QByteArray("old"));
    QCOMPARE(folder.entries(), QStringList{kName});
  }

  // A save killed half-way leaves its temporary file; the next good save clears such leftovers,
  // but only ones old enough not to belong to a save still running, and nothing else.
  void goodSaveRemovesStaleTemporaries() {
    TempAppFolder folder;
    const QStringList names = {"Options.dat.Ab12Cd",   "Options.dat.Xy34Zw", "Options.dat.bak",
                               "Options.dat.toolong1", "Other.dat.Qw12Er",   "Options.dat.Ab-2Cd",
                               "options.dat.Ab12Cd",   "Options.datXAb12Cd"};
    for (const QString& name : names) QVERIFY(folder.writeBytes(name, "leftover"));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
    for (const char* name :
         {"Options.dat.Ab12Cd", "Options.dat.bak", "Options.dat.toolong1", "Other.dat.Qw12Er",
          "Options.dat.Ab-2Cd", "options.dat.Ab12Cd", "Options.datXAb12Cd"}) {
      QFile file(folder.filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    AtomicFileWriter writer;
    writer.writeFile(folder.filePath(kName), "49*\r\n");
    QCOMPARE(folder.entries(),
             (QStringList{"Options.dat", "Options.dat.Ab-2Cd", "Options.dat.Xy34Zw",
                          "Options.dat.bak", "Options.dat.toolong1", "Options.datXAb12Cd",
                          "Other.dat.Qw12Er", "options.dat.Ab12Cd"}));
  }

  // The settings hold the password's hash, so only their owner may read them: whatever the umask,
  // for a new file and for one that replaces a readable older file.
  void savedFileIsPrivate_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("replacing");
    for (const int mask : {0000, 0022, 0077}) {
      QTest::addRow("new file, umask %03o", mask) << mask << false;
      QTest::addRow("replacing a 0644 file, umask %03o", mask) << mask << true;
    }
  }
  void savedFileIsPrivate() {
    QFETCH(int, mask);
    QFETCH(bool, replacing);
    TempAppFolder folder;
    const QByteArray path = QFile::encodeName(folder.filePath(kName));
    if (replacing) {
      QVERIFY(folder.writeBytes(kName, "an older and longer content"));
      QCOMPARE(::chmod(path.constData(), 0644), 0);
    }
    const InotifyWatch watch(folder.path());
    QVERIFY(watch.isValid());
    {
      const UmaskGuard umaskGuard(static_cast<mode_t>(mask));
      AtomicFileWriter().writeFile(folder.filePath(kName), "new");
    }
    QCOMPARE(folder.readBytes(kName), QByteArray("new"));
    QCOMPARE(folder.entries(), QStringList{kName});
    struct stat info {};
    QCOMPARE(::stat(path.constData(), &info), 0);
    QCOMPARE(static_cast<int>(info.st_mode & 07777), 0600);
    // Had the temporary file been widened or narrowed after creation, it would have been readable
    // by others for a moment or the mode above would be the umask's: its mode must never change.
    const QStringList changed = watch.namesWithChangedAttributes();
    QVERIFY2(changed.filter(QStringLiteral("Options.dat.")).isEmpty(),
             qPrintable(changed.join(u' ')));
  }
};

QTEST_GUILESS_MAIN(AtomicFileWriterTest)
#include "AtomicFileWriterTest.moc"
