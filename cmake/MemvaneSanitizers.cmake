# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build.
if(MEMVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # The instrumentation makes GCC's maybe-uninitialized analysis report
    # false positives (GCC's manual says so under -fsanitize), for example
    # inside libstdc++'s <regex> in GCC 12. The other builds keep the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(memvane_warnings INTERFACE -Wno-maybe-uninitialized)
    endif()
endif()
