// The standard controls' rules: change events, ranges, file lists, units.
#include "base/RuntimeError.h"
#include "platform/FileListBox.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "platform/Units.h"
#include "support/TempAppFolder.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace lullet;

// Checks the controls through their public calls: when Change and Click are raised, which values
// and paths are refused, how files are picked, and how twips become pixels. Tests build their own
// controls and share no state, so they can run in any order. Signals are counted with QSignalSpy,
// or with a slot where the handler has to act, and refusals are expected as a RuntimeError whose
// number is compared where it matters.
class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void scrollBarStartsAsBuilt() {
    ScrollBar bar;
    QCOMPARE(bar.Min(), 0);
    QCOMPARE(bar.Max(), 32767);
    QCOMPARE(bar.Value(), 0);
    QCOMPARE(bar.singleStep(), 1);
    QCOMPARE(bar.pageStep(), 1);
    QCOMPARE(bar.orientation(), Qt::Vertical);
  }

  void scrollBarRaisesChangeOnlyWhenTheValueDiffers() {
    ScrollBar bar;
    bar.setMax(59);
    bar.setMin(1);  // pulls the value from 0 to 1
    // Attached after the range is set, so that the move from 0 to 1 is not counted.
    QSignalSpy changes(&bar, &ScrollBar::Change);
    bar.setValueChecked(5);
    bar.setValueChecked(5);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(bar.Value(), 5);
  }

  // Both values lie one step outside the range 1 to 59, where an off-by-one in the check would
  // show.
  void scrollBarRefusesValuesOutsideItsRange_data() {
    QTest::addColumn<int>("value");
    QTest::newRow("below") << 0;
    QTest::newRow("above") << 60;
  }
  void scrollBarRefusesValuesOutsideItsRange() {
    QFETCH(int, value);
    ScrollBar bar;
    bar.setMax(59);
    bar.setMin(1);
    bar.setValueChecked(20);
    QSignalSpy changes(&bar, &ScrollBar::Change);
    try {
      bar.setValueChecked(value);
      // Reached only if nothing was thrown. The checks after the catch then make sure that the
      // refused value neither replaced 20 nor raised Change.
      QFAIL("no error");
    } catch (const RuntimeError& e) {
      QCOMPARE(e.number(), err::InvalidProperty);
    }
    QCOMPARE(bar.Value(), 20);
    QCOMPARE(changes.size(), 0);
  }

  void arrowsMoveByOneStep() {
    ScrollBar bar;
    bar.setMax(59);
    bar.setMin(1);
    bar.setValueChecked(10);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the down arrow
    QCOMPARE(bar.Value(), 11);
    // The page step is 1 unless set, so a click on the track moves no further than an arrow does.
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);  // a click on the track above
    QCOMPARE(bar.Value(), 10);
  }

  // A refusal box shown from Change while the arrow is held takes the button's release; the arrow
  // must not go on repeating (and bring the box back again and again) after the box has closed.
  void arrowStopsWhenTheButtonWasReleasedElsewhere() {
    QWidget window;
    window.resize(100, 200);
    auto* bar = new ScrollBar(&window);
    bar->setGeometry(10, 10, 17, 150);
    bar->setMax(59);
    bar->setMin(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int changes = 0;
    connect(bar, &ScrollBar::Change, this, [&] {
      ++changes;
      // Ends the chain if the arrow does keep repeating: the test then fails on the count instead
      // of opening boxes without end.
      if (changes > 3) return;
      // A modal box, which the user dismisses after letting go of the button.
      QDialog box;
      box.setModal(true);
      // Has to be set before exec, which blocks until the box closes. The release goes to the
      // box's window, so the scroll bar never receives it.
      QTimer::singleShot(100, &box, [&] {
        QTest::mouseRelease(box.windowHandle(), Qt::LeftButton);
        box.accept();
      });
      box.exec();
    });
    // The bar is 17 x 150, so this point is in the middle across and five pixels from the bottom,
    // on the down arrow.
    const QPoint downArrow(8, 145);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, bar->mapTo(&window, downArrow));
    QCOMPARE(changes, 1);
    QTest::qWait(800);  // longer than the arrow's repeat delay
    QCOMPARE(changes, 1);
    QCOMPARE(bar->Value(), 2);
  }

  void textFieldRaisesChangeOnlyWhenTheTextDiffers() {
    TextField field;
    QSignalSpy changes(&field, &TextField::Change);
    field.setText(QStringLiteral("5"));
    field.setText(QStringLiteral("5"));
    field.setText(QStringLiteral("6"));
    QCOMPARE(changes.size(), 2);
  }

  void fileListMatchesMasksWithoutCaseAndSorts() {
    test::TempAppFolder folder;
    for (const char* name : {"beach.JPG", "Alps.jpg", "notes.txt", "city.bmp", "chime.wav",
                             "zebra.Gif", "vector.wmf", "alps2.jpeg"}) {
      QVERIFY(folder.writeBytes(QString::fromLatin1(name), "x"));
    }
    FileListBox list;
    list.setPattern(QStringLiteral("\"*.jpg;*.bmp;*.wmf\""));  // quotes around the masks
    list.setPath(folder.path());
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i) names.append(list.List(i));
    QCOMPARE(names, (QStringList{"Alps.jpg", "beach.JPG", "city.bmp", "vector.wmf"}));

    // Set without another setPath: the list must refresh itself from the folder it already shows.
    // The GIF makes five; alps2.jpeg still matches no mask.
    list.setPattern(QStringLiteral("*.jpg;*.bmp;*.wmf;*.gif"));
    QCOMPARE(list.ListCount(), 5);
    QCOMPARE(list.List(4), QStringLiteral("zebra.Gif"));
  }

  void selectingFromCodeRaisesClick() {
    test::TempAppFolder folder;
    QVERIFY(folder.writeBytes(QStringLiteral("a.wav"), "x"));
    QVERIFY(folder.writeBytes(QStringLiteral("b.wav"), "x"));
    FileListBox list;
    list.setPattern(QStringLiteral("*.wav"));
    list.setPath(folder.path());
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.FileName(), QString());
    QSignalSpy clicks(&list, &FileListBox::Click);
    list.setListIndex(1);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(list.FileName(), QStringLiteral("b.wav"));
    QVERIFY(list.Selected(1));
    QVERIFY(!list.Selected(0));
    // Selecting by this route must behave like setListIndex: it raises Click and moves ListIndex.
    list.setSelected(0, true);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(list.ListIndex(), 0);
    // Two files give the indices 0 and 1, so 2 is the first one out of range.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, list.setListIndex(2));
  }

  void fileListRefusesAMissingFolder() {
    FileListBox list;
    try {
      list.setPath(QStringLiteral("/nonexistent/lullet-folder"));
      QFAIL("no error");
    } catch (const RuntimeError& e) {
      QCOMPARE(e.number(), err::PathNotFound);
    }
  }

  void twipsFollowTheScreenDpi() {
    const Units at96(96, 96);
    // An inch has 1440 twips, so 96 dpi gives 15 a pixel and the rectangle below is each number
    // divided by 15. At 144 dpi it is 10 a pixel, hence 3870 to 387.
    QCOMPARE(at96.twipsPerPixelX(), 15.0);
    QCOMPARE(at96.rect(120, 480, 975, 375), QRect(8, 32, 65, 25));
    QCOMPARE(at96.pixelsX(6855), 457);
    const Units at144(144, 144);
    QCOMPARE(at144.pixelsY(3870), 387);
    // An inch is 2540 himetric units, so that many must come to 96 pixels.
    QCOMPARE(at96.pixelsPerHimetricX() * 2540, 96.0);
  }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
