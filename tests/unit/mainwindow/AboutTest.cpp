// The About window: one window however often "About " is clicked, unloaded by OK and by its
// close box, and its controls as built.
#include "base/ErrorReporter.h"
#include "base/FormRegistry.h"
#include "mainwindow/AboutWindow.h"
#include "platform/AppIcon.h"
#include "platform/FormSlot.h"
#include "support/ScriptedDialogs.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QtTest>

#include <algorithm>

using namespace lullet;

class AboutTest : public QObject {
  Q_OBJECT

  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  int quits = 0;
  std::unique_ptr<FormRegistry> registry;
  std::unique_ptr<FormSlot<About>> slot;

  // Lets the deferred deletes of unloaded windows happen, as the event loop would.
  static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

 private slots:
  // As the program does at start.
  void initTestCase() { InstallAppIcon(); }
  void init() {
    quits = 0;
    registry = std::make_unique<FormRegistry>([this] { ++quits; });
    slot = std::make_unique<FormSlot<About>>(*registry, errors, [this] {
      return std::make_unique<About>(About::Services{errors, [this] { slot->Unload(); }},
                                     Units(96, 96));
    });
  }
  void cleanup() {
    slot.reset();
    settle();
    QCOMPARE(errors.reportedCount(), 0);
  }

  void twoClicksGiveOneWindow() {
    slot->Show();
    QPointer<About> first = slot->loaded();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    slot->Show();
    QCOMPARE(slot->loaded(), first.data());
    QCOMPARE(registry->loadedCount(), 1);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return w->objectName() == QLatin1String("About"); }),
             1);
  }

  void okAndTheCloseBoxUnloadIt_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("OK") << false;
    QTest::newRow("close box") << true;
  }
  void okAndTheCloseBoxUnloadIt() {
    QFETCH(bool, closeBox);
    slot->Show();
    QPointer<About> shown = slot->loaded();
    if (closeBox)
      shown->close();
    else
      QTest::mouseClick(shown->Command1, Qt::LeftButton);
    QVERIFY(!slot->isLoaded());
    QCOMPARE(registry->loadedCount(), 0);
    QCOMPARE(quits, 1);  // the last window gone ends the program
    settle();
    QVERIFY(shown.isNull());

    // The next click builds it afresh.
    slot->Show();
    QVERIFY(slot->loaded());
    QVERIFY(slot->loaded()->isVisible());
  }

  void captionAndSize() {
    About& about = slot->get();
    QCOMPARE(about.windowTitle(), QStringLiteral("About RSI/OOS Lullet"));
    QCOMPARE(about.size(), QSize(408, 256));  // 6120 x 3840 twips at 96 dpi
    // The program's icon, the one every window shares.
    QCOMPARE(about.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    QVERIFY(!about.windowIcon().isNull());
    // A normal window: it gets a taskbar button.
    QCOMPARE(about.windowType(), Qt::Window);
    QVERIFY(!about.parentWidget());
  }

  // In the middle of the area the desktop leaves to windows, not behind a panel.
  void centredOnTheScreen() {
    About& about = slot->get();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(about.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(about.frameGeometry().center().y() - screen.center().y()) <= 1);
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");  // pixels at 96 dpi: twips / 15
    QTest::addColumn<int>("alignment");
    const int centre = Qt::AlignHCenter;
    const int left = Qt::AlignLeft;
    QTest::newRow("Label1") << "Label1"
                            << "RSI/OOS Lullet is a product from ......" << QRect(8, 0, 393, 17)
                            << centre;
    QTest::newRow("Label2") << "Label2"
                            << "RSI/OOS Lullet V 1.0" << QRect(8, 152, 393, 33) << centre;
    QTest::newRow("Label3") << "Label3"
                            << "Made to help you rest your hands, arms and eyes."
                            << QRect(0, 184, 409, 17) << centre;
    QTest::newRow("Label5") << "Label5"
                            << "More about Lullet: the Help button in the settings window."
                            << QRect(0, 208, 409, 17) << centre;
    QTest::newRow("Label4") << "Label4" << QStringLiteral("Built with Qt %1.").arg(QT_VERSION_STR)
                            << QRect(0, 232, 201, 17) << left;
    QTest::newRow("Command1") << "Command1"
                              << "OK" << QRect(288, 232, 113, 17) << 0;
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(int, alignment);
    QWidget* widget = slot->get().findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->geometry(), place);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      QCOMPARE(button->text(), text);
    } else {
      auto* label = qobject_cast<QLabel*>(widget);
      QVERIFY(label);
      QCOMPARE(label->text(), text);
      QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    }
  }

  void pictureFillsItsBox() {
    QLabel* image = slot->get().Image1;
    QCOMPARE(image->geometry(), QRect(0, 24, 404, 119));
    QVERIFY(image->hasScaledContents());
    const QImage picture = image->pixmap().toImage();
    QCOMPARE(picture.size(), image->size() * image->devicePixelRatioF());
    // Drawn edge to edge: no transparent corners or margins left unpainted.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
          QPoint(picture.width() - 1, picture.height() - 1)})
      QCOMPARE(qAlpha(picture.pixel(corner)), 255);
  }

  void titleInAScriptFaceOrASerifItalic() {
    QLabel* title = slot->get().Label2;
    const QFont font = title->font();
    QCOMPARE(font.pointSizeF(), 20.25);
    const QString family = QFontInfo(font).family();
    if (!QFontDatabase::families().contains(QStringLiteral("Dancing Script")))
      QVERIFY2(font.italic(), qPrintable(family));
    else
      QCOMPARE(family, QStringLiteral("Dancing Script"));
    // Whatever the face, it has every character of the title: no missing-glyph boxes.
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    for (const QChar ch : title->text())
      if (!ch.isSpace()) QVERIFY2(raw.supportsCharacter(ch), qPrintable(QString(ch)));
  }

  void titleColourFollowsTheScheme() {
    QLabel* title = slot->get().Label2;
    const QPalette scheme = QApplication::palette(title);
    QCOMPARE(title->palette().color(QPalette::WindowText), scheme.color(QPalette::HighlightedText));
    // On the colour the scheme pairs it with, so it never vanishes into the window's background.
    QVERIFY(title->autoFillBackground());
    QCOMPARE(title->palette().color(QPalette::Window), scheme.color(QPalette::Highlight));
  }

  void aFaceWithoutTheCharactersIsPassedOver() {
    // A title the script faces cannot show falls back to the serif italic.
    const QString text = QStringLiteral("\u4F11\u606F");
    const QFont font = aboutTitleFont(text, 12);
    QVERIFY(font.italic());
    QCOMPARE(font.pointSizeF(), 12.0);
  }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
