# embed_resources(<target> <name>=<file> ...)
#
# Compiles files into a program so that it reads nothing from disk at run time. Each file is
# turned, at build time, into a byte array in a generated C++ source that is added to <target>,
# together with the definition of FindResource() declared in toolkit/core/Resources.h. <file>
# is relative to the calling CMakeLists.txt; <name> is what FindResource() is asked for.
#
# A target may be given resources by several calls, all from the directory that made the first
# one; the source is generated once, when that directory has been read. The target is rebuilt
# when any of its files changes.

set_property(GLOBAL PROPERTY SETUP_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesScript.cmake")

function(embed_resources TARGET)
  if(NOT TARGET ${TARGET})
    message(FATAL_ERROR "embed_resources: there is no target called '${TARGET}'")
  endif()
  if(NOT ARGN)
    message(FATAL_ERROR "embed_resources(${TARGET}): give at least one <name>=<file>")
  endif()
  get_target_property(OWNER_DIR ${TARGET} SETUP_EMBED_DIR)
  if(OWNER_DIR AND NOT OWNER_DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "embed_resources(${TARGET}): every call for one target must come from "
                        "one directory; the first came from ${OWNER_DIR}")
  endif()
  get_target_property(KNOWN ${TARGET} SETUP_EMBED_NAMES)
  if(NOT KNOWN)
    set(KNOWN "")
  endif()
  foreach(ITEM IN LISTS ARGN)
    if(NOT ITEM MATCHES "^([A-Za-z0-9_./-]+)=(.+)$")
      message(FATAL_ERROR "embed_resources(${TARGET}): '${ITEM}' is not <name>=<file>; "
                          "names use letters, digits and _ . / - only")
    endif()
    set(NAME "${CMAKE_MATCH_1}")
    get_filename_component(FILE "${CMAKE_MATCH_2}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${FILE}" OR IS_DIRECTORY "${FILE}")
      message(FATAL_ERROR "embed_resources(${TARGET}): resource '${NAME}': no file ${FILE}")
    endif()
    if(NAME IN_LIST KNOWN)
      message(FATAL_ERROR "embed_resources(${TARGET}): resource '${NAME}' is given twice")
    endif()
    list(APPEND KNOWN "${NAME}")
    set_property(TARGET ${TARGET} APPEND PROPERTY SETUP_EMBED_NAMES "${NAME}")
    set_property(TARGET ${TARGET} APPEND PROPERTY SETUP_EMBED_FILES "${FILE}")
  endforeach()
  if(NOT OWNER_DIR)
    set_property(TARGET ${TARGET} PROPERTY SETUP_EMBED_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    # A deferred call reads its arguments when it runs; EVAL fixes the target's name now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _setup_embed_generate [[${TARGET}]])")
  endif()
endfunction()

# Runs once per target after its directory is read, when every resource of it is known.
function(_setup_embed_generate TARGET)
  get_property(SCRIPT GLOBAL PROPERTY SETUP_EMBED_SCRIPT)
  get_target_property(NAMES ${TARGET} SETUP_EMBED_NAMES)
  get_target_property(FILES ${TARGET} SETUP_EMBED_FILES)
  set(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.cpp")
  set(MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.txt")
  # One "name=file" a line; file(GENERATE) leaves it untouched when nothing changed.
  set(LINES "")
  foreach(NAME FILE IN ZIP_LISTS NAMES FILES)
    string(APPEND LINES "${NAME}=${FILE}\n")
  endforeach()
  file(GENERATE OUTPUT "${MANIFEST}" CONTENT "${LINES}")
  add_custom_command(
    OUTPUT "${OUTPUT}"
    COMMAND "${CMAKE_COMMAND}" -DMANIFEST=${MANIFEST} -DOUTPUT=${OUTPUT} -P "${SCRIPT}"
    DEPENDS ${FILES} "${MANIFEST}" "${SCRIPT}"
    COMMENT "Compiling resources into ${TARGET}"
    VERBATIM)
  target_sources(${TARGET} PRIVATE "${OUTPUT}")
endfunction()
