// Where the design's fonts come from on Debian, for the Qt front end and the picture generator.
#pragma once

// Tahoma, from fonts-wine: installed outside fontconfig's folders, so registered by hand.
// (The paths: tools/font-files.)
inline constexpr const char* kTahomaFiles[] = {HALVEX_FONT_TAHOMA, HALVEX_FONT_TAHOMA_BOLD};
