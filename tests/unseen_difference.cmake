# Two lines that differ only where a terminal shows nothing: in the spaces,
# tabs and CRs at their end, or in CRs within them. A diff shows such a
# pair as two lines alike, so the failure says in words what differs.
# Needs bytes.cmake.
#
#   unseen_pairs(<old> <new> <changes> <variable>)
#       the lines that diff.cmake's <changes> remove from <old> and add
#       from <new> that pair up so, each removed line with the first such
#       added line of its change: two numbers a pair, <old>'s line and
#       <new>'s
#   unseen_difference(<old line> <new line> <old name> <new name> <variable>)
#       what differs, in words ("<old name> ends in two spaces and <new
#       name> does not"), or empty where the lines do not differ only so.
#       A line is hex, with or without a space before each byte, as
#       diff.cmake or bytes.cmake hold it.

# _unseen_parts(<line> <prefix>): the line's bytes (bytes.cmake's form) in
# <prefix>_bytes; its spaces, tabs and CRs at the end in <prefix>_end; what
# is before them in <prefix>_body, and that without its CRs in <prefix>_text.
# A last line's "-" (no LF after it, which diff shows in words) is left off.
macro(_unseen_parts line prefix)
  string(REPLACE " " "" _hex "${line}")
  string(REGEX REPLACE "-$" "" _hex "${_hex}")
  hex_to_bytes("${_hex}" ${prefix}_bytes)
  # Each byte after a space, so the match starts at a whole byte.
  string(REGEX MATCH "( (20|09|0d))+$" ${prefix}_end "${${prefix}_bytes}")
  string(LENGTH "${${prefix}_bytes}" _length)
  string(LENGTH "${${prefix}_end}" _end_length)
  math(EXPR _length "${_length} - ${_end_length}")
  string(SUBSTRING "${${prefix}_bytes}" 0 ${_length} ${prefix}_body)
  string(REPLACE " 0d" "" ${prefix}_text "${${prefix}_body}")
endmacro()

# _unseen_words(<bytes> <variable>): spaces, tabs and CRs in words, each
# run of one of them counted: " 20 20 09" is "two spaces and a tab".
function(_unseen_words bytes variable)
  set(numbers two three four five six seven eight nine)
  string(REGEX MATCHALL "[0-9a-f][0-9a-f]" codes "${bytes}")
  set(runs "")
  set(last "")
  set(count 0)
  foreach(code IN LISTS codes ITEMS end)
    if(code STREQUAL last)
      math(EXPR count "${count} + 1")
      continue()
    endif()
    if(count GREATER 0)
      set(name_20 space)
      set(name_09 tab)
      set(name_0d CR)
      if(count EQUAL 1)
        set(run "a ${name_${last}}")
      elseif(count LESS 10)
        math(EXPR at "${count} - 2")
        list(GET numbers ${at} number)
        set(run "${number} ${name_${last}}s")
      else()
        set(run "${count} ${name_${last}}s")
      endif()
      list(APPEND runs "${run}")
    endif()
    set(last "${code}")
    set(count 1)
  endforeach()
  list(POP_BACK runs final)
  list(JOIN runs ", " words)
  if(NOT words STREQUAL "")
    string(APPEND words " and ")
  endif()
  set(${variable} "${words}${final}" PARENT_SCOPE)
endfunction()

function(unseen_difference old_line new_line old_name new_name variable)
  set(${variable} "" PARENT_SCOPE)
  _unseen_parts("${old_line}" old)
  _unseen_parts("${new_line}" new)
  if(old_bytes STREQUAL new_bytes OR NOT old_text STREQUAL new_text)
    return()
  endif()
  if(NOT old_body STREQUAL new_body)
    # CRs within the line: shown, as no words place them as well.
    bytes_to_text("${old_bytes}" old_shown VISIBLE)
    bytes_to_text("${new_bytes}" new_shown VISIBLE)
    set(${variable} "${old_name} reads \"${old_shown}\" and ${new_name} \"${new_shown}\" (a CR shown as \\r)"
      PARENT_SCOPE)
    return()
  endif()
  # The same text, ending otherwise: the one that ends in more goes first
  # where the other ends in nothing.
  set(first old)
  set(second new)
  if(old_end STREQUAL "")
    set(first new)
    set(second old)
  endif()
  _unseen_words("${${first}_end}" first_words)
  _unseen_words("${${second}_end}" second_words)
  if(old_body STREQUAL "")
    set(verb "holds only")
    set(second_clause "only ${second_words}")
    set(nothing "is empty")
  else()
    set(verb "ends in")
    set(second_clause "in ${second_words}")
    set(nothing "does not")
  endif()
  if(${second}_end STREQUAL "")
    set(second_clause "${nothing}")
  endif()
  # (A comma where the first words have an "and" of their own.)
  set(and " and")
  if(first_words MATCHES " and ")
    set(and ", and")
  endif()
  set(${variable} "${${first}_name} ${verb} ${first_words}${and} ${${second}_name} ${second_clause}" PARENT_SCOPE)
endfunction()

# _unseen_key(<line> <variable>): what is left of a line once the spaces,
# tabs and CRs at its end and its CRs are taken off: two lines that differ
# only so have the same.
macro(_unseen_key line variable)
  string(REPLACE " " "" ${variable} "${line}")
  string(REGEX REPLACE "-$" "" ${variable} "${${variable}}")
  # Most lines hold no such byte, and are their own key: only the others
  # are taken apart, which costs far more.
  if(${variable} MATCHES "^([0-9a-f][0-9a-f])*(0d|(20|09)$)")
    _unseen_parts("${line}" _key)
    string(REPLACE " " "" ${variable} "${_key_text}")
  endif()
endmacro()

# _unseen_change_pairs(<old> <new> <removed from> <added from> <removed to>
# <added to> <variable>): the pairs of one change. Its own scope holds the
# added lines by their key, each key's in order, and drops them after.
function(_unseen_change_pairs old new removed_from added_from removed_to added_to variable)
  set(pairs "")
  set(j ${added_from})
  while(j LESS added_to)
    _unseen_key("${${new}_${j}}" key)
    list(APPEND unseen_at_${key} ${j})
    math(EXPR j "${j} + 1")
  endwhile()
  set(i ${removed_from})
  while(i LESS removed_to)
    _unseen_key("${${old}_${i}}" key)
    if(NOT "${unseen_at_${key}}" STREQUAL "")
      list(POP_FRONT unseen_at_${key} j)
      string(REGEX REPLACE "-$" "" old_line "${${old}_${i}}")
      string(REGEX REPLACE "-$" "" new_line "${${new}_${j}}")
      if(NOT old_line STREQUAL new_line)
        list(APPEND pairs ${i} ${j})
      endif()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  set(${variable} "${pairs}" PARENT_SCOPE)
endfunction()

function(unseen_pairs old new changes variable)
  set(all "")
  # The changes are read in one pass, four numbers at a time: taking each
  # off the front of the list would copy the rest each time.
  set(change "")
  foreach(number IN LISTS changes)
    list(APPEND change ${number})
    list(LENGTH change length)
    if(length EQUAL 4)
      list(GET change 0 removed_from)
      list(GET change 1 added_from)
      list(GET change 2 removed_to)
      list(GET change 3 added_to)
      if(NOT removed_from EQUAL removed_to AND NOT added_from EQUAL added_to)
        _unseen_change_pairs(${old} ${new} ${change} pairs)
        list(APPEND all ${pairs})
      endif()
      set(change "")
    endif()
  endforeach()
  set(${variable} "${all}" PARENT_SCOPE)
endfunction()
