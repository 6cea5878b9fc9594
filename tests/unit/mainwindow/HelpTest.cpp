// The "Help" command: the message when no help is associated, the help opened at its index, and
// the user told why when it cannot be opened.
#include "base/HelpOpener.h"
#include "base/RuntimeError.h"
#include "mainwindow/HelpCommand.h"
#include "mainwindow/HelpFilePath.h"
#include "platform/QtHelpOpener.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QtTest>

#include <stdexcept>

using namespace lullet;

namespace {

// Tests the help command in three layers: ShowHelp, which ends in an opened page or a dialog; the
// choice of the help file's path from the build setting and the program's folder; and the desktop
// opener, which checks the file and hands on its URL. ShowHelp mostly runs against an opener that
// records its calls and throws on request, while the dialogs it raises are recorded too. The
// desktop opener gets a lambda in place of the real desktop, so no browser starts. Qt Test uses
// one object for all the test functions, so init() resets the shared recorders.
const QString kNoHelp = QStringLiteral(
    "Unable to display Help Contents. There is no Help associated with this project.");

// Remembers the pages it was asked to open; fails with `failure` when one is set.
class RecordingHelpOpener : public HelpOpener {
 public:
  QStringList opened;
  QString failure;
  // Throws a plain std::runtime_error instead of a RuntimeError; it takes precedence over
  // `failure`.
  bool failWithForeignError = false;

  void openHelpIndex(const QString& helpFilePath) override {
    // Recorded before any throw, so a failed attempt still counts as a call.
    opened.append(helpFilePath);
    if (failWithForeignError) throw std::runtime_error("out of memory");
    if (!failure.isEmpty()) throw RuntimeError(err::FileNotFound, failure);
  }
};

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

  test::ScriptedDialogs dialogs;
  RecordingHelpOpener opener;

 private slots:
  void init() {
    dialogs.shown.clear();
    // Clears the recorded pages and both failure switches at once; a failure left set would make
    // the next test's opener throw.
    opener = RecordingHelpOpener{};
  }

