// IoResult: what one I/O call of the core reports, its count and the system's socket error
// code in one value, so that no count doubles as an error sentinel and no error has to be
// fetched afterwards. Returned by the socket layer (common/socket_port.h,
// common/net_interfaces.h) and the calls built on it. A plain value; thread-safe.
#pragma once

struct IoResult {
  // Bytes moved; for a wait 1 when the socket is ready, 0 when the time ran out. 0 on failure.
  long count = 0;
  // The system's socket error code (errno on POSIX, WSAGetLastError on Windows), 0 on
  // success. The system's own predicates tell its kinds apart (IsWouldBlock,
  // IsDatagramTooLong, ...).
  int error = 0;

  // Whether the call succeeded (a wait that ran out of time included).
  bool Ok() const { return error == 0; }

  static IoResult Done(long count) { return {count, 0}; }
  // `error` must be non-zero: the code of the call that failed.
  static IoResult Failed(int error) { return {0, error}; }
};
