# Project31.exe imports only DLLs that come with Windows, and carries its version and manifest.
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
foreach(needed "FILEVERSION ${version}" "PRODUCTVERSION ${version}"
               "Microsoft.Windows.Common-Controls" "PerMonitorV2" "asInvoker" "MAINICON")
  string(FIND "${resources}" "${needed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Project31.exe's resources lack ${needed}")
  endif()
endforeach()
