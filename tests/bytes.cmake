# Reading, comparing and writing a program's output as bytes.
#
# CMake's text functions are no help here: file(READ) without HEX drops a
# CR before each LF and at the end of the file, and on Windows file(WRITE)
# writes each LF as CR LF. So an output is read with HEX and handled as a
# string of byte codes, each after a space (" 78 0d 0a" is "x\r\n"): a
# search for " 0d 0a" can only ever match a whole CR and a whole LF.

# Each byte but NUL (which no CMake string can hold) as a variable,
# tours_byte_78 holding "x", for string(CONFIGURE) and file(CONFIGURE) to
# put in place of a reference to it.
foreach(high IN ITEMS 0 1 2 3 4 5 6 7 8 9 a b c d e f)
  foreach(low IN ITEMS 0 1 2 3 4 5 6 7 8 9 a b c d e f)
    math(EXPR value "0x${high}${low}")
    if(value GREATER 0)
      string(ASCII ${value} character)
      set(tours_byte_${high}${low} "${character}")
    endif()
  endforeach()
endforeach()

# hex_to_bytes(<hex> <variable>): "780d0a" as " 78 0d 0a".
#
# A regular expression costs most per match, so eight bytes are taken to a
# match, and then the last few one by one.
function(hex_to_bytes hex variable)
  string(REGEX REPLACE "(..)(..)(..)(..)(..)(..)(..)(..)" " \\1 \\2 \\3 \\4 \\5 \\6 \\7 \\8" bytes "${hex}")
  string(LENGTH "${hex}" length)
  math(EXPR spaced "${length} / 16 * 24")
  string(SUBSTRING "${bytes}" ${spaced} -1 rest)
  string(SUBSTRING "${bytes}" 0 ${spaced} bytes)
  string(REGEX REPLACE "(..)" " \\1" rest "${rest}")
  set(${variable} "${bytes}${rest}" PARENT_SCOPE)
endfunction()

# _byte_references(<bytes> <variable>): " 78 0d" as
# "@tours_byte_78@@tours_byte_0d@", for string(CONFIGURE) and
# file(CONFIGURE) to put each byte in place.
function(_byte_references bytes variable)
  set(references "")
  if(NOT bytes STREQUAL "")
    string(REPLACE " " "@@tours_byte_" references "${bytes}")
    string(SUBSTRING "${references}" 1 -1 references)
    string(APPEND references "@")
  endif()
  set(${variable} "${references}" PARENT_SCOPE)
endfunction()

# read_bytes(<file> <variable>): the bytes of <file>.
function(read_bytes file variable)
  file(READ "${file}" hex HEX)
  hex_to_bytes("${hex}" bytes)
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

# take_crlf_as_lf(<variable>): each CR LF pair in the bytes becomes one LF,
# as Windows text mode writes it. Every other CR stays: "x\r\r\n" becomes
# "x\r\n", and a CR inside a line or at the end is left alone.
function(take_crlf_as_lf variable)
  string(REPLACE " 0d 0a" " 0a" bytes "${${variable}}")
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

# bytes_to_text(<bytes> <variable> [VISIBLE]): the text the bytes spell. No
# CMake string can hold a NUL, so bytes holding one are an error. VISIBLE
# shows a CR as \r, a NUL as \0 and a backslash as \\, for a message.
#
# Each code becomes a reference to its tours_byte_ variable, and one
# string(CONFIGURE) puts them all in place at once: a loop over the bytes
# would cost many times more for a long output.
function(bytes_to_text bytes variable)
  cmake_parse_arguments(PARSE_ARGV 2 arg "VISIBLE" "" "")
  if(arg_VISIBLE)
    string(REPLACE " 5c" " 5c 5c" bytes "${bytes}")
    string(REPLACE " 0d" " 5c 72" bytes "${bytes}")
    string(REPLACE " 00" " 5c 30" bytes "${bytes}")
  elseif(bytes MATCHES " 00")
    message(FATAL_ERROR "bytes_to_text: a CMake string cannot hold a NUL byte")
  endif()
  _byte_references("${bytes}" references)
  string(CONFIGURE "${references}" text @ONLY)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# first_difference(<bytes> <other bytes> <variable>): the number, counted
# from 1, of the first byte at which the two differ (one may be shorter).
function(first_difference bytes other variable)
  string(LENGTH "${bytes}" length)
  string(LENGTH "${other}" other_length)
  if(other_length LESS length)
    set(length ${other_length})
  endif()
  # A binary search, in whole bytes, for the longest prefix the two share.
  set(low 0)
  math(EXPR high "${length} / 3")
  while(low LESS high)
    math(EXPR middle "(${low} + ${high} + 1) / 2")
    math(EXPR characters "${middle} * 3")
    string(SUBSTRING "${bytes}" 0 ${characters} prefix)
    string(SUBSTRING "${other}" 0 ${characters} other_prefix)
    if(prefix STREQUAL other_prefix)
      set(low ${middle})
    else()
      math(EXPR high "${middle} - 1")
    endif()
  endwhile()
  math(EXPR number "${low} + 1")
  set(${variable} ${number} PARENT_SCOPE)
endfunction()

# write_bytes(<bytes> <file> <error_variable>): writes exactly <bytes> to
# <file> and sets <error_variable> empty, or leaves <file> as it was and
# sets it to the cause. It writes <file>.new first, and renames or removes
# it.
#
# file(WRITE) is exact only for text without an LF: on Windows it writes
# each LF as CR LF. file(CONFIGURE) with NEWLINE_STYLE writes its file as
# it is, and ends each line of its template with the newline asked for,
# the last line too. So the bytes up to the last LF are written as a
# template of tours_byte_ references, one line long, which file(CONFIGURE)
# puts in place and ends with that LF; the rest, which holds no LF, is
# appended as text. What arrives is read back and compared before <file>
# is touched.
function(write_bytes bytes file error_variable)
  set(${error_variable} "" PARENT_SCOPE)
  if(bytes MATCHES " 00")
    set(${error_variable} "the output holds a NUL byte, which CMake cannot write back" PARENT_SCOPE)
    return()
  endif()

  set(new "${file}.new")
  string(FIND "${bytes}" " 0a" last_lf REVERSE)
  if(last_lf EQUAL -1)
    bytes_to_text("${bytes}" text)
    file(WRITE "${new}" "${text}")
  else()
    string(SUBSTRING "${bytes}" 0 ${last_lf} head)
    math(EXPR after_lf "${last_lf} + 3")
    string(SUBSTRING "${bytes}" ${after_lf} -1 tail)
    _byte_references("${head}" references)
    file(CONFIGURE OUTPUT "${new}" CONTENT "${references}\n" @ONLY NEWLINE_STYLE UNIX)
    bytes_to_text("${tail}" text)
    file(APPEND "${new}" "${text}")
  endif()

  read_bytes("${new}" written)
  if(written STREQUAL bytes)
    file(RENAME "${new}" "${file}")
    return()
  endif()
  file(REMOVE "${new}")
  string(LENGTH "${bytes}" length)
  string(LENGTH "${written}" written_length)
  math(EXPR length "${length} / 3")
  math(EXPR written_length "${written_length} / 3")
  first_difference("${bytes}" "${written}" at)
  set(
    ${error_variable}
    "what CMake wrote (${written_length} bytes) differs from these ${length} bytes from byte ${at} on"
    PARENT_SCOPE
  )
endfunction()
