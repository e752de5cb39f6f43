# Runs one command and checks everything it hands back.
#
#   cmake -D ACTUAL_OUTPUT=<file>
#         [-D EXPECTED_OUTPUT=<file>]      standard output must match it byte for byte
#         [-D ACCEPT=ON]                   instead, write standard output to EXPECTED_OUTPUT,
#                                          once the exit status and standard error have passed
#         [-D EXPECTED_STATUS=<status>]    exit code, or a signal name such as SIGPIPE (default 0)
#         [-D EXPECTED_ERROR_LINE=<text>]  the one line standard error must hold (default: nothing)
#         [-D REQUIRED_LOCALE=<name>]      skip, saying so, where that locale is not installed
#         [-D CRLF_IS_LF=ON]               take each CR LF pair as one LF (Windows text mode)
#         [-D ACCEPT_COMMAND=<command>]    where the output differs, end by showing this
#                                          command, which accepts it
#         [-D COMPARED_WITH_PLAIN_RUN=ON]  instead of a reference, standard output must match
#                                          the command's own, run as given and in the C locale
#         [-D ARGUMENTS_UNDER_TEST=<list>] arguments added to the command (not the plain run);
#                                          given here, CMake takes none of them for its own
#         [-D JUDGED_BY_OUTPUT=ON]         a failed check ends the script normally, for CTest
#                                          to judge by what it printed (see below)
#         [-D BUILT_FILES=<list>]          the programs the command runs, which must exist
#         [-D BUILD_COMMAND=<command>]     the command that builds them, named if they do not
#         [-D UNWRITABLE_OUTPUT=ON]        the command gives the program a standard output that
#                                          takes no byte: an exit status of 0 is explained
#         -P run_program.cmake -- <command> [<argument>...]
#
# Each failed check is reported by a line that opens "The exit status
# differs", "The standard error differs" or "The standard output differs"
# (or, where a program is not there, "The program <file> does not exist",
# and nothing else is run or reported),
# which a test judged by its output fails on (CTest's
# FAIL_REGULAR_EXPRESSION), so that a learner sees what differs and the next
# step, and no CMake error, on every CMake. A passing run prints nothing.
# Without JUDGED_BY_OUTPUT a failed check is an error, for whatever relies
# on the exit status. A fault of the harness itself (a missing file,
# a bad argument) is an error either way.
#
# Every failed check is reported, not just the first, and a differing output
# is shown as a unified diff (diff.cmake), the same on every platform; a
# pair of its lines that differ only where a terminal shows nothing (spaces,
# tabs or CRs at their end, CRs within) is also said in words
# (unseen_difference.cmake). Accepting says whether the reference changed,
# and its size before and after, in bytes. Every byte counts, a CR like any
# other: with CRLF_IS_LF exactly each CR LF pair counts as one LF, in the
# comparison and in what accepting writes, so a reference written on Windows
# holds LF line ends as everywhere else, and any other CR stays what it is.
# An output of any length is handled so.
#
# Paths may be relative to the current folder. Whether it passes or fails,
# a run leaves no file but ACTUAL_OUTPUT, the reference it accepts, and the
# plain run's output (ACTUAL_OUTPUT.plain) that it compares with; the diff
# is written to ACTUAL_OUTPUT.diff to be printed, and removed.

cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/bytes.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/diff.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/unseen_difference.cmake")

# Everything after "--" is the command line to run.
set(command "")
set(in_command FALSE)
math(EXPR last_argument "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last_argument})
  if(in_command)
    list(APPEND command "${CMAKE_ARGV${index}}")
  elseif("${CMAKE_ARGV${index}}" STREQUAL "--")
    set(in_command TRUE)
  endif()
endforeach()
if(NOT command OR NOT DEFINED ACTUAL_OUTPUT)
  message(FATAL_ERROR "usage: cmake -D ACTUAL_OUTPUT=<file> [...] -P run_program.cmake -- <command> [<argument>...]")
endif()
if(ACCEPT AND NOT DEFINED EXPECTED_OUTPUT)
  message(FATAL_ERROR "ACCEPT needs EXPECTED_OUTPUT, the reference to write")
endif()
if(COMPARED_WITH_PLAIN_RUN AND DEFINED EXPECTED_OUTPUT)
  message(FATAL_ERROR "COMPARED_WITH_PLAIN_RUN and EXPECTED_OUTPUT are two references; give one")
endif()

# fail(<text>): reports one failed check.
set(failed FALSE)
function(fail)
  # ARGV<n> keeps a semicolon that ${ARGV} would take for a list separator.
  set(text "")
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE ${last})
    string(APPEND text "${ARGV${index}}")
  endforeach()
  if(JUDGED_BY_OUTPUT)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${text}")
  else()
    message(SEND_ERROR "${text}")
  endif()
  set(failed TRUE PARENT_SCOPE)
