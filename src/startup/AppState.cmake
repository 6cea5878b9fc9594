# lullet_appstate: the values the program's layers share, made of what each layer declares
# in its own folder (settings, clock, rest, mainwindow); start-up owns the one instance, and the
# tests and benchmarks make their own.
include_guard(GLOBAL)

add_library(lullet_appstate INTERFACE)
target_sources(lullet_appstate INTERFACE FILE_SET HEADERS BASE_DIRS ${LULLET_SOURCE_ROOT}
               FILES ${CMAKE_CURRENT_LIST_DIR}/AppState.h)
target_link_libraries(lullet_appstate
  INTERFACE lullet_settings lullet_clock lullet_rest lullet_mainwindow)
