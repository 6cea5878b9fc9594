/*
 * Keeps the properties in a plain list searched from the front, so the list's order is the order
 * names() reports.
 */
#include "trayshell/PropertyBag.h"

namespace lullet {

qsizetype PropertyBag::indexOf(const QString& name) const {
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    if (entries_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  const qsizetype i = indexOf(name);
  return i >= 0 ? entries_[i].second : defaultValue;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value) {
  const qsizetype i = indexOf(name);
  if (i >= 0) {
    // The name is replaced too: writing "Tip" and then "TIP" leaves one entry, in its old place,
    // now spelled "TIP".
    entries_[i] = {name, value};
  } else {
    entries_.append({name, value});
  }
}

QStringList PropertyBag::names() const {
  QStringList result;
  for (const auto& entry : entries_) result.append(entry.first);
  return result;
}

}  // namespace lullet
