// The error box: stop icon, the message as plain text, one OK button, modal for the program.
// Unlike a plain message box it keeps a very long message (a pasted field text) inside the
// screen, scrolling it; to assistive technology it is an alert whose text is the message.
#pragma once

#include <QString>

class QWidget;

// Lets assistive technology see every error box as an alert; once, at start.
void InstallErrorBoxAccessibility();

// Shows the box owned by `owner` (null for none) and returns once it is closed.
void ShowErrorBox(QWidget* owner, const QString& title, const QString& text);

// How many times error boxes have laid out their messages since the program started: once a
// box, for a long paste takes a while to lay out (counted, so that it can be checked).
int ErrorBoxMessagesLaidOut();
