// Choosing the rest's picture and sound, the play command, and showing the rest screen.
#include "base/ErrorReporter.h"
#include "base/Paths.h"
#include "platform/FileListBox.h"
#include "platform/FormSlot.h"
#include "platform/ImageControl.h"
#include "rest/RestMedia.h"
#include "restscreen/RestScreen.h"
#include "sound/QtMediaCommands.h"
#include "sound/SoundFile.h"
#include "startup/AppState.h"
#include "support/FakeRestPicture.h"
#include "support/FakeSoundOutput.h"
#include "support/RecordingMedia.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"
#include "unit/sound/WavBytes.h"

#include <QCheckBox>
#include <QImage>
#include <QtTest>

#include <sys/stat.h>

using namespace lullet;

namespace {

// The lists and the box as the settings window has them.
struct Lists : RestMediaSource {
  // References to the fixture's own widgets, so what a test selects or checks is what the rest
  // media sees at once.
  FileListBox& images;
  FileListBox& sounds;
  QCheckBox& check;
  Lists(FileListBox& imageList, FileListBox& soundList, QCheckBox& checkBox)
      : images(imageList), sounds(soundList), check(checkBox) {}
  FileListBox& box(List list) { return list == List::Pictures ? images : sounds; }
  int count(List list) override { return box(list).ListCount(); }
  QString selectedName(List list) override { return box(list).FileName(); }
  QString name(List list, int index) override { return box(list).List(index); }
  void select(List list, int index) override { box(list).setListIndex(index); }
  // Only a full check mark counts; the grayed middle state is a no.
  bool randomChoice() override { return check.checkState() == Qt::Checked; }
};

// Adds the quotes but escapes nothing, so it suits only paths without quotes or backslashes.
QString quoted(const QString& path) { return u'"' + path + u'"'; }

}  // namespace

