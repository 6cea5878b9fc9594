/*
 * Checks both directions of the play command text: ParseMediaCommand splits text into a verb and a
 * path, or yields no value, and PlayCommandFor builds the text from a path. One table feeds
 * hand-written text to the parser, and another pins the exact text built for a path. Built text is
 * then parsed again and must give back the same path, so a change to the escaping on one side
 * needs its match on the other.
 */
#include "sound/MediaCommands.h"

#include <QtTest>

using lullet::ParseMediaCommand;
using lullet::PlayCommandFor;

// Qt Test finds the private slots through the meta-object and runs each test once per row of the
// slot named like it plus _data.
class MediaCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Rejected rows leave verb and path empty only to fill the columns; parse() returns before it
  // reads them.
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("path");
    QTest::addRow("quoted path with spaces")
        << "play \"/home/a/Rest Time/Ocean Waves.wav\"" << true << "play"
        << "/home/a/Rest Time/Ocean Waves.wav";
    QTest::addRow("unquoted path runs to the end")
        << "play /home/a/Rest Time/bell.wav" << true << "play"
        << "/home/a/Rest Time/bell.wav";
    // The verb comes back as typed, so ignoring its case is left to whoever uses the result.
    QTest::addRow("blanks around, tab as separator") << "  Play\t \"/x/y.wav\"  " << true << "Play"
                                                     << "/x/y.wav";
    // Quotes delimit only when the path starts with one; this path starts with a slash, so they
    // are plain characters.
    QTest::addRow("quote inside an unquoted path") << "play /x/say \"hi\".wav" << true << "play"
                                                   << "/x/say \"hi\".wav";
    QTest::addRow("unterminated quote") << "play \"/x/y.wav" << false << ""
                                        << "";
    QTest::addRow("text after the closing quote") << "play \"/x/y.wav\" wait" << false << ""
                                                  << "";
    QTest::addRow("second quoted path") << "play \"/x/a.wav\"\"/x/b.wav\"" << false << ""
                                        << "";
    QTest::addRow("empty") << "" << false << ""
                           << "";
    QTest::addRow("only blanks") << "   " << false << ""
                                 << "";
    QTest::addRow("only verb") << "play" << false << ""
                               << "";
    QTest::addRow("verb and blanks") << "play   " << false << ""
                                     << "";
    QTest::addRow("empty quotes") << "play \"\"" << false << ""
                                  << "";
    QTest::addRow("no verb before the quote") << "\"/x/y.wav\"" << false << ""
                                              << "";
    QTest::addRow("escaped quote and backslash")
        << "play \"/x/say \\\"hi\\\" \\\\o/.wav\"" << true << "play"
        << "/x/say \"hi\" \\o/.wav";
    // A backslash before anything else is kept, so a hand-written command keeps its meaning.
    QTest::addRow("lone backslashes stay") << "play \"C:\\Rest\\bell.wav\"" << true << "play"
                                           << "C:\\Rest\\bell.wav";
    // The backslash turns the last quote into a character of the path, so nothing ends the quoted
    // part.
    QTest::addRow("escaped closing quote leaves it open") << "play \"/x/a.wav\\\"" << false << ""
                                                          << "";
    QTest::addRow("line break inside the quotes") << "play \"/x/two\nlines.wav\"" << true << "play"
                                                  << "/x/two\nlines.wav";
  }

  void parse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto command = ParseMediaCommand(text);
    QCOMPARE(command.has_value(), valid);
    // An empty optional must not be dereferenced below.
    if (!command) return;
    QTEST(command->verb, "verb");
    QTEST(command->path, "path");
  }

  void playCommand_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("command");
    QTest::addRow("spaces kept") << "/home/a/Rest Time/Ocean Waves.wav"
                                 << "play \"/home/a/Rest Time/Ocean Waves.wav\"";
    QTest::addRow("no shortening") << "/opt/Lullet Program Folder/thunderstorm.wav"
                                   << "play \"/opt/Lullet Program Folder/thunderstorm.wav\"";
    QTest::addRow("non-ASCII") << "/home/jürgen/Glöckchen.wav"
                               << "play \"/home/jürgen/Glöckchen.wav\"";
    QTest::addRow("double quote") << "/x/say \"hi\".wav"
                                  << "play \"/x/say \\\"hi\\\".wav\"";
    QTest::addRow("backslashes") << "/x/back\\slash\\.wav"
                                 << "play \"/x/back\\\\slash\\\\.wav\"";
    // An empty path gives no command at all, as the parser would reject a play with empty quotes.
    QTest::addRow("empty path") << ""
                                << "";
  }

  // Every name a Linux file can have (any character but "/" and NUL) reads back from its command.
  void everyFileNameRoundTrips_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("blanks") << "  Ocean  Waves .wav";
    QTest::addRow("quotes") << "say \"hi\".wav";
    QTest::addRow("only a quote") << "\"";
    QTest::addRow("quote at the end") << "bell.wav\"";
    QTest::addRow("backslashes") << "\\\\server\\bell\\.wav";
    // Left single, this backslash would escape the closing quote; doubled, it reads back as one.
    QTest::addRow("backslash at the end") << "bell.wav\\";
    QTest::addRow("backslash before a quote") << "a\\\"b.wav";
    QTest::addRow("non-ASCII") << "Glöckchen ☾ 鐘.wav";
    QTest::addRow("leading dash") << "-rf bell.wav";
    QTest::addRow("line break and tab") << "two\nlines\tand a tab.wav";
    QTest::addRow("control characters") << QString::fromUtf8("\x01\x1b[31mred\x7f.wav");
    // Unescaped, the inner quotes would end the path early and leave text after it.
    QTest::addRow("play-like text") << "bell.wav\" \"other.wav";
  }
  void everyFileNameRoundTrips() {
    QFETCH(QString, name);
    // The folder has a blank and quotes of its own, so even a plain name goes through the
    // escaping.
    const QString path = QStringLiteral("/home/a/Rest \"Time\"/") + name;
    const auto parsed = ParseMediaCommand(PlayCommandFor(path));
    QVERIFY(parsed);
    QCOMPARE(parsed->verb, QStringLiteral("play"));
    QCOMPARE(parsed->path, path);
  }

  void playCommand() {
    QFETCH(QString, path);
    QFETCH(QString, command);
    QCOMPARE(PlayCommandFor(path), command);
    // What we write, we read back as the same path.
    if (command.isEmpty()) return;
    const auto parsed = ParseMediaCommand(command);
    QVERIFY(parsed);
    QCOMPARE(parsed->verb, QStringLiteral("play"));
    QCOMPARE(parsed->path, path);
  }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(MediaCommandsTest)
#include "MediaCommandsTest.moc"
