// The design's fonts that are not free, and the free face that stands in for each where it is
// not installed: one list for every front end (the Linux and Windows windows and the page).
#pragma once

namespace design {

struct StandIn {
    const char* family;   // as the design names it
    const char* standIn;  // a rounded face too, under the SIL Open Font License (fonts-comfortaa)
};

inline constexpr StandIn kStandIns[] = {{"Arial Rounded MT Bold", "Comfortaa"}};

}  // namespace design
