# Checks that the README shows a program's output as its reference holds it.
#
#   cmake -D README=<README.md> -D PROGRAM=<name> -D REFERENCE=<file>
#         -D BLOCK_OUTPUT=<file> -P readme_block.cmake
#
# Under the ATX heading "### `<name>`" (that text alone, closing #s aside),
# the README states the output's size, "(N bytes)", and shows the output in
# one fenced code block whose info string is "text". The block must hold the
# reference's lines, and N must be the reference's size in bytes. A Markdown
# block can show neither a CR nor a last line without its LF, so those count
# in the size and not in the block (a README checked out with CR LF line
# ends passes too); where N is wrong, the report says which of them the
# reference holds. The block is written to BLOCK_OUTPUT, for the learner.
#
# The README is read as CommonMark reads it: a heading is one only outside
# a fenced block; a fence is three or more backticks or tildes, after at
# most three spaces, and the block it opens ends at a fence of the same
# character, at least as long, with nothing after it but blanks, or at the
# end of the document. Every line between is the block's, whatever it begins
# with, less as many of its leading spaces as the opening fence had.
#
# Each mismatch is reported, both in one run, by a line that opens "The
# README's block for <name> differs" or "The README's size for <name>
# differs", which the test is judged by (CTest's FAIL_REGULAR_EXPRESSION),
# with each line of README.md to edit, by its number: '-' the line as it is
# and '+' the line as it must be, the block's indentation included, aligned
# as diff aligns them (diff.cmake). What the lines of a diff would get wrong
# is reported in words, and only that: a block with no closing fence where
# its text ends (so that the README's next lines read as the block's, and no
# line after its text is ever offered for deletion), a second text block in
# the program's part, a text block's fence indented too far to open it, a
# heading read inside another block, and a line of the reference that would
# end the block early, with a fence that can hold it. A '-' and a '+' line
# that differ only in spaces or tabs at their end, which a terminal does not
# show, are also said so in words under their change (unseen_difference.cmake).
# A README or a reference that cannot be read is an error.

cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/bytes.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/diff.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/unseen_difference.cmake")

foreach(setting IN ITEMS README PROGRAM REFERENCE BLOCK_OUTPUT)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "usage: cmake -D README=<file> -D PROGRAM=<name> -D REFERENCE=<file> "
      "-D BLOCK_OUTPUT=<file> -P readme_block.cmake")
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
set(block_failure "The README's block for ${PROGRAM} differs from ${reference_name}")
set(size_failure "The README's size for ${PROGRAM} differs from ${reference_name}'s")

# Both files as lines of hex (diff.cmake's form), without their CRs.
# readme_<n> is README.md's line n + 1. A last line without an LF, which
# diff.cmake marks with a "-", is the same line here: the README's, since
# its text is all that is read of it, and the reference's, since a block
# cannot show the LF it lacks (the size does).
# The README's lines are also kept as one list, and the reference as one
# string of hex, LF included, so that the block is taken whole and compared
# in one step; its lines are set one by one only where they are reported.
read_bytes("${README}" bytes)
string(REPLACE " 0d" "" bytes "${bytes}")
diff_split("${bytes}" readme)
string(REPLACE " 0a" ";" readme_lines "${bytes}")
string(REPLACE " " "" readme_lines "${readme_lines}")
read_bytes("${REFERENCE}" bytes)
# Its CRs, which the size counts: how many, and the line of the first.
string(FIND "${bytes}" " 0d" at)
string(LENGTH "${bytes}" cr_count)
if(NOT at EQUAL -1)
  string(SUBSTRING "${bytes}" 0 ${at} before_cr)
  string(REGEX MATCHALL " 0a" lfs "${before_cr}")
  list(LENGTH lfs first_cr_line)
  math(EXPR first_cr_line "${first_cr_line} + 1")
  set(first_cr_where "in its line ${first_cr_line}")
  string(SUBSTRING "${bytes}" ${at} -1 from_cr)
  if(from_cr MATCHES "^( 0d)+( 0a|$)")
    set(first_cr_where "at the end of its line ${first_cr_line}")
  endif()
