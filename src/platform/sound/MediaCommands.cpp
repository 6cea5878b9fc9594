/*
 * Splits a command text into verb and path in one pass from left to right, and builds play texts
 * that this pass reads back unchanged.
 */
#include "platform/sound/MediaCommands.h"

namespace lullet {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::optional<MediaCommand> ParseMediaCommand(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && isBlank(text[i])) ++i;

  const qsizetype verbStart = i;
  while (i < n && !isBlank(text[i])) {
    // A quote must follow a blank, so play"a.wav" is refused.
    if (text[i] == u'"') return std::nullopt;
    ++i;
  }
  if (i == verbStart) return std::nullopt;
  MediaCommand command{text.mid(verbStart, i - verbStart), QString()};

  while (i < n && isBlank(text[i])) ++i;
  if (i == n) return std::nullopt;

  if (text[i] != u'"') {
    // An unquoted path keeps its trailing blanks.
    command.path = text.mid(i);
    return command;
  }
  const qsizetype close = text.indexOf(u'"', i + 1);
  if (close < 0) return std::nullopt;
  // For play "a b.wav" the quotes are at 5 and 13, so 7 characters are taken from 6.
  command.path = text.mid(i + 1, close - i - 1);
  for (qsizetype j = close + 1; j < n; ++j) {
    if (!isBlank(text[j])) return std::nullopt;
  }
  if (command.path.isEmpty()) return std::nullopt;
  return command;
}

QString PlayCommandFor(const QString& path) {
  if (path.isEmpty() || path.contains(u'"')) return QString();
  return QStringLiteral("play \"") + path + u'"';
}

}  // namespace lullet
