# JUCE for the project's libraries, tests, tools and the plug-in.
#
# lumenfold_juce_headers (INTERFACE): the module headers and the one set of
#   module settings every translation unit that includes JUCE must agree on.
#   Libraries link this only, so JUCE's module sources are never compiled into
#   them.
# lumenfold_juce_shared_modules (OBJECT): the modules whose code does not
#   depend on the plug-in client's settings, compiled once per tree for the
#   tests, the tools and the plug-in alike.
# lumenfold_juce (STATIC): every module, for executables that are not the
#   plug-in (tests, tools), with the system libraries they need: the shared
#   objects and this tree's own copy of the modules the plug-in compiles with
#   its settings (LUMENFOLD_JUCE_PLUGIN_MODULES).
# Debian's JUCE comes without its bundled zlib, FLAC, Ogg Vorbis, PNG and JPEG
# code, so those are the system's, through pkg-config.

find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LUMENFOLD_JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    zlib flac vorbis vorbisenc vorbisfile ogg alsa freetype2 fontconfig libpng libjpeg)

set(LUMENFOLD_JUCE_MODULES
    juce_core juce_events juce_data_structures
    juce_audio_basics juce_audio_formats juce_audio_processors juce_audio_devices juce_audio_utils
    juce_graphics juce_gui_basics juce_gui_extra juce_opengl)

# The modules whose code reads the plug-in client's JucePlugin_* settings on
# Linux: juce_gui_basics gives accessibility clients JucePlugin_Name as the
# application's name and leaves out its splash-screen placeholder where
# JucePlugin_Build_Standalone is set; juce_audio_devices names its JACK client
# JucePlugin_Name. The plug-in compiles these two with its own settings. The
# other modules read those settings only for macOS, Windows, iOS, AU, AAX, ARA
# and Unity, all off here, so they compile to the same code with or without
# them and the plug-in links the objects the tests and tools link.
set(LUMENFOLD_JUCE_PLUGIN_MODULES juce_gui_basics juce_audio_devices)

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

# What a program that holds JUCE's modules links besides them.
add_library(lumenfold_juce_system_libs INTERFACE)
target_link_libraries(lumenfold_juce_system_libs INTERFACE PkgConfig::LUMENFOLD_JUCE_SYSTEM_LIBS
    juce::juce_atomic_wrapper Threads::Threads ${CMAKE_DL_LIBS} rt GL)

# lumenfold_juce_module_sources(<out-var> <module>...): the modules' own source
# files, without those of the modules they depend on (linking a module's
# target would bring those along).
function(lumenfold_juce_module_sources out)
    set(result)
    foreach(module IN LISTS ARGN)
        get_target_property(sources juce::${module} INTERFACE_SOURCES)
        list(APPEND result ${sources})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The settings JUCE's own sources are compiled with, in every target that
# compiles some: the plug-in's hidden symbols (a plug-in exports its entry
# points only, so that nothing of its JUCE binds to a host's), and no warnings
# or undefined-behaviour checks, as the code is not ours (the checker would
# stop on the codec readers' shifts of negative samples; the address and thread
# checkers stay on).
function(lumenfold_juce_compile_settings target)
    set_target_properties(${target} PROPERTIES
        C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${target} PRIVATE -w -fno-sanitize=undefined)
endfunction()

# The sanitizer and fuzz builds reuse the optimised build's compiled modules
# (LUMENFOLD_JUCE_LIBRARY, the path of its liblumenfold_juce.a) instead of
# compiling JUCE once more per configuration: the checks are for our code, and
# the compiler instruments only what it compiles, so nothing is lost but time.
set(LUMENFOLD_JUCE_LIBRARY "" CACHE FILEPATH "A liblumenfold_juce.a built with the same settings, to link instead of compiling JUCE")

if(LUMENFOLD_JUCE_LIBRARY)
    add_library(lumenfold_juce STATIC IMPORTED GLOBAL)
    set_target_properties(lumenfold_juce PROPERTIES IMPORTED_LOCATION "${LUMENFOLD_JUCE_LIBRARY}")
else()
    set(shared_modules ${LUMENFOLD_JUCE_MODULES})
    list(REMOVE_ITEM shared_modules ${LUMENFOLD_JUCE_PLUGIN_MODULES})
    lumenfold_juce_module_sources(shared_module_sources ${shared_modules})
    add_library(lumenfold_juce_shared_modules OBJECT ${shared_module_sources})
    target_link_libraries(lumenfold_juce_shared_modules PUBLIC lumenfold_juce_headers)
    lumenfold_juce_compile_settings(lumenfold_juce_shared_modules)

    lumenfold_juce_module_sources(program_module_sources ${LUMENFOLD_JUCE_PLUGIN_MODULES})
    add_library(lumenfold_juce STATIC ${program_module_sources} $<TARGET_OBJECTS:lumenfold_juce_shared_modules>)
    target_link_libraries(lumenfold_juce PRIVATE lumenfold_juce_headers)
    lumenfold_juce_compile_settings(lumenfold_juce)
endif()
target_link_libraries(lumenfold_juce INTERFACE lumenfold_juce_headers lumenfold_juce_system_libs)

# lumenfold_precompile_juce(<target>): the target's files are compiled after
# JUCE's GUI headers, read once per target into a precompiled header instead
# of once per file: reading them is about 4 of the 8 to 15 processor-seconds
# a file of the GUI libraries takes. ccache keeps such files only when told
# that it may leave the header's macros and __TIME__ to the compiler's own
# check of the header (it hashes the precompiled header itself).
function(lumenfold_precompile_juce target)
    target_precompile_headers(${target} PRIVATE <juce_gui_basics/juce_gui_basics.h>)
    lumenfold_cache_with_precompiled_headers(${target})
endfunction()

# lumenfold_cache_with_precompiled_headers(<target>): the compiler launcher
# (ccache) of a target whose files are compiled after a precompiled header.
function(lumenfold_cache_with_precompiled_headers target)
    if(CMAKE_CXX_COMPILER_LAUNCHER)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
endfunction()
