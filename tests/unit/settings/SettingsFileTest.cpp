#include "base/RuntimeError.h"
#include "settings/AtomicFileWriter.h"
#include "settings/FieldCodec.h"
#include "settings/Password.h"
#include "settings/SettingsFile.h"
#include "support/SettingsLines.h"
#include "support/TempAppFolder.h"

#include <QRandomGenerator>
#include <QtTest>

#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using lullet::RuntimeError;
using lullet::SettingsFile;
using lullet::SettingsState;

namespace {

constexpr int kOk = 0;
constexpr int kOverflow = 6;
constexpr int kFileNotFound = 53;
constexpr int kInputPastEnd = 62;
constexpr int kNoFolder = -100;

QByteArray enc(const QString& text) { return lullet::EncodeField(text).toLatin1(); }

// A file of the given setting texts, each line encoded and ended by CR LF.
QByteArray fileOf(const QStringList& texts) {
  QByteArray bytes;
  for (const QString& text : texts) bytes += enc(text) + "\r\n";
  return bytes;
}

// Values no load would produce, so a test sees which settings a load has set.
SettingsState untouchedState() {
  SettingsState state;
  state.ProtectedMode = QStringLiteral("untouched");
  state.Password = QStringLiteral("untouched");
  state.RestForMinutes = 99;
  state.RestAfterMinutes = 99;
  return state;
}

// Records the writes instead of doing them.
class RecordingWriter : public lullet::FileWriter {
 public:
  void writeFile(const QString& path, const QByteArray& bytes) override {
    writes.append({path, bytes});
  }
  QList<QPair<QString, QByteArray>> writes;
};

// Refuses every write, as a full disk would.
class FailingWriter : public lullet::FileWriter {
 public:
  static inline const QString kWhy = QStringLiteral("The disk is full: nothing could be saved.");
  void writeFile(const QString&, const QByteArray&) override {
    ++attempts;
    throw RuntimeError(lullet::err::DiskFull, kWhy);
  }
  int attempts = 0;
};

}  // namespace

class SettingsFileTest : public QObject {
  Q_OBJECT

 private:
  lullet::AtomicFileWriter writer_;
  QString storedPassword_;  // the stored form of "pw"

  // Loads `bytes` as Options.dat into `state`; the RuntimeError number, kOk, or kNoFolder when the
  // file could not even be set up.
  int load(const QByteArray& bytes, SettingsState& state) {
    lullet::test::TempAppFolder folder;
    if (!folder.writeBytes(QStringLiteral("Options.dat"), bytes)) return kNoFolder;
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    try {
      file.LoadSettings(state);
      return kOk;
    } catch (const RuntimeError& e) {
      return e.number();
    }
  }

 private slots:
  void initTestCase() {
    SettingsState state;
    lullet::SetPassword(state, QStringLiteral("pw"));
    storedPassword_ = state.Password;
  }

  void settingsPathJoinsOnce() {
    QCOMPARE(lullet::settingsPath(QStringLiteral("/opt/lullet")),
             QStringLiteral("/opt/lullet/Options.dat"));
    QCOMPARE(lullet::settingsPath(QStringLiteral("/")), QStringLiteral("/Options.dat"));
  }

