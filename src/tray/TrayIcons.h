#pragma once

#include "trayshell/PropertyBag.h"

#include <QIcon>

#include <initializer_list>

namespace lullet {

// The program's icon from its PNGs at the given sizes, each one of 16, 22, 24, 32, 48 and 64.
QIcon lulletIcon(std::initializer_list<int> sizes);

// The program's icon from icons/lullet.svg, at the sizes trays ask for (16, 22, 24, 32, 48, 64).
QIcon lulletTrayIcon();

// What the main window stores for its tray control cSysTray1: in the tray, the program's icon, and
// the program's name as the tooltip.
PropertyBag mainFormTrayProperties();

}  // namespace lullet
