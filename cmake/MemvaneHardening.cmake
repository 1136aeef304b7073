# The protections Debian builds its own programs with (dpkg-buildflags'
# "hardening=+all"): stack protector and clash protection, fortified libc
# calls, and a read-only relocation table bound at start-up. Debian's
# compiler makes position-independent executables by default.
#
# Every optimised build gets them, so the package and what scripts/test runs
# are the same program. _FORTIFY_SOURCE needs optimisation (glibc warns
# without it, an error here), so a Debug build goes without all of them; the
# sanitizers' checks stand in for them in their build, and the fuzz build is
# instrumented for libFuzzer alone.
if(MEMVANE_SANITIZE OR MEMVANE_FUZZ)
    return()
endif()
set(memvane_optimised $<NOT:$<CONFIG:Debug>>)
add_compile_options($<${memvane_optimised}:-fstack-protector-strong>
                    $<${memvane_optimised}:-fstack-clash-protection>
                    $<${memvane_optimised}:-fcf-protection>
                    $<${memvane_optimised}:-D_FORTIFY_SOURCE=2>)
add_link_options($<${memvane_optimised}:LINKER:-z,relro,-z,now>)
