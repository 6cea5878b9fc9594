/*
 * Judges WAV bytes, reads them from disk and turns them into samples for playing, with the test
 * files built in memory by the helpers of WavBytes.h. CheckWav sorts a byte array into either a
 * problem or a format that says where the samples lie; ReadSoundFile reports problems of the same
 * kind for a path on disk; PrepareForOutput takes a format that passed, together with the bytes it
 * came from, and gives the samples to play. A slot ending in _data fills the table that the slot
 * of the same name runs through row by row, and the rows do not depend on each other.
 */
#include "WavBytes.h"
#include "sound/SoundFile.h"
#include "sound/SoundOutput.h"
#include "sound/WavFile.h"
#include "support/TempAppFolder.h"

#include <QtTest>

#include <sys/stat.h>

#include <cstring>

using namespace lullet;
using namespace lullet::test;

// The enums serve as column types in the test tables, so Qt's meta-type system has to know them.
// The macro specialises a global template and so must stand outside the namespaces.
Q_DECLARE_METATYPE(lullet::SoundProblem)
Q_DECLARE_METATYPE(lullet::SampleFormat)

namespace {

QByteArray bytes(int count, char fill = '\x11') { return QByteArray(count, fill); }

// The fmt chunk of an extensible format with the standard sub-format GUID of `subTag`.
QByteArray extensibleFmt(quint16 channels, quint32 rate, quint16 bits, quint16 subTag) {
  QByteArray b("fmt ");
  // The size counts the body alone: 16 bytes of basic fields, 2 for the extension's length and 22
  // for the extension. With its 8-byte header the chunk takes 48 bytes, which puts the samples at
  // 12 + 48 + 8 = 68.
  putU32(b, 40);
  putU16(b, 0xFFFE);
  putU16(b, channels);
  putU32(b, rate);
  putU32(b, rate * channels * bits / 8);
  putU16(b, quint16(channels * bits / 8));
  putU16(b, bits);
  // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for the
  // GUID.
  putU16(b, 22);
  putU16(b, bits);
  putU32(b, 0x3F);
  putU16(b, subTag);
  // The sub-format tag is the first two bytes of the GUID, and these 14 complete it. The length
  // must be given, as the literal starts with a zero byte and would otherwise end there.
  b.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return b;
}

// Lays the values out in the machine's own byte order, which is how the prepared 32-bit samples
// are expected.
QByteArray hostInt32s(std::initializer_list<qint32> values) {
  QByteArray b;
  for (qint32 v : values) b.append(reinterpret_cast<const char*>(&v), sizeof v);
  return b;
}

}  // namespace

class WavFileTest : public QObject {
  Q_OBJECT

 private slots:
  void check_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SoundProblem>("problem");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<SampleFormat>("sample");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("dataSize");

    // The default fields: PCM, one channel, 44100 Hz, 16 bits. The RIFF header takes 12 bytes, the
    // fmt chunk 24 and the data header 8, so the samples start at 44.
    const QByteArray mono16 = wavFile({}, bytes(2000));
    const auto ok = SoundProblem::None;
    const auto damaged = SoundProblem::Damaged;
    const auto unsupported = SoundProblem::Unsupported;
    const auto i16 = SampleFormat::S16;

