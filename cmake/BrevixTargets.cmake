# Shared pieces of every target that compiles JUCE or the product code.

set(BREVIX_JUCE_DEFINITIONS
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_FLAC=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

set(BREVIX_JUCE_MODULES
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_processors)

# The product sources: everything the deliverables are made of, by folder.
file(GLOB BREVIX_PRODUCT_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/core/*.cpp"
    "${CMAKE_SOURCE_DIR}/widgets/*.cpp"
    "${CMAKE_SOURCE_DIR}/editor/*.cpp"
    "${CMAKE_SOURCE_DIR}/library/*.cpp"
    "${CMAKE_SOURCE_DIR}/variant/*.cpp")

# Parsing JUCE's headers is most of the cost of compiling a product source, and the test build
# compiles every product source four times (two plug-ins, two test libraries): batches of sources
# share one parse. JUCE's module sources stay apart: each is already one batch of its own and sets
# configuration macros before its headers. Source properties belong to a directory, so each
# directory that compiles JUCE modules calls brevix_keep_juce_sources_apart().
option(BREVIX_UNITY_BUILD "Compile the product sources in batches" ON)

function(brevix_keep_juce_sources_apart)
    file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/*.cpp")
    set_source_files_properties(${juce_module_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

    # The one product source that takes the window system's own declarations (and with them the
    # X11 headers, whose macros would break the sources batched after it).
    set_source_files_properties("${CMAKE_SOURCE_DIR}/editor/QueuedWindowEvents.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

    # JUCE's GIF decoder, which builds the X11 dragging-hand cursor, reads two bytes before its own
    # buffer; UBSan's bounds check would end any plug-in that shows that cursor on a display.
    if(BREVIX_SANITIZER STREQUAL "address")
        set_property(SOURCE ${juce_module_sources} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=bounds)
    endif()
endfunction()

brevix_keep_juce_sources_apart()

# Settings that the product code needs wherever it is compiled (plug-in or test library).
function(brevix_configure_product_code target scope control)
    if(control)
        set(control_value 1)
    else()
        set(control_value 0)
    endif()
    target_compile_definitions(${target} ${scope} BREVIX_CONTROL_BUILD=${control_value})
    target_include_directories(${target} ${scope} "${CMAKE_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${BREVIX_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# Link-time optimisation in Release. Left to itself, GCC's link takes its parallel jobs from make's
# job server, where the rest of the build competes for them (or, with the server out of reach, runs
# them one after another): an explicit job count gives the link every core of the machine.
function(brevix_link_time_optimisation target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)

        if(NOT cores GREATER 0)
            set(cores auto)
        endif()

        target_compile_options(${target} PUBLIC $<$<CONFIG:Release>:-flto>)
        target_link_options(${target} PUBLIC $<$<CONFIG:Release>:-flto=${cores}>)
    else()
        target_link_libraries(${target} PUBLIC juce::juce_recommended_lto_flags)
    endif()
endfunction()

function(brevix_add_deliverable target kind)
    brevix_variant_identity(${kind})

    juce_add_plugin(${target}
        PRODUCT_NAME "${BREVIX_PRODUCT_NAME}"
        COMPANY_NAME "Glimmerock"
        PLUGIN_MANUFACTURER_CODE Glmk
        PLUGIN_CODE ${BREVIX_PLUGIN_CODE}
        FORMATS VST
        IS_SYNTH ${BREVIX_IS_SYNTH}
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT TRUE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        VST2_CATEGORY ${BREVIX_VST2_CATEGORY}
        VERSION 1.0.0
        COPY_PLUGIN_AFTER_BUILD FALSE)

    target_sources(${target} PRIVATE ${BREVIX_PRODUCT_SOURCES})
    brevix_configure_product_code(${target} PRIVATE ${BREVIX_IS_CONTROL})
    target_compile_definitions(${target} PUBLIC
        ${BREVIX_JUCE_DEFINITIONS}
        "JucePlugin_PreferredChannelConfigurations={1,1},{2,2}")
    target_link_libraries(${target}
        PRIVATE
            brevix_resources
            ${BREVIX_JUCE_MODULES}
        PUBLIC
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)
    brevix_link_time_optimisation(${target})

    # Hosts look for "<name>.so" in ~/.vst.
    set_target_properties(${target}_VST PROPERTIES PREFIX "")
endfunction()
