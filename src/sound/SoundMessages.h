#pragma once

#include <QString>

namespace lullet {

// Why a sound cannot be played; each has its own wording for the user.
enum class SoundProblem {
  None,
  Missing,        // no file of that name
  Folder,         // the name is a folder
  Unreadable,     // not a regular file, or opening or reading it failed
  TooLarge,       // over the size limit of a sound file
  Empty,          // 0 bytes
  NotWav,         // not a RIFF WAVE file
  Damaged,        // a WAV file whose chunks are cut off or contradict each other
  Unsupported,    // a well-formed WAV in an encoding we do not play; the detail says which
  OutputRefused,  // the sound output does not take the WAV's sample format
  OutputFailed,   // the sound output did not start for another reason
};

// The end of a "could not play" message for a problem, e.g. "the file does not exist.". `detail`
// is used by Unsupported only ("12-bit samples").
QString SoundProblemText(SoundProblem problem, const QString& detail = QString());

// Lullet could not play the sound "PATH": REASON
QString CannotPlayMessage(const QString& path, const QString& reason);

// The message for a command text that is not a play command we can read.
QString UnknownCommandMessage(const QString& command);

// Told once a run when the machine has no sound output at all.
QString NoSoundOutputMessage();

}  // namespace lullet
