#include "WavBytes.h"
#include "sound/QtMediaCommands.h"
#include "support/FakeSoundOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"

#include <QtTest>

#include <memory>

using namespace lullet;
using namespace lullet::test;

Q_DECLARE_METATYPE(lullet::SoundOutput::Start)

namespace {

const int kCritical = box::OkOnly | box::Critical;
const int kInformation = box::OkOnly | box::Information;

// Lets the event loop run what was queued to run after the command's caller returned.
void settle() { QCoreApplication::processEvents(); }

}  // namespace

class QtMediaCommandsTest : public QObject {
  Q_OBJECT

  TempAppFolder folder_;
  QString chime_;
  QString text_;
  QString damaged_;

  QString cannotPlay(const QString& path, const QString& reason) {
    return QStringLiteral("Lullet could not play the sound \"%1\": %2").arg(path, reason);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    chime_ = folder_.filePath("Rest Time Chime.wav");
    text_ = folder_.filePath("Read Me.wav");
    damaged_ = folder_.filePath("Cut Off.wav");
    const QByteArray chime = wavFile({1, 2, 22050, 16}, QByteArray(22050 * 4, '\x05'));
    QVERIFY(folder_.writeBytes("Rest Time Chime.wav", chime));
    QVERIFY(folder_.writeBytes("Read Me.wav", "Close your eyes for a moment.\n"));
    QVERIFY(folder_.writeBytes("Cut Off.wav", chime.left(chime.size() / 2)));
  }

  // Readied ahead of a rest: the output is asked (the module loads), nothing plays, and a machine
  // without sound is told so only when a sound is played.
  void prepareReadiesTheOutputOnly() {
    for (bool available : {true, false}) {
      ScriptedDialogs dialogs;
      FakeSoundOutput::Log log;
      log.available = available;
      QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
      media.prepare();
      settle();
      QCOMPARE(log.asked, 1);
      QCOMPARE(log.started.size(), 0);
      QCOMPARE(dialogs.prompts(), QStringList());
    }
  }

  void playsAValidSound() {
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    media.mciExecute(PlayCommandFor(chime_));
    settle();
    QCOMPARE(dialogs.prompts(), QStringList());
    QCOMPARE(log.started.size(), 1);
    const PcmSound& sound = log.started.first();
    QCOMPARE(sound.format.sampleRate(), 22050);
    QCOMPARE(sound.format.channelCount(), 2);
    QCOMPARE(sound.format.sampleFormat(), PcmSample::S16);
    // One second of sound, then the silence that keeps its end from being cut.
    QCOMPARE(sound.samples.size(), 22050 * 4 + 22050 * kTrailingSilenceMs / 1000 * 4);
    QCOMPARE(sound.samples.left(4), QByteArray(4, '\x05'));
    QCOMPARE(sound.samples.right(4), QByteArray(4, '\0'));
  }

