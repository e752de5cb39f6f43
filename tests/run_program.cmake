# Runs one command and checks everything it hands back.
#
#   cmake -D ACTUAL_OUTPUT=<file>
#         [-D EXPECTED_OUTPUT=<file>]      standard output must match it byte for byte
#         [-D ACCEPT=ON]                   instead, write standard output to EXPECTED_OUTPUT,
#                                          once the exit status and standard error have passed
#         [-D EXPECTED_STATUS=<status>]    exit code, or a signal name such as SIGPIPE (default 0)
#         [-D EXPECTED_ERROR_LINE=<text>]  the one line standard error must hold (default: nothing)
#         [-D REQUIRED_LOCALE=<name>]      skip, saying so, where that locale is not installed
#         [-D CRLF_IS_LF=ON]               take CR LF as LF in both outputs (Windows text mode)
#         -P run_program.cmake -- <command> [<argument>...]
#
# Every failed check is reported, not just the first, and a differing output
# is shown as a unified diff. Accepting writes the output as the tests compare
# it, so a reference written on Windows holds LF line ends as everywhere else.

cmake_minimum_required(VERSION 3.22)

# Everything after "--" is the command line to run.
set(command "")
set(in_command FALSE)
math(EXPR last_argument "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last_argument})
  if(in_command)
    list(APPEND command "${CMAKE_ARGV${index}}")
  elseif("${CMAKE_ARGV${index}}" STREQUAL "--")
    set(in_command TRUE)
  endif()
endforeach()
if(NOT command OR NOT DEFINED ACTUAL_OUTPUT)
  message(FATAL_ERROR "usage: cmake -D ACTUAL_OUTPUT=<file> [...] -P run_program.cmake -- <command> [<argument>...]")
endif()
if(ACCEPT AND NOT DEFINED EXPECTED_OUTPUT)
  message(FATAL_ERROR "ACCEPT needs EXPECTED_OUTPUT, the reference to write")
endif()

if(NOT DEFINED EXPECTED_STATUS)
  set(EXPECTED_STATUS 0)
endif()
if(DEFINED EXPECTED_ERROR_LINE)
  set(expected_error "${EXPECTED_ERROR_LINE}\n")
else()
  set(expected_error "")
endif()

# A test of locale independence proves nothing where the locale is missing:
# the C library would silently fall back to "C".
if(DEFINED REQUIRED_LOCALE)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C locale -a
    OUTPUT_VARIABLE installed_locales
    RESULT_VARIABLE locale_status
    ERROR_QUIET
  )
  # glibc lists "de_DE.UTF-8" as "de_DE.utf8"; compare in that spelling.
  string(TOLOWER "${installed_locales}" installed_locales)
  string(TOLOWER "${REQUIRED_LOCALE}" wanted_locale)
  string(REPLACE "utf-8" "utf8" wanted_locale "${wanted_locale}")
  string(REPLACE "utf-8" "utf8" installed_locales "${installed_locales}")
  string(REPLACE "\n" ";" installed_locales "${installed_locales}")
  if(NOT locale_status EQUAL 0 OR NOT wanted_locale IN_LIST installed_locales)
    message("SKIPPED: the locale ${REQUIRED_LOCALE} is not installed")
    return()
  endif()
endif()

execute_process(
  COMMAND ${command}
  OUTPUT_FILE "${ACTUAL_OUTPUT}"
  ERROR_VARIABLE actual_error
  RESULT_VARIABLE actual_status
)

set(failed FALSE)
if(NOT actual_status STREQUAL EXPECTED_STATUS)
  message(SEND_ERROR "exit status: expected ${EXPECTED_STATUS}, got ${actual_status}")
  set(failed TRUE)
endif()

# Windows text mode writes each "\n" as CR LF. Only that pair is forgiven:
# a lone CR, or any other difference, still fails.
macro(take_crlf_as_lf variable)
  if(CRLF_IS_LF)
    string(REPLACE "\r\n" "\n" ${variable} "${${variable}}")
  endif()
endmacro()

take_crlf_as_lf(actual_error)
if(NOT actual_error STREQUAL expected_error)
  message(SEND_ERROR "standard error: expected\n[${expected_error}]\ngot\n[${actual_error}]")
  set(failed TRUE)
endif()

if(ACCEPT)
  if(failed)
    message(FATAL_ERROR "${EXPECTED_OUTPUT} is left as it was")
  endif()
  file(READ "${ACTUAL_OUTPUT}" actual_text)
  take_crlf_as_lf(actual_text)
  file(WRITE "${EXPECTED_OUTPUT}" "${actual_text}")
  message(STATUS "Accepted the output as ${EXPECTED_OUTPUT}")
  return()
endif()

if(DEFINED EXPECTED_OUTPUT)
  set(compared_output "${ACTUAL_OUTPUT}")
  if(CRLF_IS_LF)
    file(READ "${ACTUAL_OUTPUT}" actual_text)
    take_crlf_as_lf(actual_text)
    set(compared_output "${ACTUAL_OUTPUT}.lf")
    file(WRITE "${compared_output}" "${actual_text}")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${EXPECTED_OUTPUT}" "${compared_output}"
    RESULT_VARIABLE output_differs
  )
  if(output_differs)
    find_program(DIFF_COMMAND diff)
    if(DIFF_COMMAND)
      execute_process(COMMAND "${DIFF_COMMAND}" -u "${EXPECTED_OUTPUT}" "${compared_output}")
    else()
      file(READ "${EXPECTED_OUTPUT}" expected_text)
      file(READ "${compared_output}" actual_text)
      message("expected:\n${expected_text}\nactual:\n${actual_text}")
    endif()
    message(SEND_ERROR "standard output differs from ${EXPECTED_OUTPUT}")
  endif()
endif()
