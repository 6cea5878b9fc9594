#pragma once

#include <QByteArray>

namespace media {

// A soft bell of a few decaying partials as a whole 16-bit PCM mono WAV file at 44100 Hz: a gentle
// attack, about three seconds of ringing, a fade to zero at the end, the peak near -6 dBFS.
QByteArray ChimeWav();

}  // namespace media
