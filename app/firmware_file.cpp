// The Open Firmware button: the user chooses an update file, whose path must name the
// family ("QNEther_v") and "bin"; the engine reads it whole, once, and the window keeps it
// with its path for the Firmware Update button, which it enables. A file larger than a
// download can carry is refused here, where the user chooses it. After a refusal no file is
// chosen: the window never shows one file while holding another for the download.
#include <QDir>
#include <algorithm>

#include "app/config_dlg.h"
#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/texts.h"

void CConfigDlg::ChooseFirmwareFile() {
  ReadControls(false);  // the port plays no part here: nothing is validated
  const QString path =
      ShowOpenFileDialog(this, {QString::fromLatin1(TEXT_FIRMWARE_FILTER_BINARY.english),
                                QString::fromLatin1(TEXT_FIRMWARE_FILTER_ALL.english)});
  if (path.isEmpty()) return;
  // Shown with the platform's separators (C:\fw\QNEther_v210.bin on Windows); the core takes
  // the path in UTF-8.
  m_firmwarePanel->SetFileName(QDir::toNativeSeparators(path));
  FirmwareFile file;
  if (LoadFirmwareFile(path.toStdString(), &file)) {
    RefuseFirmwareFile();
    return;
  }
  const std::vector<uint8_t>& image = file.image;
  const auto textLength = std::find(image.begin(), image.end(), 0) - image.begin();
  m_strTrace = QString::fromLatin1(TEXT_FIRMWARE_TRACE.english).arg(textLength).arg(image.size());
  m_firmwareFile = std::move(file);
  m_firmwarePanel->EnableUpdate(true);
  UpdateData(false);
}

void CConfigDlg::RefuseFirmwareFile() {
  m_firmwarePanel->SetFileName(QString());
  m_strTrace.clear();
  m_firmwareFile = FirmwareFile();  // released, not only emptied
  m_firmwarePanel->EnableUpdate(false);
  UpdateData(false);
  ShowMessageBox(this, TextFor(TEXT_CANNOT_OPEN_FILE, m_nCodePage), QMessageBox::Critical,
                 QString::fromLatin1(TEXT_FIRMWARE_FILE_REFUSED_CAPTION.english));
}
