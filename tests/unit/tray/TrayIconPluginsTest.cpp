// The program's icons load without any image format plugin: they are PNGs that Qt reads itself,
// and a plugin once loaded (the SVG one with its library) stays mapped for good.
// Its own executable, so that no other test has loaded a plugin into the process first.
#include "RecordingShell.h"
#include "support/MappedImagePlugins.h"
#include "tray/TrayIcons.h"
#include "tray/cSysTray.h"
#include "tray/mSysTray.h"

#include <QFile>
#include <QtTest>

using namespace lullet;
using lullet::test::RecordingShell;

namespace {

// Every size drawn, at its size, with the green disc in the middle.
void verifyDrawn(const QIcon& icon, const QList<int>& sizes) {
  QList<QSize> expected;
  for (int size : sizes) expected.append(QSize(size, size));
  QCOMPARE(icon.availableSizes(), expected);
  for (int size : sizes) {
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 4)), 255);
  }
}

}  // namespace

class TrayIconPluginsTest : public QObject {
  Q_OBJECT

 private slots:
  void iconsLoadWithoutImagePlugins() {
    RecordingShell shell;
    TrayRouting routing{shell.windows()};
    QWidget host;
    auto* tray = new cSysTray(&host, shell, routing, true, Units());
    verifyDrawn(tray->Picture()->image(), {16, 32, 48});
    tray->UserControl_ReadProperties(mainFormTrayProperties());
    verifyDrawn(tray->TrayIcon()->image(), {16, 22, 24, 32, 48, 64});
    QCOMPARE(test::mappedImagePlugins(), QStringList());
  }
};

QTEST_MAIN(TrayIconPluginsTest)
#include "TrayIconPluginsTest.moc"
