# lullet_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [LABEL unit])
# Registers one QtTest executable with CTest. Unit tests run on Qt's offscreen platform, in the C
# locale, with a private HOME and runtime folder so nothing from the developer's desktop leaks in.
function(lullet_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test lullet_test_support ${T_LIBS} lullet_warnings)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(scratch "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.home")
  file(MAKE_DIRECTORY "${scratch}/runtime")
  file(CHMOD "${scratch}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;HOME=${scratch};XDG_RUNTIME_DIR=${scratch}/runtime;QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()
