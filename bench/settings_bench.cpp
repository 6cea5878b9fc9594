// The settings file: the field codec, a whole load, a whole save, and checking a password.
#include "BenchSupport.h"
#include "settings/AtomicFileWriter.h"
#include "settings/FieldCodec.h"
#include "settings/Password.h"
#include "settings/SettingsFile.h"

#include <benchmark/benchmark.h>
#include <sodium.h>

using namespace lullet;

namespace {

// Line 2 of a protected settings file, the longest line the program writes.
QString storedPassword() {
  static const QString stored = [] {
    SettingsState state;
    SetPassword(state, QStringLiteral("correct horse"));
    return state.Password;
  }();
  return stored;
}

void BM_EncodeField(benchmark::State& run) {
  const QString text = storedPassword();
  for (auto _ : run) benchmark::DoNotOptimize(EncodeField(text));
  run.SetBytesProcessed(run.iterations() * text.size());
}
BENCHMARK(BM_EncodeField);

void BM_DecodeField(benchmark::State& run) {
  const QString line = EncodeField(storedPassword());
  for (auto _ : run) benchmark::DoNotOptimize(DecodeField(line));
  run.SetBytesProcessed(run.iterations() * line.size());
}
BENCHMARK(BM_DecodeField);

SettingsState protectedSettings() {
  SettingsState state;
  state.ProtectedMode = QStringLiteral("True");
  state.Password = storedPassword();
  state.RestForMinutes = 5;
  state.RestAfterMinutes = 25;
  return state;
}

void BM_LoadSettings(benchmark::State& run) {
  AtomicFileWriter writer;
  SettingsFile file(settingsPath(bench::scratchFolder()), writer);
  SettingsState saved = protectedSettings();
  file.SaveSettings(saved);
  for (auto _ : run) {
    SettingsState state;
    file.LoadSettings(state);
    benchmark::DoNotOptimize(state.RestAfterMinutes);
  }
}
BENCHMARK(BM_LoadSettings);

// Includes the fsync() of the file and its folder, which is most of it.
void BM_SaveSettings(benchmark::State& run) {
  AtomicFileWriter writer;
  SettingsFile file(settingsPath(bench::scratchFolder()), writer);
  SettingsState state = protectedSettings();
  for (auto _ : run) file.SaveSettings(state);
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

// Argon2id at the interactive cost: slow on purpose.
void BM_PasswordMatches(benchmark::State& run) {
  SettingsState state;
  state.Password = storedPassword();
  const QString typed = run.range(0) ? QStringLiteral("correct horse") : QStringLiteral("wrong");
  for (auto _ : run) benchmark::DoNotOptimize(PasswordMatches(state, typed));
}
BENCHMARK(BM_PasswordMatches)->ArgName("right")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The dearest stored hash the program still accepts from a settings file (four times its own
// memory at its own passes, or four times the passes at its own memory): what "Enter Password"
// may cost with a hash written by another Argon2id tool.
void BM_PasswordMatchesDearestAccepted(benchmark::State& run) {
  const unsigned long long times = static_cast<unsigned long long>(run.range(0));
  const unsigned long long passes = crypto_pwhash_OPSLIMIT_INTERACTIVE * (times == 1 ? 4 : 1);
  const size_t memory = crypto_pwhash_MEMLIMIT_INTERACTIVE * (times == 1 ? 1 : 4);
  char hashed[crypto_pwhash_STRBYTES];
  const char secret[] = "correct horse";
  if (crypto_pwhash_str_alg(hashed, secret, sizeof secret - 1, passes, memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    run.SkipWithError("out of memory");
    return;
  }
  SettingsState state;
  state.Password = QString::fromLatin1(hashed);
  if (!StoredPasswordCostIsBounded(state.Password)) {
    run.SkipWithError("no longer accepted");
    return;
  }
  const QString typed = QString::fromLatin1(secret);
  for (auto _ : run) benchmark::DoNotOptimize(PasswordMatches(state, typed));
}
BENCHMARK(BM_PasswordMatchesDearestAccepted)
    ->ArgName("memory_times")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
