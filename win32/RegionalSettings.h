// Keeps the process-wide number format in step with the user's regional settings: the decimal
// separator (LOCALE_SDECIMAL) at start, and again whenever Windows says it may have changed.
#pragma once

#include <windows.h>

// Takes the decimal separator of the user's regional settings into FormatSettings.
void TakeRegionalSettings();

// Takes them again when a message to the main window announces a change: the settings-change
// broadcast for the regional settings ("intl"), or a re-created taskbar.
void FollowRegionalSettings(UINT message, LPARAM lParam);
