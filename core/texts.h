// Every text the program itself gives the user to read, in one place and in the run-time
// library's language (German): the calculation failures and the failures around them. The
// captions, labels and window titles stand in the window designs.
#pragma once

#include <string>
#include <string_view>

namespace halvex::texts {

// A field text that is not a number, quoted whole.
std::u16string NotANumber(std::u16string_view text);
inline constexpr std::u16string_view kOverflow = u"Gleitkomma\u00fcberlauf";
// A failure that carries no message of its own.
inline constexpr std::u16string_view kUnknownFailure = u"Unbekannter Fehler";
// A picture of the program that is not there, or cannot be decoded (why: the decoder's words).
std::u16string PictureMissing(std::u16string_view file);
std::u16string PictureUnreadable(std::u16string_view file, std::u16string_view why);
// Why, where the decoder gives no words of its own: the picture could not be decoded, not be
// converted to the window's pixels, or found no memory for its pixels.
inline constexpr std::u16string_view kNotDecoded = u"Dekodierung";
inline constexpr std::u16string_view kNotConverted = u"Umwandlung";
inline constexpr std::u16string_view kNoMemory = u"kein Speicher";
inline constexpr std::u16string_view kWindowNotCreated = u"Fenster konnte nicht erzeugt werden";

}  // namespace halvex::texts