  void noHelpIsTitledWithTheCaptionOfTheMoment_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("before the first tick") << "Lullet";
    QTest::newRow("counting down") << "Take a break in 12:05 Minutes";
    QTest::newRow("resting") << "Resting Now....";
  }
  void noHelpIsTitledWithTheCaptionOfTheMoment() {
    QFETCH(QString, caption);
    // An empty path is how ShowHelp is told that there is no help, so the opener must not be
    // called.
    ShowHelp(QString(), caption, dialogs, opener);
    QVERIFY(opener.opened.isEmpty());
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].prompt, kNoHelp);
    QCOMPARE(dialogs.shown[0].buttons, box::Information);
    // This message takes the window's caption as its title, whatever the caption is just then.
    QCOMPARE(dialogs.shown[0].title, caption);
  }

  void opensTheIndexAndSaysNothingMore() {
    const QString index = QStringLiteral("/opt/Lullet/help/index.html");
    ShowHelp(index, QStringLiteral("Resting Now...."), dialogs, opener);
    QCOMPARE(opener.opened, QStringList{index});
    QVERIFY(dialogs.shown.isEmpty());
  }

  // The opener throws a RuntimeError, and its description becomes the whole prompt.
  void aFailureToOpenShowsItsDescription() {
    opener.failure = QStringLiteral("Help file not found: /nowhere/help/index.html");
    ShowHelp(QStringLiteral("/nowhere/help/index.html"), QStringLiteral("Resting Now...."), dialogs,
             opener);
    // One call: the failed page is not tried again.
    QCOMPARE(opener.opened.size(), 1);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].prompt, opener.failure);
    QCOMPARE(dialogs.shown[0].buttons, box::OkOnly);
    // Unlike the message for no help, a failure has the fixed title "Lullet", not the caption
    // "Resting Now....".
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Lullet"));
  }

  void anyOtherFailureIsShownToo() {
    opener.failWithForeignError = true;
    ShowHelp(QStringLiteral("/opt/Lullet/help/index.html"), QStringLiteral("Lullet"), dialogs,
             opener);
    // For an exception that is not a RuntimeError, the text from what() is shown.
    QCOMPARE(dialogs.prompts(), QStringList{QStringLiteral("out of memory")});
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Lullet"));
  }

  void helpFilePathFollowsTheBuildSetting_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("appFolder");
    QTest::addColumn<QString>("expected");
    // An empty setting means help/index.html below the program's folder.
    QTest::newRow("beside the program") << ""
                                        << "/home/ann/Lullet"
                                        << "/home/ann/Lullet/help/index.html";
    // The root folder already ends in a slash, and the result must not start with two.
    QTest::newRow("program in the root folder") << ""
                                                << "/"
                                                << "/help/index.html";
    // A path in the setting is taken as it stands, and the program's folder has no influence.
    QTest::newRow("fixed path") << "/usr/share/doc/lullet/index.html"
                                << "/home/ann/Lullet"
                                << "/usr/share/doc/lullet/index.html";
    // NONE gives an empty path, which ShowHelp answers with the message that there is no help.
    QTest::newRow("no help") << "NONE"
                             << "/home/ann/Lullet"
                             << "";
    // The comparison is case-sensitive, so "none" is taken for a path.
    QTest::newRow("only the exact word means none") << "none"
                                                    << "/home/ann/Lullet"
                                                    << "none";
  }
  void helpFilePathFollowsTheBuildSetting() {
    QFETCH(QString, configured);
    QFETCH(QString, appFolder);
    QFETCH(QString, expected);
    QCOMPARE(HelpFilePathFor(configured, appFolder), expected);
  }

  // The expected value is worked out from the same setting, so the test holds however the build
  // was configured. It shows that HelpFilePath passes on the compiled-in value.
  void theBuildSettingReachesTheProgram() {
    const QString setting = QStringLiteral(LULLET_HELP_FILE_PATH_SETTING);
    QCOMPARE(HelpFilePath(QStringLiteral("/srv/Lullet")),
             HelpFilePathFor(setting, QStringLiteral("/srv/Lullet")));
  }

  void desktopOpenerHandsOnTheFileUrl() {
    test::TempAppFolder folder;
    const QString index = folder.path() + QStringLiteral("/help/index.html");
    // Opening a QFile for writing creates the file but not its folder, so the folder has to come
    // first.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("help")));
    QFile file(index);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QList<QUrl> handedOn;
    // The lambda stands for the desktop; returning true tells the opener that a browser took the
    // page.
    QtHelpOpener desktop([&handedOn](const QUrl& url) {
      handedOn.append(url);
      return true;
    });
    desktop.openHelpIndex(index);
    // One call with a file URL, not a bare path.
    QCOMPARE(handedOn, QList<QUrl>{QUrl::fromLocalFile(index)});
  }

  // Without a browser the user is told which file to open by hand.
  void noBrowserNamesTheFileToOpen() {
    test::TempAppFolder folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("help")));
    const QString index = folder.path() + QStringLiteral("/help/index.html");
    // The file must exist, or ShowHelp would meet the missing-file error, whose text names the
    // path as well.
    QFile file(index);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QtHelpOpener noBrowser([](const QUrl&) { return false; });
    ShowHelp(index, QStringLiteral("Lullet"), dialogs, noBrowser);
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY2(dialogs.shown[0].prompt.contains(index), qPrintable(dialogs.shown[0].prompt));
    QCOMPARE(dialogs.shown[0].buttons, box::OkOnly);
  }

  void desktopOpenerFailures_data() {
    QTest::addColumn<QString>("page");  // inside the temp folder
    QTest::addColumn<bool>("desktopTakesIt");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");  // %1: the full path
    QTest::newRow("missing file") << "help/index.html" << true << err::FileNotFound
                                  << "Help file not found: %1";
    // The test creates this folder, so the path exists; the opener must still refuse it because it
    // is not a file.
    QTest::newRow("a folder, not a file")
        << "help" << true << err::FileNotFound << "Help file not found: %1";
    QTest::newRow("no browser") << "help/index.html" << false << err::InvalidCall
                                << "No web browser could open the help. Open this file in a web "
                                   "browser: %1";
  }
  void desktopOpenerFailures() {
    QFETCH(QString, page);
    QFETCH(bool, desktopTakesIt);
    QFETCH(int, number);
    QFETCH(QString, description);
    test::TempAppFolder folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("help")));
    // The no-browser row alone needs the file, so that the opener gets past its own check and
    // reaches the lambda. The other rows must fail earlier. The file is closed again at the end of
    // this block.
    if (!desktopTakesIt) {
      QFile file(folder.path() + QStringLiteral("/help/index.html"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString path = folder.path() + u'/' + page;
    int calls = 0;
    // In the rows with a missing page the lambda would report success, so a skipped file check
    // would show up as "no error".
    QtHelpOpener desktop([&](const QUrl&) {
      ++calls;
      return desktopTakesIt;
    });
    try {
      desktop.openHelpIndex(path);
      // QFAIL returns from the test function, so the checks below run after a throw.
      QFAIL("no error");
    } catch (const RuntimeError& e) {
      QCOMPARE(e.number(), number);
      // The placeholder is filled in here because the temporary folder's path is not known when
      // the rows are made.
      QCOMPARE(e.description(),
               description.contains(QLatin1String("%1")) ? description.arg(path) : description);
    }
    // A missing page never reaches the desktop.
    QCOMPARE(calls, desktopTakesIt ? 0 : 1);
  }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
