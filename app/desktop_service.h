// The one seam through which the window hands an address to the desktop (a web page to the
// default browser), so that tests can capture it instead of opening it. User-interface
// thread only.
#pragma once

#include <QUrl>
#include <functional>

// Asks the desktop to open `url` (QDesktopServices); false when nothing could open it.
bool OpenUrlOnDesktop(const QUrl& url);

// Replaces the desktop by `handler` (for tests), whose answer is returned; an empty handler
// restores the desktop.
void SetOpenUrlHandler(std::function<bool(const QUrl&)> handler);
