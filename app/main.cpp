// netvora: the window for finding printer interfaces and setting them up.
#include <QApplication>

#include "app/config_app.h"
#include "app/startup/font_config_warm_up.h"

int main(int argc, char** argv) {
  // Beside the application object's construction and the window's first controls, which need
  // no font.
  WarmUp fontConfig = StartFontConfigWarmUp();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("netvora"));
  CConfigApp app(&fontConfig);
  return app.InitInstance();
}
