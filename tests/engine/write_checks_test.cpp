// The checks a write must pass before anything goes out: the address rules, refused with
// the rule in words, and a new address that no link of the PC can be asked about; nothing is
// asked of the network (no interface is listed, or the scope is directed, so no address is
// probed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/outcome_text.h"
#include "engine/settings_write.h"
#include "tests/common/address.h"

namespace {

PrinterValues Values(const char* ip, const char* mask = "255.255.255.0",
                     const char* gateway = "198.51.100.1") {
  return {Address(ip), Address(mask), Address(gateway), 9100, {}};
}

TEST(CheckWrites, RefuseWhatAPrinterCannotHold) {
  const struct {
    const char* name;
    PrinterValues values;
    OutcomeReason reason;
    const char* line;  // OutcomeLine: the messages as a JSON record's detail holds them
  } rows[] = {
      {"a usable address", Values("198.51.100.20"), OutcomeReason::kNone, ""},
      {"no gateway", Values("198.51.100.20", "255.255.255.0", "0.0.0.0"), OutcomeReason::kNone, ""},
      {"the broadcast address of the subnet", Values("198.51.100.255"),
       OutcomeReason::kAddressUnusable,
       "Wrong Local IP address. 198.51.100.255 is not usable with mask 255.255.255.0: it is a "
       "broadcast address"},
      {"a host mask", Values("198.51.100.20", "255.255.255.255", "0.0.0.0"),
       OutcomeReason::kAddressUnusable,
       "Wrong Local IP address. 198.51.100.20 is not usable with mask 255.255.255.255: the "
       "subnet mask leaves fewer than two host addresses"},
      {"the broadcast address of a class A network",
       Values("10.255.255.255", "255.0.0.0", "0.0.0.0"), OutcomeReason::kAddressUnusable,
       "Wrong Local IP address. 10.255.255.255 is not usable with mask 255.0.0.0: it is a "
       "broadcast address"},
      {"a gateway outside the subnet", Values("198.51.100.10", "255.255.255.0", "192.0.2.1"),
       OutcomeReason::kGatewayUnusable,
       "Wrong gateway address: the gateway must be 0.0.0.0 (none) or another address in the "
       "printer's subnet. gateway 192.0.2.1 is not usable with 198.51.100.10/255.255.255.0: "
       "the gateway is outside the printer's subnet, where the printer cannot reach it"},
  };
  FoundPrinter printer;
  std::vector<PlannedWrite> writes;
  // Allowed past the address probe, which has no link to ask here.
  for (const auto& row : rows) writes.push_back({&printer, {row.values, std::nullopt, true}});
  const std::vector<std::optional<Outcome>> checks = CheckWrites(SendScope(), writes);
  ASSERT_EQ(std::size(rows), checks.size());
  for (size_t i = 0; i < checks.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(rows[i].reason != OutcomeReason::kNone, checks[i].has_value());
    if (!checks[i]) continue;
    EXPECT_EQ(OutcomeKind::kRejected, checks[i]->kind);
    EXPECT_EQ(rows[i].reason, checks[i]->reason);
    EXPECT_EQ(rows[i].line, OutcomeLine(*checks[i]));
    // The one check of a single write says the same.
    const std::optional<Outcome> single = CheckWrite(SendScope(), printer, writes[i].request);
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(checks[i]->reason, single->reason);
  }
}

TEST(CheckWrites, RefuseANewAddressThatNoLinkCanBeAskedAboutUnlessAllowed) {
  PrinterInfo record{};
  record.ipAddress = Address("198.51.100.10");
  record.subnetMask = Address("255.255.255.0");
  const FoundPrinter printer = ConfigPrinter(record, 1);  // an interface neither scope lists
  const PrinterValues kept = printer.Values();
  PrinterValues moved = kept;
  moved.ip = Address("198.51.100.77");
  const struct {
    const char* name;
    SendScope scope;
    PrinterValues values;
    bool allowed;
    bool refused;
  } rows[] = {
      {"directed: the printer's link is not asked", DirectedScope({Address("203.0.113.2")}), moved,
       false, true},
      {"directed, allowed", DirectedScope({Address("203.0.113.2")}), moved, true, false},
      {"the printer's interface is not listed", SendScope(), moved, false, true},
      {"directed, the address kept", DirectedScope({Address("203.0.113.2")}), kept, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<Outcome> refused =
        CheckWrite(row.scope, printer, {row.values, std::nullopt, row.allowed});
    ASSERT_EQ(row.refused, refused.has_value());
    if (!refused) continue;
    EXPECT_EQ(OutcomeKind::kRejected, refused->kind);
    EXPECT_EQ(OutcomeReason::kAddressUnchecked, refused->reason);
    EXPECT_EQ("198.51.100.77", refused->address);
    EXPECT_TRUE(refused->AddressInDoubt());
  }
}

}  // namespace
