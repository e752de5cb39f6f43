# Checks run_program.cmake's comparison with a program's plain run, on
# "cmake -E echo", whose output changes with its arguments.
#
#   cmake -D WORK_DIR=<dir> -D JUDGED_FAILURE=<regex> -P check_plain_run.cmake
#
# With arguments under test ("--help", which CMake 3.22 would take for its
# own option after "--", and "two words") the output differs from the plain
# run's, and the script, judged by its output, must say so in the line that
# CTest fails on; with none it must print nothing. Either way it ends with
# status 0 and no CMake error.

cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

foreach(case IN ITEMS differs same)
  set(arguments "")
  if(case STREQUAL "differs")
    set(arguments -D "ARGUMENTS_UNDER_TEST=--help;two words")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -D "ACTUAL_OUTPUT=${WORK_DIR}/${case}.out" -D JUDGED_BY_OUTPUT=ON
    -D COMPARED_WITH_PLAIN_RUN=ON ${arguments} -P "${CMAKE_CURRENT_LIST_DIR}/run_program.cmake"
    -- "${CMAKE_COMMAND}" -E echo
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result
  )
  if(NOT result EQUAL 0 OR output MATCHES "CMake Error")
    message(FATAL_ERROR "${case}: expected status 0 and no CMake error, got status ${result}:\n${output}")
  endif()
  if(case STREQUAL "differs" AND NOT output MATCHES "${JUDGED_FAILURE}[^\n]*plain run")
    message(FATAL_ERROR "differs: the output with arguments was not reported as differing from the plain run:\n${output}")
  elseif(case STREQUAL "same" AND NOT output STREQUAL "")
    message(FATAL_ERROR "same: the plain run's own output was reported:\n${output}")
  endif()
  message(STATUS "${case}: as expected")
endforeach()
