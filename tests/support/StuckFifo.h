#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace lullet::test {

// A named pipe that nobody writes to, put where a file is expected: opening it for reading waits
// for a writer, and reading it waits for data, for ever.
class StuckFifo {
 public:
  explicit StuckFifo(const QString& path) : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
  }
  ~StuckFifo() {
    if (made_) ::unlink(path_.constData());
  }
  StuckFifo(const StuckFifo&) = delete;
  StuckFifo& operator=(const StuckFifo&) = delete;

  bool made() const { return made_; }

  // Runs `work` on a thread of its own; true when it finishes without the pipe being fed. A
  // `work` still running after `patience` is taken to wait on the pipe: the pipe is then fed
  // (opened for writing and closed, so that a reader waiting to open or read it goes on and finds
  // its end) until `work` finishes, and the answer is false.
  bool finishesUnfed(const std::function<void()>& work,
                     std::chrono::seconds patience = std::chrono::seconds(10)) const {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    bool fed = false;
    if (done.wait_for(patience) != std::future_status::ready) {
      fed = true;
      while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      }
    }
    thread.join();
    done.get();
    return !fed;
  }

 private:
  QByteArray path_;
  bool made_ = false;
};

}  // namespace lullet::test
