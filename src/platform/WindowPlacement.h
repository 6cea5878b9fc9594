#pragma once

class QWidget;

namespace lullet {

// Moves the window so that its frame sits in the middle of the primary screen's available area:
// the screen less the panels and docks the desktop keeps for itself, so that the window is seen
// whole and where the user looks, not partly behind a panel. Nothing moves without a screen.
void CentreOnScreen(QWidget& window);

}  // namespace lullet
