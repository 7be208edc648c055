/*
 * Starts the sockets library, runs the main dialog modally, then cleans up; a failed start shows
 * its message and returns 1.
 */
#include "app/config_app.h"

#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/startup/image_plugin_warm_up.h"
#include "app/texts.h"
#include "common/socket_port.h"

int CConfigApp::InitInstance() {
  int error = 0;
  if (!SocketStartup(1, 1, &error)) {
    ShowMessageBox(nullptr, QString::fromUtf8(TEXT_SOCKET_START_FAILED.korean),
                   QMessageBox::Warning);
    return 1;
  }
  {
    const WarmUp imagePlugins = StartImagePluginWarmUp();
    CConfigDlg dialog(nullptr, m_fonts);
    dialog.exec();
  }
  SocketCleanup();
  return 0;
}
