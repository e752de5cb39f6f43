# Checks run_program.cmake itself on a command that prints given bytes.
#
#   cmake -D WORK_DIR=<dir> [-D CRLF_IS_LF=ON]
#         -D PRINTS=<hex> | -D PRINTS_FILE=<file>   what the command prints
#         -D REFERENCE=<hex> | -D REFERENCE_FILE=<file>
#         -D VERDICT=PASS|FAIL|CR_ONLY|MISSING      comparing with the reference:
#                                                   passes, fails, or fails saying
#                                                   that only CR bytes differ; or the
#                                                   program is not there, which must
#                                                   fail with one line naming it and
#                                                   the command that builds it
#         -D WRITES=<hex>|REFUSED                   what accepting writes, or that
#                                                   it must fail and keep the reference
#         [-D SHOWS=<hex>]                          lines a failed comparison must show, in
#                                                   order, as they stand
#         [-D TIMES=<n>]                            each of the three bytes n times over
#         [-D RELATIVE_PATHS=ON]                    run it in WORK_DIR, every path relative
#         -D JUDGED_FAILURE=<regex>                 what CTest fails a program test on
#         -P check_run_program.cmake
#
# Once accepted, the output must pass against what was written. After every
# run, WORK_DIR must hold nothing but the command's output, the reference
# and what the command prints. The harness runs with no PATH, so that it
# can rely on no program there (Windows has no diff).

cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/bytes.cmake")

if(DEFINED TIMES)
  foreach(given IN ITEMS PRINTS REFERENCE WRITES)
    if(NOT ${given} STREQUAL "REFUSED")
      string(REPEAT "${${given}}" ${TIMES} ${given})
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# make_fixture(<name> <hex> <file_variable>): a copy of the file named in
# <file_variable> where that is set, else the bytes <hex>, written through
# write_bytes, which reads back what it wrote: a fixture is exactly its
# bytes or the check stops here.
function(make_fixture name hex file_variable)
  if(DEFINED ${file_variable})
    file(COPY_FILE "${${file_variable}}" "${WORK_DIR}/${name}")
    return()
  endif()
  hex_to_bytes("${hex}" bytes)
  write_bytes("${bytes}" "${WORK_DIR}/${name}" error)
  if(error)
    message(FATAL_ERROR "fixture ${name}: ${error}")
  endif()
endfunction()
make_fixture(prints "${PRINTS}" PRINTS_FILE)
make_fixture(reference "${REFERENCE}" REFERENCE_FILE)
read_bytes("${WORK_DIR}/reference" reference_bytes)

# run_harness(<result_variable> <output_variable> [-D ...]): runs
# run_program.cmake against the reference; its output is stdout and stderr,
# with each run of spaces and line breaks made one space, and as printed,
# with LF line ends, in <output_variable>_lines.
function(run_harness result_variable output_variable)
  set(definitions ${ARGN})
  if(CRLF_IS_LF)
    list(APPEND definitions -D CRLF_IS_LF=ON)
  endif()
  set(in "${WORK_DIR}/")
  if(RELATIVE_PATHS)
    set(in "")
  endif()
  # The program checked for: the one the command reads, or, MISSING, one
  # that was never built.
  set(program "${in}prints")
  set(wanted_left "actual;prints;reference")
  if(VERDICT STREQUAL "MISSING")
    set(program "${in}${not_built}")
    set(wanted_left "prints;reference")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=PATH
    "${CMAKE_COMMAND}" -D "ACTUAL_OUTPUT=${in}actual" -D "EXPECTED_OUTPUT=${in}reference"
    -D "BUILT_FILES=${program}" -D "BUILD_COMMAND=cmake --build the-tree"
    ${definitions} -P "${CMAKE_CURRENT_LIST_DIR}/run_program.cmake" -- "${CMAKE_COMMAND}" -E cat "${in}prints"
    WORKING_DIRECTORY "${WORK_DIR}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result
  )
  file(GLOB left RELATIVE "${WORK_DIR}" LIST_DIRECTORIES true "${WORK_DIR}/*")
  list(SORT left)
  if(NOT left STREQUAL wanted_left)
    message(FATAL_ERROR "run_program.cmake left [${left}] in ${WORK_DIR}, not just [${wanted_left}]:\n${output}")
  endif()
  string(REPLACE "\r\n" "\n" lines "${output}")
  set(${output_variable}_lines "${lines}" PARENT_SCOPE)
  # CMake wraps a long message at spaces; match on one line.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(${result_variable} "${result}" PARENT_SCOPE)
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

