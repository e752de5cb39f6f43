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
#                                and the line of each it ends before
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
# their start and at their end are only read. The lines that stand once in
# each text, in the longest run that keeps their order in both (a patience
# sort, as git's patience diff anchors on them), are the anchors. The most
# lines that any alignment keeps is known from how often each line stands
# in each text, less the unique lines that the run leaves out; where the
# anchors are that many, keeping them is an alignment with the fewest
# changes, which a moved or reordered block of distinct lines is, at the
# cost of the sort. Else what is left is searched for the fewest changes
# (Wu, Manber, Myers and Miller's O(NP) comparison, which costs about the
# square of the lines the shorter text loses): a line that the other text
# does not hold at all can be in no common run, so it is marked at once and
# the search never sees it, so that a line added or removed costs it
# nothing. The search is exact, as diff -u is, within a budget of steps,
# which the diff-alignment stage holds to diff -u on outputs of up to 2,000
# lines with blocks of up to 220 lines moved, swapped or repeated. Past it,
# as GNU diff gives up exactness past its too_expensive but still keeps
# lines in common, the anchors are kept and the parts between them are
# aligned the same way, part by part; a part with no anchor keeps the
# nearest pairs of equal lines, walked to one after another at a cost about
# linear in its lines (each time the pair with the fewest lines passed over,
# of the next two lines of each side and where the other side next holds
# them). That walk also bounds the search, which is not begun where it could
# not end within its budget even if the fewest changes lost half the lines
# the walk does, so that a hopeless search spends nothing. The stage holds
# this to 1.25 times the lines diff -u changes on 10,000 shuffled lines of
# 10 texts, which hold no anchor, and to 20 times the cost of a run that
# passes; it changes about 1.16 times as many. Last, each run of changes
# that could stand in more than one place is moved where GNU diff puts it,
# unless a part keeps the walk: then none is, as diff -u's runs are a
# heuristic's there too, and moving them would cost about a fifth of the
# whole.
#
# (A side is not named as the numbered variables of this file's functions
# are: range, anchor_old, anchor_new, fp, path, pile_card, pile_at,
# card_before, field, last_old or last_new.)

# The budget of all the searches of one alignment, in steps: diagonals
# visited, about the square of the lines the shorter side loses.
set(diff_search_steps 250000)
# The least budget of each part's search, once that budget is spent.
set(diff_part_steps 2000)
# How many lines on, on each side, the greedy alignment past the budget
# looks for the nearest pair of equal lines.
set(diff_nearest_lines 2)

