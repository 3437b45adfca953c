#include "copied_error_box.h"

#include "texts.h"

namespace halvex {

std::u16string CopiedErrorBox(std::u16string_view title, std::u16string_view message) {
    constexpr std::u16string_view kRule = u"---------------------------\n";
    std::u16string copied;
    copied.reserve(title.size() + message.size() + 4 * kRule.size() + 8);
    copied.append(kRule).append(title).append(u"\n").append(kRule);
    copied.append(message).append(u"\n").append(kRule);
    // Each button's caption is followed by three spaces, as the system writes them.
    copied.append(texts::kOk).append(u"   \n").append(kRule);
    return copied;
}

}  // namespace halvex