endfunction()

# A program that is not built is named, with the command that builds it:
# running it would only show a status and a diff that say nothing of why.
foreach(file IN LISTS BUILT_FILES)
  get_filename_component(absolute "${file}" ABSOLUTE)
  if(NOT EXISTS "${absolute}")
    set(missing "The program ${file} does not exist; build it with: ${BUILD_COMMAND}")
    if(ACCEPT)
      message(FATAL_ERROR "${EXPECTED_OUTPUT} is left as it was: ${missing}")
    endif()
    fail("${missing}")
    return()
  endif()
endforeach()

if(NOT DEFINED EXPECTED_STATUS)
  set(EXPECTED_STATUS 0)
endif()
if(DEFINED EXPECTED_ERROR_LINE)
  set(expected_error "${EXPECTED_ERROR_LINE}\n")
else()
  set(expected_error "")
endif()

# A test of locale independence proves nothing where the locale is missing:
# the C library would silently fall back to "C".
if(DEFINED REQUIRED_LOCALE)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C locale -a
    OUTPUT_VARIABLE installed_locales
    RESULT_VARIABLE locale_status
    ERROR_QUIET
  )
  # glibc lists "de_DE.UTF-8" as "de_DE.utf8"; compare in that spelling.
  string(TOLOWER "${installed_locales}" installed_locales)
  string(TOLOWER "${REQUIRED_LOCALE}" wanted_locale)
  string(REPLACE "utf-8" "utf8" wanted_locale "${wanted_locale}")
  string(REPLACE "utf-8" "utf8" installed_locales "${installed_locales}")
  string(REPLACE "\n" ";" installed_locales "${installed_locales}")
  if(NOT locale_status EQUAL 0 OR NOT wanted_locale IN_LIST installed_locales)
    message("SKIPPED: the locale ${REQUIRED_LOCALE} is not installed")
    return()
  endif()
endif()

# The run compared with: the command without the arguments under test, in
# the C locale. Its output stands in for a reference.
if(COMPARED_WITH_PLAIN_RUN)
  set(EXPECTED_OUTPUT "${ACTUAL_OUTPUT}.plain")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C LANG=C ${command}
    OUTPUT_FILE "${EXPECTED_OUTPUT}"
    ERROR_VARIABLE plain_error
    RESULT_VARIABLE plain_status
  )
  # A plain run that failed is no reference to compare with.
  if(NOT plain_status STREQUAL EXPECTED_STATUS)
    fail("The exit status differs, in the plain run: expected ${EXPECTED_STATUS}, got ${plain_status}.")
  endif()
  if(CRLF_IS_LF)
    string(REPLACE "\r\n" "\n" plain_error "${plain_error}")
  endif()
  if(NOT plain_error STREQUAL expected_error)
    fail("The standard error differs, in the plain run: expected\n[${expected_error}]\ngot\n[${plain_error}]")
  endif()
endif()

execute_process(
  COMMAND ${command} ${ARGUMENTS_UNDER_TEST}
  OUTPUT_FILE "${ACTUAL_OUTPUT}"
  ERROR_VARIABLE actual_error
  RESULT_VARIABLE actual_status
)

if(NOT actual_status STREQUAL EXPECTED_STATUS)
  set(next_step "")
  # A program killed by SIGPIPE cannot have exited 0 but by printing nothing.
  if(UNWRITABLE_OUTPUT AND actual_status STREQUAL "0" AND EXPECTED_STATUS STREQUAL "SIGPIPE")
    set(next_step
      "\nThis test gives the program a standard output that accepts no bytes, so a program that prints "
      "something fails. It exited 0: it printed nothing, and these tests need output."
    )
  elseif(UNWRITABLE_OUTPUT AND actual_status STREQUAL "0")
    set(next_step
      "\nThis test gives the program a standard output that accepts no bytes, so a program that prints "
      "something fails. It exited 0: either it printed nothing, and these tests need output, or main no "
      "longer ends by returning flushStandardOutput(), which reports a failed write."
    )
  endif()
  fail("The exit status differs: expected ${EXPECTED_STATUS}, got ${actual_status}." ${next_step})
endif()

# Windows text mode writes each "\n" as CR LF; standard error is text.
if(CRLF_IS_LF)
  string(REPLACE "\r\n" "\n" actual_error "${actual_error}")
