// The Open Firmware button: the user chooses an update file, whose path must name the
// family ("QNEther_v") and "bin"; it is read whole, once, and kept with its path for the
// Firmware Update button, which it enables. A file larger than a download can carry is
// refused here, where the user chooses it. After a refusal no file is chosen: the window
// never shows one file while holding another for the download.
#include <QDir>
#include <QFile>
#include <algorithm>

#include "app/config_dlg.h"
#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/texts.h"
#include "tcp/download_header.h"
#include "tcp/firmware_download.h"
#include "tcp/texts.h"

namespace {

// The whole file in one read; false when it cannot be read, is not a plain file, or holds
// more than FILE_BODY_MAX bytes.
bool ReadFirmwareImage(const QString& path, std::vector<uint8_t>* image) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.isSequential()) return false;
  const qint64 length = file.size();
  if (length > static_cast<qint64>(FILE_BODY_MAX)) return false;
  image->resize(static_cast<size_t>(length));
  return file.read(reinterpret_cast<char*>(image->data()), length) == length;
}

}  // namespace

void CConfigDlg::ChooseFirmwareFile() {
  ReadControls(false);  // the port plays no part here: nothing is validated
  const QString path =
      ShowOpenFileDialog(this, {QString::fromLatin1(TEXT_FIRMWARE_FILTER_BINARY.english),
                                QString::fromLatin1(TEXT_FIRMWARE_FILTER_ALL.english)});
  if (path.isEmpty()) return;
  // Shown with the platform's separators (C:\fw\QNEther_v210.bin on Windows); the core takes
  // the path in UTF-8.
  m_strFirmwareFile = QDir::toNativeSeparators(path);
  const std::string utf8Path = path.toStdString();
  if (!IsFirmwareFileName(utf8Path)) {
    RefuseFirmwareFile();
    return;
  }
  UpdateData(false);
  ReadControls(false);
  std::vector<uint8_t> image;
  if (!ReadFirmwareImage(path, &image)) {
    RefuseFirmwareFile();
    return;
  }
  const auto textLength = std::find(image.begin(), image.end(), 0) - image.begin();
  m_strTrace = QString::fromLatin1(TEXT_FIRMWARE_TRACE.english).arg(textLength).arg(image.size());
  m_fileImage = std::move(image);
  m_szFilePath = utf8Path;
  m_btnFirmwareUpdate->setEnabled(true);
  UpdateData(false);
}

void CConfigDlg::RefuseFirmwareFile() {
  m_strFirmwareFile.clear();
  m_strTrace.clear();
  m_fileImage = std::vector<uint8_t>();  // released, not only emptied
  m_szFilePath.clear();
  m_btnFirmwareUpdate->setEnabled(false);
  UpdateData(false);
  ShowMessageBox(this, TextFor(TEXT_CANNOT_OPEN_FILE, m_nCodePage), QMessageBox::Critical,
                 QString::fromLatin1(TEXT_FIRMWARE_FILE_REFUSED_CAPTION.english));
}
