# Lines of two texts aligned as a diff aligns them, in CMake alone, so that
# a failed test shows the same change the same way on every platform,
# whether or not a diff program is installed.
#
#   include(diff.cmake)
#   diff_split(<bytes> <side>)   the lines of <bytes> (bytes.cmake's " 78 0a"
#                                form) as <side>_0, <side>_1, ... and their
#                                number as <side>_count
#   diff_align(<old> <new> <variable>)
#                                the changes from <old>'s lines to <new>'s,
#                                as a list of four numbers a change: the
#                                line of <old> and of <new> it starts at,
#                                and the line of each it ends before (a side
#                                is named neither a, b, x nor y)
#   diff_unified(<old> <new> <changes> <variable>)
#                                those changes as diff -u prints its hunks
#   diff_append_lines(<variable> <sign> <side> <from> <to>)
#                                gathers lines, each after a sign, as hex
#   diff_gather(<variable> <hex>), diff_gathered(<variable> <out>)
#                                long text built a piece at a time
#   diff_print(<hex> <file>)     prints it
#
# A line is held as the hex of its bytes without its LF, so that any byte
# but NUL compares, and a line may hold a semicolon or a bracket: it is
# never a CMake list. A last line without an LF ends in "-", so that it
# differs from the same line with one; diff_unified() shows it as diff -u
# does, with a line that says so.
#
# The cost is in proportion to what differs. The lines both texts share at
# their start and at their end are only read. A line that the other text
# does not hold at all can be in no common run, so it is marked at once and
# the search never sees it: a line added or removed costs one step. What is
# left is searched for the fewest changes (Wu, Manber, Myers and Miller's
# O(NP) comparison, which costs in proportion to the longer text times the
# lines the shorter one loses), within a budget, as GNU diff bounds its own
# search: past a few hundred steps, a search keeps the path to the point it
# reached furthest and starts again from there, and once the searches have
# spent a few steps a line, every line after that point is changed. Last,
# each run of changes that could stand in more than one place is moved
# where GNU diff puts it.

# The search's budget, in steps (a diagonal visited, or a line matched):
# each search stops at diff_search_steps, and starts again from the point
# it reached furthest, until the searches have taken diff_steps_per_line
# for each line compared (and at least diff_least_steps).
set(diff_search_steps 512)
set(diff_steps_per_line 4)
set(diff_least_steps 4096)

# diff_split(<bytes> <side>) (a macro: one variable a line, set where it
# is called)
macro(diff_split bytes side)
  set(${side}_count 0)
  string(REPLACE " 0a" ";" _diff_lines "${bytes}")
  string(REPLACE " " "" _diff_lines "${_diff_lines}")
  # Text that ends with an LF leaves one empty item after it.
  if(_diff_lines MATCHES ";$")
    string(REGEX REPLACE ";$" "" _diff_lines "${_diff_lines}")
    # A list of one empty item is no list at all.
    if(_diff_lines STREQUAL "")
      set(${side}_0 "")
      set(${side}_count 1)
    endif()
  elseif(NOT _diff_lines STREQUAL "")
    string(APPEND _diff_lines "-")
  endif()
  foreach(_diff_line IN LISTS _diff_lines)
    set(${side}_${${side}_count} "${_diff_line}")
    math(EXPR ${side}_count "${${side}_count} + 1")
  endforeach()
endmacro()

