// Where the windows' design fonts come from on Debian.
#pragma once

// Tahoma, from fonts-wine: installed outside fontconfig's folders, so registered by hand.
inline constexpr const char* kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                               "/usr/share/wine/fonts/tahomabd.ttf"};
