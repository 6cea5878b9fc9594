// A sound module built for another Lullet: without a version (LULLET_FOREIGN_VERSION unset), as
// an old or foreign module would be, or of another version. Its entry point must never be
// called: it ends the process.
#include <QtGlobal>

#include <cstdlib>

#ifdef LULLET_FOREIGN_VERSION
extern "C" Q_DECL_EXPORT int lullet_sound_module_version() { return LULLET_FOREIGN_VERSION; }
#endif

extern "C" Q_DECL_EXPORT void* lullet_create_sound_output() { std::abort(); }
