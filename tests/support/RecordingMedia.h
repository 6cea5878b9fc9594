#pragma once

#include "base/RandomSource.h"
#include "sound/MediaCommands.h"

#include <QList>

#include <QStringList>

namespace lullet::test {

// Records the media commands instead of playing them.
class RecordingMedia : public MediaCommands {
 public:
  QStringList commands;
  int prepared = 0;
  void mciExecute(const QString& command) override { commands.append(command); }
  void prepare() override { ++prepared; }
};

// Hands out a fixed sequence of draws, then repeats the last one.
class ScriptedRandom : public RandomSource {
 public:
  QList<float> draws;
  int drawn = 0;
  float Rnd() override {
    const float r = draws.isEmpty() ? 0.0f : draws.value(drawn, draws.last());
    ++drawn;
    return r;
  }
};

}  // namespace lullet::test
