# Reading, comparing and writing a program's output as bytes.
#
# CMake's text functions are no help here: file(READ) without HEX drops a
# CR before each LF and at the end of the file, and on Windows file(WRITE)
# writes each LF as CR LF. So an output is read with HEX and handled as a
# string of byte codes, each after a space (" 78 0d 0a" is "x\r\n"): a
# search for " 0d 0a" can only ever match a whole CR and a whole LF.

# hex_to_bytes(<hex> <variable>): "780d0a" as " 78 0d 0a".
function(hex_to_bytes hex variable)
  string(REGEX REPLACE "(..)" " \\1" bytes "${hex}")
  set(${variable} "${bytes}" PARENT_SCOPE)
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
function(bytes_to_text bytes variable)
  cmake_parse_arguments(PARSE_ARGV 2 arg "VISIBLE" "" "")
  set(visible ${arg_VISIBLE})
  set(text "")
  string(REPLACE " " ";" codes "${bytes}")
  foreach(code IN LISTS codes)
    if(code STREQUAL "")
      continue()
    elseif(visible AND code STREQUAL "0d")
      string(APPEND text "\\r")
    elseif(visible AND code STREQUAL "00")
      string(APPEND text "\\0")
    elseif(visible AND code STREQUAL "5c")
      string(APPEND text "\\\\")
    elseif(code STREQUAL "00")
      message(FATAL_ERROR "bytes_to_text: a CMake string cannot hold a NUL byte")
    else()
      math(EXPR value "0x${code}")
      string(ASCII ${value} character)
      string(APPEND text "${character}")
    endif()
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# write_bytes(<bytes> <file> <error_variable>): writes exactly <bytes> to
# <file> and sets <error_variable> empty, or writes nothing there and sets
# it to the cause.
#
# file(WRITE) is exact only for text without an LF, so each line is written
# on its own and the lines are joined, with an LF from file(CONFIGURE) in
# between, by "cmake -E cat", which copies bytes unchanged. What arrives is
# read back and compared before <file> is touched.
function(write_bytes bytes file error_variable)
  set(${error_variable} "" PARENT_SCOPE)
  if(bytes MATCHES " 00")
    set(${error_variable} "the output holds a NUL byte, which CMake cannot write back" PARENT_SCOPE)
    return()
  endif()

  set(parts_dir "${file}.parts")
  file(REMOVE_RECURSE "${parts_dir}")
  file(CONFIGURE OUTPUT "${parts_dir}/lf" CONTENT "\n" NEWLINE_STYLE UNIX)
  string(REPLACE " 0a" ";" lines "${bytes}")
  set(parts "")
  set(number 0)
  foreach(line IN LISTS lines)
    if(number GREATER 0)
      list(APPEND parts lf)
    endif()
    if(NOT line STREQUAL "")
      bytes_to_text("${line}" text)
      file(WRITE "${parts_dir}/line${number}" "${text}")
      list(APPEND parts "line${number}")
    endif()
    math(EXPR number "${number} + 1")
  endforeach()

  set(joined "${parts_dir}/joined")
  if(NOT parts STREQUAL "")
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E cat ${parts}
      WORKING_DIRECTORY "${parts_dir}"
      OUTPUT_FILE "${joined}"
      RESULT_VARIABLE cat_status
    )
  else()
    file(WRITE "${joined}" "")
    set(cat_status 0)
  endif()
  read_bytes("${joined}" written)
  if(NOT cat_status EQUAL 0 OR NOT written STREQUAL bytes)
    set(${error_variable} "CMake could not write these bytes exactly" PARENT_SCOPE)
  else()
    file(COPY_FILE "${joined}" "${file}")
  endif()
  file(REMOVE_RECURSE "${parts_dir}")
endfunction()
