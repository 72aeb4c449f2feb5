# Writes the LV2 bundle's description (manifest.ttl, dsp.ttl, ui.ttl) again,
# from the bundle as it ships. JUCE's LV2 helper writes it by running the
# plug-in as soon as it is linked: before the factory presets are copied into
# the bundle, and with the builder's own presets and preferences, whose
# default preset would become the parameters' defaults. Here the helper runs
# in an empty home of its own with the bundle's resources, so the manifest
# lists the factory presets as the host's presets and the defaults are the
# product's, whoever builds it.
#
# Then the finisher gives each parameter its unit and the release its LV2
# version, and takes out the empty author e-mail address JUCE writes (see
# plugin/Lv2Description.h).
#
# cmake -D helper=<juce_lv2_helper> -D library=<Lumenfold.so in its bundle>
#       -D home=<scratch folder> -D finisher=<lumenfold_finish_lv2_description>
#       -D version=<major.minor.patch> -P WriteLv2Description.cmake

get_filename_component(bundle "${library}" DIRECTORY)
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env
        "HOME=${home}" "XDG_DATA_HOME=${home}/share" "XDG_CONFIG_HOME=${home}/config"
        "TARNWICK_SUPPORT_DIR=${home}/support" "TARNWICK_PREFS_DIR=${home}/prefs"
        "LUMENFOLD_RESOURCES_DIR=${bundle}/Resources"
        "${helper}" "${library}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The LV2 helper could not write the description of ${bundle} (${result})")
endif()

execute_process(COMMAND "${finisher}" "${bundle}/dsp.ttl" "${version}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The description of ${bundle} could not be finished (${result})")
endif()
