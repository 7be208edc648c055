// The check of a new address on a real link: the printer's link is asked (ARP probes out of
// the interface the printer answered on), and only the hosts that answer there decide,
// whatever the client's neighbour table and routes say. printer-sim's printer in a lab; the
// hosts that hold addresses are the printers' namespace (its eth0) and, where a row needs a
// host with the printer's own MAC, a macvlan there.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "common/mac_text.h"
#include "engine/outcome_text.h"
#include "engine/search.h"
#include "engine/settings_write.h"
#include "tests/net/sim_peer.h"

namespace {

constexpr const char* PRINTER_MAC = "02:00:00:00:00:01";

enum class Side { kClient, kPrinters };

struct Step {
  Side side;
  std::string command;
};

// The hardware address of the printers' namespace's eth0, as FormatMac writes it.
std::string LinkHostMac(const NetnsLab& lab) {
  std::string mac;
  EXPECT_EQ(0, lab.RunIn(lab.PrinterNamespace(), "cat /sys/class/net/eth0/address", &mac));
  for (char& c : mac) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return mac.substr(0, 17);
}

// The write of `newAddress` into the lab's one printer, as CheckWrite judges it.
std::optional<Outcome> CheckMove(const char* newAddress) {
  SendScope scope;
  int error = 0;
  EXPECT_TRUE(ScopeOfEveryInterface(&scope, &error)) << error;
  FoundPrinters found;
  SearchReport report;
  EXPECT_TRUE(SearchBothFamilies(scope, nullptr, {}, &found, &report)) << report.error;
  if (found.Size() != 1) {
    ADD_FAILURE() << found.Size() << " printers found";
    return std::nullopt;
  }
  SettingsRequest request{found.Row(0).Values(), std::nullopt, false};
  request.values.ip = Ipv4(newAddress);
  return CheckWrite(scope, found.Row(0), request);
}

// Takes CAP_NET_RAW out of the calling thread's effective capabilities (each thread has its
// own); true when it is gone.
bool DropRawSockets() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  data[CAP_TO_INDEX(CAP_NET_RAW)].effective &= ~CAP_TO_MASK(CAP_NET_RAW);
  return syscall(SYS_capset, &header, data) == 0;
}

TEST(AddressProbe, OnlyTheHostsThatAnswerOnThePrintersLinkDecide) {
  const std::string printerHolds = "ip addr add 198.51.100.77/24 dev eth0";
  // A host with the printer's own MAC that holds 198.51.100.77, beside eth0: the printers'
  // namespace then answers on each interface only for the addresses that interface holds.
  const std::vector<Step> printerItself = {
      {Side::kPrinters, std::string("ip link add pr0 link eth0 address ") + PRINTER_MAC +
                            " type macvlan mode bridge"},
      {Side::kPrinters, "ip addr add 198.51.100.77/32 dev pr0"},
      {Side::kPrinters, "ip link set pr0 up"},
      {Side::kPrinters, "echo 1 >/proc/sys/net/ipv4/conf/all/arp_ignore"}};
  std::vector<Step> printerAndHost = printerItself;
  printerAndHost.push_back({Side::kPrinters, printerHolds});
  const struct {
    const char* name;
    std::vector<Step> setUp;
    const char* address;
    bool held;  // by the printers' namespace's eth0
  } rows[] = {
      {"nobody holds the address", {}, "198.51.100.78", false},
      {"a host on the link holds it", {{Side::kPrinters, printerHolds}}, "198.51.100.77", true},
      {"a host holds it, and the client's neighbour table names the printer",
       {{Side::kPrinters, printerHolds},
        {Side::kClient, std::string("ip neigh replace 198.51.100.77 lladdr ") + PRINTER_MAC +
                            " dev lan0 nud permanent"}},
       "198.51.100.77",
       true},
      {"the neighbour table remembers a host that has left",
       {{Side::kClient,
         "ip neigh replace 198.51.100.78 lladdr 02:00:00:00:00:99 dev lan0 "
         "nud stale"}},
       "198.51.100.78",
       false},
      {"a host route through a router, nobody on the link holds it",
       {{Side::kClient, "ip route add 198.51.100.99/32 via 198.51.100.2"}},
       "198.51.100.99",
       false},
      {"a host route through a router that is not there, a host on the link holds it",
       {{Side::kPrinters, "ip addr add 198.51.100.99/24 dev eth0"},
        {Side::kClient, "ip route add 198.51.100.99/32 via 198.51.100.10"}},
       "198.51.100.99",
       true},
      {"only the printer itself answers", printerItself, "198.51.100.77", false},
      {"the printer and another host answer", printerAndHost, "198.51.100.77", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NETVORA_START_PEER(peer,
                       {"--printer", std::string("mac=") + PRINTER_MAC + ",ip=198.51.100.10"});
    const NetnsLab& lab = peer->Lab();
    for (const Step& step : row.setUp) {
      const std::string& space =
          step.side == Side::kClient ? lab.ClientNamespace() : lab.PrinterNamespace();
      ASSERT_EQ(0, lab.RunIn(space, step.command, nullptr)) << step.command;
    }
    const std::optional<Outcome> refused = CheckMove(row.address);
    EXPECT_EQ(row.held, refused.has_value()) << (refused ? OutcomeLine(*refused) : "");
    if (!row.held || !refused) continue;
    EXPECT_EQ(OutcomeReason::kAddressHeld, refused->reason);
    EXPECT_EQ(row.address, refused->address);
    EXPECT_EQ(LinkHostMac(lab), FormatMac(refused->holder.data()));
  }
}

TEST(AddressProbe, ALinkThatCannotBeAskedLeavesTheAddressUnchecked) {
  NETVORA_START_PEER(peer, {"--printer", std::string("mac=") + PRINTER_MAC + ",ip=198.51.100.10"});
  // Without CAP_NET_RAW no packet socket opens; the thread starts in the client namespace.
  std::optional<Outcome> refused;
  bool dropped = false;
  std::thread unprivileged([&] {
    dropped = DropRawSockets();
    if (dropped) refused = CheckMove("198.51.100.78");
  });
  unprivileged.join();
  ASSERT_TRUE(dropped);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(OutcomeKind::kRejected, refused->kind);
  EXPECT_EQ(OutcomeReason::kAddressUnchecked, refused->reason);
  EXPECT_EQ(EPERM, refused->systemError);
  EXPECT_EQ("198.51.100.78", refused->address);
}

}  // namespace
