// The Firmware Update button: the file chosen with Open Firmware goes to TCP port 26600 of
// the address in the F/W Update group's own IP field; a printer that accepts it is
// announced in the status dialog, one that refuses it in a message.
#include <algorithm>

#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/progress_dlg.h"
#include "app/texts.h"
#include "common/clock.h"
#include "engine/firmware.h"
#include "tcp/texts.h"

void CConfigDlg::DownloadFirmware() {
  ReadControls(false);  // the port plays no part here: nothing is validated
  std::string address;
  if (!ReadPrinterAddress(m_ipFirmware, &address)) return;
  const unsigned seed = MillisecondClock();
  const Outcome outcome = RunOperation([&] {
    return ::DownloadFirmware(address, m_fileImage, m_szFilePath, seed, nullptr, nullptr);
  });
  if (ShowConnectionFailure(outcome, address)) return;
  // The trace: the image read as text, up to its first zero byte.
  const auto text = std::find(m_fileImage.begin(), m_fileImage.end(), 0);
  m_strTrace = QString::fromLatin1(reinterpret_cast<const char*>(m_fileImage.data()),
                                   static_cast<int>(text - m_fileImage.begin())) +
               QLatin1Char('\n');
  switch (outcome.kind) {
    case OutcomeKind::kStored:
      RunModalStatus(MODE_FIRMWARE_DONE);
      break;
    case OutcomeKind::kRefused:
    case OutcomeKind::kFailed:  // the printer cannot hold an image it did not get whole
      ShowMessageBox(this, TextFor(TEXT_DOWNLOAD_REFUSED, m_nCodePage), QMessageBox::Warning);
      break;
    case OutcomeKind::kNoAnswer:
    case OutcomeKind::kKept:
    case OutcomeKind::kRejected:  // reported above
      break;
  }
}
