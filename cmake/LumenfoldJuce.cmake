# JUCE for the project's libraries, tests and tools.
#
# lumenfold_juce_headers (INTERFACE): the module headers and the one set of
#   module settings every translation unit that includes JUCE must agree on.
#   Libraries link this only, so JUCE's module sources are never compiled into
#   them (the plug-in compiles its own copy with its wrapper settings).
# lumenfold_juce (STATIC): the modules compiled once, for executables that are
#   not the plug-in (tests, tools), with the system libraries they need.
#   Debian's JUCE comes without its bundled zlib, FLAC, Ogg Vorbis, PNG and
#   JPEG code, so those are the system's, through pkg-config.

find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LUMENFOLD_JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    zlib flac vorbis vorbisenc vorbisfile ogg alsa freetype2 fontconfig libpng libjpeg)

set(LUMENFOLD_JUCE_MODULES
    juce_core juce_events juce_data_structures
    juce_audio_basics juce_audio_formats juce_audio_processors juce_audio_devices juce_audio_utils
    juce_graphics juce_gui_basics juce_gui_extra juce_opengl)

set(LUMENFOLD_JUCE_SETTINGS
    JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0 JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_REPORT_APP_USAGE=0
    JUCE_USE_FLAC=1 JUCE_USE_OGGVORBIS=1 JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1 JUCE_USE_XRANDR=1 JUCE_USE_XINERAMA=1
    JUCE_MODAL_LOOPS_PERMITTED=0 JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

add_library(lumenfold_juce_headers INTERFACE)
target_compile_definitions(lumenfold_juce_headers INTERFACE ${LUMENFOLD_JUCE_SETTINGS} JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
foreach(module IN LISTS LUMENFOLD_JUCE_MODULES)
    target_compile_definitions(lumenfold_juce_headers INTERFACE
        "$<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>")
    target_include_directories(lumenfold_juce_headers SYSTEM INTERFACE
        "$<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>")
endforeach()

# The sanitizer and fuzz builds reuse the optimised build's compiled modules
# (LUMENFOLD_JUCE_LIBRARY, the path of its liblumenfold_juce.a) instead of
# compiling JUCE once more per configuration: the checks are for our code, and
# the compiler instruments only what it compiles, so nothing is lost but time.
set(LUMENFOLD_JUCE_LIBRARY "" CACHE FILEPATH "A liblumenfold_juce.a built with the same settings, to link instead of compiling JUCE")

if(LUMENFOLD_JUCE_LIBRARY)
    add_library(lumenfold_juce STATIC IMPORTED GLOBAL)
    set_target_properties(lumenfold_juce PROPERTIES IMPORTED_LOCATION "${LUMENFOLD_JUCE_LIBRARY}")
else()
    add_library(lumenfold_juce STATIC)
    foreach(module IN LISTS LUMENFOLD_JUCE_MODULES)
        target_link_libraries(lumenfold_juce PRIVATE juce::${module})
    endforeach()
    target_compile_definitions(lumenfold_juce PRIVATE ${LUMENFOLD_JUCE_SETTINGS} JUCE_STANDALONE_APPLICATION=1)
    # Not our code: its warnings are not ours to fix, and the undefined-behaviour
    # checker would stop on the codec readers' shifts of negative samples. The
    # address and thread checkers stay on.
    target_compile_options(lumenfold_juce PRIVATE -w -fno-sanitize=undefined)
endif()
target_link_libraries(lumenfold_juce INTERFACE lumenfold_juce_headers PkgConfig::LUMENFOLD_JUCE_SYSTEM_LIBS
    Threads::Threads ${CMAKE_DL_LIBS} GL)
