# Every target of the project links memvane_warnings; MEMVANE_WERROR turns
# the warnings into errors (off by default; scripts/test turns it on).
add_library(memvane_warnings INTERFACE)
target_compile_options(memvane_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
    -Wimplicit-fallthrough)
if(MEMVANE_WERROR)
    target_compile_options(memvane_warnings INTERFACE -Werror)
endif()