endif()
if(NOT actual_error STREQUAL expected_error)
  if(expected_error STREQUAL "")
    fail(
      "The standard error differs: the program must write nothing there, and it wrote\n"
      "[${actual_error}]\n"
      "Accepting an output takes only the standard output, so it cannot make this pass: "
      "remove what writes to standard error."
    )
  else()
    # A line of the program's own beside the message. Where the message is
    # the one expected, that line is all that is wrong.
    set(next_step "")
    string(REGEX MATCHALL "\n" error_lines "${actual_error}")
    list(LENGTH error_lines error_line_count)
    string(FIND "\n${actual_error}" "\n${expected_error}" expected_at)
    if(error_line_count GREATER 1 AND NOT expected_at EQUAL -1)
      set(next_step
        "\nThe program wrote more there than this one line, which is there as expected: "
        "remove what writes to standard error."
      )
    elseif(error_line_count GREATER 1)
      set(next_step
        "\nThe program wrote more there than this one line: remove what writes to standard error."
      )
    elseif(actual_error MATCHES "^[^\n]*: write error\n$" AND expected_error MATCHES ": write error: ")
      # What sync_with_stdio does after output is the library's choice;
      # libstdc++ flushes C's stdout there, and the failed write's reason
      # is lost.
      set(next_step
        "\nThe program reported the failed write without its reason, as it does where "
        "std::ios::sync_with_stdio(false) comes after the first output: call it before anything is written."
      )
    elseif(actual_error MATCHES "^[^\n]*: write error: [^\n]*\n$" AND expected_error MATCHES ": write error: ")
      # flushStandardOutput() reports the errno it finds as main ends.
      set(next_step
        "\nThe program reported the failed write with another reason, as it does where a call made after the "
        "write failed sets errno (opening a file that is missing, say): make that call before anything is written."
      )
    endif()
    fail("The standard error differs: expected\n[${expected_error}]\ngot\n[${actual_error}]" ${next_step})
  endif()
endif()

read_bytes("${ACTUAL_OUTPUT}" actual_bytes)
if(CRLF_IS_LF)
  take_crlf_as_lf(actual_bytes)
endif()

if(ACCEPT)
  if(failed)
    message(FATAL_ERROR "${EXPECTED_OUTPUT} is left as it was: accepting takes a program's standard output only once its exit status and standard error pass")
  endif()
  set(was "")
  if(EXISTS "${EXPECTED_OUTPUT}")
    read_bytes("${EXPECTED_OUTPUT}" was)
    file(SIZE "${EXPECTED_OUTPUT}" size_before)
  endif()
  if(EXISTS "${EXPECTED_OUTPUT}" AND was STREQUAL actual_bytes)
    message(STATUS "${EXPECTED_OUTPUT}: already the same (${size_before} bytes)")
    return()
  endif()
  if(CRLF_IS_LF)
    write_bytes("${actual_bytes}" "${EXPECTED_OUTPUT}" write_error)
    if(write_error)
      message(FATAL_ERROR "${write_error}; ${EXPECTED_OUTPUT} is left as it was")
    endif()
  else()
    file(COPY_FILE "${ACTUAL_OUTPUT}" "${EXPECTED_OUTPUT}")
  endif()
  file(SIZE "${EXPECTED_OUTPUT}" size_after)
  if(DEFINED size_before)
    message(STATUS "${EXPECTED_OUTPUT}: changed, from ${size_before} bytes to ${size_after} bytes")
  else()
    message(STATUS "${EXPECTED_OUTPUT}: written (${size_after} bytes)")
  endif()
  return()
endif()

if(NOT DEFINED EXPECTED_OUTPUT)
  return()
endif()
if(NOT EXISTS "${EXPECTED_OUTPUT}")
  message(FATAL_ERROR "the reference ${EXPECTED_OUTPUT} does not exist")
endif()
read_bytes("${EXPECTED_OUTPUT}" expected_bytes)
# The plain run's output is kept as compared, for diff and the learner.
if(CRLF_IS_LF AND COMPARED_WITH_PLAIN_RUN)
  take_crlf_as_lf(expected_bytes)
  write_bytes("${expected_bytes}" "${EXPECTED_OUTPUT}" write_error)
  if(write_error)
    message(FATAL_ERROR "${write_error}")
  endif()
endif()
if(actual_bytes STREQUAL expected_bytes)
  return()
endif()

