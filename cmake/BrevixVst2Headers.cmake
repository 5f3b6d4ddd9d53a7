# VST2 headers come from the FST package. The plug-ins use them as installed; hosts get a copy
# whose VstSpeakerArrangement has a sized speaker array, because JUCE's host code writes eight
# speakers into it (the layout of the struct is the same).

set(BREVIX_FST_DIR "/usr/include/pluginterfaces/fst")
if(NOT EXISTS "${BREVIX_FST_DIR}/fst.h")
    message(FATAL_ERROR "FST headers not found in ${BREVIX_FST_DIR}: install the Debian package fst-dev")
endif()

if(EXISTS "/usr/include/pluginterfaces/vst2.x/aeffect.h")
    set(BREVIX_VST2_SDK_PATH "/usr/include")
else()
    # No vst2.x alternative on this machine: a shim folder that forwards to FST.
    set(BREVIX_VST2_SDK_PATH "${CMAKE_BINARY_DIR}/vst2-shim")
    foreach(header aeffect.h aeffectx.h)
        file(WRITE "${BREVIX_VST2_SDK_PATH}/pluginterfaces/vst2.x/${header}"
             "#pragma once\n#include <pluginterfaces/fst/${header}>\n")
    endforeach()
endif()

juce_set_vst2_sdk_path("${BREVIX_VST2_SDK_PATH}")

# Host copy with speakers[8], and with the 48 reserved bytes after a pin's short label: a plug-in
# writes the short label's terminating zero just past its eight characters.
set(BREVIX_HOST_VST2_DIR "${CMAKE_BINARY_DIR}/fst-host")
file(READ "${BREVIX_FST_DIR}/fst.h" _brevix_fst_text)
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];"
       _brevix_fst_host_text "${_brevix_fst_text}")
if(_brevix_fst_host_text STREQUAL _brevix_fst_text)
    message(FATAL_ERROR "Unexpected fst.h: the unsized speaker array was not found")
endif()
set(_brevix_fst_sized_text "${_brevix_fst_host_text}")
string(REPLACE "char shortLabel[8];\n} FST_UNKNOWN(t_fstPinProperties);"
       "char shortLabel[8];\n  char future[48];\n} FST_UNKNOWN(t_fstPinProperties);"
       _brevix_fst_host_text "${_brevix_fst_sized_text}")
if(_brevix_fst_host_text STREQUAL _brevix_fst_sized_text)
    message(FATAL_ERROR "Unexpected fst.h: the pin properties were not found")
endif()
file(WRITE "${BREVIX_HOST_VST2_DIR}/pluginterfaces/vst2.x/fst.h" "${_brevix_fst_host_text}")
foreach(header aeffect.h aeffectx.h)
    file(READ "${BREVIX_FST_DIR}/${header}" _brevix_header_text)
    file(WRITE "${BREVIX_HOST_VST2_DIR}/pluginterfaces/vst2.x/${header}" "${_brevix_header_text}")
endforeach()
