#pragma once

#include "wmf/Records.h"

#include <QImage>

#include <set>
#include <variant>
#include <vector>

namespace lullet::wmf {

// A brush as selected into the device context; a DIB pattern brush carries its decoded image.
struct Brush {
  LogBrush log;
  QImage pattern;
};

using GdiObject =
    std::variant<std::monostate, LogPen, Brush, LogFont, RegionData, PlaceholderObject>;

// The metafile's object table. Creating an object fills the lowest free slot, which is how the
// later SELECTOBJECT and DELETEOBJECT records find it; the header says how many slots there are.
class ObjectTable {
 public:
  explicit ObjectTable(int size);

  // Drops the object when every slot is taken, as GDI would fail to create it.
  void create(GdiObject object);
  void remove(int index);
  // nullptr for an empty slot or an index outside the table.
  const GdiObject* find(int index) const;

 private:
  std::vector<GdiObject> slots_;
  std::set<int> free_;  // so that a file creating and deleting objects by the million stays fast
};

}  // namespace lullet::wmf