# diff_print(<hex> <file>): prints the text the hex spells, a NUL as \0,
# through <file>, which no command line's length limits, and removes it.
function(diff_print hex file)
  hex_to_bytes("${hex}" bytes)
  string(REPLACE " 00" " 5c 30" bytes "${bytes}")
  bytes_to_text("${bytes}" text)
  file(WRITE "${file}" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${file}")
  file(REMOVE "${file}")
endfunction()

# diff_gather(<variable> <hex>): adds hex to what <variable> gathers, and
# diff_gathered(<variable> <out>) sets <out> to all of it. string(APPEND)
# copies the whole string each time, so text grown a line at a time would
# cost the square of its length; it is gathered in parts of a few
# kilobytes instead, and joined once.
macro(diff_gather variable hex)
  string(APPEND ${variable}_tail "${hex}")
  string(LENGTH "${${variable}_tail}" _diff_length)
  if(_diff_length GREATER 8192)
    if(NOT DEFINED ${variable}_parts)
      set(${variable}_parts 0)
    endif()
    set(${variable}_part_${${variable}_parts} "${${variable}_tail}")
    math(EXPR ${variable}_parts "${${variable}_parts} + 1")
    set(${variable}_tail "")
  endif()
endmacro()
function(diff_gathered variable out)
  set(template "")
  if(${variable}_parts GREATER 0)
    math(EXPR last "${${variable}_parts} - 1")
    foreach(i RANGE ${last})
      string(APPEND template "@${variable}_part_${i}@")
    endforeach()
  endif()
  string(CONFIGURE "${template}" text @ONLY)
  set(${out} "${text}${${variable}_tail}" PARENT_SCOPE)
endfunction()

# diff_align(<old> <new> <variable>)
function(diff_align old new variable)
  set(a ${old})
  set(b ${new})
  set(a_end ${${a}_count})
  set(b_end ${${b}_count})

  # The lines in common at the start (head of them) and at the end.
  set(head 0)
  while(head LESS a_end AND head LESS b_end AND "${${a}_${head}}" STREQUAL "${${b}_${head}}")
    math(EXPR head "${head} + 1")
  endwhile()
  math(EXPR a_last "${a_end} - 1")
  math(EXPR b_last "${b_end} - 1")
  while(a_end GREATER head AND b_end GREATER head AND "${${a}_${a_last}}" STREQUAL "${${b}_${b_last}}")
    set(a_end ${a_last})
    set(b_end ${b_last})
    math(EXPR a_last "${a_end} - 1")
    math(EXPR b_last "${b_end} - 1")
  endwhile()

  # Which lines each side holds, and so which lines can be in common.
  foreach(s IN ITEMS a b)
    set(${s}_kept 0)
    set(end ${${s}_end})
    if(end GREATER head)
      math(EXPR last "${end} - 1")
      foreach(i RANGE ${head} ${last})
        set(${s}_holds_${${${s}}_${i}} TRUE)
      endforeach()
    endif()
  endforeach()
  # <s>_line_<n>: the n-th line of the middle that the other side holds, and
  # <s>_index_<n> where it stands; every other line of the middle changed.
  set(sides a b)
  set(other_sides b a)
  foreach(s t IN ZIP_LISTS sides other_sides)
    set(end ${${s}_end})
    if(end GREATER head)
      math(EXPR last "${end} - 1")
      foreach(i RANGE ${head} ${last})
        if(${t}_holds_${${${s}}_${i}})
          set(n ${${s}_kept})
          set(${s}_line_${n} "${${${s}}_${i}}")
          set(${s}_index_${n} ${i})
          math(EXPR ${s}_kept "${n} + 1")
        else()
          set(${${s}}_changed_${i} TRUE)
        endif()
      endforeach()
    endif()
  endforeach()

  # Where the two have no line of the middle in common, it is one change,
  # which faces itself and so stays where it is.
  if(a_kept EQUAL 0 AND b_kept EQUAL 0)
    if(a_end GREATER head OR b_end GREATER head)
      set(${variable} ${head} ${head} ${a_end} ${b_end} PARENT_SCOPE)
    else()
      set(${variable} "" PARENT_SCOPE)
    endif()
    return()
  endif()

  # The search (_diff_search) runs on the kept lines. Past its budget it
  # stops at the point it reached furthest, and starts again from there,
  # until the budget of all the searches is spent; then every line after
  # that point is changed.
  math(EXPR budget "(${a_kept} + ${b_kept}) * ${diff_steps_per_line}")
  if(budget LESS diff_least_steps)
    set(budget ${diff_least_steps})
  endif()
  set(a_at 0)
  set(b_at 0)
  set(spent 0)
  while(TRUE)
    _diff_search(${a_at} ${b_at} ${diff_search_steps})
    if(search_done)
      break()
    endif()
    math(EXPR spent "${spent} + ${search_steps}")
    if((search_a EQUAL a_at AND search_b EQUAL b_at) OR spent GREATER_EQUAL budget)
      foreach(s IN ITEMS a b)
        math(EXPR last "${${s}_kept} - 1")
        if(NOT search_${s} GREATER last)
          foreach(i RANGE ${search_${s}} ${last})
            set(${s}_lost_${i} TRUE)
          endforeach()
        endif()
      endforeach()
      break()
    endif()
    set(a_at ${search_a})
    set(b_at ${search_b})
  endwhile()
  foreach(s IN ITEMS a b)
    math(EXPR last "${${s}_kept} - 1")
    if(last GREATER_EQUAL 0)
      foreach(i RANGE ${last})
        if(${s}_lost_${i})
          set(${${s}}_changed_${${s}_index_${i}} TRUE)
        endif()
      endforeach()
    endif()
  endforeach()

  # (The shift's own variables are its loop's: i, j, start and the like.)
  _diff_shift(${a} ${b})
  _diff_shift(${b} ${a})

  # Each change, from the first line on either side that is not kept to
  # the next line kept on both.
  set(changes "")
  set(i ${head})
  set(j ${head})
  while(i LESS ${a}_count OR j LESS ${b}_count)
    if(NOT ${a}_changed_${i} AND NOT ${b}_changed_${j})
      math(EXPR i "${i} + 1")
      math(EXPR j "${j} + 1")
      continue()
    endif()
    list(APPEND changes ${i} ${j})
    while(${a}_changed_${i})
      math(EXPR i "${i} + 1")
    endwhile()
    while(${b}_changed_${j})
      math(EXPR j "${j} + 1")
    endwhile()
    list(APPEND changes ${i} ${j})
  endwhile()
  set(${variable} "${changes}" PARENT_SCOPE)
endfunction()

# _diff_search(<a from> <b from> <budget>): the fewest changes from the
# kept lines a_line_<a from>... and b_line_<b from>... to their ends, found
# by Wu, Manber, Myers and Miller's O(NP) comparison, with the shorter rest
# as x and the longer as y. Sets a_lost_<i> and b_lost_<j> for the lines it
# changes, search_steps to the steps it took (a diagonal visited, or a
# line matched), search_done where it reached both ends, and else, past its
# budget of steps, search_a and search_b at the point it reached furthest,
# to which the lines it marked lead.
#
# Diagonal k holds the points (x, y) with y - x = k; the search starts on
# diagonal start_k and must end on end_k. Round p finds fp_<k>, the
# furthest y reached on diagonal k with p more lines of x lost than the
# fewest, and path_<k>, the last change on the way there: change_<p>_<k>
# is the line it marks ("x<n>" or "y<n>"), and from_<p>_<k> the change
# before it. A path that has used up one side ends with the other side's
# lines; where it does so on the right side of end_k, no round could do
# better, so it ends the search.
function(_diff_search a_from b_from budget)
  math(EXPR a_rest "${a_kept} - ${a_from}")
  math(EXPR b_rest "${b_kept} - ${b_from}")
  if(a_rest GREATER b_rest)
    set(x b)
    set(y a)
  else()
    set(x a)
    set(y b)
  endif()
  set(m ${${x}_kept})
  set(n ${${y}_kept})
  set(at ${${x}_from})
  set(to ${${y}_from})
  math(EXPR start_k "${to} - ${at}")
  math(EXPR end_k "${n} - ${m}")
  set(unreached -1000000000)
  math(EXPR before "${start_k} - 1")
  math(EXPR after "${end_k} + 1")
  foreach(k RANGE ${before} ${after})
    set(fp_${k} ${unreached})
  endforeach()
  while(at LESS m AND to LESS n AND "${${x}_line_${at}}" STREQUAL "${${y}_line_${to}}")
    math(EXPR at "${at} + 1")
    math(EXPR to "${to} + 1")
  endwhile()
  set(fp_${start_k} ${to})
  set(path_${start_k} origin)
  set(ended "")
  if(at EQUAL m OR to EQUAL n)
    set(ended ${start_k})
  endif()
  set(steps 0)
  set(p 0)
  while(ended STREQUAL "" AND steps LESS_EQUAL budget)
    # Diagonals start_k - p to end_k - 1 upwards, end_k + p down to
    # end_k + 1, then end_k: each from its neighbours as this round leaves
    # them.
    math(EXPR low "${start_k} - ${p}")
    math(EXPR up "${end_k} - ${low}")
    math(EXPR last "${up} + ${p}")
    math(EXPR top "${end_k} + ${p} + ${up}")
    math(EXPR outside "${end_k} + ${p} + 1")
    set(fp_${outside} ${unreached})
    math(EXPR outside "${low} - 1")
    set(fp_${outside} ${unreached})
    math(EXPR steps "${steps} + ${last} + 1")
    foreach(t RANGE ${last})
      if(t LESS up)
        math(EXPR k "${low} + ${t}")
      elseif(t LESS last)
        math(EXPR k "${top} - ${t}")
      else()
        set(k ${end_k})
      endif()
      math(EXPR below "${k} - 1")
      math(EXPR above "${k} + 1")
      set(to ${fp_${k}})
      # From diagonal k - 1, losing a line of y; from k + 1, a line of x.
      set(change "")
      if(fp_${below} GREATER_EQUAL 0 AND fp_${below} LESS n AND NOT fp_${below} LESS to)
        math(EXPR to "${fp_${below}} + 1")
        set(change "y${fp_${below}}")
        set(from ${path_${below}})
      endif()
      math(EXPR x_above "${fp_${above}} - ${above}")
      if(fp_${above} GREATER to AND x_above LESS m)
        set(to ${fp_${above}})
        set(change "x${x_above}")
        set(from ${path_${above}})
      endif()
      if(change STREQUAL "")
        continue()
      endif()
      set(change_${p}_${k} ${change})
      set(from_${p}_${k} ${from})
      set(path_${k} ${p}_${k})
      set(on ${to})
      math(EXPR at "${to} - ${k}")
      while(at LESS m AND to LESS n AND "${${x}_line_${at}}" STREQUAL "${${y}_line_${to}}")
        math(EXPR at "${at} + 1")
        math(EXPR to "${to} + 1")
      endwhile()
      set(fp_${k} ${to})
      math(EXPR steps "${steps} + ${to} - ${on}")
      if((at EQUAL m AND NOT k GREATER end_k) OR (to EQUAL n AND NOT k LESS end_k))
        set(ended ${k})
        break()
      endif()
    endforeach()
    math(EXPR p "${p} + 1")
  endwhile()

  # The path to where the search ended, with the rest of the side that it
  # has not used up; or, past the budget, to the point furthest on.
  set(done TRUE)
  if(ended STREQUAL "")
    set(done FALSE)
    math(EXPR low "${start_k} - ${p}")
    math(EXPR high "${end_k} + ${p}")
    set(furthest -1)
    foreach(k RANGE ${low} ${high})
      math(EXPR reach "2 * ${fp_${k}} - ${k}")
      if(fp_${k} GREATER_EQUAL 0 AND reach GREATER furthest)
        set(furthest ${reach})
        set(ended ${k})
      endif()
    endforeach()
  endif()
  set(y_end ${fp_${ended}})
  math(EXPR x_end "${y_end} - ${ended}")
  set(search_done ${done} PARENT_SCOPE)
  set(search_steps ${steps} PARENT_SCOPE)
  set(search_${x} ${x_end} PARENT_SCOPE)
  set(search_${y} ${y_end} PARENT_SCOPE)
  if(done)
    foreach(s IN ITEMS x y)
      math(EXPR last "${${${s}}_kept} - 1")
      if(NOT ${s}_end GREATER last)
        foreach(i RANGE ${${s}_end} ${last})
          set(${${s}}_lost_${i} TRUE PARENT_SCOPE)
        endforeach()
      endif()
    endforeach()
  endif()
  set(r ${path_${ended}})
  while(NOT r STREQUAL "origin")
    string(SUBSTRING "${change_${r}}" 0 1 s)
    string(SUBSTRING "${change_${r}}" 1 -1 i)
    set(${${s}}_lost_${i} TRUE PARENT_SCOPE)
    set(r ${from_${r}})
  endwhile()
endfunction()

# _diff_shift(<side> <other side>): where a run of changed lines could
# stand in more than one place (a line added between two empty lines, say),
# moves it as diff does: to join a neighbouring run if it can, else as far
# down as it goes, unless a place on the way faces a change in the other
# side. This is GNU diff's shift_boundaries. An index outside a side holds
# no change.
macro(_diff_shift side other)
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

# diff_unified(<old> <new> <changes> <variable>): the hunks of a unified
# diff (from "@@" on, with three lines of context), as hex, as diff -u
# prints them.
function(diff_unified old new changes variable)
  set(context 3)
  list(LENGTH changes values)
  set(c 0)
  while(c LESS values)
    # A hunk: this change and each next one that starts within two
    # contexts of the end of the one before.
    set(first ${c})
    math(EXPR c "${c} + 4")
    while(c LESS values)
      list(GET changes ${c} i0)
      math(EXPR end "${c} - 2")
      list(GET changes ${end} i1)
      math(EXPR gap "${i0} - ${i1} - 2 * ${context}")
      if(gap GREATER 0)
        break()
      endif()
      math(EXPR c "${c} + 4")
    endwhile()
    math(EXPR length "${c} - ${first}")
    list(SUBLIST changes ${first} ${length} hunk)
    list(GET hunk 0 i0)
    list(GET hunk 1 j0)
    list(GET hunk -2 i1)
    list(GET hunk -1 j1)
    math(EXPR from_i "${i0} - ${context}")
    if(from_i LESS 0)
      set(from_i 0)
    endif()
    math(EXPR from_j "${j0} - ${i0} + ${from_i}")
    math(EXPR to_i "${i1} + ${context}")
    if(to_i GREATER ${old}_count)
      set(to_i ${${old}_count})
    endif()
    math(EXPR to_j "${j1} + ${to_i} - ${i1}")
    _diff_range(- ${from_i} ${to_i} old_range)
    _diff_range(+ ${from_j} ${to_j} new_range)
    string(HEX "@@ ${old_range} ${new_range} @@\n" hex)
    diff_gather(out "${hex}")
    # Its lines: those in common after a space, each change's old lines
    # after '-' and then its new lines after '+'.
    # (A change of no lines at the end brings the context after the last.)
    list(APPEND hunk ${to_i} ${to_j} ${to_i} ${to_j})
    set(i ${from_i})
    while(NOT hunk STREQUAL "")
      list(POP_FRONT hunk i0 j0 i1 j1)
      diff_append_lines(out 20 ${old} ${i} ${i0})
      diff_append_lines(out 2d ${old} ${i0} ${i1})
      diff_append_lines(out 2b ${new} ${j0} ${j1})
      set(i ${i1})
    endwhile()
  endwhile()
  # A last line without an LF is followed by the line that says so.
  diff_gathered(out out)
  string(HEX "\\ No newline at end of file\n" no_lf)
  string(REPLACE "-0a" "0a${no_lf}" out "${out}")
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

# diff_append_lines(<variable> <sign's hex> <side> <from> <to>): gathers in
# <variable> the side's lines from <from> to before <to>, as hex, each after
# the sign and with an LF.
macro(diff_append_lines variable sign side from to)
  set(_diff_at ${from})
  while(_diff_at LESS ${to})
    # 64 lines at a time, gathered.
    math(EXPR _diff_last "${_diff_at} + 63")
    if(NOT _diff_last LESS ${to})
      math(EXPR _diff_last "${to} - 1")
    endif()
    set(_diff_chunk "")
    foreach(_diff_i RANGE ${_diff_at} ${_diff_last})
      string(APPEND _diff_chunk "${sign}${${side}_${_diff_i}}0a")
    endforeach()
    diff_gather(${variable} "${_diff_chunk}")
    math(EXPR _diff_at "${_diff_last} + 1")
  endwhile()
endmacro()

# _diff_range(<sign> <from> <to> <variable>): a hunk's lines from <from> to
# before <to>, as its header names them: the first line's number and how
# many, or only the number where it is one line, or where it is none, the
# number of the line before and 0.
function(_diff_range sign from to variable)
  math(EXPR length "${to} - ${from}")
  math(EXPR first "${from} + 1")
  if(length EQUAL 1)
    set(range "${sign}${first}")
  elseif(length EQUAL 0)
    set(range "${sign}${from},0")
  else()
    set(range "${sign}${first},${length}")
  endif()
  set(${variable} "${range}" PARENT_SCOPE)
endfunction()
