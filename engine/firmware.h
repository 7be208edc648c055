// The firmware download of the engine: an update file read once when it is chosen, and
// downloaded into the printer at one address (TCP port 26600), reporting each step as it
// happens. Blocking (a connect of at most 1 s, each reply wait up to 10 s, the body until the
// printer takes nothing for 10 s). Each call has its own connection and random bytes, so
// downloads may run on several threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/outcome.h"
#include "tcp/firmware_download.h"

// An update file as it was read when chosen: its path (UTF-8) and its bytes, from which the
// download's header is made (the body is read again from the path as it goes out).
struct FirmwareFile {
  std::string path;
  std::vector<uint8_t> image;
};

// Reads the update file at `path` into *file. kRejected (kFileUnusable, detail: why) when
// there is no such file, its path does not contain "QNEther_v" and "bin", it is no plain
// file, it holds more than FILE_BODY_MAX bytes or it cannot be read; *file untouched then.
[[nodiscard]] std::optional<Outcome> LoadFirmwareFile(const std::string& path, FirmwareFile* file);

// Downloads `file` to the dotted `address`, the header's random bytes drawn from `seed`.
// kAccepted: the whole body went out and the printer answered ACK; kRefused: it answered NAK
// (kFileRefused, detail when the body was cut short), or refused the connection
// (kConnectionRefused); kFailed: the connect failed (kNotConnected, kTimedOut) or the body
// did not go out whole (kFileCutShort); kNoAnswer (kNotConfirmed): no valid final reply;
// kRejected, nothing sent: an address no printer can have (kNotAPrinterAddress).
[[nodiscard]] Outcome DownloadFirmware(const std::string& address, const FirmwareFile& file,
                                       unsigned seed, const DownloadObserver& observer);