set(cr_only_message "differ only in carriage returns")
# With MISSING: the program, as run_program.cmake is told of it and names it.
set(not_built "not-built")
set(missing "The program ${WORK_DIR}/${not_built} does not exist; build it with: cmake --build the-tree")
if(RELATIVE_PATHS)
  set(missing "The program ${not_built} does not exist; build it with: cmake --build the-tree")
endif()

run_harness(result output)
if(VERDICT STREQUAL "MISSING")
  string(FIND "${output}" "${missing}" at)
  if(result EQUAL 0 OR at EQUAL -1 OR output MATCHES "differs|@@")
    message(FATAL_ERROR "a program not built: expected a failure naming it alone, got status ${result}:\n${output}")
  endif()
elseif(VERDICT STREQUAL "PASS")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "comparing: expected a pass, got status ${result}:\n${output}")
  endif()
else()
  if(result EQUAL 0 OR NOT output MATCHES "standard output differs")
    message(FATAL_ERROR "comparing: expected a failed comparison, got status ${result}:\n${output}")
  endif()
  string(FIND "${output}" "${cr_only_message}" at)
  if(VERDICT STREQUAL "CR_ONLY" AND at EQUAL -1)
    message(FATAL_ERROR "comparing: the failure does not say \"${cr_only_message}\":\n${output}")
  elseif(VERDICT STREQUAL "FAIL" AND NOT at EQUAL -1)
    message(FATAL_ERROR "comparing: the outputs differ in more than CR bytes, yet:\n${output}")
  endif()
endif()
if(DEFINED SHOWS)
  hex_to_bytes("${SHOWS}" shows)
  bytes_to_text("${shows}" shows)
  string(FIND "${output_lines}" "\n${shows}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "comparing: the failure does not show these lines:\n${shows}\nbut:\n${output_lines}")
  endif()
endif()
message(STATUS "comparing: ${VERDICT}, as expected")

# Judged by its output, as CTest judges the program tests, the script ends
# normally, prints the line CTest fails on exactly where it failed above,
# and shows no CMake error.
run_harness(result output -D JUDGED_BY_OUTPUT=ON)
if(NOT result EQUAL 0 OR output MATCHES "CMake Error")
  message(FATAL_ERROR "judged by its output: expected status 0 and no CMake error, got status ${result}:\n${output}")
endif()
if(VERDICT STREQUAL "MISSING" AND NOT output STREQUAL "${missing} ")
  message(FATAL_ERROR "judged by its output: a program not built gave more, or other, than the one line\n"
    "${missing}\n:\n${output}")
elseif(VERDICT STREQUAL "PASS" AND output MATCHES "${JUDGED_FAILURE}")
  message(FATAL_ERROR "judged by its output: a pass printed what CTest fails on:\n${output}")
elseif(NOT VERDICT STREQUAL "PASS" AND NOT output MATCHES "${JUDGED_FAILURE}")
  message(FATAL_ERROR "judged by its output: a failed comparison did not print what CTest fails on:\n${output}")
endif()
message(STATUS "judged by its output: ${VERDICT}, as expected")

run_harness(result output -D ACCEPT=ON)
read_bytes("${WORK_DIR}/reference" written)
if(WRITES STREQUAL "REFUSED")
  if(result EQUAL 0 OR NOT output MATCHES "is left as it was")
    message(FATAL_ERROR "accepting: expected a refusal, got status ${result}:\n${output}")
  endif()
  if(NOT written STREQUAL reference_bytes)
    message(FATAL_ERROR "accepting: refused, but the reference changed from [${reference_bytes}] to [${written}]")
  endif()
  message(STATUS "accepting: refused, the reference kept")
  return()
endif()
hex_to_bytes("${WRITES}" expected_written)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "accepting: failed with status ${result}:\n${output}")
endif()
if(NOT written STREQUAL expected_written)
  message(FATAL_ERROR "accepting: wrote [${written}], expected [${expected_written}]")
endif()
# It says whether the reference changed, with both sizes in bytes.
string(LENGTH "${reference_bytes}" size_before)
string(LENGTH "${written}" size_after)
math(EXPR size_before "${size_before} / 3")
math(EXPR size_after "${size_after} / 3")
set(said "reference: changed, from ${size_before} bytes to ${size_after} bytes")
if(written STREQUAL reference_bytes)
  set(said "reference: already the same (${size_before} bytes)")
endif()
string(FIND "${output}" "${said}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "accepting: did not say \"${said}\":\n${output}")
endif()
message(STATUS "accepting: wrote [${written}], as expected")

run_harness(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "comparing with what was accepted: status ${result}:\n${output}")
endif()
message(STATUS "comparing with what was accepted: PASS")
