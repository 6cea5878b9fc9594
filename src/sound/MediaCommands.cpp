#include "sound/MediaCommands.h"

namespace lullet {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Reads a quoted path whose opening quote is at `open`; gives the path and where the closing quote
// is, or -1 when there is none. A backslash takes the quote or backslash after it as it is; before
// anything else it is an ordinary character, so a hand-written "C:\Rest\bell.wav" keeps its
// backslashes.
qsizetype readQuoted(const QString& text, qsizetype open, QString& path) {
  const qsizetype n = text.size();
  for (qsizetype i = open + 1; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'"') return i;
    if (c == u'\\' && i + 1 < n && (text[i + 1] == u'"' || text[i + 1] == u'\\')) ++i;
    path.append(text[i]);
  }
  return -1;
}

}  // namespace

std::optional<MediaCommand> ParseMediaCommand(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && isBlank(text[i])) ++i;

  const qsizetype verbStart = i;
  while (i < n && !isBlank(text[i])) {
    if (text[i] == u'"') return std::nullopt;
    ++i;
  }
  if (i == verbStart) return std::nullopt;
  MediaCommand command{text.mid(verbStart, i - verbStart), QString()};

  while (i < n && isBlank(text[i])) ++i;
  if (i == n) return std::nullopt;

  if (text[i] != u'"') {
    command.path = text.mid(i);
    return command;
  }
  const qsizetype close = readQuoted(text, i, command.path);
  if (close < 0) return std::nullopt;
  for (qsizetype j = close + 1; j < n; ++j) {
    if (!isBlank(text[j])) return std::nullopt;
  }
  if (command.path.isEmpty()) return std::nullopt;
  return command;
}

QString QuotedMediaPath(const QString& path) {
  if (path.isEmpty()) return QString();
  QString quoted;
  quoted.reserve(path.size() + 2);
  quoted.append(u'"');
  for (const QChar c : path) {
    if (c == u'"' || c == u'\\') quoted.append(u'\\');
    quoted.append(c);
  }
  quoted.append(u'"');
  return quoted;
}

QString PlayCommandFor(const QString& path) {
  if (path.isEmpty()) return QString();
  return QStringLiteral("play ") + QuotedMediaPath(path);
}

}  // namespace lullet
