# AddressSanitizer + UndefinedBehaviorSanitizer build, shared by the unit tests and the fuzzers.
# Every object also gets libFuzzer's coverage instrumentation (fuzzer-no-link), so the fuzz targets
# reuse the same shared code; only the fuzz programs link libFuzzer's driver (-fsanitize=fuzzer).
option (VEXOLOT_SANITIZE "Build everything with AddressSanitizer, UBSan and fuzzer coverage" OFF)

if (VEXOLOT_SANITIZE)
    if (NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message (FATAL_ERROR "VEXOLOT_SANITIZE needs clang (configure with CC=clang CXX=clang++)")
    endif()
    set (VEXOLOT_SANITIZER_FLAGS
         -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    # Set before any target exists so that every target, JUCE's shared code included, gets them.
    add_compile_options (${VEXOLOT_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
    add_link_options (${VEXOLOT_SANITIZER_FLAGS})
endif()