# What failed comes first, and on the output's own stream, where the diff
# follows it.
if(COMPARED_WITH_PLAIN_RUN)
  set(header "The standard output differs from the program's plain run (without the arguments under test, in the C locale).
  plain run: ${EXPECTED_OUTPUT}
  this run:  ${ACTUAL_OUTPUT}")
else()
  set(header "The standard output differs from its reference.
  reference: ${EXPECTED_OUTPUT}
  output:    ${ACTUAL_OUTPUT}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${header}")

# The diff, of the output as compared, made here rather than by a diff
# program, which a Windows desktop does not have: '-' the reference's
# lines, '+' the output's.
diff_split("${expected_bytes}" expected)
diff_split("${actual_bytes}" actual)
diff_align(expected actual changes)
diff_unified(expected actual "${changes}" hunks)
string(HEX "--- ${EXPECTED_OUTPUT}\n+++ ${ACTUAL_OUTPUT}\n" names)
diff_print("${names}${hunks}" "${ACTUAL_OUTPUT}.diff")

# What a terminal does not show is said in words: a diff shows a line that
# differs only by a CR, or by spaces or tabs at its end, as two lines alike.
# Where the whole output differs only in CRs, the first line that does is
# also shown with its CRs; else each pair of such lines in the diff is named,
# the first few of them.
string(REPLACE " 0d" "" expected_without_cr "${expected_bytes}")
string(REPLACE " 0d" "" actual_without_cr "${actual_bytes}")
if(expected_without_cr STREQUAL actual_without_cr)
  string(REPLACE " 0a" ";" expected_lines "${expected_bytes}")
  string(REPLACE " 0a" ";" actual_lines "${actual_bytes}")
  set(number 0)
  foreach(expected_line actual_line IN ZIP_LISTS expected_lines actual_lines)
    math(EXPR number "${number} + 1")
    if(NOT DEFINED expected_line OR NOT DEFINED actual_line OR NOT expected_line STREQUAL actual_line)
      # (A shorter list's variable is not defined past its end.)
      set(words "")
      if(DEFINED expected_line AND DEFINED actual_line)
        unseen_difference("${expected_line}" "${actual_line}" "the reference's" "the output's" words)
        set(words " ${words}.")
      endif()
      set(expected_text "(none: the reference ends before it)")
      set(actual_text "(none: the output ends before it)")
      foreach(side IN ITEMS expected actual)
        if(DEFINED ${side}_line)
          bytes_to_text("${${side}_line}" ${side}_text VISIBLE)
          set(${side}_text "\"${${side}_text}\"")
        endif()
      endforeach()
      break()
    endif()
  endforeach()
  message(
    "The outputs differ only in carriage returns (CR, shown here as \\r). "
    "The first line that differs, line ${number}:${words}\n"
    "  expected: ${expected_text}\n"
    "  actual:   ${actual_text}"
  )
else()
  # Only a text with a CR, or with a line that ends in a space or a tab, can
  # hold such a pair: the others, however long, are not read again.
  set(pairs "")
  set(unseen " 0d| (20|09)( 0a|$)")
  if(expected_bytes MATCHES "${unseen}" OR actual_bytes MATCHES "${unseen}")
    unseen_pairs(expected actual "${changes}" pairs)
  endif()
  set(said 0)
  while(NOT pairs STREQUAL "" AND said LESS 3)
    list(POP_FRONT pairs i j)
    math(EXPR expected_number "${i} + 1")
    math(EXPR actual_number "${j} + 1")
    unseen_difference("${expected_${i}}" "${actual_${j}}"
      "the reference's line ${expected_number}" "the output's line ${actual_number}" words)
    string(SUBSTRING "${words}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${words}" 1 -1 words)
    message("${first}${words}, which a terminal does not show.")
    math(EXPR said "${said} + 1")
  endwhile()
  list(LENGTH pairs more)
  math(EXPR more "${more} / 2")
  if(more EQUAL 1)
    message("So does one more pair of lines in the diff.")
  elseif(more GREATER 1)
    message("So do ${more} more pairs of lines in the diff.")
  endif()
endif()

# The next step, where accepting is the fix: the exit status and standard
# error passed, so only the output changed.
if(COMPARED_WITH_PLAIN_RUN)
  set(next_step "The program must print the same bytes whatever its arguments and its locale; accepting cannot change that.")
elseif(DEFINED ACCEPT_COMMAND AND NOT failed)
  get_filename_component(program "${EXPECTED_OUTPUT}" NAME_WE)
  get_filename_component(reference "${EXPECTED_OUTPUT}" NAME)
  set(next_step
      "If the new output is what you meant, make it the reference (this rewrites tests/${reference}):\n"
      "  ${ACCEPT_COMMAND}\n"
      "then show it in ${program}'s block in README.md, with the size that accepting reports."
  )
  string(CONCAT next_step ${next_step})
else()
  set(next_step "standard output differs from ${EXPECTED_OUTPUT}")
endif()
if(JUDGED_BY_OUTPUT)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${next_step}")
  return()
endif()
# CMake 3.29 and newer end a script with a status and no error of their
# own; an older one reports the failure as an error at this line.
if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${next_step}")
  cmake_language(EXIT 1)
endif()
message(SEND_ERROR "${next_step}")
