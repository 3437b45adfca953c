# Reads tools/font-files: each NAME=path line becomes the variable HALVEX_FONT_NAME.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/font-files font_lines REGEX "^[A-Z_]+=")
foreach(line ${font_lines})
  string(REGEX MATCH "^([A-Z_]+)=(.*)$" matched "${line}")
  set(HALVEX_FONT_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
