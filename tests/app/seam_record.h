// What the window's message boxes said and which web pages it opened while a test ran:
// Start answers both seams (a web page always opens), Stop hands them back to the program.
// User-interface thread only.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include "app/desktop_service.h"
#include "app/message_box.h"

struct SeamRecord {
  QStringList messages;  // each message box's text, in order
  QList<QUrl> opened;    // each web page handed to the desktop, in order

  // Empties the record and answers the seams from now on.
  void Start() {
    messages.clear();
    opened.clear();
    SetMessageBoxHandler([this](const MessageRequest& request) { messages << request.text; });
    SetOpenUrlHandler([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }

  static void Stop() {
    SetMessageBoxHandler(nullptr);
    SetOpenUrlHandler(nullptr);
  }
};
