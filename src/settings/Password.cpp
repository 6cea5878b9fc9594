#include "settings/Password.h"

#include "base/RuntimeError.h"

#include <QByteArray>
#include <QStringList>

#include <sodium.h>

namespace lullet {

namespace {

constexpr int kOutOfMemory = 7;
constexpr char kPrefix[] = "$argon2id$";
// SetPassword uses one lane; other Argon2id writers commonly use up to four.
constexpr qulonglong kMaxLanes = 4;

void initSodium() {
  // sodium_init() is idempotent; it only fails when the system offers no randomness at all, and
  // then hashing fails too and reports it.
  static const int ready = sodium_init();
  (void)ready;
}

// The typed password as UTF-8, wiped when it goes out of scope.
class SecretBytes {
 public:
  explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
  ~SecretBytes() {
    if (!bytes_.isEmpty()) sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size()));
  }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  const char* data() const { return bytes_.constData(); }
  unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

 private:
  QByteArray bytes_;
};

// A PHC string is printable ASCII without blanks; anything else cannot be one and must not reach
// libsodium as a truncated C string.
bool isPrintableAscii(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x21 || c.unicode() > 0x7E) return false;
  }
  return true;
}

}  // namespace

void SetPassword(SettingsState& state, const QString& typed) {
  initSodium();
  char hashed[crypto_pwhash_STRBYTES];
  {
    const SecretBytes secret(typed);
    if (crypto_pwhash_str_alg(
            hashed, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
      throw RuntimeError(kOutOfMemory, QStringLiteral("Out of memory"));
    }
  }
  state.Password = QString::fromLatin1(hashed);
}

bool PasswordMatches(const SettingsState& state, const QString& typed) {
  if (state.Password.isEmpty()) return typed.isEmpty();
  if (!isPrintableAscii(state.Password)) return false;
  initSodium();
  const QByteArray stored = state.Password.toLatin1();
  const SecretBytes secret(typed);
  return crypto_pwhash_str_verify(stored.constData(), secret.data(), secret.size()) == 0;
}

bool IsStoredPassword(const QString& text) {
  if (!text.startsWith(QLatin1String(kPrefix)) || !isPrintableAscii(text)) return false;
  initSodium();
  const QByteArray stored = text.toLatin1();
  // needs_rehash parses the whole string (parameters, salt, hash) and returns -1 only when it is
  // not a valid Argon2id string; other parameters than ours are still verifiable.
  return crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool StoredPasswordCostIsBounded(const QString& text) {
  // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash": the parameters are the fourth field, each given
  // once.
  const QStringList fields = text.split(u'$');
  if (fields.size() < 4) return false;
  qulonglong memoryKiB = 0;
  qulonglong passes = 0;
  qulonglong lanes = 0;
  for (const QString& parameter : fields[3].split(u',')) {
    qulonglong* value = nullptr;
    if (parameter.startsWith(QLatin1String("m="))) value = &memoryKiB;
    if (parameter.startsWith(QLatin1String("t="))) value = &passes;
    if (parameter.startsWith(QLatin1String("p="))) value = &lanes;
    if (value == nullptr) return false;
    if (*value != 0) return false;
    bool ok = false;
    *value = parameter.mid(2).toULongLong(&ok);
    if (!ok) return false;
  }
  // A check costs about memory times passes; at most a few times what SetPassword spends, so
  // "Enter Password" stays a fraction of a second.
  constexpr qulonglong kOwnMemoryKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
  constexpr qulonglong kOwnPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  constexpr qulonglong kMultiple = 4;
  return memoryKiB > 0 && memoryKiB <= kMultiple * kOwnMemoryKiB && passes > 0 &&
         passes <= kMultiple * kOwnPasses &&
         memoryKiB * passes <= kMultiple * kOwnMemoryKiB * kOwnPasses && lanes > 0 &&
         lanes <= kMaxLanes;
}

}  // namespace lullet
