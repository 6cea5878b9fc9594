/*
 * Keeps objects in numbered slots and the free slot numbers in an ordered set, so the lowest free
 * number is its first element.
 */
#include "wmf/GdiObjects.h"

namespace lullet::wmf {

ObjectTable::ObjectTable(int size) : slots_(static_cast<size_t>(std::max(size, 0))) {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) free_.insert(free_.end(), i);
}

void ObjectTable::create(GdiObject object) {
  if (free_.empty()) return;
  const int index = *free_.begin();
  free_.erase(free_.begin());
  slots_[index] = std::move(object);
}

void ObjectTable::remove(int index) {
  // Stops a bad index from writing outside the vector or entering the free set.
  if (!find(index)) return;
  slots_[index] = std::monostate{};
  free_.insert(index);
}

const GdiObject* ObjectTable::find(int index) const {
  if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
  const GdiObject& slot = slots_[index];
  return std::holds_alternative<std::monostate>(slot) ? nullptr : &slot;
}

}  // namespace lullet::wmf
