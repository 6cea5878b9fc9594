#pragma once

namespace lullet {

// Qt takes any widget of a class it does not know for a client area. To a screen reader the
// program's own top-level windows are windows and its image controls are pictures; this tells Qt
// so. Called as the first of them is made; later calls do nothing.
void useProgramAccessibleRoles();

}  // namespace lullet
