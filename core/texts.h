// Every text the program itself gives the user to read, in one place: the calculation failures
// and the failures around them in the run-time library's language (German), the error box's
// button, and in English what the start says where it cannot go on (the Linux program without
// a display, the page while and where its core does not load). The captions, labels and window
// titles stand in the window designs; the command line's usage stands with it.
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

// The error box's one button (Windows' message box names its own).
inline constexpr std::u16string_view kOk = u"OK";

// The Windows system menu's item that keeps the main window above others; it is checked at start.
inline constexpr std::u16string_view kAlwaysOnTop = u"Always on top";

// The Linux program's one line where no display can be opened or it goes away during the start
// (written from a signal handler too, so a plain array).
inline constexpr char kNoDisplay[] =
    "Halvex: no display could be opened: it needs a running desktop session "
    "(X11 DISPLAY or Wayland WAYLAND_DISPLAY)\n";
// The page's note while its core loads, and where it cannot start (%1: what did not load), with
// the caption of the button that loads it again; UTF-8.
inline constexpr std::string_view kPageLoading = "Loading the calculator\u2026";
inline constexpr std::string_view kPageStartFailed =
    "Halvex could not start (%1). Reload the page to try again.";
inline constexpr std::string_view kPageReload = "Reload";
// Why the page could not start (%1 of kPageStartFailed; here %1 names files or scripts): they did
// not load, they did not run, the host's policy does not let the core compile, or it did not.
inline constexpr std::string_view kPageDidNotLoad = "%1 did not load";
inline constexpr std::string_view kPageDidNotRun = "%1 did not run";
inline constexpr std::string_view kPageMayNotCompile =
    "the host's security policy does not let %1 compile";
inline constexpr std::string_view kPageDidNotCompile = "%1 did not compile";
// What the page's example window says where its picture cannot come yet; UTF-8.
inline constexpr std::string_view kPageExampleOffline =
    "The worked example needs a connection the first time it opens.";

}  // namespace halvex::texts
