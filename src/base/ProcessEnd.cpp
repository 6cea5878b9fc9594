/*
 * Flushes the C output streams itself, since _Exit may drop their buffers.
 */
#include "base/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

namespace lullet {

void EndProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace lullet
