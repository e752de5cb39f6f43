# Static linking of the programs' C and C++ runtimes.
#
# These programs run for well under a millisecond, and linked dynamically
# they spend most of it in the dynamic loader, relocating the C++ runtime.
# Linked statically they start almost as fast as a C program that makes one
# write(2). The trade: each binary grows by about 2 MB, and a fix to the C or
# C++ runtime reaches them only when they are rebuilt.
#
# The default is on wherever a static C++ program links here, and
# off for sanitizer builds, whose runtimes cannot be linked statically.

include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_LINK_OPTIONS -static)
check_cxx_source_compiles(
  "#include <iostream>\nint main() { std::cout << 1; }"
  TOURS_STATIC_RUNTIME_LINKS
)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

set(static_runtime_default OFF)
if(TOURS_STATIC_RUNTIME_LINKS AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
  set(static_runtime_default ON)
endif()
option(TOURS_STATIC_RUNTIME "Link the programs statically against the C and C++ runtimes" ${static_runtime_default})

function(tours_link_runtime target)
  if(TOURS_STATIC_RUNTIME)
    target_link_options("${target}" PRIVATE -static)
  endif()
endfunction()
