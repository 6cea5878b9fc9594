/*
 * Turns sound problems into user-facing sentences, without keeping any state. SoundProblemText
 * supplies the reason, full stop included, that CannotPlayMessage places after the path.
 */
#include "sound/SoundMessages.h"

namespace lullet {

QString SoundProblemText(SoundProblem problem, const QString& detail) {
  switch (problem) {
    case SoundProblem::None:
      // None leaves the switch and gets the null string below, as would a value outside the enum.
      break;
    case SoundProblem::Missing:
      return QStringLiteral("the file does not exist.");
    case SoundProblem::Folder:
      return QStringLiteral("it is a folder, not a sound file.");
    case SoundProblem::Unreadable:
      return QStringLiteral("the file cannot be read.");
    case SoundProblem::TooLarge:
      // The 64 repeats kMaxSoundFileBytes by hand, so the two must change together.
      return QStringLiteral("the file is too large for a rest sound (over 64 MB).");
    case SoundProblem::Empty:
      return QStringLiteral("the file is empty.");
    case SoundProblem::NotWav:
      return QStringLiteral("it is not a WAV sound.");
    case SoundProblem::Damaged:
      return QStringLiteral("the WAV file is damaged or incomplete.");
    case SoundProblem::Unsupported:
      // A 12-bit PCM file arrives with detail "12-bit samples" and ends in "cannot play (12-bit
      // samples)."; without detail the brackets go too.
      return detail.isEmpty()
                 ? QStringLiteral("it is a WAV encoding Lullet cannot play.")
                 : QStringLiteral("it is a WAV encoding Lullet cannot play (%1).").arg(detail);
    case SoundProblem::OutputRefused:
      return QStringLiteral("the sound output does not accept its WAV encoding.");
    case SoundProblem::OutputFailed:
      return QStringLiteral("the sound output did not start.");
  }
  return QString();
}

QString CannotPlayMessage(const QString& path, const QString& reason) {
  // Both values go in with one arg call: chained calls would replace a "%2" inside the path
  // itself.
  return QStringLiteral("Lullet could not play the sound \"%1\": %2").arg(path, reason);
}

QString UnknownCommandMessage(const QString& command) {
  return QStringLiteral("Lullet does not understand the sound command \"%1\".").arg(command);
}

QString NoSoundOutputMessage() {
  return QStringLiteral("No sound output is available, so rests will be silent.");
}

}  // namespace lullet