# diff_split(<bytes> <side>): sets <side>_<n> and <side>_count in the
# caller.
function(diff_split bytes side)
  string(REPLACE " 0a" ";" lines "${bytes}")
  string(REPLACE " " "" lines "${lines}")
  # Text that ends with an LF leaves one empty item after it.
  if(lines MATCHES ";$")
    string(REGEX REPLACE ";$" "" lines "${lines}")
    # A list of one empty item is no list at all.
    if(lines STREQUAL "")
      set(${side}_0 "" PARENT_SCOPE)
      set(${side}_count 1 PARENT_SCOPE)
      return()
    endif()
  elseif(NOT lines STREQUAL "")
    string(APPEND lines "-")
  endif()
  set(count 0)
  foreach(line IN LISTS lines)
    set(${side}_${count} "${line}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
  endforeach()
  set(${side}_count ${count} PARENT_SCOPE)
endfunction()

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

# diff_gather(<variable> <hex>): adds hex to what <variable> gathers (in
# the caller's <variable>_tail, <variable>_parts and <variable>_part_<n>),
# and diff_gathered(<variable> <out>) sets <out> to all of it. string(APPEND)
# copies the whole string each time, so text grown a line at a time would
# cost the square of its length; it is gathered in parts of a few
# kilobytes instead, and joined once.
function(diff_gather variable hex)
  string(APPEND ${variable}_tail "${hex}")
  string(LENGTH "${${variable}_tail}" length)
  if(length GREATER 8192)
    set(parts 0)
    if(DEFINED ${variable}_parts)
      set(parts ${${variable}_parts})
    endif()
    set(${variable}_part_${parts} "${${variable}_tail}" PARENT_SCOPE)
    math(EXPR parts "${parts} + 1")
    set(${variable}_parts ${parts} PARENT_SCOPE)
    set(${variable}_tail "")
  endif()
  set(${variable}_tail "${${variable}_tail}" PARENT_SCOPE)
endfunction()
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
  # Parts of the two sides still to align, last in, first out: range_<n>
  # is the line of <old> and of <new> that part starts at, and the line of
  # each it ends before. The first is the whole of both, less the lines
  # both share at their start (to head) and at their end (from old_tail and
  # new_tail), which are only read, here and by what follows.
  set(range_0 0 ${${old}_count} 0 ${${new}_count})
  _diff_trim(${old} ${new} range_0)
  list(GET range_0 0 head)
  list(GET range_0 1 old_tail)
  list(GET range_0 3 new_tail)
  set(ranges 1)
  # Whether a part keeps the nearest pairs' walk.
  set(walked FALSE)
  set(budget ${diff_search_steps})
  while(ranges GREATER 0)
    math(EXPR ranges "${ranges} - 1")
    _diff_trim(${old} ${new} range_${ranges})
    list(POP_FRONT range_${ranges} old_from old_to new_from new_to)
    # The lines that stand once in each part, and of them the longest run
    # in the same order in both: the anchors. Where the anchors are as many
    # lines as any alignment keeps, keeping them is an alignment with the
    # fewest changes. Else the search finds one, within its budget. Every
    # line that stands once in each but is no anchor is lost in any
    # alignment, so the search takes at least that many rounds, and about
    # their square in steps: a search that cannot end within its budget is
    # not begun, nor one that the nearest pairs' walk shows to be hopeless.
    # A part may always take diff_part_steps, which aligns the lines between
    # two anchors (empty lines, say) at a bounded cost a part.
    _diff_anchors(${old} ${new} ${old_from} ${old_to} ${new_from} ${new_to} anchors unique most_kept)
    # Where the whole of what differs holds no line in common, it is one
    # change, which faces itself and so stays where it is.
    if(most_kept EQUAL 0 AND old_from EQUAL head AND old_to EQUAL old_tail AND new_to EQUAL new_tail
       AND (old_to GREATER head OR new_to GREATER head))
      set(${variable} ${head} ${head} ${old_tail} ${new_tail} PARENT_SCOPE)
      return()
    endif()
    set(part_budget ${budget})
    if(part_budget LESS diff_part_steps)
      set(part_budget ${diff_part_steps})
    endif()
    math(EXPR least_steps "(${unique} - ${anchors}) * (${unique} - ${anchors})")
    set(nearest_kept FALSE)
    if(anchors LESS most_kept AND least_steps LESS_EQUAL part_budget)
      # The nearest pairs' walk, at a cost about linear in the lines, loses
      # at least the lines the fewest changes do (on the stage's shuffle,
      # 1.16 times diff -u's): where the search would not end within
      # its budget even for half of them, it is not begun. What the walk
      # marks stands only where it is kept: in a part with no anchor that
      # no search aligns.
      _diff_nearest(${old} ${new} ${old_from} ${old_to} ${new_from} ${new_to} lost)
      set(nearest_kept TRUE)
      math(EXPR rounds "${lost} / 2 + 1")
      math(EXPR likely_steps "${rounds} * (${rounds} + ${old_to} - ${old_from} - ${new_to} + ${new_from})")
      math(EXPR likely_steps_other "${rounds} * (${rounds} + ${new_to} - ${new_from} - ${old_to} + ${old_from})")
      if(likely_steps_other GREATER likely_steps)
        set(likely_steps ${likely_steps_other})
      endif()
      if(anchors GREATER 0 OR likely_steps LESS_EQUAL part_budget)
        _diff_change_none(${old} ${new} ${old_from} ${old_to} ${new_from} ${new_to})
        set(nearest_kept FALSE)
      endif()
      if(likely_steps LESS_EQUAL part_budget)
        _diff_search(${old} ${new} ${old_from} ${old_to} ${new_from} ${new_to} ${part_budget} found steps)
        math(EXPR budget "${budget} - ${steps}")
        if(found)
          continue()
        endif()
      endif()
    endif()
    # The anchors are kept, and the parts between them are aligned in turn;
    # where the anchors keep as many lines as any alignment, or a part is
    # empty on one side, the part is all changed. A part with no anchor
    # keeps the nearest pairs.
    if(anchors EQUAL 0)
      if(most_kept EQUAL 0)
        _diff_change_all(${old} ${new} ${old_from} ${old_to} ${new_from} ${new_to})
      else()
        if(NOT nearest_kept)
          _diff_nearest(${old} ${new} ${old_from} ${old_to} ${new_from} ${new_to} lost)
        endif()
        set(walked TRUE)
      endif()
      continue()
    endif()
    set(anchor_old_${anchors} ${old_to})
    set(anchor_new_${anchors} ${new_to})
    foreach(n RANGE ${anchors})
      set(old_to ${anchor_old_${n}})
      set(new_to ${anchor_new_${n}})
      if(anchors EQUAL most_kept OR old_from EQUAL old_to OR new_from EQUAL new_to)
        if(old_to GREATER old_from OR new_to GREATER new_from)
          _diff_change_all(${old} ${new} ${old_from} ${old_to} ${new_from} ${new_to})
        endif()
      else()
        set(range_${ranges} ${old_from} ${old_to} ${new_from} ${new_to})
        math(EXPR ranges "${ranges} + 1")
      endif()
      math(EXPR old_from "${old_to} + 1")
      math(EXPR new_from "${new_to} + 1")
    endforeach()
  endwhile()

  # Where a part keeps the walk, no run of changes is moved: diff -u's own
  # are a heuristic's there too, and moving them would cost about a fifth
  # of the whole and change no count.
  if(walked)
    set(old_first ${head})
    set(new_first ${head})
    set(old_end ${old_tail})
    set(new_end ${new_tail})
  else()
    _diff_shift(${old} ${new} ${head} ${old_tail} old_first old_end)
    _diff_shift(${new} ${old} ${head} ${new_tail} new_first new_end)
  endif()

  # Each change, from the first line on either side that is changed to the
  # next line kept on both, from the first change on to the end of the last.
  set(changes "")
  set(i ${old_first})
  if(new_first LESS i)
    set(i ${new_first})
  endif()
  set(j ${i})
  while(i LESS old_end OR j LESS new_end)
    if(NOT ${old}_changed_${i} AND NOT ${new}_changed_${j})
      math(EXPR i "${i} + 1")
      math(EXPR j "${j} + 1")
      continue()
    endif()
    list(APPEND changes ${i} ${j})
    while(${old}_changed_${i})
      math(EXPR i "${i} + 1")
    endwhile()
    while(${new}_changed_${j})
      math(EXPR j "${j} + 1")
    endwhile()
    list(APPEND changes ${i} ${j})
  endwhile()
  set(${variable} "${changes}" PARENT_SCOPE)
endfunction()

# _diff_trim(<old> <new> <range>): <range> (a part's first line of old, the
# line of old it ends before, and the same of new), without the lines that
# the part's two sides share at its start and at its end, which are only
# read.
function(_diff_trim old new range)
  list(POP_FRONT ${range} old_from old_to new_from new_to)
  while(old_from LESS old_to AND new_from LESS new_to AND "${${old}_${old_from}}" STREQUAL "${${new}_${new_from}}")
    math(EXPR old_from "${old_from} + 1")
    math(EXPR new_from "${new_from} + 1")
  endwhile()
  math(EXPR old_last "${old_to} - 1")
  math(EXPR new_last "${new_to} - 1")
  while(old_from LESS old_to AND new_from LESS new_to AND "${${old}_${old_last}}" STREQUAL "${${new}_${new_last}}")
    set(old_to ${old_last})
    set(new_to ${new_last})
    math(EXPR old_last "${old_to} - 1")
    math(EXPR new_last "${new_to} - 1")
  endwhile()
  set(${range} ${old_from} ${old_to} ${new_from} ${new_to} PARENT_SCOPE)
endfunction()

# _diff_change_all(<old> <new> <old from> <old to> <new from> <new to>):
# sets <side>_changed_<i> in the caller for every line of both parts.
function(_diff_change_all old new old_from old_to new_from new_to)
  foreach(side IN ITEMS old new)
    if(${side}_to GREATER ${side}_from)
      math(EXPR last "${${side}_to} - 1")
      foreach(i RANGE ${${side}_from} ${last})
        set(${${side}}_changed_${i} TRUE PARENT_SCOPE)
      endforeach()
    endif()
  endforeach()
endfunction()

# _diff_change_none(<old> <new> <old from> <old to> <new from> <new to>):
# unsets <side>_changed_<i> in the caller for every line of both parts.
function(_diff_change_none old new old_from old_to new_from new_to)
  foreach(side IN ITEMS old new)
    if(${side}_to GREATER ${side}_from)
      math(EXPR last "${${side}_to} - 1")
      foreach(i RANGE ${${side}_from} ${last})
        unset(${${side}}_changed_${i} PARENT_SCOPE)
      endforeach()
    endif()
  endforeach()
endfunction()

# _diff_nearest(<old> <new> <old from> <old to> <new from> <new to> <lost>):
# an alignment of the two parts found greedily, at a cost about linear in
# their lines, where the search would cost the square of what differs. From
# where it stands it keeps the equal lines that follow, then looks at the
# next diff_nearest_lines lines of each side, each paired with where the
# other side next holds it, and goes on from the nearest of those pairs:
# the one with the fewest lines passed over on the two sides together.
# Sets <side>_changed_<i> in the caller for each line it passes over, and
# <lost> to the lines lost by the part that loses fewer. Each part holds a
# line of the other.
function(_diff_nearest old new old_from old_to new_from new_to lost_variable)
  # first_<side>_<line>: where the part of <side> first holds the line, from
  # the point the walk has reached on; next_<side>_<i>at<line>: where it
  # holds it next after i, or past. Read backwards, each place names the one
  # after it. The walk only moves on, along next, so that all the looking up
  # costs about a step a line. A line that <side> does not hold has no
  # first_<side>_<line>: read with ${nothing_<what it holds>} after it,
  # which only nothing_ is, it reads as past.
  set(past 1000000000)
  set(nothing_ ${past})
  foreach(side IN ITEMS old new)
    math(EXPR last "${${side}_to} - 1")
    foreach(i RANGE ${last} ${${side}_from} -1)
      set(next_${side}_${i}at${${${side}}_${i}}
        ${first_${side}_${${${side}}_${i}}}${nothing_${first_${side}_${${${side}}_${i}}}})
      set(first_${side}_${${${side}}_${i}} ${i})
    endforeach()
  endforeach()

  set(kept 0)
  set(i ${old_from})
  set(j ${new_from})
  while(i LESS old_to OR j LESS new_to)
    while(i LESS old_to AND j LESS new_to AND "${${old}_${i}}" STREQUAL "${${new}_${j}}")
      math(EXPR i "${i} + 1")
      math(EXPR j "${j} + 1")
      math(EXPR kept "${kept} + 1")
    endwhile()
    # The nearest pair: a line of old (x), found next in new at or after j,
    # or a line of new (y), found next in old at or after i, as long as x
    # stands before nearer: diff_nearest_lines on, and no further than a
    # pair could still be nearer. Where there is none (as where a side is
    # used up), the rest of both is lost.
    math(EXPR nearest "${old_to} - ${i} + ${new_to} - ${j}")
    math(EXPR nearer "${i} + ${diff_nearest_lines}")
    set(next_i ${old_to})
    set(next_j ${new_to})
    set(x ${i})
    set(y ${j})
    while(x LESS nearer)
      if(x LESS old_to)
        while(first_new_${${old}_${x}} LESS j)
          set(first_new_${${old}_${x}} ${next_new_${first_new_${${old}_${x}}}at${${old}_${x}}})
        endwhile()
        set(at ${first_new_${${old}_${x}}}${nothing_${first_new_${${old}_${x}}}})
        math(EXPR passed "${x} - ${i} + ${at} - ${j}")
        if(passed LESS nearest)
          set(nearest ${passed})
          if(passed LESS diff_nearest_lines)
            math(EXPR nearer "${i} + ${passed}")
          endif()
          set(next_i ${x})
          set(next_j ${at})
        endif()
      endif()
      if(y LESS new_to)
        while(first_old_${${new}_${y}} LESS i)
          set(first_old_${${new}_${y}} ${next_old_${first_old_${${new}_${y}}}at${${new}_${y}}})
        endwhile()
        set(at ${first_old_${${new}_${y}}}${nothing_${first_old_${${new}_${y}}}})
        math(EXPR passed "${y} - ${j} + ${at} - ${i}")
        if(passed LESS nearest)
          set(nearest ${passed})
          if(passed LESS diff_nearest_lines)
            math(EXPR nearer "${i} + ${passed}")
          endif()
          set(next_i ${at})
          set(next_j ${y})
        endif()
      endif()
      math(EXPR x "${x} + 1")
      math(EXPR y "${y} + 1")
    endwhile()
    # The lines passed over are lost.
    if(next_i GREATER i)
      math(EXPR last "${next_i} - 1")
      foreach(k RANGE ${i} ${last})
        set(${old}_changed_${k} TRUE PARENT_SCOPE)
      endforeach()
    endif()
    if(next_j GREATER j)
      math(EXPR last "${next_j} - 1")
      foreach(k RANGE ${j} ${last})
        set(${new}_changed_${k} TRUE PARENT_SCOPE)
      endforeach()
    endif()
    set(i ${next_i})
    set(j ${next_j})
  endwhile()
  math(EXPR lost_old "${old_to} - ${old_from} - ${kept}")
  math(EXPR lost_new "${new_to} - ${new_from} - ${kept}")
  if(lost_new LESS lost_old)
    set(lost_old ${lost_new})
  endif()
  set(${lost_variable} ${lost_old} PARENT_SCOPE)
endfunction()

# _diff_search(<old> <new> <old from> <old to> <new from> <new to> <budget>
#              <found> <steps>): the fewest changes from <old>'s lines
# <old from> to before <old to> to <new>'s <new from> to before <new to>,
# found by Wu, Manber, Myers and Miller's O(NP) comparison. Sets <steps>
# to the steps it took (the diagonals it visited), and <found> to whether
# it ended within <budget> steps; where it did, sets
# <side>_changed_<i> in the caller for each line it changes. A line that
# the other side's part does not hold at all is changed in any alignment,
# so it is marked at once (found or not) and the search never sees it: a
# line added or removed costs the search nothing.
function(_diff_search old new old_from old_to new_from new_to budget found steps_variable)
  # holds_<side>_<line>: the part of <side> holds the line.
  foreach(side IN ITEMS old new)
    if(${side}_to GREATER ${side}_from)
      math(EXPR last "${${side}_to} - 1")
      foreach(i RANGE ${${side}_from} ${last})
        set(holds_${side}_${${${side}}_${i}} TRUE)
      endforeach()
    endif()
  endforeach()
  # <side>_line_<n>: the n-th line of the part that the other side's part
  # holds, and <side>_index_<n> where it stands.
  set(sides old new)
  set(other_sides new old)
  foreach(side other IN ZIP_LISTS sides other_sides)
    set(${side}_kept 0)
    if(${side}_to GREATER ${side}_from)
      math(EXPR last "${${side}_to} - 1")
      foreach(i RANGE ${${side}_from} ${last})
        set(line "${${${side}}_${i}}")
        if(holds_${other}_${line})
          set(n ${${side}_kept})
          set(${side}_line_${n} "${line}")
          set(${side}_index_${n} ${i})
          math(EXPR ${side}_kept "${n} + 1")
        else()
          set(${${side}}_changed_${i} TRUE PARENT_SCOPE)
        endif()
      endforeach()
    endif()
  endforeach()

  # The shorter of the kept lines is x, the longer y. Diagonal k holds the
  # points (x, y) with y - x = k; the search starts at (0, 0) and must end
  # at (m, n), on diagonal delta. Round p finds fp_<k>, the furthest y
  # reached on diagonal k with p lines of x lost (beyond the delta lines
  # of y that must be), and path_<k>, the node of the last line lost on
  # the way there: node_<p>_<k> is the node before it ("start" before the
  # first) and that line ("x<i>" or "y<j>"). A path that has used up one
  # side ends with the other side's lines; where it does so on delta's
  # side of its diagonal, no later round could do better, so it ends the
  # search. Its steps are the diagonals it visits.
  if(old_kept GREATER new_kept)
    set(x new)
    set(y old)
  else()
    set(x old)
    set(y new)
  endif()
  set(m ${${x}_kept})
  set(n ${${y}_kept})
  math(EXPR delta "${n} - ${m}")
  set(unreached -1000000000)
  math(EXPR after "${delta} + 1")
  foreach(k RANGE -1 ${after})
    set(fp_${k} ${unreached})
  endforeach()
  set(at 0)
  while(at LESS m AND at LESS n AND "${${x}_line_${at}}" STREQUAL "${${y}_line_${at}}")
    math(EXPR at "${at} + 1")
  endwhile()
  set(fp_0 ${at})
  set(path_0 start)
  set(steps 0)
  set(end_k "")
  if(at EQUAL m OR at EQUAL n)
    set(end_k 0)
  endif()
  # Round p visits diagonals -p to delta - 1 upwards, delta + p down to
  # delta + 1, then delta, each from its neighbours as this round leaves
  # them: the diagonals, and those below and above each, as three lists.
  foreach(list IN ITEMS upwards upwards_below upwards_above downwards downwards_below downwards_above)
    set(${list} "")
  endforeach()
  if(delta GREATER 0)
    math(EXPR last "${delta} - 1")
    foreach(k RANGE ${last})
      math(EXPR below "${k} - 1")
      math(EXPR above "${k} + 1")
      list(APPEND upwards ${k})
      list(APPEND upwards_below ${below})
      list(APPEND upwards_above ${above})
    endforeach()
  endif()
  math(EXPR delta_below "${delta} - 1")
  math(EXPR delta_above "${delta} + 1")
  set(p 0)
  while(end_k STREQUAL "")
    set(diagonals ${upwards} ${downwards} ${delta})
    set(belows ${upwards_below} ${downwards_below} ${delta_below})
    set(aboves ${upwards_above} ${downwards_above} ${delta_above})
    foreach(k below above IN ZIP_LISTS diagonals belows aboves)
      # From diagonal k - 1, losing a line of y; from k + 1, a line of x.
      # Either must reach further than k itself has.
      set(y_at ${fp_${k}})
      if(fp_${below} GREATER_EQUAL y_at AND fp_${below} GREATER_EQUAL 0 AND fp_${below} LESS n)
        math(EXPR y_at "${fp_${below}} + 1")
        set(node ${path_${below}} y${fp_${below}})
      endif()
      if(fp_${above} GREATER y_at)
        math(EXPR x_at "${fp_${above}} - ${above}")
        if(x_at LESS m)
          set(y_at ${fp_${above}})
          set(node ${path_${above}} x${x_at})
        endif()
      endif()
      if(NOT y_at GREATER fp_${k})
        continue()
      endif()
      set(node_${p}_${k} ${node})
      set(path_${k} ${p}_${k})
      math(EXPR x_at "${y_at} - ${k}")
      while(x_at LESS m AND y_at LESS n AND "${${x}_line_${x_at}}" STREQUAL "${${y}_line_${y_at}}")
        math(EXPR x_at "${x_at} + 1")
        math(EXPR y_at "${y_at} + 1")
      endwhile()
      set(fp_${k} ${y_at})
      if((x_at EQUAL m AND NOT k GREATER delta) OR (y_at EQUAL n AND NOT k LESS delta))
        set(end_k ${k})
        break()
      endif()
    endforeach()
    math(EXPR steps "${steps} + ${delta} + 2 * ${p} + 1")
    if(end_k STREQUAL "" AND steps GREATER budget)
      set(${found} FALSE PARENT_SCOPE)
      set(${steps_variable} ${steps} PARENT_SCOPE)
      return()
    endif()
    math(EXPR p "${p} + 1")
    math(EXPR low "-${p}")
    math(EXPR low_below "${low} - 1")
    math(EXPR low_above "${low} + 1")
    math(EXPR high "${delta} + ${p}")
    math(EXPR high_below "${high} - 1")
    math(EXPR high_above "${high} + 1")
    list(PREPEND upwards ${low})
    list(PREPEND upwards_below ${low_below})
    list(PREPEND upwards_above ${low_above})
    list(PREPEND downwards ${high})
    list(PREPEND downwards_below ${high_below})
    list(PREPEND downwards_above ${high_above})
    set(fp_${low_below} ${unreached})
    set(fp_${high_above} ${unreached})
  endwhile()

  # The lines lost on the path to where the search ended, and the rest of
  # the side that it has not used up.
  set(y_end ${fp_${end_k}})
  math(EXPR x_end "${y_end} - ${end_k}")
  foreach(side IN ITEMS x y)
    set(kept ${${${side}}_kept})
    if(${side}_end LESS kept)
      math(EXPR last "${kept} - 1")
      foreach(i RANGE ${${side}_end} ${last})
        set(${${${side}}}_changed_${${${side}}_index_${i}} TRUE PARENT_SCOPE)
      endforeach()
    endif()
  endforeach()
  set(node ${path_${end_k}})
  while(NOT node STREQUAL "start")
    list(GET node_${node} 1 lost)
    string(SUBSTRING "${lost}" 0 1 side)
    string(SUBSTRING "${lost}" 1 -1 i)
    set(${${${side}}}_changed_${${${side}}_index_${i}} TRUE PARENT_SCOPE)
    list(GET node_${node} 0 node)
  endwhile()
  set(${found} TRUE PARENT_SCOPE)
  set(${steps_variable} ${steps} PARENT_SCOPE)
endfunction()

# _diff_anchors(<old> <new> <old from> <old to> <new from> <new to> <count>
#               <unique> <most kept>): of the lines that stand once in each
# part (their number in <unique>), the longest run in the same order in
# both (a patience sort), as anchor_old_<n> and anchor_new_<n> in the
# caller, in order, and their number as <count>. <most kept> is the most
# lines that any alignment of the parts keeps: of each line, no more than
# either part holds, less the unique lines that the run leaves out, for
# the lines any alignment keeps are in the same order in both.
function(_diff_anchors old new old_from old_to new_from new_to count unique most_kept)
  set(${count} 0 PARENT_SCOPE)
  set(${unique} 0 PARENT_SCOPE)
  set(${most_kept} 0 PARENT_SCOPE)
  if(NOT old_to GREATER old_from OR NOT new_to GREATER new_from)
    return()
  endif()
  math(EXPR old_last "${old_to} - 1")
  math(EXPR new_last "${new_to} - 1")
  # <side>_count_<line>: how often the part holds the line (so far; an
  # unset count reads as nothing, and " + 1" is 1), and old_at_<line> where
  # old's last does (new's are read in place, as the cards are dealt).
  # New's part is read first, so that each line of old's is known to be one
  # that new's holds often enough to be kept (kept_at_most).
  foreach(j RANGE ${new_from} ${new_last})
    math(EXPR new_count_${${new}_${j}} "${new_count_${${new}_${j}}} + 1")
  endforeach()
  # Counted as the lines that cannot be kept, which most lines of two texts
  # that differ little are not.
  math(EXPR kept_at_most "${old_to} - ${old_from}")
  foreach(i RANGE ${old_from} ${old_last})
    math(EXPR old_count_${${old}_${i}} "${old_count_${${old}_${i}}} + 1")
    set(old_at_${${old}_${i}} ${i})
    # (Where new's part does not hold the line, its count is no number,
    # and the comparison false.)
    if(NOT old_count_${${old}_${i}} LESS_EQUAL new_count_${${old}_${i}})
      math(EXPR kept_at_most "${kept_at_most} - 1")
    endif()
  endforeach()
  # Each line that stands once in each part, in new's order, is a card put
  # on the first pile whose top card stands after it in old, and remembers
  # the top card of the pile before (card_before_<j>). A card is named by
  # its line in new: pile_card_<h> is the top card of pile h, and
  # pile_at_<h> where it stands in old. The last pile's top card ends the
  # longest run.
  set(piles 0)
  set(last_pile -1)
  set(unique_lines 0)
  set(pile_at_-1 -1)
  set(pile_card_-1 "")
  # The first pile whose top stands after a card is found without a branch:
  # CMake's math has no comparison, but (a - b) >> 63 is -1 where a < b
  # and 0 else. Halves of span, a power of two no less than the piles, are
  # the steps (nexts: the step after each, 0 after the last), and the piles
  # past the last read as standing past any line.
  set(span 1)
  set(halves "")
  set(nexts "")
  set(past 1000000000)
  foreach(j RANGE ${new_from} ${new_last})
    if(new_count_${${new}_${j}} EQUAL 1 AND old_count_${${new}_${j}} EQUAL 1)
      math(EXPR unique_lines "${unique_lines} + 1")
      set(i ${old_at_${${new}_${j}}})
      if(i GREATER pile_at_${last_pile})
        # A new pile, after the last.
        set(card_before_${j} ${pile_card_${last_pile}})
        set(last_pile ${piles})
        math(EXPR piles "${piles} + 1")
        set(pile_card_${last_pile} ${j})
        set(pile_at_${last_pile} ${i})
        if(piles GREATER span)
          math(EXPR next "${span} / 2")
          list(PREPEND halves ${span})
          list(PREPEND nexts ${next})
          math(EXPR span "${span} * 2")
          math(EXPR last "${span} - 1")
          if(last GREATER_EQUAL piles)
            foreach(h RANGE ${piles} ${last})
              set(pile_at_${h} ${past})
            endforeach()
          endif()
        endif()
        continue()
      endif()
      # The pile found so far is probe + 1 - half: each step reads the pile
      # at probe, and moves probe to where the next half reads.
      math(EXPR probe "${span} / 2 - 1")
      foreach(half next IN ZIP_LISTS halves nexts)
        math(EXPR probe "${probe} - ${half} + (${half} & ((${pile_at_${probe}} - ${i}) >> 63)) + ${next}")
      endforeach()
      # The pile before the one found stands at probe.
      set(card_before_${j} ${pile_card_${probe}})
      math(EXPR pile "${probe} + 1")
      set(pile_card_${pile} ${j})
      set(pile_at_${pile} ${i})
    endif()
  endforeach()
  set(${count} ${piles} PARENT_SCOPE)
  set(${unique} ${unique_lines} PARENT_SCOPE)
  math(EXPR kept_at_most "${kept_at_most} - ${unique_lines} + ${piles}")
  set(${most_kept} ${kept_at_most} PARENT_SCOPE)
  set(card ${pile_card_${last_pile}})
  set(n ${last_pile})
  while(n GREATER_EQUAL 0)
    set(anchor_old_${n} ${old_at_${${new}_${card}}} PARENT_SCOPE)
    set(anchor_new_${n} ${card} PARENT_SCOPE)
    set(card ${card_before_${card}})
    math(EXPR n "${n} - 1")
  endwhile()
endfunction()

# _diff_shift(<side> <other side> <from> <to> <first> <end>): where a run of changed lines could
# stand in more than one place (a line added between two empty lines, say),
# moves it as diff does: to join a neighbouring run if it can, else as far
# down as it goes, unless a place on the way faces a change in the other
# side. This is GNU diff's shift_boundaries. An index outside a side holds
# no change. It sets <side>_changed_<i> in the caller: each mark it moves
# is set both here, where the shift reads it on, and there. The runs stand
# from <from> to before <to>, where both sides hold the same lines before
# and after; once moved, from the line it sets <first> to, to before
# <end>'s (both <from> where there is none).
function(_diff_shift side other from to first end)
  set(i ${from})
  set(j ${from})
  set(first_start "")
  set(last_end ${from})
  while(TRUE)
    # The next run of changes, and the point it stands at in the other side.
    while(i LESS to AND NOT ${side}_changed_${i})
      while(${other}_changed_${j})
        math(EXPR j "${j} + 1")
      endwhile()
      math(EXPR j "${j} + 1")
      math(EXPR i "${i} + 1")
    endwhile()
    if(NOT i LESS to)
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
    # Most runs can move neither way, and are left as they are at once.
    math(EXPR before "${start} - 1")
    math(EXPR last "${i} - 1")
    if((start GREATER 0 AND "${${side}_${before}}" STREQUAL "${${side}_${last}}")
       OR (i LESS ${side}_count AND "${${side}_${start}}" STREQUAL "${${side}_${i}}"))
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
          set(${side}_changed_${start} TRUE PARENT_SCOPE)
          set(i ${last})
          unset(${side}_changed_${i})
          unset(${side}_changed_${i} PARENT_SCOPE)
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
          unset(${side}_changed_${start} PARENT_SCOPE)
          math(EXPR start "${start} + 1")
          set(${side}_changed_${i} TRUE)
          set(${side}_changed_${i} TRUE PARENT_SCOPE)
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
        set(${side}_changed_${start} TRUE PARENT_SCOPE)
        math(EXPR i "${i} - 1")
        unset(${side}_changed_${i})
        unset(${side}_changed_${i} PARENT_SCOPE)
        math(EXPR j "${j} - 1")
        while(${other}_changed_${j})
          math(EXPR j "${j} - 1")
        endwhile()
      endwhile()
    endif()
    if(first_start STREQUAL "")
      set(first_start ${start})
    endif()
    set(last_end ${i})
  endwhile()
  if(first_start STREQUAL "")
    set(first_start ${from})
  endif()
  set(${first} ${first_start} PARENT_SCOPE)
  set(${end} ${last_end} PARENT_SCOPE)
endfunction()
# diff_unified(<old> <new> <changes> <variable>): the hunks of a unified
# diff (from "@@" on, with three lines of context), as hex, as diff -u
# prints them.
function(diff_unified old new changes variable)
  set(context 3)
  math(EXPR apart "2 * ${context}")
  # The changes' four numbers as four lists, which foreach reads side by
  # side in one pass, where list(GET) would read the whole list each time;
  # and after them one that stands past any line, which ends the last hunk.
  set(number "([0-9]+)")
  set(past 1000000000)
  foreach(field IN ITEMS 1 2 3 4)
    string(REGEX REPLACE "${number};${number};${number};${number}(;|$)" "\\${field}\\5" field_${field} "${changes}")
    list(APPEND field_${field} ${past})
  endforeach()
  # A hunk holds each change that starts within two contexts of the end of
  # the one before (end_i, end_j). Its lines, from its first context line
  # on (from_i, from_j), are those in common after a space, each change's
  # old lines after '-' and then its new lines after '+': they grow in text,
  # gathered in lines a few kilobytes at a time, as string(APPEND) copies
  # all it holds. At its end, three lines of context after, its header and
  # its lines go to out.
  set(end_i "")
  foreach(i0 j0 i1 j1 IN ZIP_LISTS field_1 field_2 field_3 field_4)
    if(NOT end_i STREQUAL "")
      math(EXPR gap "${i0} - ${end_i} - ${apart}")
      if(gap GREATER 0)
        math(EXPR to_i "${end_i} + ${context}")
        if(to_i GREATER ${old}_count)
          set(to_i ${${old}_count})
        endif()
        math(EXPR to_j "${end_j} + ${to_i} - ${end_i}")
        if(to_i GREATER end_i)
          math(EXPR last "${to_i} - 1")
          foreach(k RANGE ${end_i} ${last})
            string(APPEND text "20${${old}_${k}}0a")
          endforeach()
        endif()
        diff_gather(lines "${text}")
        diff_gathered(lines hunk)
        _diff_range(- ${from_i} ${to_i} old_range)
        _diff_range(+ ${from_j} ${to_j} new_range)
        string(HEX "@@ ${old_range} ${new_range} @@\n" hex)
        diff_gather(out "${hex}${hunk}")
        set(end_i "")
      endif()
    endif()
    if(i0 EQUAL past)
      break()
    endif()
    if(end_i STREQUAL "")
      math(EXPR from_i "${i0} - ${context}")
      if(from_i LESS 0)
        set(from_i 0)
      endif()
      math(EXPR from_j "${j0} - ${i0} + ${from_i}")
      set(i ${from_i})
      set(text "")
      set(lines_tail "")
      unset(lines_parts)
    endif()
    # (A foreach RANGE takes in its last number, and is never empty.)
    if(i0 GREATER i)
      math(EXPR last "${i0} - 1")
      foreach(k RANGE ${i} ${last})
        string(APPEND text "20${${old}_${k}}0a")
      endforeach()
    endif()
    if(i1 GREATER i0)
      math(EXPR last "${i1} - 1")
      foreach(k RANGE ${i0} ${last})
        string(APPEND text "2d${${old}_${k}}0a")
      endforeach()
    endif()
    if(j1 GREATER j0)
      math(EXPR last "${j1} - 1")
      foreach(k RANGE ${j0} ${last})
        string(APPEND text "2b${${new}_${k}}0a")
      endforeach()
    endif()
    string(LENGTH "${text}" length)
    if(length GREATER 8192)
      diff_gather(lines "${text}")
      set(text "")
    endif()
    set(i ${i1})
    set(end_i ${i1})
    set(end_j ${j1})
  endforeach()
  # A last line without an LF is followed by the line that says so.
  diff_gathered(out out)
  string(HEX "\\ No newline at end of file\n" no_lf)
  string(REPLACE "-0a" "0a${no_lf}" out "${out}")
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

# diff_append_lines(<variable> <sign's hex> <side> <from> <to>): gathers in
# <variable> the side's lines from <from> to before <to>, as hex, each after
# the sign and with an LF, as diff_gather() does.
function(diff_append_lines variable sign side from to)
  set(parts_before 0)
  if(DEFINED ${variable}_parts)
    set(parts_before ${${variable}_parts})
  endif()
  set(at ${from})
  while(at LESS to)
    # 64 lines at a time, gathered.
    math(EXPR last "${at} + 63")
    if(NOT last LESS to)
      math(EXPR last "${to} - 1")
    endif()
    set(chunk "")
    foreach(i RANGE ${at} ${last})
      string(APPEND chunk "${sign}${${side}_${i}}0a")
    endforeach()
    diff_gather(${variable} "${chunk}")
    math(EXPR at "${last} + 1")
  endwhile()
  # What diff_gather set here, set in the caller.
  set(${variable}_tail "${${variable}_tail}" PARENT_SCOPE)
  if(DEFINED ${variable}_parts AND ${variable}_parts GREATER parts_before)
    set(${variable}_parts ${${variable}_parts} PARENT_SCOPE)
    math(EXPR last "${${variable}_parts} - 1")
    foreach(part RANGE ${parts_before} ${last})
      set(${variable}_part_${part} "${${variable}_part_${part}}" PARENT_SCOPE)
    endforeach()
  endif()
endfunction()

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
