#pragma once

#include <utility>

#include <unistd.h>

namespace lullet {

// Owns an open file descriptor and closes it on every way out of the scope that holds it. Moving
// hands the descriptor over, so it is closed once, by its last holder. A negative value (a failed
// open) holds nothing.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { closeHeld(); }

  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      closeHeld();
      fd_ = other.release();
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Gives the descriptor up without closing it; the caller closes it from here on.
  int release() { return std::exchange(fd_, -1); }

 private:
  // EINTR is not retried: Linux has released the descriptor by then, and a second close could
  // close one that another thread has just opened.
  void closeHeld() {
    if (fd_ >= 0) ::close(fd_);
  }

  int fd_ = -1;
};

}  // namespace lullet
