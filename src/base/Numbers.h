#pragma once

#include <QString>

#include <cstdint>

// Whole numbers of the program are 16-bit signed; arithmetic and conversions that leave the range
// fail with RuntimeError::overflow() instead of wrapping.
namespace lullet {

using Int16 = std::int16_t;

// Flags are 16-bit values: -1 for true, 0 for false.
inline constexpr Int16 kTrue = -1;
inline constexpr Int16 kFalse = 0;

// Rounds to the nearest whole number, halves to even, and fails outside -32768..32767
// (NaN and infinities included).
Int16 toInt16(double value);

// a + b, failing on overflow.
Int16 addInt16(Int16 a, Int16 b);
// a - b, failing on overflow.
Int16 subtractInt16(Int16 a, Int16 b);

// The strict text-to-number conversion: optional blanks around an optional sign, digits with an
// optional fraction and exponent. Anything else (empty text included) is a type mismatch.
double strictNumber(const QString& text);
// strictNumber() then toInt16().
Int16 strictInt16(const QString& text);

// The lenient reading: blanks anywhere are skipped, the longest number at the start is taken, and
// a text that does not start with a number reads as 0. Never fails.
double lenientNumber(const QString& text);

}  // namespace lullet
