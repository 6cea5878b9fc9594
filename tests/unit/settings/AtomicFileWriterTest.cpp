#include "platform/RuntimeError.h"
#include "settings/AtomicFileWriter.h"
#include "settings/SettingsFile.h"
#include "support/TempAppFolder.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <optional>

using lullet::AtomicFileWriter;
using lullet::RuntimeError;
using lullet::test::TempAppFolder;

namespace {

const QString kName = QStringLiteral("Options.dat");

// Lowers the file size limit for this process, so writing beyond `bytes` fails with EFBIG
// whatever the user's privileges. SIGXFSZ is ignored meanwhile; otherwise it would end the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    applied_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    if (applied_) ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool applied() const { return applied_; }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  bool applied_ = false;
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
    lullet::AppState state;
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
    const QStringList names = {"Options.dat.Ab12Cd", "Options.dat.Xy34Zw", "Options.dat.bak",
                               "Options.dat.toolong1", "Other.dat.Qw12Er"};
    for (const QString& name : names) QVERIFY(folder.writeBytes(name, "leftover"));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
    for (const char* name :
         {"Options.dat.Ab12Cd", "Options.dat.bak", "Options.dat.toolong1", "Other.dat.Qw12Er"}) {
      QFile file(folder.filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    AtomicFileWriter writer;
    writer.writeFile(folder.filePath(kName), "49*\r\n");
    QCOMPARE(folder.entries(), (QStringList{"Options.dat", "Options.dat.Xy34Zw", "Options.dat.bak",
                                            "Options.dat.toolong1", "Other.dat.Qw12Er"}));
  }

  void replacesFileWithUsualPermissions_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::addRow("umask 022") << 0022 << 0644;
    QTest::addRow("umask 077") << 0077 << 0600;
    QTest::addRow("umask 002") << 0002 << 0664;
  }
  void replacesFileWithUsualPermissions() {
    QFETCH(int, mask);
    QFETCH(int, mode);
    TempAppFolder folder;
    QVERIFY(folder.writeBytes(kName, "an older and longer content"));
    {
      const UmaskGuard umaskGuard(static_cast<mode_t>(mask));
      AtomicFileWriter().writeFile(folder.filePath(kName), "new");
    }
    QCOMPARE(folder.readBytes(kName), QByteArray("new"));
    QCOMPARE(folder.entries(), QStringList{kName});
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(folder.filePath(kName)).constData(), &info), 0);
    QCOMPARE(static_cast<int>(info.st_mode & 07777), mode);
  }
};

QTEST_GUILESS_MAIN(AtomicFileWriterTest)
#include "AtomicFileWriterTest.moc"
