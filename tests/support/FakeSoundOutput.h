#pragma once

#include "sound/SoundOutput.h"

#include <QList>

namespace lullet::test {

// A sound output that records what it was given and answers as told. The log outlives the
// output, which the command layer owns.
class FakeSoundOutput : public SoundOutput {
 public:
  struct Log {
    bool available = true;
    Start answer = Start::Started;
    QList<PcmSound> started;
    int asked = 0;
  };

  explicit FakeSoundOutput(Log& log) : log_(log) {}
  bool available() override {
    ++log_.asked;
    return log_.available;
  }
  Start start(PcmSound sound) override {
    log_.started.append(std::move(sound));
    return log_.answer;
  }

 private:
  Log& log_;
};

}  // namespace lullet::test
