#include "WavBytes.h"
#include "sound/QtMediaCommands.h"
#include "sound/SoundModule.h"
#include "support/ScriptedDialogs.h"
#include "support/StuckFifo.h"
#include "support/TempAppFolder.h"

#include <QTemporaryFile>
#include <QtTest>

#include <unistd.h>
#include <cstdio>
#include <memory>

namespace {

// What `work` writes to the standard error stream.
QByteArray errorOutputOf(const std::function<void()>& work) {
  QTemporaryFile file;
  if (!file.open()) return "(no temporary file)";
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(file.handle(), STDERR_FILENO);
  work();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  file.seek(0);
  return file.readAll();
}

}  // namespace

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

  // A module put there by someone else, as a named pipe: refused at once, as it would hold up
  // the first sound, and with it the rest, for ever.
  void pipeIsNoModule() {
    QVERIFY(QDir(folder_.path()).mkpath("pipe/lib"));
    const QString module = SoundModulePath(folder_.filePath("pipe"));
    const test::StuckFifo fifo(module);
    QVERIFY(fifo.made());
    ModuleSoundOutput output(module);
    bool loaded = true;
    QByteArray said;
    QVERIFY2(fifo.finishesUnfed([&] { said = errorOutputOf([&] { loaded = output.load(); }); }),
             "loading waited on the pipe");
    QVERIFY(!loaded);
    QVERIFY2(said.contains("not a regular file"), said.constData());
  }

  // A module for another Lullet (old, foreign, or newer) is refused before its entry point is
  // called, with a line that says why.
  void moduleOfAnotherVersion_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QByteArray>("said");
    QTest::addRow("no version") << LULLET_UNVERSIONED_MODULE << QByteArray("has no version");
    QTest::addRow("another version") << LULLET_FUTURE_MODULE
                                     << QByteArray("is version 999; this Lullet needs version ") +
                                            QByteArray::number(kSoundModuleVersion);
  }
  void moduleOfAnotherVersion() {
    QFETCH(QString, module);
    QFETCH(QByteArray, said);
    ModuleSoundOutput output(module);
    bool loaded = true;
    const QByteArray told = errorOutputOf([&] { loaded = output.load(); });
    QVERIFY(!loaded);
    QVERIFY2(told.contains(said), told.constData());
    QCOMPARE(output.start(PcmSound{}), SoundOutput::Start::NoOutput);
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
