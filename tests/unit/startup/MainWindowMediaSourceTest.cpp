// The rest media read and select the settings window's own lists and box, and find none once the
// window is gone for good.
#include "platform/FileListBox.h"
#include "startup/MainWindowMediaSource.h"
#include "support/SettingsLines.h"
#include "unit/startup/ApplicationFixture.h"

#include <QCheckBox>
#include <QtTest>

using namespace lullet;
using List = RestMediaSource::List;

class MainWindowMediaSourceTest : public QObject, protected test::ApplicationFixture {
  Q_OBJECT

  std::unique_ptr<MainWindowMediaSource> source;

 private slots:
  void init() {
    freshFolder();
    shell.available = true;
    for (const char* name : {"b.bmp", "a.bmp"}) {
      QImage image(4, 3, QImage::Format_RGB32);
      image.fill(Qt::darkGreen);
      QVERIFY(image.save(folder->filePath(QString::fromLatin1(name)), "BMP"));
    }
    QVERIFY(folder->writeBytes(QStringLiteral("bell.wav"), "RIFF"));
    QVERIFY(folder->writeBytes(QStringLiteral("Options.dat"),
                               test::settingsBytes({"False", "", "30", "1"})));
    start();
    source = std::make_unique<MainWindowMediaSource>(app->lullet());
  }
  void cleanup() {
    source.reset();
    // A retired window is deleted later, and its tray control still reaches the application's
    // tray routing then: it goes first, as it does when the program's event loop ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    stop();
  }

  void readsAndSelectsTheWindowsLists() {
    QCOMPARE(source->count(List::Pictures), 2);
    QCOMPARE(source->count(List::Sounds), 1);
    QCOMPARE(source->selectedName(List::Pictures), QString());
    source->select(List::Pictures, 1);
    QCOMPARE(main().ImageList->FileName(), QStringLiteral("b.bmp"));
    QCOMPARE(source->selectedName(List::Pictures), QStringLiteral("b.bmp"));
    source->select(List::Sounds, 0);
    QCOMPARE(main().SoundList->FileName(), QStringLiteral("bell.wav"));
    QCOMPARE(source->selectedName(List::Sounds), QStringLiteral("bell.wav"));
    QCOMPARE(main().ImageList->FileName(), QStringLiteral("b.bmp"));
  }

  void randomOnlyWhenChecked_data() {
    QTest::addColumn<Qt::CheckState>("state");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("unchecked") << Qt::Unchecked << false;
    QTest::newRow("grayed") << Qt::PartiallyChecked << false;
    QTest::newRow("checked") << Qt::Checked << true;
  }
  void randomOnlyWhenChecked() {
    QFETCH(Qt::CheckState, state);
    QFETCH(bool, drawn);
    main().Check1->setCheckState(state);
    QCOMPARE(source->randomChoice(), drawn);
  }

  // With nothing selected the rest takes the first picture, so that one is the next.
  void nextPictureIsTheSelectedOrTheFirst() {
    QCOMPARE(app->restMedia().nextPicturePath(), folder->filePath(QStringLiteral("a.bmp")));
    main().ImageList->setListIndex(1);
    QCOMPARE(app->restMedia().nextPicturePath(), folder->filePath(QStringLiteral("b.bmp")));
  }

  void nothingOnceTheWindowIsGoneForGood() {
    main().Check1->setCheckState(Qt::Checked);
    main().ImageList->setListIndex(1);
    app->lullet().retire();
    QCOMPARE(source->count(List::Pictures), 0);
    QCOMPARE(source->count(List::Sounds), 0);
    QCOMPARE(source->selectedName(List::Pictures), QString());
    QVERIFY(!source->randomChoice());
    QCOMPARE(app->restMedia().nextPicturePath(), QString());
    source->select(List::Pictures, 0);  // nothing to select, and no failure
  }
};

QTEST_MAIN(MainWindowMediaSourceTest)
#include "MainWindowMediaSourceTest.moc"
