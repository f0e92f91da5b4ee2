# Rebuilds the bundle's resource archive "Caches.zip" from the files of this folder (all but
# this script), each at the archive's top level under its own name:
#   cmake -P bundle/caches/MakeArchive.cmake
file(GLOB files RELATIVE "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_CURRENT_LIST_DIR}/*")
list(REMOVE_ITEM files MakeArchive.cmake)
list(SORT files)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${CMAKE_CURRENT_LIST_DIR}/../Caches.zip" --format=zip --mtime=2020-01-01 ${files}
                WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot write Caches.zip")
endif()
