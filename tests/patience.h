// How long a window test waits for another program (the X server, the window manager, Wine,
// a settings daemon, the program under test in another process) to start or to answer. A
// busy machine can take a minute where an idle one takes a tenth of a second, so the budget
// is minutes; every wait ends as soon as the state it waits for is there, so an idle run is
// no slower for it.
#pragma once

#include <chrono>

inline constexpr std::chrono::minutes kPatience{4};
inline constexpr int kPatienceMs = int(std::chrono::milliseconds(kPatience).count());