  void reportsWhatIsWrong_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    const QString missing = folder_.filePath("No Such Bell.wav");
    QTest::addRow("missing file") << PlayCommandFor(missing)
                                  << cannotPlay(missing, "the file does not exist.");
    QTest::addRow("not a WAV") << PlayCommandFor(text_)
                               << cannotPlay(text_, "it is not a WAV sound.");
    QTest::addRow("damaged WAV") << PlayCommandFor(damaged_)
                                 << cannotPlay(damaged_, "the WAV file is damaged or incomplete.");
    QTest::addRow("folder") << PlayCommandFor(folder_.path())
                            << cannotPlay(folder_.path(), "it is a folder, not a sound file.");
    QTest::addRow("unknown command")
        << "close all"
        << "Lullet does not understand the sound command \"close all\".";
    QTest::addRow("play with an unterminated quote")
        << "play \"" + chime_
        << "Lullet does not understand the sound command \"play \"" + chime_ + "\".";
    QTest::addRow("empty command") << ""
                                   << "Lullet does not understand the sound command \"\".";
  }

  // Each failure is its own message box, and also a machine without sound hears about it: the file
  // is looked at before the output. The box never opens inside the command, which runs in the
  // tick that starts a rest, before the rest screen shows; it opens from the event loop after.
  void reportsWhatIsWrong() {
    QFETCH(QString, command);
    for (bool available : {true, false}) {
      ScriptedDialogs dialogs;
      FakeSoundOutput::Log log;
      log.available = available;
      QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
      media.mciExecute(command);
      QCOMPARE(dialogs.prompts(), QStringList());
      settle();
      QCOMPARE(dialogs.shown.size(), 1);
      QTEST(dialogs.shown[0].prompt, "message");
      QCOMPARE(dialogs.shown[0].title, QStringLiteral("Lullet"));
      QCOMPARE(dialogs.shown[0].buttons, kCritical);
      QCOMPARE(log.started.size(), 0);

      // The program goes on: the next rest's sound plays.
      media.mciExecute(PlayCommandFor(chime_));
      settle();
      QCOMPARE(dialogs.shown.size(), available ? 1 : 2);
      QCOMPARE(log.started.size(), available ? 1 : 0);
    }
  }

  void verbIsCaseInsensitive() {
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    media.mciExecute("PLAY " + chime_);
    settle();
    QCOMPARE(dialogs.prompts(), QStringList());
    QCOMPARE(log.started.size(), 1);
  }

  void noOutput_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<SoundOutput::Start>("answer");
    QTest::addRow("no output device") << false << SoundOutput::Start::Started;
    QTest::addRow("output fails to start for want of a server")
        << true << SoundOutput::Start::NoOutput;
  }

  // Without any sound output the user hears once that rests are silent, not at every rest.
  void noOutput() {
    QFETCH(bool, available);
    QFETCH(SoundOutput::Start, answer);
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    log.available = available;
    log.answer = answer;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    for (int rest = 0; rest < 3; ++rest) {
      media.mciExecute(PlayCommandFor(chime_));
      QCOMPARE(dialogs.shown.size(), rest == 0 ? 0 : 1);
      settle();
    }
    QCOMPARE(dialogs.prompts(),
             QStringList{"No sound output is available, so rests will be silent."});
    QCOMPARE(dialogs.shown[0].buttons, kInformation);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Lullet"));

    // A broken file is still worth its own message on a silent machine.
    media.mciExecute(PlayCommandFor(text_));
    settle();
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[1].prompt, cannotPlay(text_, "it is not a WAV sound."));
  }

  void outputFailure_data() {
    QTest::addColumn<SoundOutput::Start>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addRow("format refused")
        << SoundOutput::Start::Refused << "the sound output does not accept its WAV encoding.";
    QTest::addRow("start failed") << SoundOutput::Start::Failed
                                  << "the sound output did not start.";
  }

  // Unlike a missing output, these are about one sound: told once for it, and again for another.
  void outputFailure() {
    QFETCH(SoundOutput::Start, answer);
    QFETCH(QString, reason);
    TempAppFolder folder;
    const QString other = folder.filePath("Other Chime.wav");
    QVERIFY(folder.writeBytes("Other Chime.wav", wavFile({}, QByteArray(200, '\x05'))));
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    log.answer = answer;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    for (const QString& path : {chime_, chime_, other, chime_}) {
      media.mciExecute(PlayCommandFor(path));
      settle();
    }
    QCOMPARE(dialogs.prompts(),
             (QStringList{cannotPlay(chime_, reason), cannotPlay(other, reason)}));
    QCOMPARE(dialogs.shown[0].buttons, kCritical);
    QCOMPARE(log.started.size(), 4);
  }

  // A file that cannot be played is told at the first rest, not at every rest after it; another
  // such file is told in turn. Boxes queued in one tick open in the order of the plays.
  void eachFailingFileIsToldOnce() {
    const QString missing = folder_.filePath("No Such Bell.wav");
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    for (int rest = 0; rest < 3; ++rest) {
      media.mciExecute(PlayCommandFor(damaged_));
      settle();
    }
    media.mciExecute(PlayCommandFor(missing));
    media.mciExecute(PlayCommandFor(text_));
    media.mciExecute(PlayCommandFor(damaged_));
    settle();
    QCOMPARE(dialogs.prompts(),
             (QStringList{cannotPlay(damaged_, "the WAV file is damaged or incomplete."),
                          cannotPlay(missing, "the file does not exist."),
                          cannotPlay(text_, "it is not a WAV sound.")}));
  }

  // A box stays open while the program runs on: a rest that starts meanwhile with another broken
  // sound gets its own box on top, and the first is not shown twice.
  void aFailureWhileABoxIsOpenGetsItsOwnBox() {
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    int opened = 0;
    dialogs.whileOpen = [&] {
      if (++opened > 1) return;
      media.mciExecute(PlayCommandFor(text_));
      media.mciExecute(PlayCommandFor(damaged_));
      settle();
    };
    media.mciExecute(PlayCommandFor(damaged_));
    settle();
    settle();
    QCOMPARE(dialogs.prompts(),
             (QStringList{cannotPlay(damaged_, "the WAV file is damaged or incomplete."),
                          cannotPlay(text_, "it is not a WAV sound.")}));
  }

  // Any name a Linux file can have names its file in the play command.
  void awkwardNamesPlay_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("blanks") << "  Rest  Time Chime .wav";
    QTest::addRow("double quotes") << "say \"hi\".wav";
    QTest::addRow("only quotes") << "\"\".wav";
    QTest::addRow("backslashes") << "back\\slash\\\\.wav";
    QTest::addRow("backslash before a quote") << "a\\\"b.wav";
    QTest::addRow("ends in a backslash") << "chime.wav\\";
    QTest::addRow("non-ASCII") << "Glöckchen ☾ 鐘.wav";
    QTest::addRow("leading dash") << "-rf chime.wav";
    QTest::addRow("line break and tab") << "two\nlines\tchime.wav";
    QTest::addRow("looks like two paths") << "a.wav\" \"b.wav";
  }
  void awkwardNamesPlay() {
    QFETCH(QString, name);
    TempAppFolder folder;
    QVERIFY(folder.writeBytes(name, wavFile({}, QByteArray(200, '\x05'))));
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    media.mciExecute(PlayCommandFor(folder.filePath(name)));
    settle();
    QCOMPARE(dialogs.prompts(), QStringList());
    QCOMPARE(log.started.size(), 1);
  }

  // An empty data chunk is a valid, silent sound: nothing to start and nothing to tell.
  void emptySoundPlaysNothing() {
    TempAppFolder folder;
    QVERIFY(folder.writeBytes("Hush.wav", wavFile({}, QByteArray())));
    ScriptedDialogs dialogs;
    FakeSoundOutput::Log log;
    QtMediaCommands media(dialogs, std::make_unique<FakeSoundOutput>(log));
    media.mciExecute(PlayCommandFor(folder.filePath("Hush.wav")));
    settle();
    QCOMPARE(dialogs.prompts(), QStringList());
    QCOMPARE(log.started.size(), 0);
  }

  // The real output is never reached for a file that is no sound, so this holds without audio.
  void realOutputReportsBadFilesFirst() {
    ScriptedDialogs dialogs;
    QtMediaCommands media(dialogs, QCoreApplication::applicationDirPath());
    media.mciExecute(PlayCommandFor(text_));
    settle();
    QCOMPARE(dialogs.prompts(), QStringList{cannotPlay(text_, "it is not a WAV sound.")});
  }
};

QTEST_GUILESS_MAIN(QtMediaCommandsTest)
#include "QtMediaCommandsTest.moc"
