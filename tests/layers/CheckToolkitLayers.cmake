# Checks that each layer of the class library includes only itself and the layers below it:
# the linker catches a call upwards, but not an inline function or a type taken from above.
# Also that D-Bus stays in the accessibility layer: the controls and widgets describe
# themselves to it and know nothing of any bus.
#
#   cmake -DTOOLKIT_DIR=... -P CheckToolkitLayers.cmake
set(LAYERS core graphics display controls widgets accessibility)
set(FAULTS "")
set(BELOW "")
foreach(LAYER ${LAYERS})
  list(APPEND BELOW ${LAYER})
  file(GLOB_RECURSE FILES "${TOOLKIT_DIR}/${LAYER}/*.h" "${TOOLKIT_DIR}/${LAYER}/*.cpp")
  foreach(FILE ${FILES})
    file(RELATIVE_PATH NAME "${TOOLKIT_DIR}" "${FILE}")
    file(STRINGS "${FILE}" INCLUDES REGEX "^#include \"toolkit/[a-z0-9_]+/")
    foreach(LINE ${INCLUDES})
      string(REGEX REPLACE "^#include \"toolkit/([a-z0-9_]+)/.*" "\\1" USED "${LINE}")
      list(FIND BELOW ${USED} AT)
      if(AT EQUAL -1)
        string(APPEND FAULTS "\n  ${NAME}: ${LINE}")
      endif()
    endforeach()
    if(NOT LAYER STREQUAL "accessibility")
      file(STRINGS "${FILE}" BUS REGEX "^#include [<\"](systemd/|dbus/)")
      foreach(LINE ${BUS})
        string(APPEND FAULTS "\n  ${NAME}: ${LINE} (D-Bus belongs to the accessibility layer)")
      endforeach()
    endif()
  endforeach()
endforeach()
if(FAULTS)
  message(FATAL_ERROR "includes from a higher layer of the class library:${FAULTS}")
endif()