// One object serves all the tests, so whatever a test changes in these members stays until init()
// or cleanup() resets it.
class RestMediaTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempAppFolder> folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  test::RecordingMedia media;
  test::ScriptedRandom random;
  AppState state;
  FileListBox images;
  FileListBox sounds;
  QCheckBox check;
  // Declared after the three widgets it refers to, so it is built after them and destroyed before
  // them.
  Lists lists{images, sounds, check};
  test::FakeRestPicture options;  // its picture options; the picture is the rest's choice
  std::unique_ptr<FormRegistry> registry;
  std::unique_ptr<FormSlot<Saver>> saver;
  std::unique_ptr<RestMedia> rest;
  int clicks = 0;

  void fill(const QStringList& pictures, const QStringList& wavs) {
    for (const QString& name : pictures) {
      // 40 by 30 is the size the tests look for on the rest screen to tell that the picture was
      // loaded.
      QImage image(40, 30, QImage::Format_RGB32);
      image.fill(Qt::darkGreen);
      // A failed check returns from this helper only; the test that called it runs on, though it
      // is marked as failed.
      QVERIFY(image.save(folder->filePath(name), "BMP"));
    }
    // Four bytes are no playable WAV, but the recording media only notes the command. The test
    // with real media uses "bell.wav" as its damaged file.
    for (const QString& name : wavs) QVERIFY(folder->writeBytes(name, "RIFF"));
    // The lists were pointed at the folder while it was still empty, so the path is set again for
    // them to pick up the new files.
    images.setPath(folder->path());
    sounds.setPath(folder->path());
  }

 private slots:
  void init() {
    folder = std::make_unique<test::TempAppFolder>();
    // The recorded commands and the scripted draws outlive a test and are emptied by hand, or the
    // counts below would include earlier ones.
    media.commands.clear();
    random.draws.clear();
    random.drawn = 0;
    state = AppState{};
    check.setTristate(true);
    check.setCheckState(Qt::Unchecked);
    images.setPattern(QStringLiteral("*.jpg;*.bmp;*.wmf;*.gif"));
    sounds.setPattern(QStringLiteral("*.wav"));
    images.setPath(folder->path());
    sounds.setPath(folder->path());
    registry = std::make_unique<FormRegistry>(nullptr);
    // The factory runs only when the screen is first needed. It reads the rest pointer then, not
    // now, which is why the slot can be built before the rest media; nothing may load the screen
    // until that is set.
    saver = std::make_unique<FormSlot<Saver>>(*registry, errors, [this] {
      return std::make_unique<Saver>(Saver::Services{state, dialogs, errors, options, *rest},
                                     Units(96, 96));
    });
    // Takes the slot by reference, so the slot has to exist by this point.
    rest = std::make_unique<RestMedia>(
        RestMedia::Services{state, *saver, random, media, lists, folder->path()});
    clicks = 0;
    // The list is the same object in every test, so the connection from the last init() must go
    // first; otherwise the third test would count each click three times.
    images.disconnect(this);
    connect(&images, &FileListBox::Click, this, [this] {
      ++clicks;
      // Passes the click on, so that selecting a picture loads it into the rest screen.
      rest->ImageList_Click();
    });
  }
  void cleanup() {
    rest.reset();
    saver.reset();
    // Objects given to deleteLater() wait for an event loop; sending those events here removes
    // them before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void firstEntriesAreUsedWhenNothingIsSelected() {
    fill({"b.bmp", "a.bmp"}, {"Ocean Waves.wav", "bell.wav"});
    rest->ShowRestScreen();
    // The list is sorted, so "a.bmp" is first although it was written second. Likewise "bell.wav"
    // comes before "Ocean Waves.wav" only when case is ignored: by character code the capital O
    // would come first.
    QCOMPARE(images.FileName(), QStringLiteral("a.bmp"));
    QCOMPARE(sounds.FileName(), QStringLiteral("bell.wav"));
    // Choosing the first entry counts as one click, and a second would mean that the picture was
    // loaded twice.
    QCOMPARE(clicks, 1);
    QCOMPARE(media.commands,
             QStringList{QStringLiteral("play ") + quoted(folder->filePath("bell.wav"))});
    QVERIFY(saver->get().isVisible());
    QCOMPARE(saver->get().Image1->Picture().pixelSize(), QSize(40, 30));
    // With the box unchecked, no random number is drawn.
    QCOMPARE(random.drawn, 0);
    QCOMPARE(state.Resting, kFalse);  // a preview is not a rest
  }

  void soundNamesWithBlanksAndLongNamesArePlayedAsTheyAre() {
    fill({"p.bmp"}, {"Ocean Waves at Dawn.wav"});
    sounds.setListIndex(0);
    rest->ShowRestScreen();
    QCOMPARE(media.commands.value(0),
             QStringLiteral("play \"%1/Ocean Waves at Dawn.wav\"").arg(folder->path()));
  }

  void soundNamesWithQuotesAndBackslashesAreNamedInTheCommand() {
    // The name itself is: say "hi" \o.wav, with two quotes and one backslash.
    const QString name = QStringLiteral("say \"hi\" \\o.wav");
    fill({"p.bmp"}, {name});
    rest->ShowRestScreen();
    // Inside the quoted path, each quote and each backslash gets a backslash before it.
    QCOMPARE(media.commands.value(0),
             QStringLiteral("play \"%1/say \\\"hi\\\" \\\\o.wav\"").arg(folder->path()));
    // Reading the command back must give the real file name, which shows that the writer and the
    // reader agree on the escapes.
    const auto parsed = ParseMediaCommand(media.commands.value(0));
    QVERIFY(parsed);
    QCOMPARE(parsed->path, folder->filePath(name));
  }

  // The rest starts inside a tick. Whatever is wrong with its sound, the rest screen is up first,
  // and the box about it opens from the event loop afterwards: the tick never waits on the user.
  // A later rest with the same sound brings no new box.
  void soundProblemIsToldAfterTheRestScreenShows_data() {
    QTest::addColumn<QString>("sound");
    QTest::addColumn<bool>("outputAvailable");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged WAV") << "bell.wav" << true << "the WAV file is damaged or incomplete.";
    QTest::newRow("empty file") << "empty.wav" << true << "the file is empty.";
    QTest::newRow("over 64 MB") << "huge.wav" << true
                                << "the file is too large for a rest sound (over 64 MB).";
    QTest::newRow("named pipe") << "x.wav" << true << "the file cannot be read.";
    QTest::newRow("no sound output")
        << "good.wav" << false << "No sound output is available, so rests will be silent.";
  }
  void soundProblemIsToldAfterTheRestScreenShows() {
    QFETCH(QString, sound);
    QFETCH(bool, outputAvailable);
    QFETCH(QString, message);
    fill({"p.bmp"}, {"bell.wav"});
    QVERIFY(folder->writeBytes("good.wav", test::wavFile({}, QByteArray(200, '\x05'))));
    QVERIFY(folder->writeBytes("empty.wav", QByteArray()));
    QFile huge(folder->filePath("huge.wav"));  // sparse: takes no room on disk
    // One byte over the limit, the smallest size that must be refused.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxSoundFileBytes + 1));
    huge.close();
    // Nobody ever writes to this pipe, so an ordinary open for reading would wait for good. The
    // test gets through only if the sound is refused without such a wait.
    QCOMPARE(::mkfifo(QFile::encodeName(folder->filePath("x.wav")).constData(), 0600), 0);
    // Read again, because these files were added after fill() set the path.
    sounds.setPath(folder->path());
    // Selected by name, so the rows do not depend on where each file lands in the list.
    for (int i = 0; i < sounds.ListCount(); ++i) {
      if (sounds.List(i) == sound) sounds.setListIndex(i);
    }
    // Catches a row whose file is missing from the list; without it, another sound could be tested
    // unnoticed.
    QCOMPARE(sounds.FileName(), sound);

    test::ScriptedDialogs soundDialogs;
    test::FakeSoundOutput::Log log;
    log.available = outputAvailable;
    QtMediaCommands realMedia(soundDialogs, std::make_unique<test::FakeSoundOutput>(log));
    // Shares the slot and the lists with the fixture, but plays through the real command reader on
    // a fake output. Clicks in the image list still go to the fixture's own rest media.
    RestMedia withRealMedia(
        RestMedia::Services{state, *saver, random, realMedia, lists, folder->path()});
    QList<bool> restScreenUpWhenBoxOpened;
    // Runs while the box is open, and notes whether the rest screen was already up at that moment.
    soundDialogs.whileOpen = [&] { restScreenUpWhenBoxOpened.append(saver->get().isVisible()); };

    withRealMedia.ShowRestScreen();
    QVERIFY(saver->get().isVisible());
    // Still no box: this thread has run no events since the screen was shown, so opening one here
    // would have held up the tick.
    QCOMPARE(soundDialogs.prompts(), QStringList());
    // Waiting runs the event loop, and the postponed box opens in it.
    QTRY_COMPARE(soundDialogs.shown.size(), 1);
    QVERIFY(soundDialogs.shown[0].prompt.endsWith(message));
    QCOMPARE(restScreenUpWhenBoxOpened, QList<bool>{true});

    saver->Unload();
    withRealMedia.ShowRestScreen();
    // Gives a second box the chance to open before the count is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(soundDialogs.shown.size(), 1);
  }

  void grayedCheckBoxIsNotRandom() {
    fill({"a.bmp", "b.bmp"}, {"a.wav", "b.wav"});
    // The second entries are selected, so falling back to the first ones would show as well as a
    // random choice would.
    images.setListIndex(1);
    sounds.setListIndex(1);
    check.setCheckState(Qt::PartiallyChecked);
    rest->ShowRestScreen();
    QCOMPARE(random.drawn, 0);
    QCOMPARE(images.FileName(), QStringLiteral("b.bmp"));
    QVERIFY(media.commands.value(0).endsWith(QStringLiteral("/b.wav\"")));
  }

  void randomChoiceDrawsTwiceAndSelects_data() {
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("wavs");
    QTest::addColumn<float>("pictureDraw");
    QTest::addColumn<float>("soundDraw");
    QTest::addColumn<int>("pictureIndex");
    QTest::addColumn<int>("soundIndex");
    // The index is the whole part of draw times count: 0.5 * 3 = 1.5 gives 1, and 0.99 * 2 = 1.98
    // gives 1.
    QTest::newRow("middle and last") << QStringList{"a.bmp", "b.bmp", "c.bmp"}
                                     << QStringList{"x.wav", "y.wav"} << 0.5f << 0.99f << 1 << 1;
    // 0.6666 * 3 = 1.9998 gives 1 and 0.4999 * 2 = 0.9998 gives 0; rounding to the nearest would
    // pick 2 and 1, both past the right entry.
    QTest::newRow("just below a boundary")
        << QStringList{"a.bmp", "b.bmp", "c.bmp"} << QStringList{"x.wav", "y.wav"} << 0.6666f
        << 0.4999f << 1 << 0;
    // With a single entry, even 0.999 must give index 0.
    QTest::newRow("one entry each")
        << QStringList{"a.bmp"} << QStringList{"x.wav"} << 0.999f << 0.7f << 0 << 0;
  }
  void randomChoiceDrawsTwiceAndSelects() {
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, wavs);
    QFETCH(float, pictureDraw);
    QFETCH(float, soundDraw);
    QFETCH(int, pictureIndex);
    QFETCH(int, soundIndex);
    fill(pictures, wavs);
    check.setCheckState(Qt::Checked);
    // The order matters: the first draw picks the picture, the second the sound.
    random.draws = {pictureDraw, soundDraw};
    rest->ShowRestScreen();
    QCOMPARE(random.drawn, 2);
    QCOMPARE(images.ListIndex(), pictureIndex);
    QCOMPARE(sounds.ListIndex(), soundIndex);
    // The sound of the random choice only; the first entry's is not played as well.
    QCOMPARE(media.commands.size(), 1);
    // The closing quote is part of the command, so the file name has to come right before it.
    QVERIFY(media.commands[0].endsWith(wavs[soundIndex] + u'"'));
    QVERIFY(saver->get().isVisible());
  }

  void emptyFolderStillGivesARestScreen_data() {
    QTest::addColumn<bool>("randomChoice");
    QTest::newRow("in order") << false;
    QTest::newRow("random") << true;
  }
  void emptyFolderStillGivesARestScreen() {
    QFETCH(bool, randomChoice);
    check.setCheckState(randomChoice ? Qt::Checked : Qt::Unchecked);
    rest->ShowRestScreen();
    QVERIFY(media.commands.isEmpty());
    QVERIFY(saver->get().isVisible());
    // The screen explains in its own text that there is no picture, and no dialog opens over it.
    QVERIFY(!saver->get().noPictureText().isEmpty());
    QVERIFY(dialogs.shown.isEmpty());
  }

  void clickInTheImageListLoadsTheRestScreenHidden() {
    fill({"a.bmp", "b.bmp"}, {});
    // Selecting an entry raises the click, which loads the form and its picture without showing
    // it.
    images.setListIndex(1);
    QVERIFY(saver->isLoaded());
    QVERIFY(!saver->get().isVisible());
    QCOMPARE(saver->get().Image1->Picture().pixelSize(), QSize(40, 30));
  }

  // The picture prepared ahead of a rest is the next one: the one the rest then shows.
  void nextPictureIsTheOneTheRestShows_data() {
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("shown");
    // An index of -1 stands for no selection, and the first entry in sorted order is then the next
    // picture.
    QTest::newRow("none selected") << QStringList{"b.bmp", "a.bmp"} << -1 << "a.bmp";
    // Index 1 is "b.bmp", because the list sorts the names whatever order they were written in.
    QTest::newRow("one selected") << QStringList{"b.bmp", "a.bmp"} << 1 << "b.bmp";
    QTest::newRow("empty folder") << QStringList{} << -1 << "";
  }
  void nextPictureIsTheOneTheRestShows() {
    QFETCH(QStringList, pictures);
    QFETCH(int, selected);
    QFETCH(QString, shown);
    fill(pictures, {});
    if (selected >= 0) images.setListIndex(selected);
    // Asked before the rest starts; the path must match both the choice made afterwards and the
    // picture on the screen.
    const QString next = rest->nextPicturePath();
    QCOMPARE(next, shown.isEmpty() ? QString() : folder->filePath(shown));
    rest->ShowRestScreen();
    QCOMPARE(rest->chosenPicturePath(), next);
    QCOMPARE(saver->get().Image1->Picture().path(), next);
  }

  void fixedSeedIsReproducibleAndRunsDiffer() {
    SeededRandom first(1234);
    SeededRandom second(1234);
    SeededRandom other(99);
    QList<float> a, b, c;
    for (int i = 0; i < 20; ++i) {
      // The three generators take turns, so if they shared any state the two with the same seed
      // would drift apart.
      a.append(first.Rnd());
      b.append(second.Rnd());
      c.append(other.Rnd());
    }
    QCOMPARE(a, b);
    QVERIFY(a != c);
    // One itself must be left out: times the count it would give an index just past the last
    // entry.
    for (float r : a) QVERIFY(r >= 0.0f && r < 1.0f);
  }

  void playCommandPath_data() {
    QTest::addColumn<QString>("path");
    // Despite the column's name, the expected text is the full path in quotes with its escapes;
    // nothing is shortened.
    QTest::addColumn<QString>("shortPath");
    QTest::newRow("plain") << "/opt/Rest/chimes.wav"
                           << "\"/opt/Rest/chimes.wav\"";
    QTest::newRow("blanks") << "/home/a/Rest Time/Ocean Waves.wav"
                            << "\"/home/a/Rest Time/Ocean Waves.wav\"";
    // These two would share the short name "thunde~1.wav".
    QTest::newRow("long name 1") << "/r/thunderstorm.wav"
                                 << "\"/r/thunderstorm.wav\"";
    // Both long names keep their full text, so the two files cannot be mistaken for each other.
    QTest::newRow("long name 2") << "/r/thunderclap2.wav"
                                 << "\"/r/thunderclap2.wav\"";
    QTest::newRow("quotes escaped") << "/r/say \"hi\".wav"
                                    << "\"/r/say \\\"hi\\\".wav\"";
    QTest::newRow("backslashes escaped") << "/r/a\\b.wav"
                                         << "\"/r/a\\\\b.wav\"";
  }
  void playCommandPath() {
    QFETCH(QString, path);
    QFETCH(QString, shortPath);
    AppState s;
    // The result is left in the state passed in, not returned.
    ShortenPath(s, path);
    QCOMPARE(s.ShortSoundPath, shortPath);
  }

  void joinFolderFile_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    // The root already ends with a slash, so no second one is added.
    QTest::newRow("root") << "/"
                          << "/sea.jpg";
    QTest::newRow("four characters") << "/Res"
                                     << "/Res/sea.jpg";
    QTest::newRow("short") << "/AB"
                           << "/AB/sea.jpg";
    QTest::newRow("long") << "/home/a/Lullet"
                          << "/home/a/Lullet/sea.jpg";
    // The same rule for a longer folder: its own slash is used, and the result has no double
    // slash.
    QTest::newRow("ends with a slash") << "/home/a/"
                                       << "/home/a/sea.jpg";
  }
  void joinFolderFile() {
    QFETCH(QString, base);
    QFETCH(QString, path);
    QCOMPARE(JoinFolderFile(base, QStringLiteral("sea.jpg")), path);
  }
};

QTEST_MAIN(RestMediaTest)
#include "RestMediaTest.moc"
