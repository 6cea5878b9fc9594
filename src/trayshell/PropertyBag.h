#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lullet {

// The stored properties of a control instance: values by name, the name's case ignored, in the
// order they were first written. A picture is held as a StoredPicture (its data) or as a
// TrayPictureRef (a live picture, as a default is given).
class PropertyBag {
 public:
  // The value stored under `name`, or `defaultValue` when there is none.
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
  // Stores `value` under `name`, replacing a value stored under the name in any case.
  void WriteProperty(const QString& name, const QVariant& value);

  bool contains(const QString& name) const { return indexOf(name) >= 0; }
  // The names as written, in order.
  QStringList names() const;

 private:
  qsizetype indexOf(const QString& name) const;

  QList<std::pair<QString, QVariant>> entries_;
};

}  // namespace lullet