endif()
string(REPLACE " 0d" "" bytes "${bytes}")
string(LENGTH "${bytes}" length)
math(EXPR cr_count "(${cr_count} - ${length}) / 3")
diff_split("${bytes}" wanted)
string(REPLACE " " "" wanted_hex "${bytes}")
file(SIZE "${REFERENCE}" size)
set(wanted_lacks_lf FALSE)
foreach(side IN ITEMS readme wanted)
  math(EXPR last "${${side}_count} - 1")
  if(last GREATER -1 AND "${${side}_${last}}" MATCHES "-$")
    string(REGEX REPLACE "-$" "" ${side}_${last} "${${side}_${last}}")
    set(${side}_lacks_lf TRUE)
  endif()
endforeach()
if(wanted_lacks_lf)
  string(APPEND wanted_hex "0a")
endif()

# say(<text>): one line of the report, which is gathered as hex
# (diff.cmake) and printed at the end. (A macro's argument keeps a
# semicolon.)
macro(say text)
  string(HEX "${text}\n" _said)
  diff_gather(report "${_said}")
endmacro()
# print_report(): prints the report.
function(print_report)
  diff_gathered(report report)
  if(NOT report STREQUAL "")
    diff_print("${report}" "${BLOCK_OUTPUT}.report")
  endif()
