# Messages, the string table, the log and the shared small routines.
target_sources(ov_common PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Prompter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Prompter.h
  ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Messages.h
  ${CMAKE_CURRENT_LIST_DIR}/StringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextRoutines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusAndHelp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Log.h
  ${CMAKE_CURRENT_LIST_DIR}/Hourglass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hourglass.h
  ${CMAKE_CURRENT_LIST_DIR}/EventSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventSound.h
  ${CMAKE_CURRENT_LIST_DIR}/FileDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileDialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/Files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Files.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowRoutines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowRoutines.h
  ${CMAKE_CURRENT_LIST_DIR}/Utilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utilities.h
  ${CMAKE_SOURCE_DIR}/resources/strings/ov_strings.qrc
)

# Record saves with the retry prompt and the engine's error list: only with
# the engine.
if(TARGET ov_engine)
  add_library(ov_common_engine STATIC
    ${CMAKE_CURRENT_LIST_DIR}/EngineMessages.cpp ${CMAKE_CURRENT_LIST_DIR}/EngineMessages.h)
  target_link_libraries(ov_common_engine PUBLIC ov_common ov_engine)
endif()