  void saveWritesWorkedExample() {
    lullet::test::TempAppFolder folder;
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    SettingsState state;
    state.ProtectedMode = QStringLiteral("False");
    state.RestForMinutes = 1;
    state.RestAfterMinutes = 30;
    file.SaveSettings(state);
    QCOMPARE(folder.readBytes(QStringLiteral("Options.dat")),
             QByteArray("70*97*108*115*101*\r\n\r\n49*\r\n51*48*\r\n"));
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("Options.dat")});
    QCOMPARE(state.CodecResult, QStringLiteral("51*48*"));
  }

  // One write of the whole file is what makes a save all or nothing.
  void saveIsOneWrite() {
    RecordingWriter recorder;
    SettingsFile file(QStringLiteral("/somewhere/Options.dat"), recorder);
    SettingsState state;
    state.ProtectedMode = QStringLiteral("True");
    state.RestForMinutes = -5;
    state.RestAfterMinutes = 0;
    file.SaveSettings(state);
    QCOMPARE(recorder.writes.size(), 1);
    QCOMPARE(recorder.writes[0].first, QStringLiteral("/somewhere/Options.dat"));
    QCOMPARE(recorder.writes[0].second, QByteArray("84*114*117*101*\r\n\r\n45*53*\r\n48*\r\n"));
  }

  void saveThenLoadGivesSameSettings() {
    lullet::test::TempAppFolder folder;
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    SettingsState saved;
    saved.ProtectedMode = QStringLiteral("True");
    lullet::SetPassword(saved, QStringLiteral("s3cret Pass"));
    saved.RestForMinutes = 7;
    saved.RestAfterMinutes = 42;
    file.SaveSettings(saved);

    SettingsState loaded;
    file.LoadSettings(loaded);
    QCOMPARE(loaded.ProtectedMode, saved.ProtectedMode);
    QCOMPARE(loaded.Password, saved.Password);
    QCOMPARE(loaded.RestForMinutes, saved.RestForMinutes);
    QCOMPARE(loaded.RestAfterMinutes, saved.RestAfterMinutes);
    QVERIFY(lullet::PasswordMatches(loaded, QStringLiteral("s3cret Pass")));
    for (const QString& other :
         {QStringLiteral("s3cret pass"), QString(), QStringLiteral("s3cret Pass ")}) {
      QVERIFY2(!lullet::PasswordMatches(loaded, other), qPrintable(other));
    }
  }

  // A hand-edited hash that would make every password check take gigabytes is refused with the
  // file, so start-up treats it as a first run instead of hanging or running out of memory.
  void overlyCostlyStoredPasswordIsRefused() {
    QString costly = storedPassword_;
    QVERIFY(costly.contains(QStringLiteral("m=65536,")));
    costly.replace(QStringLiteral("m=65536,"), QStringLiteral("m=4194304,"));
    SettingsState state;
    QCOMPARE(load(lullet::test::settingsBytes({"True", costly, "1", "30"}), state),
             lullet::err::InvalidCall);
    QVERIFY(state.Password.isEmpty());
  }

  void plainPasswordIsAcceptedAndSavedHashed() {
    lullet::test::TempAppFolder folder;
    QVERIFY(
        folder.writeBytes(QStringLiteral("Options.dat"), fileOf({"True", "hunter2", "5", "20"})));
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    SettingsState state;
    file.LoadSettings(state);
    QVERIFY(state.Password.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(lullet::PasswordMatches(state, QStringLiteral("hunter2")));
    QVERIFY(!lullet::PasswordMatches(state, QStringLiteral("hunter")));

    file.SaveSettings(state);
    const QList<QByteArray> lines = folder.readBytes(QStringLiteral("Options.dat")).split('\n');
    QCOMPARE(lines.size(), 5);  // four lines and the empty rest after the last ending
    QCOMPARE(lullet::DecodeField(QString::fromLatin1(lines[1].chopped(1))), state.Password);
  }

  void restTimes_data() {
    QTest::addColumn<QString>("line3");
    QTest::addColumn<QString>("line4");
    QTest::addColumn<int>("restFor");
    QTest::addColumn<int>("restAfter");
    QTest::addColumn<int>("error");
    QTest::addRow("2.5 rounds to even") << "2.5"
                                        << "30" << 2 << 30 << kOk;
    QTest::addRow("3.5 rounds to even") << "3.5"
                                        << "30" << 4 << 30 << kOk;
    QTest::addRow("empty reads 0") << ""
                                   << "30" << 0 << 30 << kOk;
    QTest::addRow("letters read 0") << "abc"
                                    << "abc" << 0 << 0 << kOk;
    QTest::addRow("blanks skipped") << " 12 "
                                    << "4 5" << 12 << 45 << kOk;
    QTest::addRow("negative") << "-3"
                              << "-32768" << -3 << -32768 << kOk;
    QTest::addRow("rest length too large") << "40000"
                                           << "30" << 99 << 99 << kOverflow;
    QTest::addRow("work interval too large") << "5"
                                             << "40000" << 5 << 99 << kOverflow;
  }
  void restTimes() {
    QFETCH(QString, line3);
    QFETCH(QString, line4);
    QFETCH(int, restFor);
    QFETCH(int, restAfter);
    QFETCH(int, error);
    SettingsState state = untouchedState();
    QCOMPARE(load(fileOf({"True", storedPassword_, line3, line4}), state), error);
    // The lines before a failure are set; the failing one is not.
    QCOMPARE(state.ProtectedMode, QStringLiteral("True"));
    QCOMPARE(state.Password, storedPassword_);
    QCOMPARE(int{state.RestForMinutes}, restFor);
    QCOMPARE(int{state.RestAfterMinutes}, restAfter);
  }

  void shortFile_data() {
    QTest::addColumn<int>("lineCount");
    for (int n = 0; n <= 3; ++n) QTest::addRow("%d lines", n) << n;
  }
  void shortFile() {
    QFETCH(int, lineCount);
    const QStringList all{"True", storedPassword_, "7", "42"};
    lullet::test::TempAppFolder folder;
    QVERIFY(folder.writeBytes(QStringLiteral("Options.dat"), fileOf(all.mid(0, lineCount))));
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    SettingsState state = untouchedState();
    try {
      file.LoadSettings(state);
      QFAIL("a short file loaded");
    } catch (const RuntimeError& e) {
      QCOMPARE(e.number(), kInputPastEnd);
    }
    QCOMPARE(state.ProtectedMode, lineCount >= 1 ? QStringLiteral("True") : "untouched");
    QCOMPARE(state.Password, lineCount >= 2 ? storedPassword_ : "untouched");
    QCOMPARE(int{state.RestForMinutes}, lineCount >= 3 ? 7 : 99);
    QCOMPARE(int{state.RestAfterMinutes}, 99);

    // The failed load let go of the file: it can be saved over and then loads whole.
    state.RestAfterMinutes = 42;
    file.SaveSettings(state);
    SettingsState again;
    file.LoadSettings(again);
    QCOMPARE(int{again.RestAfterMinutes}, 42);
  }

  void lineEndings_data() {
    QTest::addColumn<QByteArray>("bytes");
    // An empty password line sits between the others, so two endings in a row must give an empty
    // line and a CR LF pair must not.
    const QByteArray t = enc("True");
    const QByteArray r = enc("7");
    const QByteArray a = enc("42");
    QTest::addRow("CR LF") << t + "\r\n\r\n" + r + "\r\n" + a + "\r\n";
    QTest::addRow("LF only") << t + "\n\n" + r + "\n" + a + "\n";
    QTest::addRow("CR only") << t + "\r\r" + r + "\r" + a + "\r";
    QTest::addRow("last line without ending") << t + "\r\n\r\n" + r + "\r\n" + a;
    QTest::addRow("mixed") << t + "\n\r" + r + "\r\n" + a;
    QTest::addRow("lines after four ignored")
        << t + "\r\n\r\n" + r + "\r\n" + a + "\r\nx**\r\n\xff";
  }
  void lineEndings() {
    QFETCH(QByteArray, bytes);
    SettingsState state;
    QCOMPARE(load(bytes, state), kOk);
    QCOMPARE(state.ProtectedMode, QStringLiteral("True"));
    QCOMPARE(state.Password, QString());
    QCOMPARE(int{state.RestForMinutes}, 7);
    QCOMPARE(int{state.RestAfterMinutes}, 42);
  }

  void garbageIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");  // 0: any RuntimeError
    QByteArray random(4096, '\0');
    QRandomGenerator generator(20240601);
    for (char& byte : random) byte = static_cast<char>(generator.bounded(256));
    QTest::addRow("random bytes") << random << 0;
    QTest::addRow("code out of range") << QByteArray("9999*\r\n\r\n49*\r\n49*\r\n") << 5;
    QTest::addRow("non-digit byte") << QByteArray("70*\xe9*\r\n\r\n49*\r\n49*\r\n") << 13;
    // Well-formed apart from its size, so only the size bound refuses it.
    QByteArray huge = QByteArray("65*").repeated(5 * 1024 * 1024 / 3) + "\r\n\r\n49*\r\n49*\r\n";
    QTest::addRow("5 MiB") << huge << 7;
  }
  void garbageIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    SettingsState state;
    const int got = load(bytes, state);
    QVERIFY2(got > 0, "expected a RuntimeError");
    if (error != 0) QCOMPARE(got, error);
  }

  // Only a file that is not there at all means a first run.
  void missingFileIsNotFound() {
    lullet::test::TempAppFolder folder;
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    SettingsState state = untouchedState();
    try {
      file.LoadSettings(state);
      QFAIL("LoadSettings read a file that is not there");
    } catch (const lullet::SettingsUnreadable&) {
      QFAIL("a missing file was taken for an unreadable one");
    } catch (const RuntimeError& e) {
      QCOMPARE(e.number(), kFileNotFound);
    }
    QCOMPARE(state.ProtectedMode, QStringLiteral("untouched"));
  }

  // A settings file that is there but cannot be read is not a first run: the error says so, names
  // the file and why, and nothing is set from it.
  void presentButUnreadableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a folder named Options.dat") << "folder"
                                                << "Is a directory";
    QTest::addRow("no permission") << "no permission"
                                   << "Permission denied";
    // A pipe of that name must not hang the start waiting for a writer.
    QTest::addRow("a named pipe") << "pipe"
                                  << "Not a regular file";
  }
  void presentButUnreadableFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    lullet::test::TempAppFolder folder;
    const QString path = lullet::settingsPath(folder.path());
    const QByteArray nativePath = QFile::encodeName(path);
    if (kind == QLatin1String("folder")) {
      QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Options.dat")));
    } else if (kind == QLatin1String("pipe")) {
      QCOMPARE(::mkfifo(nativePath.constData(), 0600), 0);
    } else {
      QVERIFY(folder.writeBytes(QStringLiteral("Options.dat"), fileOf({"True", "", "1", "30"})));
      QCOMPARE(::chmod(nativePath.constData(), 0000), 0);
      QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    }
    const auto loadWith = [&](SettingsState& state) -> std::optional<lullet::SettingsUnreadable> {
      SettingsFile file(path, writer_);
      try {
        file.LoadSettings(state);
      } catch (const lullet::SettingsUnreadable& e) {
        return e;
      } catch (const RuntimeError&) {
      }
      return std::nullopt;
    };

    if (kind == QLatin1String("no permission") && ::geteuid() == 0) {
      // Root reads any file, so the load runs as nobody in a child process.
      const pid_t pid = ::fork();
      QVERIFY(pid >= 0);
      if (pid == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
          ::_exit(3);
        }
        SettingsState state = untouchedState();
        const auto failure = loadWith(state);
        const bool right = failure && failure->path() == path && failure->reason() == reason &&
                           state.ProtectedMode == QLatin1String("untouched");
        ::_exit(right ? 0 : failure ? 1 : 2);
      }
      int status = 0;
      QCOMPARE(::waitpid(pid, &status, 0), pid);
      QVERIFY(WIFEXITED(status));
      if (WEXITSTATUS(status) == 3) QSKIP("cannot become nobody to test as a user");
      QCOMPARE(WEXITSTATUS(status), 0);
      return;
    }
    SettingsState state = untouchedState();
    const auto failure = loadWith(state);
    QVERIFY2(failure.has_value(), "no SettingsUnreadable");
    QCOMPARE(failure->path(), path);
    QCOMPARE(failure->reason(), reason);
    QVERIFY2(failure->description().contains(path), qPrintable(failure->description()));
    QCOMPARE(state.ProtectedMode, QStringLiteral("untouched"));
  }

  // A password that an older version kept in plain form does not stay on disk until the next
  // save: the load puts its hash in the file at once, in the same four lines, readable by the
  // owner only.
  void plainPasswordIsReplacedInTheFileAtOnce() {
    lullet::test::TempAppFolder folder;
    QVERIFY(folder.writeBytes(QStringLiteral("Options.dat"),
                              fileOf({"True", "hunter2", "5", "20"}) + "extra line\r\n"));
    const QByteArray path = QFile::encodeName(lullet::settingsPath(folder.path()));
    QCOMPARE(::chmod(path.constData(), 0644), 0);
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    SettingsState state;
    file.LoadSettings(state);
    QVERIFY(file.plainPasswordRewriteFailure().isEmpty());
    QCOMPARE(state.CodecResult, QStringLiteral("20"));

    const QByteArray bytes = folder.readBytes(QStringLiteral("Options.dat"));
    QCOMPARE(bytes, fileOf({"True", state.Password, "5", "20"}));
    QVERIFY(!lullet::test::decodedLines(bytes).join(u'\n').contains(QStringLiteral("hunter2")));
    struct stat info {};
    QCOMPARE(::stat(path.constData(), &info), 0);
    QCOMPARE(static_cast<int>(info.st_mode & 07777), 0600);
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("Options.dat")});

    SettingsState again;
    file.LoadSettings(again);
    QCOMPARE(again.Password, state.Password);
    QVERIFY(lullet::PasswordMatches(again, QStringLiteral("hunter2")));
    QVERIFY(!lullet::PasswordMatches(again, QStringLiteral("hunter")));
  }

  // Only a plain password makes the load write.
  void loadWritesNothingElse_data() {
    QTest::addColumn<QString>("password");
    QTest::addRow("no password") << QString();
    QTest::addRow("a stored password") << storedPassword_;
  }
  void loadWritesNothingElse() {
    QFETCH(QString, password);
    lullet::test::TempAppFolder folder;
    QVERIFY(
        folder.writeBytes(QStringLiteral("Options.dat"), fileOf({"True", password, "5", "20"})));
    RecordingWriter recorder;
    SettingsFile file(lullet::settingsPath(folder.path()), recorder);
    SettingsState state;
    file.LoadSettings(state);
    QCOMPARE(state.Password, password);
    QVERIFY(recorder.writes.isEmpty());
  }

  // A file that an older version saved readable by everyone is made private when it is read: it
  // holds the password's hash, and the user may never press "Save Settings" again.
  void loadMakesAnOpenFilePrivate_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expected");
    QTest::addRow("0644") << 0644 << 0600;
    QTest::addRow("0666") << 0666 << 0600;
    QTest::addRow("0640") << 0640 << 0600;
    QTest::addRow("0400 stays") << 0400 << 0400;
    QTest::addRow("0600 stays") << 0600 << 0600;
  }
  void loadMakesAnOpenFilePrivate() {
    QFETCH(int, mode);
    QFETCH(int, expected);
    lullet::test::TempAppFolder folder;
    QVERIFY(folder.writeBytes(QStringLiteral("Options.dat"),
                              fileOf({"True", storedPassword_, "5", "20"})));
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("Options.dat")));
    QCOMPARE(::chmod(path.constData(), static_cast<mode_t>(mode)), 0);
    SettingsFile file(lullet::settingsPath(folder.path()), writer_);
    SettingsState state;
    file.LoadSettings(state);
    struct stat info {};
    QCOMPARE(::stat(path.constData(), &info), 0);
    QCOMPARE(static_cast<int>(info.st_mode & 07777), expected);
  }

  // Only the settings file itself is made private: never a file that Options.dat links to, one
  // that has other names too, or one that belongs to someone else.
  void loadNeverNarrowsAnotherFile_data() {
    QTest::addColumn<QString>("how");
    QTest::addRow("symbolic link") << "symlink";
    QTest::addRow("symbolic link, plain password rewritten") << "symlink-plain";
    QTest::addRow("hard link") << "hardlink";
    QTest::addRow("another user's file") << "owner";
  }
  void loadNeverNarrowsAnotherFile() {
    QFETCH(QString, how);
    if (how == QLatin1String("owner") && ::geteuid() != 0) QSKIP("needs root to give a file away");
    lullet::test::TempAppFolder folder;
    const QByteArray bytes = fileOf(
        {"True", how.endsWith(QLatin1String("plain")) ? "hunter2" : storedPassword_, "5", "20"});
    const QString other = folder.filePath(QStringLiteral("elsewhere"));
    QVERIFY(folder.writeBytes(QStringLiteral("elsewhere"), bytes));
    const QByteArray otherPath = QFile::encodeName(other);
    QCOMPARE(::chmod(otherPath.constData(), 0644), 0);
    const QString settings = lullet::settingsPath(folder.path());
    const QByteArray settingsPath = QFile::encodeName(settings);
    if (how.startsWith(QLatin1String("symlink"))) {
      QCOMPARE(::symlink(otherPath.constData(), settingsPath.constData()), 0);
    } else if (how == QLatin1String("hardlink")) {
      QCOMPARE(::link(otherPath.constData(), settingsPath.constData()), 0);
    } else {
      QVERIFY(QFile::rename(other, settings));
      QCOMPARE(::chown(settingsPath.constData(), 12345, 12345), 0);
    }
    const QByteArray watched = how == QLatin1String("owner") ? settingsPath : otherPath;

    SettingsFile file(settings, writer_);
    SettingsState state;
    file.LoadSettings(state);
    QCOMPARE(state.RestForMinutes, 5);
    struct stat info {};
    QCOMPARE(::stat(watched.constData(), &info), 0);
    QCOMPARE(static_cast<int>(info.st_mode & 07777), 0644);
    QFile target(QFile::decodeName(watched));
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), bytes);
  }

  // When the hash cannot be written, the load still succeeds, the file keeps what it held and the
  // reason is there for the user.
  void failedRewriteKeepsTheFileAndTheLoad() {
    lullet::test::TempAppFolder folder;
    const QByteArray old = fileOf({"True", "hunter2", "5", "20"});
    QVERIFY(folder.writeBytes(QStringLiteral("Options.dat"), old));
    FailingWriter failing;
    SettingsFile file(lullet::settingsPath(folder.path()), failing);
    SettingsState state;
    file.LoadSettings(state);
    QCOMPARE(failing.attempts, 1);
    QCOMPARE(file.plainPasswordRewriteFailure(), FailingWriter::kWhy);
    QCOMPARE(state.ProtectedMode, QStringLiteral("True"));
    QVERIFY(lullet::PasswordMatches(state, QStringLiteral("hunter2")));
    QCOMPARE(int{state.RestForMinutes}, 5);
    QCOMPARE(int{state.RestAfterMinutes}, 20);
    QCOMPARE(folder.readBytes(QStringLiteral("Options.dat")), old);

    // A later load that needs no rewrite forgets the old failure.
    QVERIFY(folder.writeBytes(QStringLiteral("Options.dat"), fileOf({"False", "", "5", "20"})));
    file.LoadSettings(state);
    QVERIFY(file.plainPasswordRewriteFailure().isEmpty());
  }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
