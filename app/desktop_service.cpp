/*
 * Routes URL opening through one process-wide replaceable handler, falling back to
 * QDesktopServices when none is set.
 */
#include "app/desktop_service.h"

#include <QDesktopServices>

namespace {

// A function-local static, so the slot exists on first use.
std::function<bool(const QUrl&)>& Handler() {
  static std::function<bool(const QUrl&)> handler;
  return handler;
}

}  // namespace

bool OpenUrlOnDesktop(const QUrl& url) {
  if (Handler()) return Handler()(url);
  return QDesktopServices::openUrl(url);
}

void SetOpenUrlHandler(std::function<bool(const QUrl&)> handler) { Handler() = std::move(handler); }
