/*
 * Checks the conversions from text and double to numbers, and 16-bit sums and differences,
 * including the error each bad input raises. The calls that may throw go through one helper that
 * turns the exception into its number, so a table row can state either a value or an error. The
 * tests compare the error first and the value only when none is expected. The strict conversions
 * refuse what they cannot read in full, while the lenient one takes what it can and never reports
 * an error in these rows.
 */
#include "base/Numbers.h"
#include "base/RuntimeError.h"

#include <QtTest>

#include <cmath>
#include <limits>

using lullet::Int16;
using lullet::RuntimeError;

namespace {

// Stands for "nothing thrown" in the error columns, so it must differ from the error numbers
// below.
constexpr int kOk = 0;
constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;

// Runs `f` and returns the RuntimeError number it threw, or kOk with its result in `out`.
template <typename T, typename F>
int run(F f, T& out) {
  try {
    // If f throws, nothing is assigned and out keeps the caller's value. An exception of another
    // type is not caught and fails the test.
    out = f();
    return kOk;
  } catch (const RuntimeError& e) {
    return e.number();
  }
}

}  // namespace

class NumbersTest : public QObject {
  Q_OBJECT

 private slots:
  // Blanks around the number are allowed, blanks inside it are not. In rows with an error the
  // value column is filler.
  void strictNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("error");
    QTest::addRow("fraction") << "2.5" << 2.5 << kOk;
    QTest::addRow("blanks around a sign") << " \t-7 " << -7.0 << kOk;
    QTest::addRow("plus sign") << "+5" << 5.0 << kOk;
    QTest::addRow("exponent") << "1e3" << 1000.0 << kOk;
    QTest::addRow("leading point") << ".5" << 0.5 << kOk;
    QTest::addRow("empty") << "" << 0.0 << kTypeMismatch;
    QTest::addRow("blanks only") << "  " << 0.0 << kTypeMismatch;
    QTest::addRow("letters") << "abc" << 0.0 << kTypeMismatch;
    QTest::addRow("trailing letters") << "12abc" << 0.0 << kTypeMismatch;
    QTest::addRow("blank inside") << "1 2" << 0.0 << kTypeMismatch;
    QTest::addRow("sign alone") << "-" << 0.0 << kTypeMismatch;
  }
  void strictNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, error);
    double got = 0;
    QCOMPARE(run([&] { return lullet::strictNumber(text); }, got), error);
    if (error == kOk) QCOMPARE(got, value);
  }

  // Halves round to the even neighbour, and the range is checked after rounding.
  void strictInt16_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");
    QTest::addRow("2.5 rounds down to even") << "2.5" << 2 << kOk;
    QTest::addRow("3.5 rounds up to even") << "3.5" << 4 << kOk;
    QTest::addRow("-2.5 rounds to even") << "-2.5" << -2 << kOk;
    QTest::addRow("0.5") << "0.5" << 0 << kOk;
    QTest::addRow("2.6") << "2.6" << 3 << kOk;
    QTest::addRow("largest") << "32767" << 32767 << kOk;
    QTest::addRow("smallest") << "-32768" << -32768 << kOk;
    QTest::addRow("40000 overflows") << "40000" << 0 << kOverflow;
    // The text is below 32768, but the half rounds to the even 32768, one past the largest value.
    QTest::addRow("32767.5 rounds out of range") << "32767.5" << 0 << kOverflow;
    // Well-formed text too large for a double is an overflow, not a type mismatch.
    QTest::addRow("beyond a double") << "1e400" << 0 << kOverflow;
    QTest::addRow("empty") << "" << 0 << kTypeMismatch;
    QTest::addRow("abc") << "abc" << 0 << kTypeMismatch;
  }
  void strictInt16() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, error);
    Int16 got = 0;
    QCOMPARE(run([&] { return lullet::strictInt16(text); }, got), error);
    if (error == kOk) QCOMPARE(int{got}, value);
  }

  // Reads as far as the text makes sense and gives 0 when there is no number at all.
  void lenientNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addRow("number then letters") << "  12abc" << 12.0;
    QTest::addRow("letters") << "abc" << 0.0;
    QTest::addRow("empty") << "" << 0.0;
    QTest::addRow("blanks around") << " 12 " << 12.0;
    // Blanks are skipped even between digits, giving 123; strictNumber refuses "1 2".
    QTest::addRow("blanks inside") << "1 2 3" << 123.0;
    QTest::addRow("negative") << "-3" << -3.0;
    QTest::addRow("fraction") << "2.5" << 2.5;
    QTest::addRow("exponent then letter") << "1e2x" << 100.0;
    // An e without digits is not part of the number, so the 1 before it stands.
    QTest::addRow("exponent without digits") << "1e" << 1.0;
    QTest::addRow("second sign ends it") << "12-3" << 12.0;
    QTest::addRow("sign alone") << "-" << 0.0;
  }
  void lenientNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(lullet::lenientNumber(text), value);
  }

  void toInt16_data() {
    QTest::addColumn<double>("input");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");
    QTest::addRow("2.5") << 2.5 << 2 << kOk;
    QTest::addRow("3.5") << 3.5 << 4 << kOk;
    QTest::addRow("-2.5") << -2.5 << -2 << kOk;
    QTest::addRow("32767.4") << 32767.4 << 32767 << kOk;
    // The even neighbour of -32768.5 is -32768, still in range; -32768.6 below rounds to -32769
    // and is not.
    QTest::addRow("-32768.5 rounds to even, inside") << -32768.5 << -32768 << kOk;
    QTest::addRow("32767.5 rounds to even, outside") << 32767.5 << 0 << kOverflow;
    QTest::addRow("-32768.6") << -32768.6 << 0 << kOverflow;
    // NaN compares false with everything, so a range check written as "too small or too large"
    // would let it through.
    QTest::addRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0 << kOverflow;
    QTest::addRow("infinity") << std::numeric_limits<double>::infinity() << 0 << kOverflow;
  }
  void toInt16() {
    QFETCH(double, input);
    QFETCH(int, value);
    QFETCH(int, error);
    Int16 got = 0;
    QCOMPARE(run([&] { return lullet::toInt16(input); }, got), error);
    if (error == kOk) QCOMPARE(int{got}, value);
  }

  void arithmetic_data() {
    QTest::addColumn<bool>("add");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");
    QTest::addRow("32767 + 1") << true << 32767 << 1 << 0 << kOverflow;
    QTest::addRow("-32768 + -1") << true << -32768 << -1 << 0 << kOverflow;
    QTest::addRow("32767 + -1") << true << 32767 << -1 << 32766 << kOk;
    QTest::addRow("-32768 - 1") << false << -32768 << 1 << 0 << kOverflow;
    // The smallest value has no positive counterpart: the result would be 32768.
    QTest::addRow("0 - -32768") << false << 0 << -32768 << 0 << kOverflow;
    // Exactly the smallest value, so a difference may reach the limit without overflowing.
    QTest::addRow("-1 - 32767") << false << -1 << 32767 << -32768 << kOk;
  }
  void arithmetic() {
    QFETCH(bool, add);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, value);
    QFETCH(int, error);
    // The table holds int, but its operands all fit 16 bits, so the casts lose nothing.
    const auto x = static_cast<Int16>(a);
    const auto y = static_cast<Int16>(b);
    Int16 got = 0;
    QCOMPARE(run([&] { return add ? lullet::addInt16(x, y) : lullet::subtractInt16(x, y); }, got),
             error);
    if (error == kOk) QCOMPARE(int{got}, value);
  }
};

QTEST_GUILESS_MAIN(NumbersTest)
#include "NumbersTest.moc"
