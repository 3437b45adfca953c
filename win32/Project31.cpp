// The entry: the application object, the main window, the event loop until it is closed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "Application.h"
#include "FocusMark.h"
#include "Fonts.h"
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
        exitCode = application.Run(FocusMark::FocusMoved);
    });
    CoUninitialize();
    return exitCode;
}
