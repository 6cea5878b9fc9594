// The autostart entry: where it goes, what it says, and that removing it removes only it.
#include "startup/AutostartEntry.h"
#include "startup/MenuChoices.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lullet;

namespace {

// Gives an empty string for a file that can't be opened, so a missing entry shows up as a failed
// comparison. It also reads the template from the program's resources.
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

// The tests share one temporary folder, so each works in a subfolder or under a file name of its
// own and finds nothing left by another.
class AutostartEntryTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QByteArray savedConfigHome;

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
  }
  // Runs after every row, so a changed variable can't leak into the next one. If it was unset at
  // the start it comes back empty, which the XDG rules treat alike.
  void cleanup() { qputenv("XDG_CONFIG_HOME", savedConfigHome); }

  void foldersFollowXdgConfigHome_data() {
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/x/conf") << "/x/conf";
    // A null array stands for a variable that is not set at all; the test tells it apart with
    // isNull().
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.config";
    // The XDG rules accept only absolute paths here, so a relative one gives the same folder as
    // none.
    QTest::newRow("relative, ignored") << QByteArray("conf") << QDir::homePath() + "/.config";
  }
  void foldersFollowXdgConfigHome() {
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    if (configHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", configHome);
    // The entry and the saved menu choices have to follow the same base folder, so each row checks
    // both.
    QCOMPARE(AutostartEntry::defaultFolder(), expected + "/autostart");
    QCOMPARE(MenuChoices::defaultPath(), expected + "/lullet/lullet.conf");
  }

  void writtenWholeAndNamingTheProgram() {
    // Neither this folder nor its parent exists yet, so write() has to make both.
    const QString folder = dir.filePath(QStringLiteral("w/autostart"));
    const AutostartEntry entry(folder, QStringLiteral("/opt/Lullet/lullet"));
    QVERIFY(!entry.exists());
    // write() and remove() return an empty string on success and otherwise a message saying what
    // went wrong.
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
    // The program's path has no such sign, so one found here would be left over from the template.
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
    // Exec is a command line and needs the quotes. TryExec is a plain path, in which quotes would
    // count as part of the name.
    QCOMPARE(line(read(entry.path()), "TryExec"), "/my apps/lullet");
  }

  void execQuoting_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/home/a/Lullet-1.0/lullet"
                           << "/home/a/Lullet-1.0/lullet";
    QTest::newRow("space") << "/a b/lullet"
                           << "\"/a b/lullet\"";
    // Two layers of escaping apply. Within the quotes a quote, dollar, backtick or backslash gets
    // a backslash before it; then the entry's own string rules double each backslash. So a quote
    // ends up in the file with two backslashes before it, and a single backslash becomes four.
    QTest::newRow("quote") << "/a\"b/lullet"
                           << "\"/a\\\\\"b/lullet\"";
    QTest::newRow("dollar, backtick") << "/a$`b/lullet"
                                      << "\"/a\\\\$\\\\`b/lullet\"";
    QTest::newRow("backslash") << "/a\\b/lullet"
                               << "\"/a\\\\\\\\b/lullet\"";
    // A percent sign starts a field code in Exec, so it is doubled. Such a path is also not the
    // command itself: sh gets it as $0 and runs it from there.
    QTest::newRow("percent") << "/100%/lullet"
                             << "sh -c \"exec \\\\\"\\\\$0\\\\\"\" \"/100%%/lullet\"";
    // The line break is written as a backslash and an n. Left as it is, it would end the Exec line
    // and let the folder's name add a key of its own, here one that turns the entry off.
    QTest::newRow("newline") << "/a\nHidden=true/lullet"
                             << "\"/a\\nHidden=true/lullet\"";
    QTest::newRow("tab, carriage return") << "/a\tb\rc/lullet"
                                          << "\"/a\\tb\\rc/lullet\"";
    QTest::newRow("non-ASCII") << "/home/zoë/lullet"
                               << "\"/home/zoë/lullet\"";
  }
  void execQuoting() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(desktopEntryExec(program), exec);
  }

  // Folder names that need every rule of an entry: each entry is one the validator accepts,
  // whose lines are the template's alone, and that the desktop starts the program from.
  void anUnusualFolderNameStillMakesAWorkingEntry_data() {
    QTest::addColumn<QString>("folderName");
    QTest::newRow("newline") << "a\nHidden=true";
    QTest::newRow("percent") << "100% done";
    QTest::newRow("percent and equals") << "50%=half";
    QTest::newRow("shell characters") << "it's \"$HOME\" `x` \\ & ; | *";
    QTest::newRow("tab") << "a\tb";
  }
  void anUnusualFolderNameStillMakesAWorkingEntry() {
    QFETCH(QString, folderName);
    const QString folder =
        dir.filePath(QStringLiteral("unusual-%1/").arg(QTest::currentDataTag()) + folderName);
    QVERIFY(QDir().mkpath(folder));
    // The script leaves its proof here, outside the oddly named folder, so that the script's own
    // text needs no special quoting.
    const QString marker = dir.filePath(QStringLiteral("ran-%1").arg(QTest::currentDataTag()));
    const QString program = folder + QStringLiteral("/lullet");
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes the path it was started by, without a line end, so that the marker can be compared
    // with the program's path exactly.
    script.write("#!/bin/sh\nprintf %s \"$0\" > '" + QFile::encodeName(marker) + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const AutostartEntry entry(
        dir.filePath(QStringLiteral("unusual-%1/autostart").arg(QTest::currentDataTag())), program);
    QCOMPARE(entry.write(), QString());
    const QString text = read(entry.path());
    // As many lines as the template means that the folder's name has added none.
    QCOMPARE(text.count(u'\n'), read(QStringLiteral(":/lullet/autostart/"
                                                    "local.lullet.Lullet.desktop.in"))
                                    .count(u'\n'));
    QVERIFY(!text.contains(QStringLiteral("\nHidden")));

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The validator is optional. Where it is installed, a mere warning on its standard output
    // fails the row too.
    if (!validator.isEmpty()) {
      QProcess validate;
      validate.start(validator, {entry.path()});
      QVERIFY(validate.waitForFinished());
      QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(), qPrintable(text));
    }
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // Only the launch is skipped; the checks above have already run for this row.
    if (gio.isEmpty()) QSKIP("gio (libglib2.0-bin) is not installed to start the entry");
    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), entry.path()});
    QVERIFY(launch.waitForFinished());
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    // The launcher can finish before the script has written. The test waits for content and not
    // just for the file, since the shell creates the marker empty before printf fills it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 10000);
    // The path has come through the escaping, the launcher and, for a percent sign, the shell
    // without a change.
    QCOMPARE(read(marker), program);
  }

  // A name that no entry can hold is refused in words the user can act on, and nothing is
  // written: an entry is UTF-8 text without control characters but tab, newline and return.
  void aPathNoEntryCanHoldIsRefused_data() {
    QTest::addColumn<QString>("program");
    // fromUtf8 replaces the stray byte with U+FFFD, so the real name is already lost in the path
    // that the entry gets.
    QTest::newRow("not UTF-8") << QString::fromUtf8("/home/a/caf\xe9/lullet");
    QTest::newRow("control character") << "/home/a/b\x01c/lullet";
    QTest::newRow("delete character") << "/home/a/b\x7f/lullet";
  }
  void aPathNoEntryCanHoldIsRefused() {
    QFETCH(QString, program);
    const AutostartEntry entry(dir.filePath(QStringLiteral("refused")), program);
    const QString why = entry.write();
    // Looks for two words only, so the message can be reworded as long as it still tells the user
    // to rename the folder.
    QVERIFY2(why.contains(QStringLiteral("folder")) && why.contains(QStringLiteral("rename")),
             qPrintable(why));
    QVERIFY(!entry.exists());
  }

  void removedAloneAndOnlyWhenItIsAFile() {
    const QString folder = dir.filePath(QStringLiteral("r"));
    const AutostartEntry entry(folder, QStringLiteral("/opt/lullet"));
    QCOMPARE(entry.remove(), QString());  // not there: nothing to do
    QCOMPARE(entry.write(), QString());
    // Another program's entry in the same folder, which has to outlive the removal.
    QFile other(folder + "/other.desktop");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QCOMPARE(entry.remove(), QString());
    QVERIFY(!entry.exists());
    QVERIFY(QFile::exists(folder + "/other.desktop"));

    // A folder under the entry's own name does not count as an entry. Removing it has to fail with
    // a message and leave it in place.
    QVERIFY(QDir(folder).mkdir(AutostartEntry::kFileName));
    QVERIFY(!entry.exists());
    QVERIFY(!entry.remove().isEmpty());
    QVERIFY(QFileInfo(entry.path()).isDir());
  }

  void aFolderThatCannotBeMadeIsReported() {
    // A plain file stands where the parent folder should be. That stops the folder from being made
    // even for a user whom permissions would not hold back.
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
