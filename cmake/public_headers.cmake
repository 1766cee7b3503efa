# Writes the toolkit's headers as they are installed, into OUTPUT_DIR/vorlak/FAMILY/NAME.h,
# from the table TABLE_FILE (one "FAMILY|TREE_PATH" a line, written by
# VorlakPackage.cmake from VORLAK_PUBLIC_HEADERS):
# - each quoted include of another header of the table, by its tree path
#   ("ground/state/input.h") or relative to the including header ("picking.h"),
#   becomes <vorlak/FAMILY/NAME.h>; a quoted include of any other header stops
#   the build, since the installed header could not find it;
# - the key codes of ground/state/key_codes.h get the prefix VORLAK_ (VORLAK_KEY_ESCAPE),
#   so that they cannot meet the KEY_* macros of <linux/input.h>; the tree's own
#   code keeps the short names, which have the same values.
# Files are rewritten only when their text changes; headers that left the table go.
# Usage: cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DTABLE_FILE=... [-DSTAMP=...] -P public_headers.cmake
cmake_minimum_required(VERSION 3.16)

file(STRINGS ${TABLE_FILE} entries)
set(treePaths)
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 family)
  list(GET fields 1 treePath)
  get_filename_component(name ${treePath} NAME)
  set(installedPath_${treePath} vorlak/${family}/${name})
  list(APPEND treePaths ${treePath})
endforeach()

file(STRINGS ${SOURCE_DIR}/ground/state/key_codes.h keyLines REGEX "^constexpr int32_t KEY_[A-Z0-9_]+ =")
set(keyNames)
foreach(line IN LISTS keyLines)
  string(REGEX MATCH "KEY_[A-Z0-9_]+" keyName "${line}")
  list(APPEND keyNames ${keyName})
endforeach()
if(NOT keyNames)
  message(FATAL_ERROR "no key codes found in ${SOURCE_DIR}/ground/state/key_codes.h")
endif()

set(written)
foreach(treePath IN LISTS treePaths)
  set(source ${SOURCE_DIR}/${treePath})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "public header ${treePath} (VORLAK_PUBLIC_HEADERS in cmake/VorlakPackage.cmake) does not exist")
  endif()
  get_filename_component(sourceFolder ${source} DIRECTORY)
  file(READ ${source} text)
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${include}")
    get_filename_component(relative ${sourceFolder}/${included} ABSOLUTE)
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${relative})
    if(DEFINED installedPath_${included})
      set(target ${installedPath_${included}})
    elseif(DEFINED installedPath_${relative})
      set(target ${installedPath_${relative}})
    else()
      message(FATAL_ERROR "${treePath} includes \"${included}\", which is not installed: an installed header "
        "may include only the toolkit's other public headers (VORLAK_PUBLIC_HEADERS in cmake/VorlakPackage.cmake) "
        "and system headers")
    endif()
    string(REPLACE "${include}" "#include <${target}>" text "${text}")
  endforeach()
  if(text MATCHES "KEY_")
    # Twice, since one match takes the character before the next name.
    set(text "\n${text}")
    foreach(keyName IN LISTS keyNames)
      foreach(pass 1 2)
        string(REGEX REPLACE "([^A-Za-z0-9_])${keyName}([^A-Za-z0-9_])" "\\1VORLAK_${keyName}\\2" text "${text}")
      endforeach()
    endforeach()
    string(SUBSTRING "${text}" 1 -1 text)
  endif()
  set(output ${OUTPUT_DIR}/${installedPath_${treePath}})
  set(old "")
  if(EXISTS ${output})
    file(READ ${output} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${output} "${text}")
  endif()
  list(APPEND written ${output})
endforeach()

file(GLOB_RECURSE present ${OUTPUT_DIR}/vorlak/*)
foreach(file IN LISTS present)
  list(FIND written ${file} at)
  if(at EQUAL -1)
    file(REMOVE ${file})
  endif()
endforeach()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