endfunction()
# text_of(<hex line> <variable>): the line's text, a NUL byte as \0 (which
# a CMake string cannot hold).
function(text_of line variable)
  hex_to_bytes("${line}" bytes)
  string(REPLACE " 00" " 5c 30" bytes "${bytes}")
  bytes_to_text("${bytes}" text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# CommonMark's lines, in hex, once a line's indentation is taken off (a
# fence or a heading is indented by three spaces at most): a fence, its
# backticks or tildes (group 1) and its info string (group 4); an ATX
# heading, and one of levels 1 to 3, which a part's text cannot hold; the
# program's own heading, its text alone, with or without closing #s; and
# blanks to the end of a line.
set(fence "^(606060(60)*|7e7e7e(7e)*)(.*)$")
set(heading "^23(23)?(23)?(23)?(23)?(23)?((20|09).*)?$")
set(part_heading "^23(23)?(23)?((20|09).*)?$")
string(HEX "`${PROGRAM}`" program_heading)
set(program_heading "^232323(20|09)+${program_heading}((20|09)+(23)*)?(20|09)*$")
set(blanks "(20|09)*$")
# Any program's heading, by its form: a level 3 heading whose text is one
# code span (read as text, where only a heading's line is tested).
set(any_program_heading "^###[ \t]+`[^`]+`([ \t]+#*)?[ \t]*$")

# unindented(<hex line> <variable>): the line without its indentation, or
# empty (which nothing above matches) where it is indented by more than
# three spaces; the number of spaces in <variable>_indent.
function(unindented line variable)
  set(length 0)
  if(line MATCHES "^(20)+")
    string(LENGTH "${CMAKE_MATCH_0}" length)
  endif()
  math(EXPR count "${length} / 2")
  string(SUBSTRING "${line}" ${length} -1 rest)
  if(count GREATER 3)
    set(rest "")
  endif()
  set(${variable} "${rest}" PARENT_SCOPE)
  set(${variable}_indent ${count} PARENT_SCOPE)
endfunction()

# The program's part: from its heading to the next heading, both outside
# fences; the first block in it whose info string is "text", and where any
# other opens; in that block, each line that would be README text outside
# one (a heading of levels 1 to 3, or a fence with an info string), for a
# report that says the block is not closed. The program's heading read
# inside a block is kept too, for a report that says why it is not found.
set(heading_at "")
set(part_end ${readme_count})
set(open_at "")
set(close_at "")
set(more_opens "")
set(structure_at "")
set(closing "")
set(opened_at "")
set(inner_heading_at "")
set(deep_open_at "")
# Outside every program's part, a closed text block whose first line is the
# reference's: where the part shows no block, it is the one moved out of it.
set(in_a_part FALSE)
set(past_part FALSE)
set(moved_open "")
set(moved_at "")
set(i 0)
while(i LESS readme_count)
  # Only a line that starts with a space, a backtick, a tilde or a # can be
  # a fence or a heading.
  if(NOT readme_${i} MATCHES "^(20|60|7e|23)")
    math(EXPR i "${i} + 1")
    continue()
  endif()
  unindented("${readme_${i}}" line)
  if(NOT closing STREQUAL "")
    # In a block: a fence of its character, as long or longer, ends it.
    if(line MATCHES "^((${closing_character})+)${blanks}")
      string(LENGTH "${CMAKE_MATCH_1}" length)
      if(NOT length LESS closing_length)
        set(closing "")
        if("${opened_at}" STREQUAL "${open_at}")
          set(close_at ${i})
        endif()
        if("${opened_at}" STREQUAL "${moved_open}")
          list(APPEND moved_at ${moved_open})
          set(moved_open "")
        endif()
      endif()
    elseif(heading_at STREQUAL "" AND inner_heading_at STREQUAL "" AND line MATCHES "${program_heading}")
      set(inner_heading_at ${i})
      set(inner_heading_in ${opened_at})
    elseif("${opened_at}" STREQUAL "${open_at}" AND line MATCHES "${part_heading}")
      list(APPEND structure_at ${i})
    elseif("${opened_at}" STREQUAL "${open_at}" AND line MATCHES "${fence}")
      if(NOT CMAKE_MATCH_4 MATCHES "^${blanks}")
        list(APPEND structure_at ${i})
      endif()
    endif()
  elseif(line MATCHES "${fence}")
    set(run "${CMAKE_MATCH_1}")
    set(info "${CMAKE_MATCH_4}")
    string(SUBSTRING "${run}" 0 2 closing_character)
    string(LENGTH "${run}" closing_length)
    # A backtick fence's info string holds no backtick; else it is no fence.
    if(NOT closing_character STREQUAL "60" OR NOT info MATCHES "^(..)*60")
      set(closing "${run}")
      set(opened_at ${i})
      text_of("${info}" info_text)
      string(STRIP "${info_text}" info_text)
      if(heading_at STREQUAL "" OR past_part OR NOT info_text MATCHES "^text([ \t]|$)")
        # Not the program's, or not its output; a text block in no part may
        # be the program's moved out: its first line (less the fence's
        # indentation) is the reference's, which is not blank.
        math(EXPR next "${i} + 1")
        if(NOT in_a_part AND info_text MATCHES "^text([ \t]|$)" AND next LESS readme_count AND wanted_count GREATER 0)
          set(first "x${readme_${next}}")
          if(line_indent GREATER 0)
            string(REPEAT "(20)?" ${line_indent} indent_pattern)
            string(REGEX REPLACE "^x${indent_pattern}" "x" first "${first}")
          endif()
          if(first STREQUAL "x${wanted_0}" AND NOT wanted_0 MATCHES "^${blanks}")
            set(moved_open ${i})
          endif()
        endif()
      elseif(open_at STREQUAL "")
        set(open_at ${i})
        set(open_indent ${line_indent})
        set(open_character "${closing_character}")
        set(open_length ${closing_length})
        text_of("${readme_${i}}" open_text)
        string(STRIP "${open_text}" open_text)
        math(EXPR block_from "${i} + 1")
      else()
        list(APPEND more_opens ${i})
      endif()
    endif()
  elseif(line_indent GREATER 3 AND NOT heading_at STREQUAL "" AND NOT past_part AND deep_open_at STREQUAL "")
    # Indented too far for a fence: a text block's opening line so indented
    # is kept, for a report that says why no block is found.
    string(REGEX REPLACE "^(20)+" "" line "${readme_${i}}")
    if(line MATCHES "${fence}")
      text_of("${CMAKE_MATCH_4}" info_text)
      string(STRIP "${info_text}" info_text)
      if(info_text MATCHES "^text([ \t]|$)")
        set(deep_open_at ${i})
        set(deep_indent ${line_indent})
      endif()
    endif()
  elseif(line MATCHES "${heading}")
    text_of("${line}" heading_text)
    set(in_a_part FALSE)
    if(heading_text MATCHES "${any_program_heading}")
      set(in_a_part TRUE)
    endif()
    if(heading_at STREQUAL "" AND line MATCHES "${program_heading}")
      set(heading_at ${i})
    elseif(NOT heading_at STREQUAL "" AND NOT past_part)
      set(part_end ${i})
      # A part with no block: the rest is read for one moved out of it.
      if(NOT open_at STREQUAL "")
        break()
      endif()
      set(past_part TRUE)
    endif()
  endif()
  math(EXPR i "${i} + 1")
endwhile()

if(heading_at STREQUAL "" AND NOT inner_heading_at STREQUAL "")
  # Adding a heading would not help: the block that holds it must close.
  math(EXPR line "${inner_heading_at} + 1")
  math(EXPR open_line "${inner_heading_in} + 1")
  string(CONCAT text
    "${block_failure}: ${readme_name} line ${line}, the heading ### `${PROGRAM}`, is read as a line of the "
    "code block that opens at line ${open_line}, which is not closed before it: close that block where its text ends."
  )
  say("${text}")
  print_report()
  return()
endif()
if(heading_at STREQUAL "")
  say("${block_failure}: ${readme_name} has no heading ### `${PROGRAM}`, under which its output is shown.")
  print_report()
  return()
endif()
math(EXPR heading_line "${heading_at} + 1")

# The size stated above the block (or anywhere in the part, where it has
# no block). A last line without an LF is said here, where the size is one
# byte short of the text the block shows, and nowhere else. While the part
# shows more than one block, the size may stand above any of them, and the
# report on the blocks says what to move, so the size waits for that.
set(size_line "")
set(size_right FALSE)
set(size_waits FALSE)
if(NOT more_opens STREQUAL "")
  set(size_waits TRUE)
endif()
set(above_end ${part_end})
if(NOT open_at STREQUAL "")
  set(above_end ${open_at})
endif()
set(i ${heading_at})
while(NOT size_waits AND i LESS above_end)
  text_of("${readme_${i}}" text)
  math(EXPR i "${i} + 1")
  if(text MATCHES "\\(([0-9]+) bytes\\)")
    set(stated "${CMAKE_MATCH_1}")
    set(size_line ${i})
    break()
  endif()
endwhile()
if(size_waits)
  # Not looked for.
elseif(size_line STREQUAL "")
  string(CONCAT text "${size_failure}: ${readme_name} states no size under ### `${PROGRAM}` (line ${heading_line}); "
    "state it above the block as (${size} bytes).")
  say("${text}")
elseif(NOT stated EQUAL size)
  say("${size_failure}: ${readme_name} line ${size_line} says (${stated} bytes); make it (${size} bytes).")
else()
  set(size_right TRUE)
endif()
if(wanted_lacks_lf AND NOT size_right AND NOT size_waits)
  say("${reference_name}'s last line ends without an LF, which the block cannot show and the size does not count.")
endif()
if(cr_count GREATER 0 AND NOT size_right AND NOT size_waits)
  if(cr_count EQUAL 1)
    set(crs "a CR, ${first_cr_where}")
  else()
    set(crs "${cr_count} CRs, the first ${first_cr_where}")
  endif()
  say("${reference_name} holds ${crs}, which the block cannot show and the size counts.")
endif()

# The block.
if(open_at STREQUAL "" AND NOT deep_open_at STREQUAL "")
  math(EXPR line "${deep_open_at} + 1")
  text_of("${readme_${deep_open_at}}" deep_text)
  string(STRIP "${deep_text}" deep_text)
  string(CONCAT text "${block_failure}: ${readme_name} line ${line}'s fence (${deep_text}) is indented "
    "${deep_indent} spaces, which Markdown reads as an indented code block, not a fenced one: indent the block, "
    "its fences and its lines alike, by at most 3 spaces.")
  say("${text}")
  print_report()
  return()
endif()
list(LENGTH moved_at moved_count)
if(open_at STREQUAL "" AND moved_count EQUAL 1)
  # Moved out of the part: a new block would leave it behind, a stale copy.
  # It goes back below the text that states the size, where the size is
  # found above it, or under the heading where the part states none.
  math(EXPR moved_line "${moved_at} + 1")
  set(to "under ### `${PROGRAM}`")
  if(NOT size_line STREQUAL "")
    set(k ${size_line})
    while(k LESS part_end AND NOT readme_${k} MATCHES "^${blanks}")
      math(EXPR k "${k} + 1")
    endwhile()
    set(to "to after line ${k}, where the text that states its size ends")
  endif()
  string(CONCAT text "${block_failure}: ${readme_name} has no ```text block under ### `${PROGRAM}` "
    "(line ${heading_line}), but the one at line ${moved_line}, outside any program's part, opens with that "
    "file's first line. Move that block, its fences with it, ${to}, rather than adding another.")
  say("${text}")
  print_report()
  return()
endif()
if(open_at STREQUAL "")
  string(CONCAT text "${block_failure}: ${readme_name} has no ```text block under ### `${PROGRAM}` "
    "(line ${heading_line}); show ${reference_name} there.")
  say("${text}")
  print_report()
  return()
endif()
math(EXPR open_line "${open_at} + 1")
text_of("${open_character}" character)
math(EXPR fence_length "${open_length} / 2")
string(REPEAT "${character}" ${fence_length} fence_text)
# A block that no fence closes runs to the end of the document.
set(closed TRUE)
if(close_at STREQUAL "")
  set(closed FALSE)
  set(close_at ${readme_count})
endif()
# Its lines, less as many leading spaces as the opening fence had: as one
# string of hex, and as shown_<n> once show_lines() has set them.
math(EXPR first_line "${block_from} + 1")
math(EXPR shown_count "${close_at} - ${block_from}")
set(block_lines "")
if(shown_count GREATER 0)
  list(SUBLIST readme_lines ${block_from} ${shown_count} block_lines)
endif()
if(open_indent GREATER 0)
  string(REPEAT "(20)?" ${open_indent} indent_pattern)
  # (Behind an x, which no hex holds, as REPLACE refuses an empty match.)
  list(TRANSFORM block_lines PREPEND "x")
  list(TRANSFORM block_lines REPLACE "^x${indent_pattern}" "")
endif()
set(shown_set FALSE)
# show_lines(): sets shown_<n>, each line of the block.
macro(show_lines)
  if(NOT shown_set)
    set(shown_set TRUE)
    set(_at 0)
    foreach(_line IN LISTS block_lines)
      set(shown_${_at} "${_line}")
      math(EXPR _at "${_at} + 1")
    endforeach()
  endif()
endmacro()
list(JOIN block_lines "0a" block)
if(shown_count GREATER 0)
  string(APPEND block "0a")
endif()
set(same FALSE)
if(block STREQUAL wanted_hex)
  set(same TRUE)
endif()
hex_to_bytes("${block}" block)
# A NUL byte that README.md holds is shown as \0 in the report, which says
# where it stands; CMake cannot write it, so then no block is written.
set(nul_line "")
if(block MATCHES " 00")
  file(REMOVE "${BLOCK_OUTPUT}")
  show_lines()
  set(k 0)
  while(nul_line STREQUAL "")
    if(shown_${k} MATCHES "^(..)*00")
      math(EXPR nul_line "${first_line} + ${k}")
    endif()
    math(EXPR k "${k} + 1")
  endwhile()
else()
  write_bytes("${block}" "${BLOCK_OUTPUT}" write_error)
  if(write_error)
    message(FATAL_ERROR "${BLOCK_OUTPUT}: ${write_error}")
  endif()
endif()

# A block that runs on past its text: no fence closes it, or the fence that
# does is another block's, so that it holds a line that the diff pairs with
# none of the reference's and that would be README text outside a block.
# Its closing fence belongs where its text ends: where the size stated
# above it ends (below), or, as far as the reference tells, after the last
# of its lines, before that one, that is not blank and that the diff pairs
# with one of the reference's, and after the blank line that follows it
# where the reference's next line is blank too. Every line after that is
# left where it is: a stale line of the learner's block stays in view
# outside it, and no line of the README's text is offered for deletion.
set(changes "")
set(aligned FALSE)
set(runs_on_at "")
if(NOT closed OR NOT structure_at STREQUAL "")
  show_lines()
  diff_align(shown wanted changes)
  set(aligned TRUE)
  foreach(i IN LISTS structure_at)
    math(EXPR j "${i} - ${block_from}")
    set(rest "${changes}")
    while(runs_on_at STREQUAL "" AND NOT rest STREQUAL "")
      list(POP_FRONT rest removed_from added_from removed_to added_to)
      if(NOT j LESS removed_from AND j LESS removed_to)
        set(runs_on_at ${i})
      endif()
    endwhile()
    if(NOT runs_on_at STREQUAL "")
      break()
    endif()
  endforeach()
endif()
if(NOT closed OR NOT runs_on_at STREQUAL "")
  set(text_end_limit ${shown_count})
  if(NOT runs_on_at STREQUAL "")
    math(EXPR text_end_limit "${runs_on_at} - ${block_from}")
  endif()
  # Each run of lines the diff pairs, from the last change's end (or the
  # start) to the next change's start (or the end), searched backwards.
  set(text_end 0)
  set(run_from 0)
  set(run_from_wanted 0)
  set(rest "${changes}")
  list(APPEND rest ${shown_count} ${wanted_count} ${shown_count} ${wanted_count})
  while(NOT rest STREQUAL "")
    list(POP_FRONT rest removed_from added_from removed_to added_to)
    set(k ${removed_from})
    if(k GREATER text_end_limit)
      set(k ${text_end_limit})
    endif()
    while(k GREATER run_from)
      math(EXPR k "${k} - 1")
      if(NOT shown_${k} STREQUAL "")
        math(EXPR text_end "${k} + 1")
        math(EXPR next_wanted "${run_from_wanted} + ${k} - ${run_from} + 1")
        if(text_end LESS text_end_limit AND next_wanted LESS wanted_count)
          if(shown_${text_end} STREQUAL "" AND wanted_${next_wanted} STREQUAL "")
            math(EXPR text_end "${text_end} + 1")
          endif()
        endif()
        break()
      endif()
    endwhile()
    set(run_from ${removed_to})
    set(run_from_wanted ${added_to})
  endwhile()
  # The size stated above the block is, until the learner changes it, the
  # size of the output the block shows, so it tells where that text ends
  # even where its last lines are stale: where that many bytes end, counted
  # from the block's first line (a byte more where the old last line lacked
  # its LF), if that takes in more than the lines the diff pairs, and a
  # blank line (as one follows a closing fence) or the block's limit follows.
  set(by_size FALSE)
  if(NOT size_line STREQUAL "")
    set(counted 0)
    set(k 0)
    while(k LESS text_end_limit AND counted LESS stated)
      string(LENGTH "${shown_${k}}" length)
      math(EXPR counted "${counted} + ${length} / 2 + 1")
      math(EXPR k "${k} + 1")
    endwhile()
    math(EXPR over "${counted} - ${stated}")
    if(over GREATER -1 AND over LESS 2 AND k GREATER text_end)
      if(k EQUAL text_end_limit OR shown_${k} STREQUAL "")
        set(text_end ${k})
        set(by_size TRUE)
      endif()
    endif()
  endif()
  math(EXPR after_line "${block_from} + ${text_end}")
  if(closed)
    math(EXPR line "${runs_on_at} + 1")
    text_of("${readme_${runs_on_at}}" runs_on_text)
    string(STRIP "${runs_on_text}" runs_on_text)
    set(runs_on "runs on past its text, so that line ${line} (${runs_on_text}) is read as one of its lines")
  else()
    set(runs_on "runs on to the end of ${readme_name}")
  endif()
  if(by_size)
    set(where "where the ${stated} bytes stated above it end")
  elseif(text_end EQUAL 0)
    set(where "its opening line, since none of its lines but blank ones is a line of ${reference_name}")
  else()
    set(where "where its text ends")
  endif()
  string(CONCAT text
    "${block_failure}: the ${open_text} block under ### `${PROGRAM}` in ${readme_name} (line ${open_line}) has no "
    "closing ${fence_text} and ${runs_on}. Close it with a line ${fence_text} after line ${after_line}, ${where}."
  )
  say("${text}")
  print_report()
  return()
endif()

# One block a program: a second one, above or below, is another program's
# output or a copy, which a diff of the first would overwrite.
if(NOT more_opens STREQUAL "")
  set(lines "")
  foreach(at IN LISTS more_opens)
    math(EXPR at "${at} + 1")
    string(APPEND lines " and ${at}")
  endforeach()
  string(CONCAT text
    "${block_failure}: ${readme_name} shows more than one ```text block under ### `${PROGRAM}` (line "
    "${heading_line}): at lines ${open_line}${lines}. Keep the one that shows ${reference_name} there, and move "
    "each other under the heading of the program whose output it is."
  )
  say("${text}")
  print_report()
  return()
endif()

# A line of the reference that would close the block: the block cannot
# show it, so the fence must be longer than any such line.
set(longest 0)
set(first_closing "")
set(j 0)
while(j LESS wanted_count)
  if(wanted_${j} MATCHES "^(20)*${open_character}")
    unindented("${wanted_${j}}" line)
  else()
    set(line "")
  endif()
  if(line MATCHES "^((${open_character})+)${blanks}")
    string(LENGTH "${CMAKE_MATCH_1}" length)
    if(NOT length LESS open_length AND first_closing STREQUAL "")
      set(first_closing ${j})
    endif()
    if(length GREATER longest)
      set(longest ${length})
    endif()
  endif()
  math(EXPR j "${j} + 1")
endwhile()
if(NOT first_closing STREQUAL "")
  math(EXPR line "${first_closing} + 1")
  text_of("${wanted_${first_closing}}" closing_text)
  string(STRIP "${closing_text}" closing_text)
  math(EXPR length "${longest} / 2 + 1")
  string(REPEAT "${character}" ${length} longer)
  string(CONCAT text
    "${block_failure}: its line ${line} (${closing_text}) would end the ${open_text} block under "
    "### `${PROGRAM}` in ${readme_name} (line ${open_line}) early. Open the block with ${longer}text "
    "and close it with ${longer}, a fence that no line of ${reference_name} closes."
  )
  say("${text}")
  print_report()
  return()
endif()

if(same)
  print_report()
  return()
endif()

show_lines()
# The lines as README.md holds them and as it must: in an indented block,
# each with the fence's indentation (a blank line needs none), set for the
# lines of each change as it is reported.
set(as_is shown)
set(as_due wanted)
if(open_indent GREATER 0)
  set(as_is as_is)
  set(as_due as_due)
  string(REPEAT "20" ${open_indent} indentation)
endif()
# indent_change(<removed_from> <added_from> <removed_to> <added_to>)
macro(indent_change removed_from added_from removed_to added_to)
  if(open_indent GREATER 0)
    set(_at ${removed_from})
    while(_at LESS ${removed_to})
      math(EXPR _line "${block_from} + ${_at}")
      set(as_is_${_at} "${readme_${_line}}")
      math(EXPR _at "${_at} + 1")
    endwhile()
    set(_at ${added_from})
    while(_at LESS ${added_to})
      set(as_due_${_at} "")
      if(NOT wanted_${_at} STREQUAL "")
        set(as_due_${_at} "${indentation}${wanted_${_at}}")
      endif()
      math(EXPR _at "${_at} + 1")
    endwhile()
  endif()
endmacro()

# What differs, aligned as a diff aligns it, each change under where it
# stands in the README: the lines it removes, or the line before which it
# adds.
string(CONCAT text
  "${block_failure}: the ${open_text} block under ### `${PROGRAM}` in ${readme_name} "
  "must hold that file's text, line for line. Each line of ${readme_name} that differs, "
  "'-' as it is and '+' as it should be:"
)
say("${text}")
if(NOT nul_line STREQUAL "")
  # (Not by say(), whose macro reads a backslash again.)
  string(HEX "${readme_name} line ${nul_line} holds a NUL byte, shown here as \\0.\n" said)
  diff_gather(report "${said}")
endif()
if(NOT aligned)
  diff_align(shown wanted changes)
endif()
while(NOT changes STREQUAL "")
  list(POP_FRONT changes removed_from added_from removed_to added_to)
  math(EXPR at "${first_line} + ${removed_from}")
  math(EXPR last_removed "${first_line} + ${removed_to} - 1")
  if(removed_to EQUAL removed_from AND removed_to EQUAL shown_count)
    say("${readme_name}, before line ${at} (the closing ${fence_text}):")
  elseif(removed_to EQUAL removed_from)
    say("${readme_name}, before line ${at}:")
  elseif(last_removed EQUAL at)
    say("${readme_name} line ${at}:")
  else()
    say("${readme_name} lines ${at} to ${last_removed}:")
  endif()
  indent_change(${removed_from} ${added_from} ${removed_to} ${added_to})
  diff_append_lines(report 2d ${as_is} ${removed_from} ${removed_to})
  diff_append_lines(report 2b ${as_due} ${added_from} ${added_to})
  # A line that differs from its pair only in spaces or tabs at its end
  # (CRs are not compared), which a terminal does not show, is named.
  unseen_pairs(shown wanted "${removed_from};${added_from};${removed_to};${added_to}" pairs)
  while(NOT pairs STREQUAL "")
    list(POP_FRONT pairs i j)
    math(EXPR readme_line "${first_line} + ${i}")
    math(EXPR reference_line "${j} + 1")
    unseen_difference("${shown_${i}}" "${wanted_${j}}"
      "${readme_name} line ${readme_line}" "${reference_name}'s line ${reference_line}" words)
    # (Not by say(), whose macro reads a backslash again.)
    string(HEX "${words}, which a terminal does not show.\n" said)
    diff_gather(report "${said}")
  endwhile()
endwhile()
print_report()
