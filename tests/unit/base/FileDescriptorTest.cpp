#include "base/FileDescriptor.h"

#include <QtTest>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using namespace lullet;

namespace {

// A pipe whose write end is what the holder under test owns. Its read end sees the end of the
// stream only once every copy of the write end is closed, whatever number the kernel hands out
// next, so "closed" is seen without guessing at reused descriptor numbers.
struct Pipe {
  int readEnd = -1;
  int writeEnd = -1;
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      readEnd = ends[0];
      writeEnd = ends[1];
    }
  }
  ~Pipe() { ::close(readEnd); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  // True once the write end is closed: a read gives the end of the stream rather than "nothing
  // yet".
  bool writeEndClosed() const {
    char byte;
    const ssize_t got = ::read(readEnd, &byte, 1);
    return got == 0;
  }
};

bool writes(int fd) { return ::write(fd, "x", 1) == 1; }

}  // namespace

class FileDescriptorTest : public QObject {
  Q_OBJECT

 private slots:
  void closesWhenItGoesOutOfScope() {
    Pipe pipe;
    QVERIFY(pipe.writeEnd >= 0);
    {
      const FileDescriptor held(pipe.writeEnd);
      QCOMPARE(held.get(), pipe.writeEnd);
      QVERIFY(!pipe.writeEndClosed());
    }
    QVERIFY(pipe.writeEndClosed());
  }

  // The moved-from holder must not close what the new one now owns.
  void movingHandsTheDescriptorOver() {
    Pipe pipe;
    std::optional<FileDescriptor> first(std::in_place, pipe.writeEnd);
    FileDescriptor second(std::move(*first));
    QCOMPARE(first->get(), -1);
    first.reset();
    QVERIFY(!pipe.writeEndClosed());
    QVERIFY(writes(second.get()));
  }

  // Taking another descriptor closes the one held before, and only that one.
  void moveAssigningClosesTheOldOne() {
    Pipe old;
    Pipe taken;
    FileDescriptor held(old.writeEnd);
    {
      FileDescriptor other(taken.writeEnd);
      held = std::move(other);
    }
    QVERIFY(old.writeEndClosed());
    QCOMPARE(held.get(), taken.writeEnd);
    QVERIFY(writes(held.get()));
  }

  void releasedDescriptorStaysOpen() {
    Pipe pipe;
    int fd = -1;
    {
      FileDescriptor held(pipe.writeEnd);
      fd = held.release();
      QCOMPARE(held.get(), -1);
    }
    QCOMPARE(fd, pipe.writeEnd);
    QVERIFY(writes(fd));
    ::close(fd);
    // The byte written above comes first, then the end of the stream.
    char byte;
    QCOMPARE(::read(pipe.readEnd, &byte, 1), ssize_t(1));
    QVERIFY(pipe.writeEndClosed());
  }

  // A failed open's -1 is held without a close being attempted on it.
  void failedOpenHoldsNothing() {
    errno = 0;
    { const FileDescriptor held(::open("/nonexistent/lullet", O_RDONLY | O_CLOEXEC)); }
    QCOMPARE(errno, ENOENT);
  }
};

QTEST_GUILESS_MAIN(FileDescriptorTest)
#include "FileDescriptorTest.moc"
