# Runs clang-format over the C++ sources of src/, tests/, bench/ and fuzz/, with the style of
# .clang-format at the repository root. Script mode, so the file list is taken when the target
# runs and new files are never missed:
#   cmake -DCLANG_FORMAT=PATH -DREPO=DIR -DMODE=fix|check -P LulletFormat.cmake
# fix rewrites the files in place; check lists those that differ and fails if there are any.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found when this build was configured "
                      "(scripts/deps.sh test installs it); configure again after installing it")
endif()
if(NOT EXISTS "${REPO}/.clang-format")
  message(FATAL_ERROR ".clang-format is missing at the repository root ${REPO}")
endif()

set(sources)
foreach(dir src tests bench fuzz)
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${REPO}/${dir}/*.cpp" "${REPO}/${dir}/*.h")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "no C++ sources found under ${REPO}")
endif()

if(MODE STREQUAL "fix")
  execute_process(COMMAND "${CLANG_FORMAT}" --style=file -i ${sources} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format failed (${result})")
  endif()
elseif(MODE STREQUAL "check")
  # One run over all files: each difference is reported as "FILE:LINE:COLUMN: error: ...".
  execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror ${sources}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE report)
  if(NOT result EQUAL 0)
    string(REGEX MATCHALL "/[^\n:]*:[0-9]+:[0-9]+: error: " reported "${report}")
    set(unformatted)
    foreach(line IN LISTS reported)
      string(REGEX REPLACE ":[0-9]+:[0-9]+: error: $" "" file "${line}")
      list(APPEND unformatted "${file}")
    endforeach()
    list(REMOVE_DUPLICATES unformatted)
    if(NOT unformatted)
      message(FATAL_ERROR "clang-format failed (${result}):\n${report}")
    endif()
    set(listing)
    foreach(file IN LISTS unformatted)
      file(RELATIVE_PATH relative "${REPO}" "${file}")
      string(APPEND listing "    ${relative}\n")
    endforeach()
    message(FATAL_ERROR "not formatted (fix with: cmake --build BUILD_DIR --target format):\n"
                        "${listing}")
  endif()
  list(LENGTH sources count)
  message(STATUS "all ${count} sources formatted")
else()
  message(FATAL_ERROR "MODE must be fix or check, not '${MODE}'")
endif()
