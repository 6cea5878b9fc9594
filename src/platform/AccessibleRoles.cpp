#include "platform/AccessibleRoles.h"

#include "platform/ImageControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QByteArray>

namespace lullet {

namespace {

// The nearest of an object's classes that is Qt's own rather than the program's.
QByteArray qtClassOf(const QObject& object) {
  for (const QMetaObject* meta = object.metaObject(); meta; meta = meta->superClass()) {
    QByteArray name(meta->className());
    if (!name.startsWith("lullet::")) return name;
  }
  return {};
}

// Qt asks for each of an object's classes, its own first, until a factory answers. Only a
// program class made straight on QWidget is answered, so Qt's interfaces for its own controls
// (buttons, lists, dialogs) stay as they are.
QAccessibleInterface* programRoles(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (className != QLatin1String(object->metaObject()->className())) return nullptr;
  if (qtClassOf(*object) != "QWidget") return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (qobject_cast<ImageControl*>(widget))
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  if (widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

}  // namespace

void useProgramAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(&programRoles);
    return true;
  }();
  (void)installed;
}

}  // namespace lullet
