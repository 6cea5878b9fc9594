// The next rest's picture is prepared in the minute before the rest, and a random choice is still
// drawn at the rest, with the same draws in the same order.
#include "platform/FileListBox.h"
#include "platform/ImageControl.h"
#include "support/SettingsLines.h"
#include "unit/startup/ApplicationFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QtTest>

using namespace lullet;

class RestPreparationTest : public QObject, protected test::ApplicationFixture {
  Q_OBJECT

  QString shownPicture() {
    return QFileInfo(app->saver().get().Image1->Picture().path()).fileName();
  }

 private slots:
  void init() {
    freshFolder();
    shell.available = true;
    random = test::ScriptedRandom{};
    for (const char* name : {"a.jpg", "b.jpg"}) {
      QImage image(1600, 1200, QImage::Format_RGB32);
      image.fill(QColor(name[0] == 'a' ? Qt::darkRed : Qt::darkBlue));
      QVERIFY(image.save(folder->filePath(QString::fromLatin1(name)), "JPG"));
    }
    // One minute of work, one of rest.
    QVERIFY(folder->writeBytes(QStringLiteral("Options.dat"),
                               test::settingsBytes({"False", "", "1", "1"})));
    start();
  }
  void cleanup() { stop(); }

  void selectedPictureIsPreparedInTheLastMinute() {
    main().ImageList->setListIndex(1);
    QVERIFY(!app->restPicturePreparer().preparing());
    app->restTimer().Timer1_Timer();  // 59 s to go
    QVERIFY(app->restPicturePreparer().preparing());
    for (int tick = 2; tick <= 61; ++tick) app->restTimer().Timer1_Timer();
    QCOMPARE(app->state().Resting, kTrue);
    QVERIFY(!app->restPicturePreparer().preparing());  // taken by the rest screen
    QCOMPARE(shownPicture(), QStringLiteral("b.jpg"));
    QCOMPARE(random.drawn, 0);
  }

  // The sound output is made ready with the picture, once, so that the first sound of a run does
  // not hold up the rest screen; a folder without sounds never loads it.
  void soundIsReadiedInTheLastMinute_data() {
    QTest::addColumn<bool>("withSound");
    QTest::newRow("a sound in the folder") << true;
    QTest::newRow("no sound") << false;
  }
  void soundIsReadiedInTheLastMinute() {
    QFETCH(bool, withSound);
    media.prepared = 0;  // the recorder lives as long as the test object
    media.commands.clear();
    if (withSound) {
      QVERIFY(folder->writeBytes(QStringLiteral("chime.wav"), "RIFF"));
      main().SoundList->Refresh();
    }
    QCOMPARE(media.prepared, 0);
    app->restTimer().Timer1_Timer();  // 59 s to go
    QCOMPARE(media.prepared, withSound ? 1 : 0);
    for (int tick = 2; tick <= 61; ++tick) app->restTimer().Timer1_Timer();
    QCOMPARE(app->state().Resting, kTrue);
    QCOMPARE(media.prepared, withSound ? 1 : 0);
    QCOMPARE(media.commands.size(), withSound ? 1 : 0);  // the sound itself plays at the rest
  }

  void randomChoiceIsDrawnAtTheRestOnly() {
    main().Check1->setCheckState(Qt::Checked);
    main().ImageList->setListIndex(0);
    random.draws = {0.9f, 0.2f, 0.1f, 0.7f};
    for (int tick = 1; tick <= 60; ++tick) app->restTimer().Timer1_Timer();
    QVERIFY(!app->restPicturePreparer().preparing());
    QCOMPARE(random.drawn, 0);
    QCOMPARE(main().ImageList->ListIndex(), 0);  // the lists change at the rest, not before
    app->restTimer().Timer1_Timer();
    QCOMPARE(app->state().Resting, kTrue);
    QCOMPARE(random.drawn, 2);  // the picture's draw, then the sound's
    QCOMPARE(main().ImageList->ListIndex(), 1);
    QCOMPARE(shownPicture(), QStringLiteral("b.jpg"));
  }
};

QTEST_MAIN(RestPreparationTest)
#include "RestPreparationTest.moc"
