# lullet_platform_core: the platform layer's part that needs only Qt Core. Checked numbers,
# Windows-1252 text, the program's runtime errors and their reporter, paths, file masks, the
# single-instance lock, key and channel, the heap trimmer, the rest hold's rules, the platform
# choice, and the interfaces behind which dialogs, help and randomness live. Settings, sound and
# the rest clock build on it alone. In a file of its own so that the fuzz build includes it too.
include_guard(GLOBAL)

add_library(lullet_platform_core STATIC)
target_sources(lullet_platform_core
  PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ErrorReporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileMask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeapTrimmer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceChannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Numbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OverviewHold.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OverviewKeeper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformChoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestHoldDecision.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestWindowHold.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RuntimeError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnixSocket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Windows1252.cpp
  PUBLIC FILE_SET HEADERS BASE_DIRS ${LULLET_SOURCE_ROOT} FILES
    ${CMAKE_CURRENT_LIST_DIR}/DesktopOverview.h
    ${CMAKE_CURRENT_LIST_DIR}/Dialogs.h
    ${CMAKE_CURRENT_LIST_DIR}/ErrorReporter.h
    ${CMAKE_CURRENT_LIST_DIR}/FileMask.h
    ${CMAKE_CURRENT_LIST_DIR}/FormRegistry.h
    ${CMAKE_CURRENT_LIST_DIR}/HeapTrimmer.h
    ${CMAKE_CURRENT_LIST_DIR}/HelpOpener.h
    ${CMAKE_CURRENT_LIST_DIR}/InstanceChannel.h
    ${CMAKE_CURRENT_LIST_DIR}/InstanceKey.h
    ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.h
    ${CMAKE_CURRENT_LIST_DIR}/Numbers.h
    ${CMAKE_CURRENT_LIST_DIR}/OverviewHold.h
    ${CMAKE_CURRENT_LIST_DIR}/OverviewKeeper.h
    ${CMAKE_CURRENT_LIST_DIR}/Paths.h
    ${CMAKE_CURRENT_LIST_DIR}/PlatformChoice.h
    ${CMAKE_CURRENT_LIST_DIR}/RandomSource.h
    ${CMAKE_CURRENT_LIST_DIR}/RestHoldDecision.h
    ${CMAKE_CURRENT_LIST_DIR}/RestWindowActions.h
    ${CMAKE_CURRENT_LIST_DIR}/RestWindowHold.h
    ${CMAKE_CURRENT_LIST_DIR}/RuntimeError.h
    ${CMAKE_CURRENT_LIST_DIR}/UnixSocket.h
    ${CMAKE_CURRENT_LIST_DIR}/Windows1252.h
)
# The instance channel is a QObject; the fuzz build has no project-wide moc set-up.
set_target_properties(lullet_platform_core PROPERTIES AUTOMOC ON)
target_link_libraries(lullet_platform_core PUBLIC Qt6::Core PRIVATE lullet_warnings)