    QTest::addRow("valid 16-bit mono") << mono16 << ok << "" << i16 << 1 << 44100 << 44 << 2000;
    QTest::addRow("valid 24-bit stereo") << wavFile({1, 2, 48000, 24}, bytes(600)) << ok << ""
                                         << SampleFormat::S24 << 2 << 48000 << 44 << 600;
    QTest::addRow("valid 8-bit") << wavFile({1, 1, 8000, 8}, bytes(9)) << ok << ""
                                 << SampleFormat::U8 << 1 << 8000 << 44 << 9;
    QTest::addRow("valid 32-bit float, 8 channels")
        << wavFile({3, 8, 192000, 32}, bytes(320)) << ok << "" << SampleFormat::F32 << 8 << 192000
        << 44 << 320;
    QTest::addRow("extensible 24-bit PCM")
        << riffWave(extensibleFmt(6, 96000, 24, 1) + chunk("data", bytes(36))) << ok << ""
        << SampleFormat::S24 << 6 << 96000 << 68 << 36;
    // A frame is 2 channels of 2 bytes. Of 10 bytes only two whole frames count, so the data size
    // comes out as 8 and the file still passes.
    QTest::addRow("partial last frame left out")
        << wavFile({1, 2, 44100, 16}, bytes(10)) << ok << "" << i16 << 2 << 44100 << 44 << 8;
    // The LIST body has 3 bytes and gets a padding byte, so that chunk takes 12. A reader that
    // forgot the padding would look for "fmt " one byte early. The samples start at 12 + 12 + 24 +
    // 8 = 56.
    QTest::addRow("odd chunk before fmt, then padding")
        << riffWave(chunk("LIST", "abc") + fmtChunk({}) + chunk("data", bytes(4))) << ok << ""
        << i16 << 1 << 44100 << 56 << 4;
    // The samples may come first, at 12 + 8 = 20, so the frame size is not yet known when the data
    // chunk is met.
    QTest::addRow("data before fmt") << riffWave(chunk("data", bytes(4)) + fmtChunk({})) << ok << ""
                                     << i16 << 1 << 44100 << 20 << 4;
    // The last chunk claims 65535 bytes and has none. The file passes because the format and the
    // samples are both complete before it.
    QTest::addRow("trailing chunk cut off after the sound")
        << (wavFile({}, bytes(4)) + QByteArray("LIST\xff\xff\x00\x00", 8)) << ok << "" << i16 << 1
        << 44100 << 44 << 4;

    // A refused file has no format to compare. The values after the detail only fill the row, and
    // check() returns before it reads them.
    QTest::addRow("0-byte file") << QByteArray() << SoundProblem::Empty << "" << i16 << 0 << 0 << 0
                                 << 0;
    QTest::addRow("a text file") << QByteArray("Take a break and look out of the window.\n")
                                 << SoundProblem::NotWav << "" << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("another RIFF form") << QByteArray(
                                              "RIFF\x04\x00\x00\x00"
                                              "AVI ",
                                              12)
                                       << SoundProblem::NotWav << "" << i16 << 0 << 0 << 0 << 0;
    // The file starts as a RIFF file does, so it counts as damaged and not as something other than
    // a WAV.
    QTest::addRow("cut inside the RIFF header")
        << QByteArray("RIFF\x24\x00", 6) << damaged << "" << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("truncated header")
        << mono16.left(30) << damaged << "" << i16 << 0 << 0 << 0 << 0;
    // The data chunk still claims 2000 bytes while 1900 are left.
    QTest::addRow("data chunk overruns the file")
        << mono16.left(mono16.size() - 100) << damaged << "" << i16 << 0 << 0 << 0 << 0;
    // The size must not be added to the offset in 32 bits: 44 + 0xFFFFFFFF would wrap to 43 and
    // seem to fit in the file.
    QTest::addRow("data size near 4 GiB")
        << riffWave(fmtChunk({}) + QByteArray("data\xff\xff\xff\xff", 8) + bytes(8)) << damaged
        << "" << i16 << 0 << 0 << 0 << 0;
    // Unlike the trailing chunk above, this one overruns before a format or any samples are found,
    // so the file is refused.
    QTest::addRow("skipped chunk overruns before the sound")
        << riffWave(QByteArray("junk\xff\xff\xff\x7f", 8) + fmtChunk({}) + chunk("data", bytes(4)))
        << damaged << "" << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("no data chunk")
        << riffWave(fmtChunk({})) << damaged << "" << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("no fmt chunk") << riffWave(chunk("data", bytes(4))) << damaged << "" << i16 << 0
                                  << 0 << 0 << 0;
    // Cuts the id and size off a full chunk and keeps 14 of its 16 body bytes, so the bits per
    // sample are missing.
    QTest::addRow("fmt chunk too short")
        << riffWave(chunk("fmt ", fmtChunk({}).mid(8, 14)) + chunk("data", bytes(4))) << damaged
        << "" << i16 << 0 << 0 << 0 << 0;
    // The block align is given as 2, since one worked out from no channels would be zero as well
    // and the row would test two faults at once.
    QTest::addRow("zero channels")
        << wavFile({1, 0, 44100, 16, 2}, bytes(4)) << damaged << "" << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("zero rate") << wavFile({1, 1, 0, 16}, bytes(4)) << damaged << "" << i16 << 0 << 0
                               << 0 << 0;
    // Two channels of 16 bits need 4 bytes a frame, but the header says 2.
    QTest::addRow("block align contradicts the samples")
        << wavFile({1, 2, 44100, 16, 2}, bytes(4)) << damaged << "" << i16 << 0 << 0 << 0 << 0;

