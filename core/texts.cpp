/*
 * Builds the German failure messages that quote run-time text, each returned as a new string.
 */
#include "texts.h"

namespace halvex::texts {

std::u16string NotANumber(std::u16string_view text) {
    std::u16string message;
    // The fixed wording takes 35 code units, so 40 extra let every append fit without
    // reallocating.
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' ist kein g\u00fcltiger Gleitkommawert";
    return message;
}

std::u16string PictureMissing(std::u16string_view file) {
    return u"Bild " + std::u16string(file) + u" fehlt";
}

std::u16string PictureUnreadable(std::u16string_view file, std::u16string_view why) {
    return u"Bild " + std::u16string(file) + u" ist nicht lesbar: " + std::u16string(why);
}

}  // namespace halvex::texts
