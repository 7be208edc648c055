/*
 * Builds a simulated printer's record from its settings, and formats a record as one line of text.
 * Addresses, the port and the password are copied in directly. The model flags come from encoding
 * a model element and decoding it into the record, the way a client decodes a reply.
 */
#include "sim/sim_printer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/socket_port.h"
#include "protocol/elements.h"

SimPrinter MakeSimPrinter(const SimPrinterSettings& settings) {
  SimPrinter printer{};
  PrinterInfo& record = printer.record;
  std::memcpy(record.mac, settings.mac, MAC_SIZE);
  record.ipAddress = settings.ipAddress;
  record.subnetMask = settings.subnetMask;
  record.gateway = settings.gateway;
  // The model element sets the flags exactly as a client decoding the reply will.
  uint8_t code[2];
  StoreLe16(code, settings.modelCode);
  uint8_t model[ELEMENT_OVERHEAD + sizeof code];
  ByteWriter out(model, sizeof model);
  // If encoding fails, the model flags stay zero.
  if (EncodeElement(&out, ELEM_MODEL, 0, code, sizeof code)) {
    (void)DecodeElements(model, out.Written(), &record);  // a whole element always decodes
  }
  for (int channel = 0; channel < 2; ++channel) {
    record.channels[channel].present = 1;
    record.channelSettings[channel].present = 1;
  }
  SetPrintPort(&record, settings.port);
  // Copies at most PASSWORD_SIZE bytes; the rest stays zero from the value-initialized printer.
  std::memcpy(record.password, settings.password.data(),
              std::min<size_t>(settings.password.size(), PASSWORD_SIZE));
  return printer;
}

std::string DescribePrinter(const PrinterInfo& record) {
  return FormatMac(record.mac) + " ip=" + FormatIpv4(record.ipAddress) +
         " mask=" + FormatIpv4(record.subnetMask) + " gateway=" + FormatIpv4(record.gateway) +
         " port=" + std::to_string(GetPrintPort(record));
}
