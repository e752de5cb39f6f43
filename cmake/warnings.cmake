# Opt-in warnings for the project's own targets.
#
# They are options rather than flags written into the build, so that a user
# on a newer compiler is never stopped by a warning that compiler adds. The
# developer presets and CI turn both on.

option(TOURS_WARNINGS "Compile the project's targets with its strict warning set" OFF)
option(TOURS_WARNINGS_AS_ERRORS "Treat warnings in the project's targets as errors" OFF)

function(tours_enable_warnings target)
  # The Microsoft C runtime's headers mark std::strerror deprecated (C4996,
  # on at MSVC's default level) in favour of strerror_s. The standard call is
  # sound here: the programs read its text at once, on their only thread.
  if(MSVC)
    target_compile_definitions("${target}" PRIVATE _CRT_SECURE_NO_WARNINGS)
  endif()
  if(TOURS_WARNINGS)
    if(MSVC)
      target_compile_options("${target}" PRIVATE /W4 /permissive-)
    else()
      target_compile_options(
        "${target}" PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast
      )
    endif()
  endif()
  if(TOURS_WARNINGS_AS_ERRORS)
    target_compile_options("${target}" PRIVATE $<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>)
  endif()
endfunction()
