/*
 * Carries out a play command by parsing it, reading and checking the file, asking for the output
 * and only then starting the sound. A step that fails ends the command, and the failure goes to
 * notices_ instead of back to the caller. The key passed with a notice names what failed: the
 * command, the output or the file.
 */
#include "sound/QtMediaCommands.h"

#include "sound/SoundFile.h"
#include "sound/SoundModule.h"

namespace lullet {

QtMediaCommands::QtMediaCommands(Dialogs& dialogs, const QString& programFolder)
    : QtMediaCommands(dialogs,
                      std::make_unique<ModuleSoundOutput>(SoundModulePath(programFolder))) {}

QtMediaCommands::QtMediaCommands(Dialogs& dialogs, std::unique_ptr<SoundOutput> output)
    : notices_(dialogs), output_(std::move(output)) {}

QtMediaCommands::~QtMediaCommands() = default;

void QtMediaCommands::mciExecute(const QString& command) {
  const std::optional<MediaCommand> parsed = ParseMediaCommand(command);
  if (!parsed || parsed->verb.compare(u"play", Qt::CaseInsensitive) != 0) {
    notices_.tell(QStringLiteral("command:") + command, UnknownCommandMessage(command),
                  box::OkOnly | box::Critical);
    return;
  }
  play(parsed->path);
}

// The result is dropped because play() asks again and reports a missing output then.
void QtMediaCommands::prepare() { output_->available(); }

void QtMediaCommands::play(const QString& path) {
  // The file is checked first: what is wrong with it is worth telling also on a silent machine.
  const SoundFile file = ReadSoundFile(path);
  if (!file.check.ok()) {
    tellCannotPlay(path, file.check.problem, file.check.detail);
    return;
  }
  if (!output_->available()) {
    tellNoOutput();
    return;
  }
  // A valid file without frames ends quietly, but only after the output check, so a missing output
  // is still told.
  if (file.check.format.frameCount() == 0) return;

  switch (output_->start(PrepareForOutput(file.check.format, file.bytes))) {
    case SoundOutput::Start::Started:
      break;
    case SoundOutput::Start::NoOutput:
      tellNoOutput();
      break;
    case SoundOutput::Start::Refused:
      tellCannotPlay(path, SoundProblem::OutputRefused);
      break;
    case SoundOutput::Start::Failed:
      tellCannotPlay(path, SoundProblem::OutputFailed);
      break;
  }
}

void QtMediaCommands::tellNoOutput() {
  notices_.tell(QStringLiteral("output:"), NoSoundOutputMessage(), box::OkOnly | box::Information);
}

void QtMediaCommands::tellCannotPlay(const QString& path, SoundProblem problem,
                                     const QString& detail) {
  // The key holds the path but not the problem, so different failures of one file share a key.
  notices_.tell(QStringLiteral("file:") + path,
                CannotPlayMessage(path, SoundProblemText(problem, detail)),
                box::OkOnly | box::Critical);
}

}  // namespace lullet
