/*
 * Checks the codec for one settings field, which writes each character as its decimal code
 * followed by a star and reads such lines back. Qt Test runs a slot once for each row that its
 * _data partner adds. Good rows compare whole texts, bad lines must throw a RuntimeError with an
 * exact number, and the last slot joins both directions over codes 0 to 255.
 */
#include "base/RuntimeError.h"
#include "settings/FieldCodec.h"

#include <QtTest>

using lullet::DecodeField;
using lullet::EncodeField;

class FieldCodecTest : public QObject {
  Q_OBJECT

 private slots:
  void encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::addRow("abc") << "abc"
                         << "97*98*99*";
    QTest::addRow("empty") << ""
                           << "";
    // Built from a QChar because a C string literal would end at the zero and give an empty text.
    QTest::addRow("code 0") << QString(QChar(0)) << "0*";
    QTest::addRow("Latin-1 letter") << QStringLiteral("\u00e9") << "233*";
    // Codes follow Windows-1252, so U+20AC is 128, not 8364.
    QTest::addRow("euro sign") << QStringLiteral("\u20ac") << "128*";
    QTest::addRow("last of the 128..159 block") << QStringLiteral("\u0178") << "159*";
    QTest::addRow("undefined position kept") << QStringLiteral("\u0081") << "129*";
    // 128 already belongs to the euro sign, so U+0080 has no code and becomes 63, a question mark,
    // which cannot be decoded back.
    QTest::addRow("C1 control not in the code page") << QStringLiteral("\u0080") << "63*";
    QTest::addRow("CJK") << QStringLiteral("\u4e2d") << "63*";
    // Two QChars, a surrogate pair, must give one 63 and not two.
    QTest::addRow("outside the BMP is one character") << QStringLiteral("\U0001F600") << "63*";
    QTest::addRow("digits and star") << "1*"
                                     << "49*42*";
  }
  void encode() {
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeField(text), encoded);
  }

  void decode_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addRow("abc") << "97*98*99*"
                         << "abc";
    // Only a star completes a code, so the trailing 99 is lost and "ab" remains.
    QTest::addRow("unterminated run dropped") << "97*98*99"
                                              << "ab";
    QTest::addRow("empty") << ""
                           << "";
    QTest::addRow("no star") << "979899"
                             << "";
    QTest::addRow("leading star is code 0") << "*97*" << (QString(QChar(0)) + u'a');
    QTest::addRow("star alone") << "*" << QString(QChar(0));
    QTest::addRow("euro sign") << "128*" << QStringLiteral("\u20ac");
    QTest::addRow("Latin-1 letter") << "233*" << QStringLiteral("\u00e9");
    QTest::addRow("highest code") << "255*" << QStringLiteral("\u00ff");
  }
  void decode() {
    QFETCH(QString, line);
    QFETCH(QString, text);
    QCOMPARE(DecodeField(line), text);
  }

  void decodeRefuses_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("error");
    QTest::addRow("empty run after a star") << "97**" << 13;
    // The first star reads as code 0; the second ends an empty run after a star, which is error
    // 13.
    QTest::addRow("two leading stars") << "**" << 13;
    QTest::addRow("above 255") << "256*" << 5;
    QTest::addRow("not a number") << "9a*" << 13;
    QTest::addRow("negative") << "-1*" << 5;
    // Text that parses as a number but is no valid code gives 5; text that is no number gives 13.
    QTest::addRow("fraction") << "9.5*" << 5;
    QTest::addRow("beyond a double") << "1e999*" << 5;
    QTest::addRow("bad code after good ones") << "97*98*x*" << 13;
  }
  void decodeRefuses() {
    QFETCH(QString, line);
    QFETCH(int, error);
    try {
      DecodeField(line);
      QFAIL("DecodeField accepted a bad line");
    } catch (const lullet::RuntimeError& e) {
      QCOMPARE(e.number(), error);
    }
  }

  // Every code 0..255 decodes to its own character, which encodes back to the same code, so any
  // text the codec produced comes back unchanged.
  void everyCodeRoundTrips() {
    QString all;
    for (int code = 0; code < 256; ++code) {
      const QString encoded = QString::number(code) + u'*';
      const QString one = DecodeField(encoded);
      QCOMPARE(one.size(), 1);
      QCOMPARE(EncodeField(one), encoded);
      all += one;
    }
    // The joined text begins with code 0, so a zero must not cut it short.
    QCOMPARE(DecodeField(EncodeField(all)), all);
  }
};

QTEST_GUILESS_MAIN(FieldCodecTest)
#include "FieldCodecTest.moc"
