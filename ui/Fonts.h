// Fonts: the design's fonts for Qt, fontconfig's configuration with the Tahoma files added and,
// where Arial Rounded MT Bold is not installed (it is not free), Comfortaa (fonts-comfortaa)
// standing in as a rounded face.
#pragma once

// Reading the configuration and the font files is a good part of the start and needs no
// display, so StartLoadingFonts does it on a thread of its own while Qt connects to the
// display; UseDesignFonts, called once the application object exists, waits for it and hands
// the configuration to Qt before Qt first needs a font.
void StartLoadingFonts();
void UseDesignFonts();
