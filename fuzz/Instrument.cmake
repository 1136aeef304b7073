# Instruments every target defined after this point for libFuzzer, with
# AddressSanitizer and UndefinedBehaviorSanitizer, so the core libraries are
# covered as well as the fuzz targets. libFuzzer comes with clang only.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MEMVANE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
