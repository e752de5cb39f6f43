# Checks readme_block.cmake on one case: a README whose block shows SHOWS,
# against a reference holding REFERENCE. The report must be exactly the
# size's line where the sizes differ, the block's opening line, then
# REPORTS (each change, where it stands in the README), and nothing else.
#
#   cmake -D WORK_DIR=<dir> -D SCRIPT=<readme_block.cmake>
#         -D SHOWS=<hex> -D REFERENCE=<hex> -D REPORTS=<hex>
#         [-D STATES=<n>]    the size the README states (default: the block's)
#         [-D FENCE=<fence>] the block's fence (default: ```)
#         [-D HEADING=<hex>] the README's lines where its heading stands
#         [-D AFTER=<hex>]   the README's text after the block
#                            (where HEADING or AFTER holds <BLOCK>, the block,
#                            fences and all, stands there, and none under
#                            the size)
#         [-D NUL=<text> -D NUL_FILE=<file>]
#                            NUL stands in SHOWS for the one byte of NUL_FILE
#         [-D UNCLOSED=ON]   no fence closes the block
#         [-D ALONE=ON]      REPORTS is all that follows the size's line
#         -P check_readme_block.cmake
#
# The README's block starts at its line 8, under a one-line heading.

cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/bytes.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# text_of(<hex> <variable>): the text the hex spells.
function(text_of hex variable)
  hex_to_bytes("${hex}" bytes)
  bytes_to_text("${bytes}" text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
text_of("${SHOWS}" shows)
text_of("${REFERENCE}" reference)
text_of("${REPORTS}" reports)
set(heading "### `demo`")
if(DEFINED HEADING)
  text_of("${HEADING}" heading)
endif()
set(after "")
if(DEFINED AFTER)
  text_of("${AFTER}" after)
endif()
string(LENGTH "${shows}" shown_size)
string(LENGTH "${reference}" size)
if(NOT DEFINED STATES)
  set(STATES ${shown_size})
endif()
if(NOT DEFINED FENCE)
  set(FENCE "```")
endif()
set(closing "${FENCE}\n")
if(UNCLOSED)
  set(closing "")
endif()
# Written byte for byte, LF line ends on every platform.
foreach(file IN ITEMS demo.expected README.md)
  if(file STREQUAL "README.md")
    set(block "${FENCE}text\n${shows}${closing}")
    set(moved "${heading}${after}")
    if(moved MATCHES "<BLOCK>")
      string(REPLACE "<BLOCK>" "${block}" heading "${heading}")
      string(REPLACE "<BLOCK>" "${block}" after "${after}")
      set(block "")
    endif()
    set(text "# Demo\n\n${heading}\n\nIt prints this (${STATES} bytes):\n\n${block}${after}")
  else()
    set(text "${reference}")
  endif()
  string(HEX "${text}" hex)
  hex_to_bytes("${hex}" bytes)
  set(parts "${bytes}")
  if(DEFINED NUL AND file STREQUAL "README.md")
    string(HEX "${NUL}" nul)
    hex_to_bytes("${nul}" nul)
    string(REPLACE "${nul}" ";" parts "${bytes}")
  endif()
  # A CMake string cannot hold a NUL byte: the parts between are written
  # one by one, and joined with a copy of NUL_FILE, one NUL byte, between
  # each two (by names in WORK_DIR, as a Windows CMake under wine finds
  # them; not "nul.bin", which Windows takes for its NUL device).
  list(LENGTH parts count)
  if(count EQUAL 1)
    set(names "${file}")
  else()
    file(COPY_FILE "${NUL_FILE}" "${WORK_DIR}/one_nul_byte.bin")
    set(names "")
    foreach(n RANGE 1 ${count})
      list(APPEND names "${file}.${n}")
    endforeach()
  endif()
  foreach(part name IN ZIP_LISTS parts names)
    write_bytes("${part}" "${WORK_DIR}/${name}" write_error)
    if(write_error)
      message(FATAL_ERROR "${write_error}")
    endif()
  endforeach()
  if(count GREATER 1)
    list(JOIN names ";one_nul_byte.bin;" joined)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E cat ${joined} WORKING_DIRECTORY "${WORK_DIR}"
      OUTPUT_FILE "${WORK_DIR}/${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${file} could not be joined from its parts: ${status}")
    endif()
    list(TRANSFORM names PREPEND "${WORK_DIR}/")
    file(REMOVE ${names} "${WORK_DIR}/one_nul_byte.bin")
  endif()
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -D "README=${WORK_DIR}/README.md" -D PROGRAM=demo -D "REFERENCE=${WORK_DIR}/demo.expected"
  -D "BLOCK_OUTPUT=${WORK_DIR}/block" -P "${SCRIPT}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE error
  RESULT_VARIABLE status
)
# On Windows the report's lines end in CR LF.
string(REPLACE "\r\n" "\n" output "${output}")
set(wanted "")
if(NOT STATES EQUAL size)
  string(APPEND wanted
    "The README's size for demo differs from tests/demo.expected's: README.md line 5 says (${STATES} bytes); "
    "make it (${size} bytes).\n")
endif()
if(ALONE)
  string(APPEND wanted "${reports}")
elseif(NOT shows STREQUAL reference)
  # The report names the opening fence without its indentation.
  string(STRIP "${FENCE}" fence)
  string(APPEND wanted
    "The README's block for demo differs from tests/demo.expected: the ${fence}text block under ### `demo` in "
    "README.md must hold that file's text, line for line. Each line of README.md that differs, '-' as it is and "
    "'+' as it should be:\n${reports}")
endif()
if(NOT status EQUAL 0 OR NOT error STREQUAL "" OR NOT output STREQUAL wanted)
  message(FATAL_ERROR "readme_block.cmake reported, with status ${status}:\n${output}${error}\n"
    "where it should have reported:\n${wanted}")
endif()
