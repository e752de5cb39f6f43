# Checks that the README shows a program's output as its reference holds it.
#
#   cmake -D README=<README.md> -D PROGRAM=<name> -D REFERENCE=<file>
#         -D BLOCK_OUTPUT=<file> -P readme_block.cmake
#
# Under the heading "### `<name>`", the README states the output's size,
# "(N bytes)", and shows the output in a ```text block. The block must hold
# the reference's text, line for line, and N must be the reference's size in
# bytes. A Markdown block cannot show a CR, so CRs count in the size and not
# in the block (a README checked out with CR LF line ends passes too). The
# block is written to BLOCK_OUTPUT, for the learner.
#
# Each mismatch is reported, both in one run, by a line that opens "The
# README's block for <name> differs" or "The README's size for <name>
# differs", which the test is judged by (CTest's FAIL_REGULAR_EXPRESSION),
# with each line of README.md to edit, by its number: '-' what it shows, '+'
# what belongs there. A README or a reference that cannot be read is an
# error.

cmake_minimum_required(VERSION 3.22)

foreach(setting IN ITEMS README PROGRAM REFERENCE BLOCK_OUTPUT)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "usage: cmake -D README=<file> -D PROGRAM=<name> -D REFERENCE=<file> -D BLOCK_OUTPUT=<file> -P readme_block.cmake")
  endif()
endforeach()
foreach(file IN ITEMS "${README}" "${REFERENCE}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} does not exist")
  endif()
endforeach()
get_filename_component(readme_name "${README}" NAME)
get_filename_component(reference_name "${REFERENCE}" NAME)
set(reference_name "tests/${reference_name}")

file(READ "${README}" readme)
string(REPLACE "\r" "" readme "\n${readme}")
file(READ "${REFERENCE}" reference)
string(REPLACE "\r" "" reference "${reference}")
file(SIZE "${REFERENCE}" size)

# say(<text>...): one line of the report, on standard output.
function(say)
  # ARGV<n> keeps a semicolon that ${ARGV} would take for a list separator.
  set(text "")
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE ${last})
    string(APPEND text "${ARGV${index}}")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${text}")
endfunction()

# line_at(<index> <variable>): the line of the README that the character
# after <index> stands on (the README is read with an LF before its first
# line, so that every line follows one).
function(line_at index variable)
  math(EXPR length "${index} + 1")
  string(SUBSTRING "${readme}" 0 ${length} before)
  string(REGEX REPLACE "[^\n]" "" breaks "${before}")
  string(LENGTH "${breaks}" line)
  set(${variable} ${line} PARENT_SCOPE)
endfunction()

set(block_failure "The README's block for ${PROGRAM} differs from ${reference_name}")
set(size_failure "The README's size for ${PROGRAM} differs from ${reference_name}'s")

# The program's part: from its heading to the next heading.
string(FIND "${readme}" "\n### `${PROGRAM}`" heading)
if(heading EQUAL -1)
  say("${block_failure}: ${readme_name} has no heading ### `${PROGRAM}`, under which its output is shown.")
  return()
endif()
string(SUBSTRING "${readme}" ${heading} -1 part)
string(SUBSTRING "${part}" 1 -1 after_heading)
string(FIND "${after_heading}" "\n#" next_heading)
if(NOT next_heading EQUAL -1)
  math(EXPR part_length "${next_heading} + 1")
  string(SUBSTRING "${part}" 0 ${part_length} part)
endif()
line_at(${heading} heading_line)

# The size stated above the block.
string(FIND "${part}" "\n```text\n" fence)
set(above "${part}")
if(NOT fence EQUAL -1)
  string(SUBSTRING "${part}" 0 ${fence} above)
endif()
if(above MATCHES "\\(([0-9]+) bytes\\)")
  set(stated "${CMAKE_MATCH_1}")
  string(FIND "${above}" "(${stated} bytes)" at)
  math(EXPR at "${heading} + ${at}")
  string(SUBSTRING "${readme}" 0 ${at} before)
  string(FIND "${before}" "\n" line_start REVERSE)
  line_at(${line_start} size_line)
  if(NOT stated EQUAL size)
    say("${size_failure}: ${readme_name} line ${size_line} says (${stated} bytes); make it (${size} bytes).")
  endif()
else()
  say("${size_failure}: ${readme_name} states no size under ### `${PROGRAM}` (line ${heading_line}); state it above the block as (${size} bytes).")
endif()

# The block.
if(fence EQUAL -1)
  say("${block_failure}: ${readme_name} has no ```text block under ### `${PROGRAM}` (line ${heading_line}); show ${reference_name} there.")
  return()
endif()
math(EXPR content_start "${fence} + 8")
string(SUBSTRING "${part}" ${content_start} -1 rest)
string(FIND "${rest}" "\n```" close)
if(close EQUAL -1)
  say("${block_failure}: the ```text block under ### `${PROGRAM}` in ${readme_name} has no closing ```.")
  return()
endif()
string(SUBSTRING "${rest}" 1 ${close} block)
file(WRITE "${BLOCK_OUTPUT}" "${block}")
if(block STREQUAL reference)
  return()
endif()

# Each line that differs, by its number in the README: '-' what it shows
# now, '+' what belongs there, as in a failed output test.
say(
  "${block_failure}: the ```text block under ### `${PROGRAM}` in ${readme_name} "
  "must hold that file's text, line for line. Each line of ${readme_name} that differs, "
  "'-' as it is and '+' as it should be:"
)
math(EXPR block_index "${heading} + ${content_start}")
line_at(${block_index} line)
set(left "${block}")
set(right "${reference}")
while(NOT left STREQUAL "" OR NOT right STREQUAL "")
  foreach(side IN ITEMS left right)
    string(FIND "${${side}}" "\n" end)
    set(${side}_has TRUE)
    if(${side} STREQUAL "")
      set(${side}_has FALSE)
      set(${side}_line "")
    elseif(end EQUAL -1)
      set(${side}_line "${${side}}")
      set(${side} "")
    else()
      string(SUBSTRING "${${side}}" 0 ${end} ${side}_line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${${side}}" ${end} -1 ${side})
    endif()
  endforeach()
  if(left_has AND right_has AND left_line STREQUAL right_line)
    math(EXPR line "${line} + 1")
    continue()
  endif()
  if(left_has)
    say("${readme_name} line ${line}:")
    say("-${left_line}")
  else()
    say("${readme_name}, before line ${line} (the closing ```):")
  endif()
  if(right_has)
    say("+${right_line}")
  endif()
  if(left_has)
    math(EXPR line "${line} + 1")
  endif()
endwhile()
