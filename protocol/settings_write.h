// WritePrinterSettings: stores a changed PrinterInfo in one printer (UDP port 50005) and
// takes back the record the printer then holds; with the checks that a record must pass
// first. Blocks the calling thread until the answer, 3 s after the request at the latest.
// Thread-compatible.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/exchange.h"

constexpr int WRITE_MODE_BROADCAST = 0;
constexpr int WRITE_MODE_DIRECTED = 1;
constexpr uint32_t WRITE_REPLY_WAIT_MS = 3000;

constexpr int SET_ERR_PASSWORD = -100;
constexpr int SET_ERR_NO_RESPONSE = -200;
constexpr int SET_ERR_BAD_ADDRESS = -300;
constexpr int SET_ERR_EXPRESSION = -400;
constexpr int SET_ERR_RANGE_OVERLAP = -500;
// The request did not go out: the system's socket error code is given separately.
constexpr int SET_ERR_SOCKET = -600;

// False when the record's address and mask break a rule of CheckHostAddress: among them
// the broadcast address of its class A, B or C network, and every host bit under the
// subnet mask set.
[[nodiscard]] bool IsUsableHostAddress(const PrinterInfo& info);

// Enciphered settings-write request for the context's request record: header (with the
// record's mac and the payload's check word) and element list in the send buffer.
void BuildSetRequest(ExchangeContext* context);

// mode 0 broadcasts, mode 1 sends to info->replyAddress. A record with a non-zero password
// gets `password` in its place first (the caller's record keeps that change). Returns 1
// with *error = 0 when the target answered: *info then holds the answer. Returns -1 with
// *error one of SET_ERR_*. *socketError is 0, except with SET_ERR_SOCKET: then the system's
// socket error code of the set-up or send that failed, or SOCKET_ERR_INVALID_ARGUMENT for a
// mode other than 0 or 1. SET_ERR_PASSWORD comes only from a reply that carries the
// target's hardware address.
[[nodiscard]] int WritePrinterSettings(int mode, PrinterInfo* info,
                                       const uint8_t password[PASSWORD_SIZE], int* error,
                                       int* socketError);

// One settings write as a caller that judges the answer itself runs it: how the request
// goes, and which answers count.
struct SettingsWrite {
  int mode = WRITE_MODE_BROADCAST;
  // Mode 0: the ways out, each a limited broadcast out of its interface (empty: one plain
  // broadcast). Mode 1 sends to the record's replyAddress.
  std::vector<DatagramRoute> routes;
  // Only datagrams that come in on this interface count, the answer and a password refusal
  // alike; 0: any interface.
  uint32_t answerInterface = 0;
  // Only datagrams from these addresses (network order) count; empty: any address.
  std::vector<uint32_t> answerSources;
  // After the answer, how long to keep listening for more answers of the target (0: the
  // write ends with the answer). Another host can answer in the target's name; two answers
  // that disagree show it.
  uint32_t settleMs = 0;
};

// One answer of the target to a settings write: where it came from, its status byte, the
// record it carried (the header's fields alone when it carried none).
struct SettingsAnswer {
  uint32_t source = 0;  // network order
  uint8_t status = 0;
  bool carriedRecord = false;
  PrinterInfo info{};
};

// The ending of a settings write: WritePrinterSettings's result, error and socket error,
// the status byte of the target's answer (0 when none came), and whether that answer
// carried the record the printer now holds (a printer may answer with its header alone).
// `later`: the target's answers that came after it within the settle time, in order of
// arrival (the copies of the one request included).
struct SettingsWriteResult {
  int result = -1;
  int error = 0;
  int socketError = 0;
  uint8_t status = 0;
  bool carriedRecord = false;
  uint32_t source = 0;  // the answer's source (network order)
  std::vector<SettingsAnswer> later;
};

// WritePrinterSettings as `write` says; the same checks, results and errors
// (SET_ERR_SOCKET with SOCKET_ERR_INVALID_ARGUMENT for an unknown mode).
[[nodiscard]] SettingsWriteResult RunSettingsWrite(const SettingsWrite& write, PrinterInfo* info,
                                                   const uint8_t password[PASSWORD_SIZE]);

// WritePrinterSettings in mode 0 (not directed) with the request sent along every route on
// the one socket, each route a limited broadcast out of its interface. Same checks, results
// and errors; SET_ERR_SOCKET with SOCKET_ERR_INVALID_ARGUMENT also for no route.
[[nodiscard]] int WritePrinterSettingsAlong(const std::vector<DatagramRoute>& routes,
                                            PrinterInfo* info,
                                            const uint8_t password[PASSWORD_SIZE], int* error,
                                            int* socketError);
