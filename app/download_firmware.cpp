// The Firmware Update button: the file chosen with Open Firmware goes to TCP port 26600 of
// the address in the F/W Update group's own IP field; a printer that accepts it is
// announced in the status dialog, one that refuses it in a message.
#include <algorithm>

#include "app/config_dlg.h"
#include "app/progress_dlg.h"
#include "common/clock.h"
#include "engine/firmware.h"

void CConfigDlg::DownloadFirmware() {
  ReadControls(false);  // the port plays no part here: nothing is validated
  std::string address;
  if (!ReadPrinterAddress(m_firmwarePanel->TypedAddress(), &address)) return;
  const unsigned seed = MillisecondClock();
  const Outcome outcome =
      RunOperation([&] { return ::DownloadFirmware(address, m_firmwareFile, seed, nullptr); });
  const bool connected = outcome.reason != OutcomeReason::kNotAPrinterAddress &&
                         outcome.reason != OutcomeReason::kNotConnected &&
                         outcome.reason != OutcomeReason::kTimedOut &&
                         outcome.reason != OutcomeReason::kConnectionRefused;
  if (connected) {
    // The trace: the image read as text, up to its first zero byte.
    const std::vector<uint8_t>& image = m_firmwareFile.image;
    const auto text = std::find(image.begin(), image.end(), 0);
    m_strTrace = QString::fromLatin1(reinterpret_cast<const char*>(image.data()),
                                     static_cast<int>(text - image.begin())) +
                 QLatin1Char('\n');
  }
  if (outcome.Done()) {
    RunModalStatus(MODE_FIRMWARE_DONE);
  } else if (outcome.reason != OutcomeReason::kNotConfirmed) {
    ShowOutcome(outcome);  // a printer that did not confirm the download says nothing more
  }
}
