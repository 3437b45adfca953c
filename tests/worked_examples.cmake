# worked_examples.txt as C++ initialisers for worked_examples.h, written at configure time (so
# that every build, native or cross, has them).
function(halvex_worked_examples source output)
  set_property(
    DIRECTORY
    APPEND
    PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} lines REGEX "^[^#]")
  set(text "// Generated from worked_examples.txt: change that file, not this one.\n")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" parts "${line}")
    list(POP_FRONT parts button)
    list(POP_BACK parts result)
    set(typed "")
    foreach(part IN LISTS parts)
      string(REGEX REPLACE "^([^=]+)=(.*)$" "{\"\\1\", u\"\\2\"}" part "${part}")
      list(APPEND typed "${part}")
    endforeach()
    list(JOIN typed ", " typed)
    string(REGEX REPLACE "^([^=]+)=(.*)$" "{\"\\1\", u\"\\2\"}" result "${result}")
    string(APPEND text "{\"${button}\", {${typed}}, ${result}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()
