#include "settings/SettingsFile.h"

#include "base/FileDescriptor.h"
#include "base/Numbers.h"
#include "base/RuntimeError.h"
#include "settings/FieldCodec.h"
#include "settings/Password.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lullet {

namespace {

constexpr int kOutOfMemory = 7;

// A real settings file is a few hundred bytes; anything beyond this is not one and is refused
// before it can take memory.
constexpr qint64 kMaxFileBytes = qint64{1024} * 1024;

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
    QString line = QString::fromLatin1(bytes_.constData() + pos_, end - pos_);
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

SettingsUnreadable unreadable(const QString& path, int error) {
  const int number =
      (error == EACCES || error == EPERM) ? err::PermissionDenied : err::PathFileAccess;
  return SettingsUnreadable(number, path, QString::fromLocal8Bit(std::strerror(error)));
}

// The file's bytes. Only a file that is not there is "not found", the first run; one that is
// there but cannot be read is SettingsUnreadable, so that nobody takes it for a first run and
// overwrites it.
QByteArray readBounded(const QString& path) {
  // Non-blocking, so that a named pipe of that name cannot hang the start waiting for a writer.
  // A link is not followed at first: only a descriptor opened without following one is the
  // settings file itself, whose mode may be changed below. A linked file is still read.
  const QByteArray name = QFile::encodeName(path);
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  bool throughLink = false;
  int fd = ::open(name.constData(), kFlags | O_NOFOLLOW);
  if (fd < 0 && errno == ELOOP) {
    throughLink = true;
    fd = ::open(name.constData(), kFlags);
  }
  const FileDescriptor file(fd);
  if (file.get() < 0) {
    if (errno == ENOENT) throw RuntimeError(err::FileNotFound, QStringLiteral("File not found"));
    throw unreadable(path, errno);
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw unreadable(path, errno);
  if (S_ISDIR(info.st_mode)) throw unreadable(path, EISDIR);
  if (!S_ISREG(info.st_mode)) {
    throw SettingsUnreadable(err::PathFileAccess, path, QStringLiteral("Not a regular file"));
  }
  // Older versions saved the file readable by every local user; it holds the password's hash.
  // Best effort, and only for a file that is the settings file alone: not one reached through a
  // link, one with other names (a hard link to a file elsewhere) or one of another user's, which
  // all belong to someone or something else and are still read.
  const bool ownFile = !throughLink && info.st_nlink == 1 && info.st_uid == ::geteuid();
  if (ownFile && (info.st_mode & 077) != 0) (void)::fchmod(file.get(), info.st_mode & 0700);

  QByteArray bytes(kMaxFileBytes + 1, Qt::Uninitialized);
  qsizetype size = 0;
  while (size < bytes.size()) {
    const ssize_t got =
        ::read(file.get(), bytes.data() + size, static_cast<size_t>(bytes.size() - size));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw unreadable(path, errno);
    }
    if (got == 0) break;
    size += got;
  }
  if (size > kMaxFileBytes) {
    throw RuntimeError(kOutOfMemory, QStringLiteral("The settings file is too large"));
  }
  bytes.truncate(size);
  return bytes;
}

// The file's four lines; CodecResult ends as the encoding of the last one.
QByteArray encodedFile(SettingsState& state) {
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
  return text.toLatin1();
}

}  // namespace

SettingsUnreadable::SettingsUnreadable(int number, QString path, QString reason)
    : RuntimeError(number,
                   QStringLiteral("The settings file %1 could not be read: %2.").arg(path, reason)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

SettingsFile::SettingsFile(QString path, FileWriter& writer)
    : path_(std::move(path)), writer_(writer) {}

void SettingsFile::SaveSettings(SettingsState& state) {
  writer_.writeFile(path_, encodedFile(state));
}

void SettingsFile::LoadSettings(SettingsState& state) {
  rewriteFailure_.clear();
  LineReader lines(readBounded(path_));
  bool plainPassword = false;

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
    plainPassword = true;
  }

  state.CodecResult = DecodeField(lines.next());
  state.RestForMinutes = toInt16(lenientNumber(state.CodecResult));

  state.CodecResult = DecodeField(lines.next());
  state.RestAfterMinutes = toInt16(lenientNumber(state.CodecResult));

  // The plain text goes from the disk now, not at the next save, which may never come. The
  // rewrite works on a copy so that CodecResult stays what this load decoded.
  if (plainPassword) {
    SettingsState rewritten = state;
    try {
      writer_.writeFile(path_, encodedFile(rewritten));
    } catch (const RuntimeError& e) {
      rewriteFailure_ = e.description();
    }
  }
}

QString settingsPath(const QString& appFolder) {
  if (appFolder.endsWith(u'/')) return appFolder + QStringLiteral("Options.dat");
  return appFolder + QStringLiteral("/Options.dat");
}

}  // namespace lullet
