# Whether building the program's target alone makes the files it expects
# beside it: the English language file and one file for every example
# drawing. Asks ninja for every command that building the target runs, so
# it costs no build; a file counts as made when one of them names it.
# Run with -DNINJA=... -DBUILD_DIR=... -DSOURCE_DIR=... -DTARGET=...
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${NINJA} -C ${BUILD_DIR} -t commands ${TARGET}
  OUTPUT_VARIABLE commands
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja could not list the commands of ${TARGET}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" ";" words "${commands}")
set(named)
foreach(word IN LISTS words)
  cmake_path(ABSOLUTE_PATH word BASE_DIRECTORY ${BUILD_DIR} NORMALIZE OUTPUT_VARIABLE word)
  list(APPEND named ${word})
endforeach()

set(expected ${BUILD_DIR}/Lang/English.lng)
file(GLOB icons ${SOURCE_DIR}/examples/icons/*.txt)
file(GLOB cursors ${SOURCE_DIR}/examples/cursors/*.txt)
foreach(drawing IN LISTS icons)
  get_filename_component(name ${drawing} NAME_WE)
  list(APPEND expected ${BUILD_DIR}/icon/${name}.ico)
endforeach()
foreach(drawing IN LISTS cursors)
  get_filename_component(name ${drawing} NAME_WE)
  list(APPEND expected ${BUILD_DIR}/curseur/${name}.cur)
endforeach()
if(NOT icons OR NOT cursors)
  message(FATAL_ERROR "no example drawings found under ${SOURCE_DIR}/examples")
endif()

set(missing)
foreach(file IN LISTS expected)
  cmake_path(NORMAL_PATH file)
  string(FIND "${commands}" "${file}" at) # a path with blanks is no one word
  if(NOT file IN_LIST named AND at LESS 0)
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "building ${TARGET} alone does not make:\n  ${missing}")
endif()
