/*
 * Pins down how file names are matched against masks with * and ?, one name and mask per table
 * row, and then against a list of masks. A mask must cover the whole name, letter case is ignored,
 * and every character other than the two wildcards stands for itself. Rows come in near pairs, one
 * that matches and one that just fails, so a change to the matching shows which rule it broke.
 */
#include "base/FileMask.h"

#include <QtTest>

using lullet::matchesAnyMask;
using lullet::matchesMask;

class FileMaskTest : public QObject {
  Q_OBJECT

 private slots:
  void masks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");
    QTest::newRow("suffix") << "beach.jpg"
                            << "*.jpg" << true;
    QTest::newRow("suffix without regard to case") << "BEACH.JPG"
                                                   << "*.jpg" << true;
    QTest::newRow("letters beyond ASCII, case folded") << "ÉTÉ.wav"
                                                       << "été.*" << true;
    QTest::newRow("other suffix") << "beach.jpeg"
                                  << "*.jpg" << false;
    // The mask is tied to the end of the name: ".jpg" is found here, but ".txt" is left over.
    QTest::newRow("suffix as part of the name") << "a.jpg.txt"
                                                << "*.jpg" << false;
    QTest::newRow("star matches nothing") << ".jpg"
                                          << "*.jpg" << true;
    // If the star stopped at the first ".jpg", a second one would be left over. It has to try
    // again and take "a.jpg".
    QTest::newRow("star must come back") << "a.jpg.jpg"
                                         << "*.jpg" << true;
    QTest::newRow("name without dot") << "jpg"
                                      << "*.jpg" << false;
    QTest::newRow("every file") << "README"
                                << "*" << true;
    // The dot is literal, so this mask does not stand for every file as it does in DOS.
    QTest::newRow("star dot star needs a dot") << "README"
                                               << "*.*" << false;
    QTest::newRow("star dot star") << "a.b"
                                   << "*.*" << true;
    QTest::newRow("question is one character") << "a1.wav"
                                               << "a?.wav" << true;
    QTest::newRow("question is not none") << "a.wav"
                                          << "a?.wav" << false;
    QTest::newRow("question is not two") << "a12.wav"
                                         << "a?.wav" << false;
    QTest::newRow("plain name") << "Options.dat"
                                << "options.DAT" << true;
    QTest::newRow("plain name is whole") << "Options.dat.bak"
                                         << "Options.dat" << false;
    // Brackets form no character set; as a set, "[a]" would match just "a" and this name would
    // fail.
    QTest::newRow("brackets are literal") << "[a].gif"
                                          << "[a].gif" << true;
    // The stars can take "", "" and "cabcab" is not enough for them alone: b and d must still be
    // found in order, with d as the last character.
    QTest::newRow("many stars") << "abcabcabd"
                                << "*a*b*d" << true;
    // The same mask fails for want of a d, after any retries of the stars.
    QTest::newRow("many stars, no match") << "abcabcabc"
                                          << "*a*b*d" << false;
    // An empty mask covers no characters, so it is not a match for everything.
    QTest::newRow("empty mask") << "a"
                                << "" << false;
    QTest::newRow("empty name, star") << ""
                                      << "*" << true;
  }
  void masks() {
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, matches);
    QCOMPARE(matchesMask(name, mask), matches);
  }

  // One matching mask is enough, at any place in the list, and case is ignored here too. An empty
  // list matches nothing, so "no masks" does not mean "all files".
  void anyOfSeveralMasks() {
    const QStringList masks{"*.jpg", "*.bmp", "*.wmf"};
    QVERIFY(matchesAnyMask(u"x.BMP", masks));
    QVERIFY(matchesAnyMask(u"x.wmf", masks));
    QVERIFY(!matchesAnyMask(u"x.gif", masks));
    QVERIFY(!matchesAnyMask(u"x.jpg", {}));
  }
};

QTEST_GUILESS_MAIN(FileMaskTest)
#include "FileMaskTest.moc"
