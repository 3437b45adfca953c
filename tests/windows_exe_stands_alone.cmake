# Project31.exe imports only DLLs that come with Windows, carries its version, the strings
# Explorer and Task Manager show and its manifest, and is hardened: ASLR with high-entropy
# addresses, DEP, no section both writable and executable, the stack protector and
# _FORTIFY_SOURCE's checks linked in.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND x86_64-w64-mingw32-objdump -p ${PROGRAM}
                OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(system
    COMCTL32.dll
    GDI32.dll
    KERNEL32.dll
    msvcrt.dll
    ole32.dll
    USER32.dll
    UxTheme.dll
    USP10.dll
    WindowsCodecs.dll
    ADVAPI32.dll
    SHELL32.dll
    OLEAUT32.dll
    OLEACC.dll)
foreach(import ${imports})
  string(REPLACE "DLL Name: " "" dll "${import}")
  if(NOT dll IN_LIST system)
    message(FATAL_ERROR "Project31.exe needs ${dll}, which is not part of Windows")
  endif()
endforeach()
execute_process(
  COMMAND x86_64-w64-mingw32-windres --input-format=coff --output-format=rc ${PROGRAM}
  OUTPUT_VARIABLE resources
  ERROR_VARIABLE ignored)
string(REPLACE "." ", " version ${VERSION})
foreach(
  needed
  "FILEVERSION ${version}"
  "PRODUCTVERSION ${version}"
  "VALUE \"FileDescription\", \"Halvex\""
  "VALUE \"ProductName\", \"Halvex\""
  "VALUE \"CompanyName\", \"Halvex developers\""
  "VALUE \"LegalCopyright\", \"Copyright (C) Halvex developers\""
  "VALUE \"OriginalFilename\", \"Project31.exe\""
  "VALUE \"FileVersion\", \"${VERSION}\""
  "VALUE \"ProductVersion\", \"${VERSION}\""
  "Microsoft.Windows.Common-Controls"
  "PerMonitorV2"
  "asInvoker"
  "MAINICON")
  string(FIND "${resources}" "${needed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Project31.exe's resources lack ${needed}")
  endif()
endforeach()

foreach(flag HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
  string(REGEX MATCH "DllCharacteristics[^\n]*\n(\t+[A-Z_]+\n)*\t+${flag}\n" found "${dump}")
  if(NOT found)
    message(FATAL_ERROR "Project31.exe is not marked ${flag}")
  endif()
endforeach()
execute_process(COMMAND x86_64-w64-mingw32-objdump -h ${PROGRAM}
                OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
# A section's flags, on the line under its name: code that is not read-only is writable too.
string(REGEX MATCHALL "\n +[0-9]+ [^ ]+[^\n]*\n[^\n]*" headers "${sections}")
foreach(header ${headers})
  if(header MATCHES "CODE" AND NOT header MATCHES "READONLY")
    message(FATAL_ERROR "Project31.exe has a section both writable and executable:${header}")
  endif()
endforeach()
# The messages of the stack protector's and _FORTIFY_SOURCE's failure handlers.
foreach(check "stack smashing detected" "buffer overflow detected")
  file(
    STRINGS ${PROGRAM} found
    REGEX "${check}"
    LIMIT_COUNT 1)
  if(NOT found)
    message(FATAL_ERROR "Project31.exe lacks the check that says '${check}'")
  endif()
endforeach()
