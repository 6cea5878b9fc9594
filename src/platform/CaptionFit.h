#pragma once

class QWidget;

namespace lullet {

// Captions in fixed places: the program's controls have the places and sizes they were designed
// with (in twips), sized for a narrow system font. A wider desktop font, or text metrics that
// round differently at a fractional scale factor, can make a caption overrun its control and be
// cut off at the control's edge.

// Whether the caption of a label, option button, check box or push button shows whole inside
// the control, wrapped where the control wraps it, with a pixel to spare on every side. Other
// widgets, and controls without a caption, fit.
bool CaptionFits(const QWidget& control);

// Makes the caption fit by making its font smaller, in small steps, down to 7 points (where a
// caption still reads); a caption that fits keeps its font.
void FitCaption(QWidget& control);

// FitCaption for every captioned control inside `window`.
void FitCaptions(QWidget& window);

}  // namespace lullet
