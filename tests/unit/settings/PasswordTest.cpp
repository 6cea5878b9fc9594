/*
 * Tests how passwords are stored and checked. SetPassword puts a salted Argon2id string into the
 * state, PasswordMatches checks typed text against it, IsStoredPassword tells such a string from
 * other text, and StoredPasswordCostIsBounded judges the cost parameters written inside it. Each
 * slot builds its own state, so none depends on the order of the others; fixed hashes stand in
 * where SetPassword could not produce the needed parameters.
 */
#include "settings/Password.h"

#include <QtTest>

using lullet::IsStoredPassword;
using lullet::PasswordMatches;
using lullet::SetPassword;
using lullet::SettingsState;
using lullet::StoredPasswordCostIsBounded;

namespace {

// Made by libsodium with other parameters than the program's (t=3, 32 MiB), password "legacy".
const QString kOtherParameters = QStringLiteral(
    "$argon2id$v=19$m=32768,t=3,p=1$jXriAsmAoKRBP5YybmasAA$"
    "FXELIsomp2sJnQu9NlYyvBkAYPKyFq43rhA3XesRAWo");
// The same password hashed with Argon2i, which the program does not use.
const QString kArgon2i = QStringLiteral(
    "$argon2i$v=19$m=32768,t=3,p=1$UJ4hQy2Akt+9z91UHMeagw$"
    "z0MyrUwpqwHHUXjupw5kTssVsyFHYLau+g/E5NVXK7k");

}  // namespace

class PasswordTest : public QObject {
  Q_OBJECT

 private slots:
  void storedFormIsSaltedArgon2id() {
    SettingsState first;
    SettingsState second;
    SetPassword(first, QStringLiteral("same text"));
    // Both states get the same text, so only the salt can make the stored forms differ. Each form
    // carries its own salt and so verifies by itself.
    SetPassword(second, QStringLiteral("same text"));
    QVERIFY(first.Password.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!first.Password.contains(QStringLiteral("same text")));
    QVERIFY(IsStoredPassword(first.Password));
    QVERIFY(first.Password != second.Password);  // a fresh salt each time
    QVERIFY(PasswordMatches(first, QStringLiteral("same text")));
    QVERIFY(PasswordMatches(second, QStringLiteral("same text")));
  }

