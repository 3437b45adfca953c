// Halvex for Windows: the entry. Prepares the application, creates the main calculator window
// and runs the message loop until that window is closed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "Application.h"
#include "Pictures.h"
#include "Unit38.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    TApplication application;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    int exitCode = 1;
    application.Guard([&] {
        LoadFonts();
        TForm38 form;
        // Normal, maximized or minimized as the program was started.
        ShowWindow(form.Handle(), show);
        UpdateWindow(form.Handle());
        exitCode = application.Run();
    });
    CoUninitialize();
    return exitCode;
}
