// The firmware download of the engine: one image into the printer at one address (TCP port
// 26600), reporting each step as it happens. Blocking (a connect of at most 1 s, each reply
// wait up to 10 s, the body until the printer takes nothing for 10 s). Each call has its own
// connection and random bytes, so downloads may run on several threads at once.
#pragma once

#include <string>
#include <vector>

#include "engine/outcome.h"
#include "tcp/firmware_download.h"

// Downloads `image` (the file at `path` as it was read when chosen; the body is read again
// from the file) to the dotted `address`, the header's random bytes drawn from `seed`.
// kStored: the whole body went out and the printer answered ACK; kRefused: it answered NAK
// (or refused the connection: code TCP_ERR_*); kFailed: the connect failed (code TCP_ERR_*)
// or the body did not go out whole (detail); kNoAnswer: no valid final reply; kRejected,
// nothing sent: an address no printer can have (RefusePeerAddress, detail), or an image
// larger than a download carries. *details (may be null) receives the exchange's own
// account, for a front-end that reports its steps (untouched when nothing was sent).
[[nodiscard]] Outcome DownloadFirmware(const std::string& address,
                                       const std::vector<uint8_t>& image, const std::string& path,
                                       unsigned seed, const DownloadObserver& observer,
                                       DownloadResult* details);
