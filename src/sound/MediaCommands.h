#pragma once

#include <QString>

#include <optional>

namespace lullet {

// One multimedia command: what to do ("play") and the file it names.
struct MediaCommand {
  QString verb;
  QString path;
};

// Reads one command text: a verb, blanks, then a path that is either in double quotes or runs to
// the end of the text. Inside the quotes \" stands for a double quote and \\ for a backslash; any
// other character, blanks and line breaks included, stands for itself. Blanks before the verb and
// after a closing quote are allowed. Gives nullopt for anything else: no verb, no path, an
// unterminated quote, or text after the closing quote.
std::optional<MediaCommand> ParseMediaCommand(const QString& text);

// A path as a command names it: in double quotes, with its double quotes and backslashes escaped,
// so that every file name reads back as it is. Empty for an empty path, which names nothing.
QString QuotedMediaPath(const QString& path);

// The text of the play command for a path: play "PATH", quoted as QuotedMediaPath does. An empty
// path names nothing and gives an empty text; the caller then plays nothing.
QString PlayCommandFor(const QString& path);

// The multimedia command service the program starts its rest sounds through.
class MediaCommands {
 public:
  virtual ~MediaCommands() = default;

  // Runs one command; only "play" is known. Returns at once while the sound plays on, and never
  // waits on the user: a failure is told in a message box of its own that opens once the caller's
  // handler is over (so a rest screen shown right after the command comes first), and only the
  // first time for the same sound file in a run.
  virtual void mciExecute(const QString& command) = 0;
  // A sound is coming soon: makes ready now what its start would otherwise wait for (the sound
  // output and what it loads), so that the start costs the rest screen's first frame nothing.
  // Plays nothing and tells nothing; what goes wrong is told when the sound is played.
  virtual void prepare() = 0;
};

}  // namespace lullet
