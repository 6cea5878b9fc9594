// The tray menu's remembered choice in its own small file.
#include "startup/MenuChoices.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lullet;

class MenuChoicesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  void offUntilChosen() {
    const MenuChoices choices(dir.filePath(QStringLiteral("none/lullet.conf")));
    QVERIFY(!choices.warnBeforeRest());
    QVERIFY(!QFile::exists(choices.path()));
  }

  void rememberedAcrossRuns_data() {
    QTest::addColumn<QList<bool>>("settings");
    QTest::newRow("on") << QList<bool>{true};
    QTest::newRow("on, then off") << QList<bool>{true, false};
    QTest::newRow("off, then on") << QList<bool>{false, true};
  }
  void rememberedAcrossRuns() {
    QFETCH(QList<bool>, settings);
    const QString path =
        dir.filePath(QStringLiteral("%1/lullet/lullet.conf").arg(QTest::currentDataTag()));
    for (bool warn : settings) {
      MenuChoices choices(path);
      QVERIFY(choices.setWarnBeforeRest(warn));
      QCOMPARE(choices.warnBeforeRest(), warn);
    }
    QCOMPARE(MenuChoices(path).warnBeforeRest(), settings.last());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = settings.last() ? "warnBeforeRest=true" : "warnBeforeRest=false";
    QVERIFY2(file.readAll().contains(expected), qPrintable(path));
  }

  void anUnwritableFileStillHoldsForTheRun() {
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MenuChoices choices(blocker.fileName() + "/lullet.conf");
    QVERIFY(!choices.setWarnBeforeRest(true));
    QVERIFY(choices.warnBeforeRest());
  }
};

QTEST_GUILESS_MAIN(MenuChoicesTest)
#include "MenuChoicesTest.moc"
