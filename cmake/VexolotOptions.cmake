# Compiler warnings for the project's own code.
set (VEXOLOT_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)
add_library (vexolot_warnings INTERFACE)
target_compile_options (vexolot_warnings INTERFACE $<$<CXX_COMPILER_ID:GNU,Clang>:${VEXOLOT_WARNING_FLAGS}>)

# JUCE configuration shared by every target that compiles JUCE code.
add_library (vexolot_juce_options INTERFACE)
target_compile_definitions (vexolot_juce_options INTERFACE
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Gives a target the include paths and definitions that the shared-code target compiles JUCE with,
# without compiling any module source into it.
function (vexolot_use_juce_headers_of target shared_code_target)
    target_include_directories (${target} PRIVATE
        $<TARGET_PROPERTY:${shared_code_target},INCLUDE_DIRECTORIES>)
    target_compile_definitions (${target} PRIVATE
        $<TARGET_PROPERTY:${shared_code_target},COMPILE_DEFINITIONS>)
endfunction()
