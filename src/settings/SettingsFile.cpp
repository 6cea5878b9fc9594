#include "settings/SettingsFile.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "settings/FieldCodec.h"
#include "settings/Password.h"

#include <QByteArray>
#include <QFile>

#include <utility>

namespace lullet {

namespace {

constexpr int kOutOfMemory = 7;

// A real settings file is a few hundred bytes; anything beyond this is not one and is refused
// before it can take memory.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Hands out the lines of the file's bytes. A line ends at CR LF, LF or CR; a last line without an
// ending still counts.
class LineReader {
 public:
  explicit LineReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

  // The next line as text. Written lines hold only digits and "*", so the bytes are taken as
  // Latin-1 and any other byte is left for the codec to refuse.
  QString next() {
    if (pos_ >= bytes_.size()) {
      throw RuntimeError(err::InputPastEnd, QStringLiteral("Input past end of file"));
    }
    qsizetype end = pos_;
    while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
    const QString line = QString::fromLatin1(bytes_.constData() + pos_, end - pos_);
    pos_ = end;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
      ++pos_;
      if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    } else if (pos_ < bytes_.size()) {
      ++pos_;  // a lone LF
    }
    return line;
  }

 private:
  QByteArray bytes_;
  qsizetype pos_ = 0;
};

QByteArray readBounded(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw RuntimeError(err::FileNotFound, QStringLiteral("File not found"));
  }
  QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    throw RuntimeError(err::FileNotFound, QStringLiteral("File not found"));
  }
  if (bytes.size() > kMaxFileBytes) {
    throw RuntimeError(kOutOfMemory, QStringLiteral("The settings file is too large"));
  }
  return bytes;
}

}  // namespace

SettingsFile::SettingsFile(QString path, FileWriter& writer)
    : path_(std::move(path)), writer_(writer) {}

void SettingsFile::SaveSettings(AppState& state) {
  QString text;
  const auto addLine = [&](const QString& value) {
    state.CodecResult = EncodeField(value);
    text += state.CodecResult;
    text += QStringLiteral("\r\n");
  };
  addLine(state.ProtectedMode);
  addLine(state.Password);
  addLine(QString::number(state.RestForMinutes));
  addLine(QString::number(state.RestAfterMinutes));
  writer_.writeFile(path_, text.toLatin1());
}

void SettingsFile::LoadSettings(AppState& state) {
  LineReader lines(readBounded(path_));

  state.CodecResult = DecodeField(lines.next());
  state.ProtectedMode = state.CodecResult;

  state.CodecResult = DecodeField(lines.next());
  const QString password = state.CodecResult;
  if (password.isEmpty()) {
    state.Password.clear();
  } else if (IsStoredPassword(password)) {
    if (!StoredPasswordCostIsBounded(password)) {
      throw RuntimeError(err::InvalidCall,
                         QStringLiteral("The stored password asks for more memory than allowed"));
    }
    state.Password = password;
  } else {
    // An older file held the password itself. Keep only its stored form from here on; the next
    // save writes that instead.
    SetPassword(state, password);
    state.CodecResult.clear();
  }

  state.CodecResult = DecodeField(lines.next());
  state.RestForMinutes = toInt16(lenientNumber(state.CodecResult));

  state.CodecResult = DecodeField(lines.next());
  state.RestAfterMinutes = toInt16(lenientNumber(state.CodecResult));
}

QString settingsPath(const QString& appFolder) {
  if (appFolder.endsWith(u'/')) return appFolder + QStringLiteral("Options.dat");
  return appFolder + QStringLiteral("/Options.dat");
}

}  // namespace lullet
