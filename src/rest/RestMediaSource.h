#pragma once

#include <QString>

namespace lullet {

// What the rest media read from the settings window and select in it: the picture list, the sound
// list, and the box for a random choice. Once the user has exited that window for good the lists
// are empty and nothing is chosen at random.
class RestMediaSource {
 public:
  enum class List { Pictures, Sounds };

  virtual ~RestMediaSource() = default;
  virtual int count(List list) = 0;
  // The selected file's name without its folder; empty when none is selected.
  virtual QString selectedName(List list) = 0;
  // The name of the entry at `index`, from 0 to count - 1, without its folder.
  virtual QString name(List list, int index) = 0;
  // Selects an entry. As a click does, this raises the list's Click.
  virtual void select(List list, int index) = 0;
  // Whether the box is checked (a grayed box is not): the picture and sound are drawn at random.
  virtual bool randomChoice() = 0;
};

}  // namespace lullet
