#pragma once

#include <QIcon>

namespace lullet {

// The program's icon: a pause sign on a green disc, drawn at every size a desktop asks for.
QIcon appIcon();

}  // namespace lullet
