#pragma once

#include <QIcon>

namespace lullet {

// The program's icon: a pause sign on a green disc, drawn at every size a desktop asks for.
QIcon appIcon();

// Makes it the icon of every window the program shows. One icon for all of them: the toolkit keeps
// what it sends the display of a window's icon under that icon's pixmaps, so a copy drawn anew for
// each window (a rest makes one on every monitor) stayed behind after every rest.
void InstallAppIcon();

}  // namespace lullet
