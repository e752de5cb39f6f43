# Checks readme_block.cmake on a README whose stated size is stale and whose
# block differs from the reference in two lines: one run must name each of
# those lines by its number, '-' as the README has it and '+' as it should
# be, and the size's line, and print nothing else.
#
#   cmake -D WORK_DIR=<dir> -D SCRIPT=<readme_block.cmake> -P check_readme_block.cmake

cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/demo.expected" "one\n\ntwo\n\nthree\n")
file(WRITE "${WORK_DIR}/README.md" "# Demo\n\n### `demo`\n\nIt prints this (9 bytes):\n\n```text\none\n\nTWO\n\nTHREE\n```\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -D "README=${WORK_DIR}/README.md" -D PROGRAM=demo -D "REFERENCE=${WORK_DIR}/demo.expected"
  -D "BLOCK_OUTPUT=${WORK_DIR}/block" -P "${SCRIPT}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE error
  RESULT_VARIABLE status
)
# On Windows, file(WRITE) writes each LF as CR LF (the size counts those
# CRs), and the report's lines end in CR LF.
file(SIZE "${WORK_DIR}/demo.expected" size)
string(REPLACE "\r\n" "\n" output "${output}")
string(CONCAT wanted
  "The README's size for demo differs from tests/demo.expected's: README.md line 5 says (9 bytes); make it (${size} bytes).\n"
  "The README's block for demo differs from tests/demo.expected: the ```text block under ### `demo` in README.md "
  "must hold that file's text, line for line. Each line of README.md that differs, '-' as it is and '+' as it should be:\n"
  "README.md line 10:\n-TWO\n+two\n"
  "README.md line 12:\n-THREE\n+three\n"
)
if(NOT status EQUAL 0 OR NOT error STREQUAL "" OR NOT output STREQUAL wanted)
  message(FATAL_ERROR "readme_block.cmake reported, with status ${status}:\n${output}${error}\nwhere it should have reported:\n${wanted}")
endif()
