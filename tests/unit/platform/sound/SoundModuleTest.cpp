#include "WavBytes.h"
#include "platform/sound/QtMediaCommands.h"
#include "platform/sound/SoundModule.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"

#include <QtTest>

#include <memory>

using namespace lullet;
using namespace lullet::test;

// The sound output as the program gets it: from the module beside it, loaded at the first sound.
class SoundModuleTest : public QObject {
  Q_OBJECT

  TempAppFolder folder_;
  QString chime_;

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    chime_ = folder_.filePath("Rest Time Chime.wav");
    QVERIFY(folder_.writeBytes("Rest Time Chime.wav",
                               wavFile({1, 2, 22050, 16}, QByteArray(22050 * 4, '\x05'))));
    QVERIFY(folder_.writeBytes("not-a-module.so", "Close your eyes for a moment.\n"));
  }

  void moduleSitsBesideTheProgram_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("module");
    QTest::addRow("installed") << "/home/ann/Lullet"
                               << "/home/ann/Lullet/lib/lullet-sound.so";
    QTest::addRow("trailing slash") << "/opt/Lullet/"
                                    << "/opt/Lullet/lib/lullet-sound.so";
    QTest::addRow("root folder") << "/"
                                 << "/lib/lullet-sound.so";
  }

  void moduleSitsBesideTheProgram() {
    QFETCH(QString, programFolder);
    QTEST(SoundModulePath(programFolder), "module");
  }

  // The module the build makes gives an output; nothing here touches the audio server.
  void builtModuleLoads() {
    ModuleSoundOutput output(QStringLiteral(LULLET_SOUND_MODULE));
    QVERIFY(output.load());
    QVERIFY(output.load());
  }

  void unloadableModule_data() {
    QTest::addColumn<QString>("module");
    QTest::addRow("missing") << folder_.filePath("lib/lullet-sound.so");
    QTest::addRow("not a module") << folder_.filePath("not-a-module.so");
  }

  // Without its module the program is as on a machine without sound: told once, then silent.
  void unloadableModule() {
    QFETCH(QString, module);
    auto output = std::make_unique<ModuleSoundOutput>(module);
    QVERIFY(!output->load());
    QVERIFY(!output->available());
    QCOMPARE(output->start(PcmSound{}), SoundOutput::Start::NoOutput);

    ScriptedDialogs dialogs;
    QtMediaCommands media(dialogs, std::make_unique<ModuleSoundOutput>(module));
    for (int rest = 0; rest < 2; ++rest) {
      media.mciExecute(PlayCommandFor(chime_));
      QCoreApplication::processEvents();
    }
    QCOMPARE(dialogs.prompts(), QStringList{NoSoundOutputMessage()});
  }
};

QTEST_GUILESS_MAIN(SoundModuleTest)
#include "SoundModuleTest.moc"
