#include "sound/SoundModule.h"

#include "base/FileDescriptor.h"
#include "base/Paths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace lullet {

namespace {

// Why the module file at `path` can't be loaded; empty when it is a regular file we can read.
// Links are followed, as the loader follows them.
QString moduleFileProblem(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    return errno == ENOENT ? QStringLiteral("it is missing")
                           : QString::fromLocal8Bit(strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return QStringLiteral("it is not a regular file");
  // Opened without waiting, so that a pipe swapped in since the look above is found out too.
  const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return QString::fromLocal8Bit(strerror(errno));
  const bool regular = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
  return regular ? QString() : QStringLiteral("it is not a regular file");
}

}  // namespace

QString SoundModulePath(const QString& programFolder) {
  return JoinFolderFile(programFolder, QStringLiteral("lib/lullet-sound.so"));
}

ModuleSoundOutput::ModuleSoundOutput(const QString& modulePath)
    : path_(modulePath), library_(modulePath) {}

ModuleSoundOutput::~ModuleSoundOutput() = default;

bool ModuleSoundOutput::load() {
  if (std::exchange(tried_, true)) return output_ != nullptr;
  const QString problem = loadOutput();
  if (output_ == nullptr) {
    // The user hears nothing and is told there is no sound output; this says why.
    std::fprintf(stderr, "Lullet can't load its sound module %s: %s\n", qPrintable(path_),
                 qPrintable(problem));
  }
  return output_ != nullptr;
}

QString ModuleSoundOutput::loadOutput() {
  if (QString problem = moduleFileProblem(path_); !problem.isEmpty()) return problem;
  // The loader takes a name, not the descriptor checked above, so the file is opened once more.
  // That leaves the moment in between: a pipe put there then still holds up the first sound. Only
  // someone who may write the program's folder can do it, and they could put any code there.
  if (!library_.load()) return library_.errorString();
  const auto version =
      reinterpret_cast<SoundModuleVersionEntry>(library_.resolve(kSoundModuleVersionEntry));
  if (version == nullptr) {
    return QStringLiteral("it has no version (a module of an older Lullet, or not Lullet's)");
  }
  if (const int found = version(); found != kSoundModuleVersion) {
    return QStringLiteral("it is version %1; this Lullet needs version %2")
        .arg(found)
        .arg(kSoundModuleVersion);
  }
  const auto entry = reinterpret_cast<SoundModuleEntry>(library_.resolve(kSoundModuleEntry));
  if (entry == nullptr) return library_.errorString();
  output_.reset(entry(kSoundModuleVersion));
  if (output_ == nullptr) return QStringLiteral("it made no sound output");
  return QString();
}

bool ModuleSoundOutput::available() { return load() && output_->available(); }

SoundOutput::Start ModuleSoundOutput::start(PcmSound sound) {
  if (!load()) return Start::NoOutput;
  return output_->start(std::move(sound));
}

}  // namespace lullet
