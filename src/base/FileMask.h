#pragma once

#include <QString>
#include <QStringList>

namespace lullet {

// Whether a file name matches a mask such as "*.jpg": "*" stands for any run of characters
// (none included), "?" for exactly one, every other character for itself, without regard to
// case ("*.jpg" matches "BEACH.JPG"). The file lists match their masks with this instead of
// QDir's name filters, which compile a regular expression per mask and so keep the whole regex
// engine resident in an otherwise idle program.
bool matchesMask(QStringView name, QStringView mask);
bool matchesAnyMask(QStringView name, const QStringList& masks);

}  // namespace lullet
