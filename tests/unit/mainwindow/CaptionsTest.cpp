// The settings window's captions at a scale factor: CTest runs this test once for each
// QT_SCALE_FACTOR in tests/unit/mainwindow/CMakeLists.txt. Every caption shows whole inside its
// control, at a font that still reads.
#include "base/ErrorReporter.h"
#include "mainwindow/MainWindow.h"
#include "platform/CaptionFit.h"
#include "platform/FormSlot.h"
#include "settings/AtomicFileWriter.h"
#include "settings/SettingsFile.h"
#include "startup/AppState.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"
#include "tray/mSysTray.h"
#include "unit/tray/RecordingShell.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace lullet;

namespace {

// The control's own drawing without its background, in device pixels.
QImage drawnAlone(QWidget& control) {
  const double ratio = control.devicePixelRatioF();
  QImage image((QSizeF(control.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  control.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  image.setDevicePixelRatio(1.0);
  return image;
}

// Whether anything is drawn on the image's top, right or bottom edge: a caption cut off by its
// control's edge reaches it. (The left edge may hold a check box's box.)
QString touchedEdge(const QImage& image) {
  for (int x = 0; x < image.width(); ++x) {
    if (qAlpha(image.pixel(x, 0))) return QStringLiteral("top");
    if (qAlpha(image.pixel(x, image.height() - 1))) return QStringLiteral("bottom");
  }
  for (int y = 0; y < image.height(); ++y) {
    if (qAlpha(image.pixel(image.width() - 1, y))) return QStringLiteral("right");
  }
  return QString();
}

}  // namespace

class CaptionsTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  AtomicFileWriter writer;
  std::unique_ptr<SettingsFile> settings;
  AppState state;
  test::RecordingShell shell;
  TrayRouting routing{shell.windows()};
  std::unique_ptr<FormRegistry> registry;
  std::unique_ptr<FormSlot<Lullet>> slot;

 private slots:
  void init() {
    state = AppState{};
    settings = std::make_unique<SettingsFile>(settingsPath(folder.path()), writer);
    registry = std::make_unique<FormRegistry>([] {});
    slot = std::make_unique<FormSlot<Lullet>>(*registry, errors, [this] {
      return std::make_unique<Lullet>(
          Lullet::Services{state, dialogs, errors, *settings, shell, routing, {}, {}, {}, {}},
          Units::forScreen(nullptr));
    });
  }
  void cleanup() {
    slot.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void everyCaptionShowsWhole() {
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale);
    Lullet& window = slot->get();
    int captions = 0;
    const auto controls = window.findChildren<QWidget*>();
    for (QWidget* control : controls) {
      const auto* label = qobject_cast<QLabel*>(control);
      const auto* button = qobject_cast<QAbstractButton*>(control);
      if (!(label && !label->text().isEmpty()) && !(button && !button->text().isEmpty())) continue;
      ++captions;
      const QString name = control->objectName();
      QVERIFY2(CaptionFits(*control), qPrintable(name + QStringLiteral(" overruns its control")));
      QVERIFY2(control->font().pointSizeF() >= 7.0,
               qPrintable(name + QStringLiteral(" has too small a font")));
      QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
               qPrintable(name + QStringLiteral(" reaches past its container")));
      if (qobject_cast<QPushButton*>(control)) continue;  // its bevel fills its edges
      const QString edge = touchedEdge(drawnAlone(*control));
      QVERIFY2(edge.isEmpty(), qPrintable(name + QStringLiteral(" is cut at its ") + edge));
    }
    // Images., Sounds., four labels, two options, the check box, six buttons.
    QCOMPARE(captions, 15);
  }
};

QTEST_MAIN(CaptionsTest)
#include "CaptionsTest.moc"