    // In the unsupported rows the detail names what can't be played. The block align is given here
    // because 4 bits divided by 8 would come out as 0.
    QTest::addRow("ADPCM") << wavFile({2, 1, 22050, 4, 256}, bytes(256)) << unsupported
                           << "Microsoft ADPCM" << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("unknown format code") << wavFile({0x1234, 1, 8000, 8}, bytes(4)) << unsupported
                                         << "format code 0x1234" << i16 << 0 << 0 << 0 << 0;
    // 12 / 8 rounds down to 1, so the 2 bytes that hold such a sample are given outright. The bit
    // depth is then the only thing to object to.
    QTest::addRow("12-bit samples") << wavFile({1, 1, 44100, 12, 2}, bytes(4)) << unsupported
                                    << "12-bit samples" << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("64-bit float") << wavFile({3, 1, 44100, 64}, bytes(16)) << unsupported
                                  << "64-bit floating-point samples" << i16 << 0 << 0 << 0 << 0;
    // One more than the 8 channels that the float row above has accepted.
    QTest::addRow("9 channels") << wavFile({1, 9, 44100, 16}, bytes(18)) << unsupported
                                << "9 channels" << i16 << 0 << 0 << 0 << 0;
    // 8000 Hz and 192000 Hz pass above, so the accepted range ends somewhere between those rates
    // and the ones in these two rows.
    QTest::addRow("rate too low") << wavFile({1, 1, 4000, 16}, bytes(4)) << unsupported << "4000 Hz"
                                  << i16 << 0 << 0 << 0 << 0;
    QTest::addRow("rate too high") << wavFile({1, 1, 384000, 16}, bytes(4)) << unsupported
                                   << "384000 Hz" << i16 << 0 << 0 << 0 << 0;
    // Changes the last byte but one of the GUID and leaves the tag at PCM. A check that read only
    // the tag would accept this file.
    QTest::addRow("extensible with a foreign GUID")
        << riffWave(extensibleFmt(2, 44100, 16, 1).replace(46, 1, "\x01", 1) +
                    chunk("data", bytes(4)))
        << unsupported << "an unknown extensible format" << i16 << 0 << 0 << 0 << 0;
  }

  void check() {
    QFETCH(QByteArray, file);
    QFETCH(SoundProblem, problem);
    const WavCheck result = CheckWav(file);
    QCOMPARE(result.problem, problem);
    QTEST(result.detail, "detail");
    // A refused file is done once its problem and detail match.
    if (!result.ok()) return;
    QTEST(result.format.sample, "sample");
    QTEST(result.format.channels, "channels");
    QTEST(result.format.sampleRate, "rate");
    QTEST(int(result.format.dataOffset), "dataOffset");
    QTEST(int(result.format.dataSize), "dataSize");
  }

  // However a download or a copy was cut short, the rest of the file is never taken for a sound.
  void everyTruncationIsDamaged() {
    const QByteArray full =
        riffWave(chunk("LIST", "info") + fmtChunk({1, 2, 44100, 16}) + chunk("data", bytes(40)));
    // The whole file has to pass first, or the loop would prove nothing about the cutting.
    QVERIFY(CheckWav(full).ok());
    // Starts at 1 because a file of no bytes is Empty, not Damaged. Even the single byte "R" has
    // to count as the start of a damaged WAV file.
    for (qsizetype n = 1; n < full.size(); ++n) {
      const QByteArray cut = full.left(n);
      QCOMPARE(CheckWav(cut).problem, SoundProblem::Damaged);
    }
  }

  void readFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<SoundProblem>("problem");
    QTest::addRow("valid") << "Soft Bell.wav" << SoundProblem::None;
    QTest::addRow("missing") << "Nothing Here.wav" << SoundProblem::Missing;
    QTest::addRow("folder") << "Sounds.wav" << SoundProblem::Folder;
    QTest::addRow("pipe") << "Pipe.wav" << SoundProblem::Unreadable;
    QTest::addRow("over the limit") << "Long Rain.wav" << SoundProblem::TooLarge;
    QTest::addRow("text") << "Notes.wav" << SoundProblem::NotWav;
  }

  void readFile() {
    QFETCH(QString, name);
    QFETCH(SoundProblem, problem);
    TempAppFolder folder;
    const QByteArray bell = wavFile({}, bytes(400));
    QVERIFY(folder.writeBytes("Soft Bell.wav", bell));
    // 4044 bytes against the limit of 1000 below, while the bell has 444. The file is a sound WAV
    // otherwise, so its size alone refuses it.
    QVERIFY(folder.writeBytes("Long Rain.wav", wavFile({}, bytes(4000))));
    QVERIFY(folder.writeBytes("Notes.wav", "a list of things to do"));
    QVERIFY(QDir(folder.path()).mkdir("Sounds.wav"));
    // Opening a pipe with no writer would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("Pipe.wav")).constData(), 0600), 0);

    const SoundFile sound = ReadSoundFile(folder.filePath(name), 1000);
    QCOMPARE(sound.check.problem, problem);
    // The bytes are handed over only with a file that passed; with any problem they stay empty.
    QCOMPARE(sound.bytes, problem == SoundProblem::None ? bell : QByteArray());
  }

  void prepare_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("silenceMs");
    QTest::addColumn<int>("outFormat");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QByteArray>("samples");

    // The same four values twice: little-endian as the file holds them, then in the machine's
    // order as the output is expected to get them. They include both ends of the 16-bit range.
    QByteArray pcm16;
    for (qint16 v : {qint16(1), qint16(-2), qint16(32767), qint16(-32768)}) {
      putU16(pcm16, quint16(v));
    }
    QByteArray host16(8, '\0');
    const qint16 values16[] = {1, -2, 32767, -32768};
    std::memcpy(host16.data(), values16, sizeof values16);
    // 10 ms at 8000 Hz are 80 frames of 4 bytes, so 320 zero bytes follow the samples.
    QTest::addRow("16-bit stereo, 10 ms silence at 8000 Hz")
        << wavFile({1, 2, 8000, 16}, pcm16) << 10 << int(PcmSample::S16) << 2 << 8000
        << host16 + QByteArray(80 * 4, '\0');

    // Each 3-byte sample moves up by 8 bits with its sign kept: 1 becomes 0x100 and -1 becomes
    // -0x100. The last two bytes are part of a fifth sample and are dropped. The lowest value is
    // written as a subtraction because 0x80000000 is an unsigned literal, which the list would not
    // accept.
    QTest::addRow("24-bit into the top of 32-bit samples")
        << wavFile({1, 1, 44100, 24}, QByteArray("\x01\x00\x00\xff\xff\x7f\x00\x00\x80\xff\xff\xff"
                                                 "\x12\x34",
                                                 14))
        << 0 << int(PcmSample::S32) << 1 << 44100
        << hostInt32s({0x100, 0x7fffff00, -0x7fffffff - 1, -0x100});

    // 8-bit samples are unsigned, so silence is 0x80; zero would be the lowest level. 1 ms at 8000
    // Hz adds 8 such bytes to the two samples.
    QTest::addRow("8-bit silence is the midpoint")
        << wavFile({1, 1, 8000, 8}, QByteArray("\x00\xff", 2)) << 1 << int(PcmSample::U8) << 1
        << 8000 << QByteArray("\x00\xff\x80\x80\x80\x80\x80\x80\x80\x80", 10);

    QTest::addRow("float copied") << wavFile({3, 1, 16000, 32}, QByteArray("\x00\x00\x80\x3f", 4))
                                  << 0 << int(PcmSample::F32) << 1 << 16000
                                  << QByteArray("\x00\x00\x80\x3f", 4);
  }

  void prepare() {
    QFETCH(QByteArray, file);
    QFETCH(int, silenceMs);
    const WavCheck check = CheckWav(file);
    // The format is only worth using after a check that passed, so a broken row stops here.
    QVERIFY(check.ok());
    // Takes the whole file, as the format's offset and size pick the samples out of it.
    const PcmSound pcm = PrepareForOutput(check.format, file, silenceMs);
    QTEST(int(pcm.format.sampleFormat()), "outFormat");
    QTEST(pcm.format.channelCount(), "channels");
    QTEST(pcm.format.sampleRate(), "rate");
    QTEST(pcm.samples, "samples");
  }
};

QTEST_GUILESS_MAIN(WavFileTest)
#include "WavFileTest.moc"
