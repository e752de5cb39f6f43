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

# What differs, aligned as a diff aligns it: the longest run of lines the
# two have in common, in order, stays unchanged, so that a line added or
# removed shows alone, not every line after it. Each change is reported by
# where it stands in the README: '-' each line it shows now, '+' each line
# that belongs there, as in a failed output test.
say(
  "${block_failure}: the ```text block under ### `${PROGRAM}` in ${readme_name} "
  "must hold that file's text, line for line. Each line of ${readme_name} that differs, "
  "'-' as it is and '+' as it should be:"
)
math(EXPR block_index "${heading} + ${content_start}")
line_at(${block_index} first_line)

# split_lines(<text> <prefix>): the text's lines, without their LF, as
# <prefix>_0, <prefix>_1, ..., and their number as <prefix>_count. (Not a
# list: a line may hold a semicolon or a bracket.)
function(split_lines text prefix)
  set(count 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    set(${prefix}_${count} "${line}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
  endwhile()
  set(${prefix}_count ${count} PARENT_SCOPE)
endfunction()
split_lines("${block}" shown)
split_lines("${reference}" wanted)

# common_<i>_<j>: how many lines shown_<i>... and wanted_<j>... have in
# common, in order, at most; filled from the ends.
foreach(i RANGE ${shown_count})
  set(common_${i}_${wanted_count} 0)
endforeach()
foreach(j RANGE ${wanted_count})
  set(common_${shown_count}_${j} 0)
endforeach()
foreach(from_end RANGE 1 ${shown_count})
  math(EXPR i "${shown_count} - ${from_end}")
  math(EXPR next_i "${i} + 1")
  foreach(j_from_end RANGE 1 ${wanted_count})
    math(EXPR j "${wanted_count} - ${j_from_end}")
    math(EXPR next_j "${j} + 1")
    if("${shown_${i}}" STREQUAL "${wanted_${j}}")
      math(EXPR common_${i}_${j} "${common_${next_i}_${next_j}} + 1")
    elseif(common_${next_i}_${j} LESS common_${i}_${next_j})
      set(common_${i}_${j} ${common_${i}_${next_j}})
    else()
      set(common_${i}_${j} ${common_${next_i}_${j}})
    endif()
  endforeach()
endforeach()

# The walk from the first lines marks each line that is not kept in common
# (shown_changed_<i>, wanted_changed_<j>): a line in common is kept;
# otherwise the README's line goes unless keeping it keeps more lines in
# common.
set(i 0)
set(j 0)
while(i LESS shown_count OR j LESS wanted_count)
  math(EXPR next_i "${i} + 1")
  math(EXPR next_j "${j} + 1")
  if(i LESS shown_count AND j LESS wanted_count AND "${shown_${i}}" STREQUAL "${wanted_${j}}")
    set(i ${next_i})
    set(j ${next_j})
  elseif(j EQUAL wanted_count OR (i LESS shown_count AND NOT common_${next_i}_${j} LESS common_${i}_${next_j}))
    set(shown_changed_${i} TRUE)
    set(i ${next_i})
  else()
    set(wanted_changed_${j} TRUE)
    set(j ${next_j})
  endif()
endwhile()

# shift_changes(<side> <other side>): where a run of changed lines could
# stand in more than one place (a line added between two empty lines, say),
# moves it as diff does: to join a neighbouring run if it can, else as far
# down as it goes, unless a place on the way faces a change in the other
# side. This is GNU diff's shift_boundaries, so that the report aligns the
# lines as the output test's diff shows them. An index outside a side holds
# no change.
macro(shift_changes side other)
  set(i 0)
  set(j 0)
  while(TRUE)
    # The next run of changes, and the point it stands at in the other side.
    while(i LESS ${side}_count AND NOT ${side}_changed_${i})
      while(${other}_changed_${j})
        math(EXPR j "${j} + 1")
      endwhile()
      math(EXPR j "${j} + 1")
      math(EXPR i "${i} + 1")
    endwhile()
    if(i EQUAL ${side}_count)
      break()
    endif()
    set(start ${i})
    math(EXPR i "${i} + 1")
    while(${side}_changed_${i})
      math(EXPR i "${i} + 1")
    endwhile()
    while(${other}_changed_${j})
      math(EXPR j "${j} + 1")
    endwhile()
    set(length -1)
    math(EXPR new_length "${i} - ${start}")
    while(NOT length EQUAL new_length)
      set(length ${new_length})
      # Back, while the line before the run is its last: it joins runs before.
      math(EXPR before "${start} - 1")
      math(EXPR last "${i} - 1")
      while(start GREATER 0 AND "${${side}_${before}}" STREQUAL "${${side}_${last}}")
        set(start ${before})
        set(${side}_changed_${start} TRUE)
        set(i ${last})
        unset(${side}_changed_${i})
        math(EXPR before "${start} - 1")
        while(${side}_changed_${before})
          set(start ${before})
          math(EXPR before "${start} - 1")
        endwhile()
        math(EXPR j "${j} - 1")
        while(${other}_changed_${j})
          math(EXPR j "${j} - 1")
        endwhile()
        math(EXPR last "${i} - 1")
      endwhile()
      # The end of the run where it last faced a change in the other side.
      math(EXPR other_before "${j} - 1")
      set(facing ${${side}_count})
      if(${other}_changed_${other_before})
        set(facing ${i})
      endif()
      # Forward, while the run's first line is the line after it: it joins
      # runs after, and ends as far down as it goes.
      while(i LESS ${side}_count AND "${${side}_${start}}" STREQUAL "${${side}_${i}}")
        unset(${side}_changed_${start})
        math(EXPR start "${start} + 1")
        set(${side}_changed_${i} TRUE)
        math(EXPR i "${i} + 1")
        while(${side}_changed_${i})
          math(EXPR i "${i} + 1")
        endwhile()
        math(EXPR j "${j} + 1")
        while(${other}_changed_${j})
          set(facing ${i})
          math(EXPR j "${j} + 1")
        endwhile()
      endwhile()
      math(EXPR new_length "${i} - ${start}")
    endwhile()
    # Back to where it faced a change in the other side, if it did.
    while(facing LESS i)
      math(EXPR start "${start} - 1")
      set(${side}_changed_${start} TRUE)
      math(EXPR i "${i} - 1")
      unset(${side}_changed_${i})
      math(EXPR j "${j} - 1")
      while(${other}_changed_${j})
        math(EXPR j "${j} - 1")
      endwhile()
    endwhile()
  endwhile()
endmacro()
shift_changes(shown wanted)
shift_changes(wanted shown)

# Each change, where it stands in the README: the lines it removes, or the
# line before which it adds.
set(i 0)
set(j 0)
while(i LESS shown_count OR j LESS wanted_count)
  if(NOT shown_changed_${i} AND NOT wanted_changed_${j})
    math(EXPR i "${i} + 1")
    math(EXPR j "${j} + 1")
    continue()
  endif()
  set(removed_from ${i})
  set(added_from ${j})
  while(shown_changed_${i})
    math(EXPR i "${i} + 1")
  endwhile()
  while(wanted_changed_${j})
    math(EXPR j "${j} + 1")
  endwhile()
  math(EXPR at "${first_line} + ${removed_from}")
  math(EXPR last_removed "${first_line} + ${i} - 1")
  if(i EQUAL removed_from AND i EQUAL shown_count)
    say("${readme_name}, before line ${at} (the closing ```):")
  elseif(i EQUAL removed_from)
    say("${readme_name}, before line ${at}:")
  elseif(last_removed EQUAL at)
    say("${readme_name} line ${at}:")
  else()
    say("${readme_name} lines ${at} to ${last_removed}:")
  endif()
  while(removed_from LESS i)
    say("-${shown_${removed_from}}")
    math(EXPR removed_from "${removed_from} + 1")
  endwhile()
  while(added_from LESS j)
    say("+${wanted_${added_from}}")
    math(EXPR added_from "${added_from} + 1")
  endwhile()
endwhile()
