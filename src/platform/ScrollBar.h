#pragma once

#include <QScrollBar>

namespace lullet {

// A vertical scroll bar with the program's rules: its value changes only within Min..Max
// (anything else fails with "Invalid property value"), and Change is raised synchronously on every
// change of the value, by the user or by code, and only when the value differs.
class ScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit ScrollBar(QWidget* parent = nullptr);

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Value() const { return value(); }

  // Changing a bound pulls the value inside the new range, which raises Change.
  void setMin(int min);
  void setMax(int max);
  void setValueChecked(int value);

  // Ends the arrow's repeat for the press under way. A Change handler that is about to open a
  // message box calls it: the box takes the button's release, and a repeat running meanwhile
  // would open one box after another.
  void stopRepeating();

 signals:
  void Change();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace lullet
