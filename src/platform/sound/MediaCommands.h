#pragma once

#include <QString>

#include <optional>

namespace lullet {

// One multimedia command: what to do ("play") and the file it names.
struct MediaCommand {
  QString verb;
  QString path;
};

// Reads one command text: a verb, blanks, then a path that is either in double quotes (it may hold
// blanks; there are no escape sequences) or runs to the end of the text. Blanks before the verb
// and after a closing quote are allowed. Gives nullopt for anything else: no verb, no path, an
// unterminated quote, or text after the closing quote.
std::optional<MediaCommand> ParseMediaCommand(const QString& text);

// The text of the play command for a path: play "PATH", the path as it is, in double quotes. A
// path holding a double quote cannot be named that way, and an empty path names nothing: both
// give an empty text, and the caller then plays nothing.
QString PlayCommandFor(const QString& path);

// The multimedia command service the program starts its rest sounds through.
class MediaCommands {
 public:
  virtual ~MediaCommands() = default;

  // Runs one command; only "play" is known. Returns at once while the sound plays on. A failure is
  // told to the user in a message box of its own, and the program goes on.
  virtual void mciExecute(const QString& command) = 0;
};

}  // namespace lullet
