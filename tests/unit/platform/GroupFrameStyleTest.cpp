// A group box under Fusion paints its frame without loading any image format plugin (Fusion's own
// frame comes from a PNG read with every plugin asked), and the frame it paints is there.
// Its own executable, so that no other test has loaded a plugin into the process first.
#include "platform/GroupFrameStyle.h"
#include "support/MappedImagePlugins.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <QtTest>

using lullet::GroupFrameStyle;

class GroupFrameStyleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion"))); }

  void framePaintsWithoutImagePlugins() {
    QGroupBox box(QStringLiteral("Options"));
    box.resize(200, 100);
    GroupFrameStyle::applyTo(&box);
    QVERIFY(dynamic_cast<GroupFrameStyle*>(box.style()));
    const QImage image = box.grab().toImage();
    QCOMPARE(lullet::test::mappedImagePlugins(), QStringList());

    // The outline runs along the left edge below the title, a little darker than the inside.
    const int y = image.height() / 2;
    const QColor edge = image.pixelColor(1, y), inside = image.pixelColor(20, y);
    QVERIFY2(edge.lightness() < inside.lightness(),
             qPrintable(QStringLiteral("edge %1, inside %2").arg(edge.name(), inside.name())));
    // No frame above the title's line.
    QCOMPARE(image.pixelColor(1, 1), image.pixelColor(20, 1));
  }

  void otherStylesKeepTheirFrame() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("windows")));
    QGroupBox box(QStringLiteral("Options"));
    GroupFrameStyle::applyTo(&box);
    QVERIFY(!dynamic_cast<GroupFrameStyle*>(box.style()));
  }
};

QTEST_MAIN(GroupFrameStyleTest)
#include "GroupFrameStyleTest.moc"
