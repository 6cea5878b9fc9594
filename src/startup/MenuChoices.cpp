#include "startup/MenuChoices.h"

#include "base/FileDescriptor.h"
#include "base/RuntimeError.h"
#include "settings/AtomicFileWriter.h"
#include "startup/XdgConfigHome.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lullet {

namespace {

constexpr QByteArrayView kWarnBeforeRest = "warnBeforeRest";
constexpr QByteArrayView kCountTimeAway = "countTimeAway";

// The file holds one short line; what lies past this is never the program's and is not read, so
// a huge file costs neither time nor memory at start.
constexpr qsizetype kMaxBytesRead = qsizetype{64} * 1024;

// The head of the file, empty when there is none or it is not a regular file. Opened without
// waiting, so a named pipe in its place cannot hold up the start.
QByteArray readHead(const QString& path) {
  const FileDescriptor fd(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return {};
  QByteArray bytes;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.resize(kMaxBytesRead);
    qsizetype size = 0;
    while (size < bytes.size()) {
      const ssize_t got =
          ::read(fd.get(), bytes.data() + size, static_cast<size_t>(bytes.size() - size));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      size += got;
    }
    // A line cut at the bound is not read as a whole one.
    if (size == kMaxBytesRead) size = bytes.lastIndexOf('\n') + 1;
    bytes.truncate(size);
  }
  return bytes;
}

// As Qt's settings class reads a value back as a bool: anything but empty, "0" and "false".
bool isTrue(const QByteArray& value) {
  const QByteArray lower = value.toLower();
  return !(lower.isEmpty() || lower == "0" || lower == "false");
}

// A choice in the INI text that Qt's settings class wrote: the key in [General], or before any
// section. Lines starting with ";" are comments.
bool choiceIn(const QByteArray& text, QByteArrayView key) {
  bool inGeneral = true;
  bool on = false;
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.startsWith('[')) {
      inGeneral = line == "[General]";
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (!inGeneral || line.startsWith(';') || equals < 0) continue;
    if (line.first(equals).trimmed() == key) on = isTrue(line.sliced(equals + 1).trimmed());
  }
  return on;
}

QByteArray line(QByteArrayView key, bool on) {
  return key.toByteArray() + (on ? "=true\n" : "=false\n");
}

}  // namespace

MenuChoices::MenuChoices(QString path) : path_(std::move(path)) {
  const QByteArray head = readHead(path_);
  warnBeforeRest_ = choiceIn(head, kWarnBeforeRest);
  countTimeAway_ = choiceIn(head, kCountTimeAway);
}

QString MenuChoices::defaultPath() {
  return xdgConfigHome() + QStringLiteral("/lullet/lullet.conf");
}

bool MenuChoices::setWarnBeforeRest(bool warn) {
  warnBeforeRest_ = warn;
  return write();
}

bool MenuChoices::setCountTimeAway(bool count) {
  countTimeAway_ = count;
  return write();
}

bool MenuChoices::write() const {
  // Written whole through a temporary file renamed over the old one, as Qt's settings class wrote
  // it but without its lock file, on which it would wait as long as another program held it: this
  // runs on the clock's thread. The rename replaces a link in the file's place, never writes
  // through it.
  if (!QDir().mkpath(QFileInfo(path_).path())) return false;
  const QByteArray text =
      "[General]\n" + line(kWarnBeforeRest, warnBeforeRest_) + line(kCountTimeAway, countTimeAway_);
  try {
    AtomicFileWriter().writeFile(path_, text);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace lullet
