# Settings file, window memory and grid memory.
target_sources(ov_common PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.h
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp ${CMAKE_CURRENT_LIST_DIR}/Settings.h
  ${CMAKE_CURRENT_LIST_DIR}/DefaultSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenUnits.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenUnits.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowMemory.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowMemory.h
  ${CMAKE_CURRENT_LIST_DIR}/OpenWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/OpenWindows.h
  ${CMAKE_CURRENT_LIST_DIR}/GridMemory.cpp ${CMAKE_CURRENT_LIST_DIR}/GridMemory.h
)
