#pragma once

#include <QString>

namespace lullet {

// The tooltip on screen, as a tray icon's tip needs it. An XEmbed tray icon's tooltip is Qt's own,
// shown while the pointer rests on the icon, and Qt leaves a shown tooltip as it was when the
// icon's tip changes.
class ShownToolTip {
 public:
  virtual ~ShownToolTip() = default;

  // The text of the tooltip on screen; null when none is shown.
  virtual QString text() const = 0;
  // Puts `text` into the tooltip on screen, where it is, when it belongs to the tray icon under
  // the pointer; otherwise does nothing.
  virtual void replaceTrayTip(const QString& text) = 0;
};

// QToolTip's tooltip, over Qt's XEmbed tray icon windows.
class QtShownToolTip : public ShownToolTip {
 public:
  QString text() const override;
  void replaceTrayTip(const QString& text) override;
};

}  // namespace lullet