  void matches_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::addRow("same") << "s3cret Pass"
                          << "s3cret Pass" << true;
    QTest::addRow("case differs") << "s3cret Pass"
                                  << "s3cret pass" << false;
    QTest::addRow("trailing blank") << "s3cret Pass"
                                    << "s3cret Pass " << false;
    QTest::addRow("prefix") << "s3cret Pass"
                            << "s3cret" << false;
    QTest::addRow("empty typed") << "s3cret Pass"
                                 << "" << false;
    QTest::addRow("non-ASCII same")
        << QStringLiteral("p\u00e4ss\u20ac") << QStringLiteral("p\u00e4ss\u20ac") << true;
    // Accented letters must not be folded to plain ones before hashing.
    QTest::addRow("non-ASCII differs")
        << QStringLiteral("p\u00e4ss\u20ac") << QStringLiteral("pass\u20ac") << false;
    // An empty password is still hashed, so this goes through a real stored form, unlike the state
    // without a password in noPasswordMatchesOnlyEmptyText.
    QTest::addRow("empty password, empty typed") << ""
                                                 << "" << true;
    QTest::addRow("empty password, blank typed") << ""
                                                 << " " << false;
  }
  void matches() {
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    SettingsState state;
    SetPassword(state, password);
    QVERIFY(!state.Password.isEmpty());  // even an empty password gets a stored form
    QCOMPARE(PasswordMatches(state, typed), matches);
  }

  void noPasswordMatchesOnlyEmptyText() {
    const SettingsState state;
    QVERIFY(PasswordMatches(state, QString()));
    QVERIFY(!PasswordMatches(state, QStringLiteral(" ")));
    QVERIFY(!PasswordMatches(state, QStringLiteral("x")));
  }

  void otherParametersStillVerify() {
    SettingsState state;
    // Set directly, because SetPassword would hash with the program's own parameters. The check
    // has to take memory and passes from the string itself, or "legacy" would not match.
    state.Password = kOtherParameters;
    QVERIFY(IsStoredPassword(kOtherParameters));
    QVERIFY(PasswordMatches(state, QStringLiteral("legacy")));
    QVERIFY(!PasswordMatches(state, QStringLiteral("Legacy")));
  }

  // Each "Enter Password" hashes with the stored parameters, so a hand-edited hash must not make
  // that take seconds: the bound sits near what the program writes itself (64 MiB, 2 passes,
  // 1 lane).
  void costBound_data() {
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("bounded");
    QTest::addRow("what the program writes") << "m=65536,t=2,p=1" << true;
    QTest::addRow("less") << "m=32768,t=3,p=1" << true;
    // Memory is in KiB, so 262144 is 256 MiB. With 2 passes the product is 524288, the same as
    // 65536 with 8 passes in the next row.
    QTest::addRow("four times the memory") << "m=262144,t=2,p=1" << true;
    QTest::addRow("four times the passes") << "m=65536,t=8,p=1" << true;
    QTest::addRow("four lanes") << "m=65536,t=2,p=4" << true;
    QTest::addRow("1 GiB and 16 passes") << "m=1048576,t=16,p=1" << false;
    // Memory times passes is again 524288, which the rows above accept, so the memory needs a
    // limit of its own.
    QTest::addRow("512 MiB") << "m=524288,t=1,p=1" << false;
    QTest::addRow("16 passes") << "m=65536,t=16,p=1" << false;
    // Both values are accepted in other rows, but together they make 262144 * 8 = 2097152, four
    // times the largest accepted product. Limits on each value alone would let this through.
    QTest::addRow("256 MiB and 8 passes") << "m=262144,t=8,p=1" << false;
    QTest::addRow("8 lanes") << "m=65536,t=2,p=8" << false;
    // A missing, zero or malformed parameter counts as unbounded; no default is filled in.
    QTest::addRow("no lanes") << "m=65536,t=2" << false;
    QTest::addRow("no memory") << "t=2,p=1" << false;
    QTest::addRow("zero passes") << "m=65536,t=0,p=1" << false;
    QTest::addRow("not a number") << "m=65536x,t=2,p=1" << false;
    // The first m alone would pass, so a check that stops at the first match would overlook the 1
    // GiB that follows.
    QTest::addRow("said twice") << "m=65536,t=2,p=1,m=1048576" << false;
  }
  void costBound() {
    QFETCH(QString, parameters);
    QFETCH(bool, bounded);
    // Only the parameters vary. The salt and hash need not belong to them, since nothing is
    // verified here.
    const QString stored = QStringLiteral(
                               "$argon2id$v=19$%1$jXriAsmAoKRBP5YybmasAA$"
                               "FXELIsomp2sJnQu9NlYyvBkAYPKyFq43rhA3XesRAWo")
                               .arg(parameters);
    QCOMPARE(StoredPasswordCostIsBounded(stored), bounded);
  }

  // The program's own hashes are always within the bound.
  void ownHashIsBounded() {
    // Ties the bound to what SetPassword really writes: if its cost were raised past the bound,
    // loading would refuse the program's own settings file.
    SettingsState state;
    SetPassword(state, QStringLiteral("pw"));
    QVERIFY(StoredPasswordCostIsBounded(state.Password));
  }

  void isStoredPasswordRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << "";
    QTest::addRow("plain password") << "hunter2";
    QTest::addRow("prefix only") << "$argon2id$";
    QTest::addRow("no salt or hash") << "$argon2id$v=19$m=32768,t=3,p=1$";
    // Cuts 30 of the 43 hash characters, leaving the prefix, parameters and salt intact, so
    // checking those parts alone is not enough.
    QTest::addRow("truncated hash") << kOtherParameters.left(kOtherParameters.size() - 30);
    QTest::addRow("other function") << kArgon2i;
    QTest::addRow("leading blank") << (u' ' + kOtherParameters);
    // Code that treats the text as a C string would stop at the zero and see a valid hash, so the
    // full length has to count.
    QTest::addRow("embedded code 0") << (kOtherParameters + QChar(0) + u'x');
  }
  void isStoredPasswordRefuses() {
    QFETCH(QString, text);
    QVERIFY(!IsStoredPassword(text));
  }
};

QTEST_GUILESS_MAIN(PasswordTest)
#include "PasswordTest.moc"
