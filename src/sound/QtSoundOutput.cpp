#include "sound/QtSoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>

#include <utility>

namespace lullet {

namespace {

QAudioFormat::SampleFormat qtSample(PcmSample sample) {
  switch (sample) {
    case PcmSample::U8:
      return QAudioFormat::UInt8;
    case PcmSample::S16:
      return QAudioFormat::Int16;
    case PcmSample::S32:
      return QAudioFormat::Int32;
    case PcmSample::F32:
      return QAudioFormat::Float;
  }
  return QAudioFormat::Unknown;
}

QAudioFormat qtFormat(const PcmFormat& pcm) {
  QAudioFormat format;
  format.setSampleRate(pcm.sampleRate());
  format.setChannelConfig(QAudioFormat::defaultChannelConfigForChannelCount(pcm.channelCount()));
  format.setSampleFormat(qtSample(pcm.sampleFormat()));
  return format;
}

}  // namespace

QtSoundOutput::~QtSoundOutput() {
  if (sink_ == nullptr) return;
  QAudioSink* sink = std::exchange(sink_, nullptr);
  QObject::disconnect(sink, nullptr, nullptr, nullptr);
  sink->stop();
  delete sink;
}

bool QtSoundOutput::available() { return !QMediaDevices::audioOutputs().isEmpty(); }

SoundOutput::Start QtSoundOutput::start(PcmSound sound) {
  release();
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return Start::NoOutput;
  const QAudioFormat format = qtFormat(sound.format);
  if (!device.isFormatSupported(format)) return Start::Refused;

  auto* sink = new QAudioSink(device, format);
  // The buffer is the sink's child, so it outlives the sink's reads and goes with it.
  auto* buffer = new QBuffer(sink);
  buffer->setData(sound.samples);
  buffer->open(QIODevice::ReadOnly);
  // Idle with the buffer read to its end means every sample, the trailing silence included, has
  // gone to the server. Idle with samples left is an underrun (the user-interface thread was busy,
  // say decoding a rest's picture): the sink goes on feeding the rest, so the sound is kept.
  QObject::connect(
      sink, &QAudioSink::stateChanged, sink, [this, sink, buffer](QAudio::State state) {
        if (sink != sink_) return;
        if (state == QAudio::StoppedState || (state == QAudio::IdleState && buffer->atEnd())) {
          release();
        }
      });
  sink->start(buffer);
  if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
    const QAudio::Error error = sink->error();
    QObject::disconnect(sink, &QAudioSink::stateChanged, nullptr, nullptr);
    delete sink;
    // The sink gives FatalError when it cannot reach the audio server at all.
    if (error == QAudio::FatalError || QMediaDevices::audioOutputs().isEmpty()) {
      return Start::NoOutput;
    }
    return Start::Failed;
  }
  sink_ = sink;
  // The sound stops as the program ends, while Qt's event loop still runs: a sink still playing
  // when it is deleted after that has its stream torn down under the audio server's library
  // (PulseAudio's then aborts the program). Deleted later, the sink still goes before the loop
  // has quite finished.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QObject::connect(app, &QCoreApplication::aboutToQuit, sink, [this, sink] {
      if (sink == sink_) release();
    });
  }
  return Start::Started;
}

void QtSoundOutput::release() {
  if (sink_ == nullptr) return;
  QAudioSink* sink = std::exchange(sink_, nullptr);
  QObject::disconnect(sink, &QAudioSink::stateChanged, nullptr, nullptr);
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QObject::disconnect(app, nullptr, sink, nullptr);
  }
  sink->stop();
  // We may be inside one of the sink's own signals.
  sink->deleteLater();
}

}  // namespace lullet
