// Where the design's fonts come from on Debian, for the Qt front end and the picture generator.
#pragma once

// Tahoma, from fonts-wine: installed outside fontconfig's folders, so registered by hand.
inline constexpr const char* kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                               "/usr/share/wine/fonts/tahomabd.ttf"};
