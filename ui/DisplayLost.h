// The display lost while the program starts: whatever Qt or Xlib make of it (a fatal message,
// an I/O error, a crash inside the X11 plugin), it ends in one line and status 1.
#pragma once

// From the start until the main window's first frame: holds Qt's messages back and turns every
// way a start can end for want of a display into the one line. Call before QApplication.
void WatchForLostDisplay();

// The first frame is on screen: passes on the held messages and lets Qt and Xlib report as
// they would.
void StopWatchingForLostDisplay();
