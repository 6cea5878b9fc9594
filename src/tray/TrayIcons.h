#pragma once

#include "platform/tray/PropertyBag.h"

#include <QIcon>

namespace lullet {

// The program's icon from icons/lullet.svg, at the sizes trays ask for (16, 22, 24, 32, 48, 64).
QIcon lulletTrayIcon();

// What the main window stores for its tray control cSysTray1: in the tray, the program's icon, and
// the program's name as the tooltip.
PropertyBag mainFormTrayProperties();

}  // namespace lullet
