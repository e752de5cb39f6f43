# Static linking of the programs' C and C++ runtimes.
#
# Linked dynamically, these programs execute about 19 times the instructions
# they execute linked statically, the same code plus the loading and linking
# of the shared runtimes; static, they come within about 2.3 times a C
# program that makes one write(2) (the benchmark measures both). The trade: on Linux a binary of about 1.6 MB in
# place of about 18 kB (2.4 MB as a MinGW-w64 .exe), and a fix to the C or
# C++ runtime reaches it only when it is rebuilt.
#
# The default is on wherever the toolchain links a static C++ program with
# -static (GCC and Clang with GNU-style drivers, MinGW included), and off for
# sanitizer builds, whose runtimes cannot be linked statically. MSVC's
# link.exe only warns about an unknown -static, so it is not probed there:
# with MSVC the option selects the static runtime library (/MT) instead.

include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

set(static_runtime_default OFF)
if(NOT MSVC)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  check_cxx_source_compiles(
    "#include <iostream>\nint main() { std::cout << 1; }"
    TOURS_STATIC_RUNTIME_LINKS
  )
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(TOURS_STATIC_RUNTIME_LINKS AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
    set(static_runtime_default ON)
  endif()

  # Most of a static runtime archive is code these programs never call;
  # dropping the unreferenced sections makes the binaries about a quarter
  # smaller, and smaller in memory (the benchmark shows how much).
  check_linker_flag(CXX "LINKER:--gc-sections" TOURS_LINKER_GC_SECTIONS)
endif()
option(TOURS_STATIC_RUNTIME "Link the programs statically against the C and C++ runtimes" ${static_runtime_default})

function(tours_link_runtime target)
  if(NOT TOURS_STATIC_RUNTIME)
    return()
  endif()
  if(MSVC)
    set_property(TARGET "${target}" PROPERTY MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
    return()
  endif()
  target_link_options("${target}" PRIVATE -static)
  if(TOURS_LINKER_GC_SECTIONS)
    target_link_options("${target}" PRIVATE "LINKER:--gc-sections")
  endif()
endfunction()
