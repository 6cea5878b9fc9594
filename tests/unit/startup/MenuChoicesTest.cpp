// The tray menu's remembered choice in its own small file.
#include "startup/MenuChoices.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lullet;

namespace {

// Runs `step` in a child process and says whether it ended well within a generous bound; a
// step that waits on something held (a lock, a pipe) is stopped there and counts as a failure.
bool endsWithoutWaiting(const std::function<bool()>& step) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(step() ? 0 : 1);
  if (child < 0) return false;
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QThread::msleep(50);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class MenuChoicesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  void offUntilChosen() {
    const MenuChoices choices(dir.filePath(QStringLiteral("none/lullet.conf")));
    QVERIFY(!choices.warnBeforeRest());
    QVERIFY(!QFile::exists(choices.path()));
  }

  void rememberedAcrossRuns_data() {
    QTest::addColumn<QList<bool>>("settings");
    QTest::newRow("on") << QList<bool>{true};
    QTest::newRow("on, then off") << QList<bool>{true, false};
    QTest::newRow("off, then on") << QList<bool>{false, true};
  }
  void rememberedAcrossRuns() {
    QFETCH(QList<bool>, settings);
    const QString path =
        dir.filePath(QStringLiteral("%1/lullet/lullet.conf").arg(QTest::currentDataTag()));
    for (bool warn : settings) {
      MenuChoices choices(path);
      QVERIFY(choices.setWarnBeforeRest(warn));
      QCOMPARE(choices.warnBeforeRest(), warn);
    }
    QCOMPARE(MenuChoices(path).warnBeforeRest(), settings.last());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = settings.last() ? "warnBeforeRest=true" : "warnBeforeRest=false";
    QVERIFY2(file.readAll().contains(expected), qPrintable(path));
  }

  // Each choice is kept with the other as it stood, and read back on its own.
  void bothChoicesKeptTogether() {
    const QString path = dir.filePath(QStringLiteral("both/lullet/lullet.conf"));
    QVERIFY(MenuChoices(path).setWarnBeforeRest(true));
    {
      MenuChoices choices(path);
      QVERIFY(choices.warnBeforeRest());
      QVERIFY(!choices.countTimeAway());
      QVERIFY(choices.setCountTimeAway(true));
    }
    QCOMPARE(contentsOf(path), QByteArray("[General]\nwarnBeforeRest=true\ncountTimeAway=true\n"));
    MenuChoices choices(path);
    QVERIFY(choices.countTimeAway());
    QVERIFY(choices.setWarnBeforeRest(false));
    QVERIFY(MenuChoices(path).countTimeAway());
    QVERIFY(!MenuChoices(path).warnBeforeRest());
    // A file of an earlier version, with the warning only: time away is off.
    QFile old(dir.filePath(QStringLiteral("old.conf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[General]\nwarnBeforeRest=true\n");
    old.close();
    QVERIFY(!MenuChoices(old.fileName()).countTimeAway());
  }

  // Files as the earlier versions, and people, wrote them.
  void readsTheUsualForms_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("as saved") << QByteArray("[General]\nwarnBeforeRest=true\n") << true;
    QTest::newRow("off") << QByteArray("[General]\nwarnBeforeRest=false\n") << false;
    QTest::newRow("no section, CR LF, spaces") << QByteArray("warnBeforeRest = true\r\n") << true;
    QTest::newRow("other keys around")
        << QByteArray("[General]\nother=1\nwarnBeforeRest=1\nmore=x\n") << true;
    QTest::newRow("in another section")
        << QByteArray("[General]\n[Other]\nwarnBeforeRest=true\n") << false;
    QTest::newRow("commented out") << QByteArray("[General]\n;warnBeforeRest=true\n") << false;
    QTest::newRow("no line end") << QByteArray("[General]\nwarnBeforeRest=true") << true;
    QTest::newRow("empty") << QByteArray() << false;
  }
  void readsTheUsualForms() {
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);
    QFile file(dir.filePath(QStringLiteral("forms-%1.conf").arg(QTest::currentDataTag())));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QCOMPARE(MenuChoices(file.fileName()).warnBeforeRest(), expected);
  }

  // Another program holding the settings lock file that Qt's own settings class waits on must
  // not hold up the choice, which is made on the thread that runs the clock.
  void aHeldLockFileDoesNotHoldUpTheWrite() {
    const QString path = dir.filePath(QStringLiteral("locked/lullet.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QLockFile held(path + QStringLiteral(".lock"));
    QVERIFY(held.tryLock());
    QVERIFY(endsWithoutWaiting([&] { return MenuChoices(path).setWarnBeforeRest(true); }));
    QVERIFY(MenuChoices(path).warnBeforeRest());
  }

  // A named pipe in the file's place holds up neither the start nor a write.
  void aNamedPipeHoldsNothingUp() {
    const QString path = dir.filePath(QStringLiteral("pipe.conf"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QVERIFY(endsWithoutWaiting([&] { return !MenuChoices(path).warnBeforeRest(); }));
  }

  // Only the head of the file is read: the choice is near its start, and a huge file must not
  // slow the start or take its size in memory.
  void onlyTheHeadOfAHugeFileIsRead() {
    const QByteArray padding = QByteArray("; padding\n").repeated(200 * 1024);
    QFile file(dir.filePath(QStringLiteral("huge.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\n" + padding + "warnBeforeRest=true\n");
    file.close();
    QVERIFY(!MenuChoices(file.fileName()).warnBeforeRest());

    QFile head(dir.filePath(QStringLiteral("head.conf")));
    QVERIFY(head.open(QIODevice::WriteOnly));
    head.write("[General]\nwarnBeforeRest=true\n" + padding);
    head.close();
    QVERIFY(MenuChoices(head.fileName()).warnBeforeRest());
  }

  // A link in the file's place is replaced by the file; whatever it pointed to stays as it was.
  void aLinkedFileIsNotWrittenThrough() {
    const QString target = dir.filePath(QStringLiteral("someone-elses"));
    QFile other(target);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("[General]\nwarnBeforeRest=true\nkeep=me\n");
    other.close();
    const QString path = dir.filePath(QStringLiteral("linked.conf"));
    QVERIFY(QFile::link(target, path));
    MenuChoices choices(path);
    QVERIFY(choices.warnBeforeRest());
    QVERIFY(choices.setWarnBeforeRest(false));
    QCOMPARE(contentsOf(target), QByteArray("[General]\nwarnBeforeRest=true\nkeep=me\n"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(!MenuChoices(path).warnBeforeRest());
  }

  void anUnwritableFileStillHoldsForTheRun() {
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MenuChoices choices(blocker.fileName() + "/lullet.conf");
    QVERIFY(!choices.setWarnBeforeRest(true));
    QVERIFY(choices.warnBeforeRest());
  }
};

QTEST_GUILESS_MAIN(MenuChoicesTest)
#include "MenuChoicesTest.moc"
