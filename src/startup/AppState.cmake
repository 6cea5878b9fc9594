# lullet_appstate: the values the program's layers share, on their own so that every layer can
# link them without pulling in start-up. Needs only the base's checked numbers. In a file
# of its own so that the fuzz build includes it too.
include_guard(GLOBAL)

add_library(lullet_appstate INTERFACE)
target_sources(lullet_appstate INTERFACE FILE_SET HEADERS BASE_DIRS ${LULLET_SOURCE_ROOT}
               FILES ${CMAKE_CURRENT_LIST_DIR}/AppState.h)
target_link_libraries(lullet_appstate INTERFACE lullet_base)
