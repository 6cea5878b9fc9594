#include "base/FileMask.h"

namespace lullet {

namespace {

bool sameLetter(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

}  // namespace

bool matchesMask(QStringView name, QStringView mask) {
  // Greedy match with one point to come back to: the last "*" seen and where in the name it
  // started. Linear in practice, never exponential.
  qsizetype n = 0, m = 0;
  qsizetype starAt = -1, resumeAt = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starAt = m++;
      resumeAt = n;
    } else if (m < mask.size() && (mask[m] == u'?' || sameLetter(mask[m], name[n]))) {
      ++m;
      ++n;
    } else if (starAt >= 0) {
      m = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

bool matchesAnyMask(QStringView name, const QStringList& masks) {
  for (const QString& mask : masks) {
    if (matchesMask(name, mask)) return true;
  }
  return false;
}

}  // namespace lullet
