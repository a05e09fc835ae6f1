# Installs the build under PREFIX, then starts the installed driver there, away from the source tree and
# without --content: it must load the installed content and answer.
#   cmake -DBUILD_DIR=build -DPREFIX=/tmp/x -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

foreach(f bin/ringcraft-cli share/ringcraft/content/scene.json share/ringcraft/content/roster.json
          share/ringcraft/content/languages/lang_en.txt share/ringcraft/content/languages/lang_ru.txt)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The desktop game, its entry and its icon come with the desktop build.
if(EXISTS ${BUILD_DIR}/src/app/ringcraft)
  foreach(f bin/ringcraft share/applications/ringcraft.desktop share/icons/hicolor/scalable/apps/ringcraft.svg)
    if(NOT EXISTS ${PREFIX}/${f})
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
endif()

file(WRITE ${PREFIX}/commands.jsonl "{\"cmd\":\"advance\",\"seconds\":10}\n{\"cmd\":\"look\"}\n{\"cmd\":\"quit\"}\n")
execute_process(COMMAND ${PREFIX}/bin/ringcraft-cli --data-dir ${PREFIX}/data --clock 2027-01-04T10:00:00
  INPUT_FILE ${PREFIX}/commands.jsonl WORKING_DIRECTORY ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed ringcraft-cli ended with ${rc}: ${err}")
endif()
if(NOT out MATCHES "\"screens\":\\[[^]]*\"startScreen\"")
  message(FATAL_ERROR "the installed ringcraft-cli did not reach the start screen:\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
