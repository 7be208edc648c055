// Where requests go: out of every chosen interface, as one plain broadcast where none is
// listed, or to the directed addresses only; and the way back to a printer's interface.
#include "engine/send_scope.h"

#include <gtest/gtest.h>

namespace {

const NetInterface LAN0{"lan0", 4, 0x016433C6u, 0x00FFFFFFu};  // 198.51.100.1/24
const NetInterface LAN1{"lan1", 7, 0x010200C0u, 0x00FFFFFFu};  // 192.0.2.1/24
constexpr uint32_t ROUTED = 0xFF7100CBu;                       // 203.0.113.255

}  // namespace

TEST(SendScope, RoutesLeaveByEveryChosenInterfaceAsOnePlainBroadcastOrDirected) {
  const std::vector<DatagramRoute> both = SendScope{{LAN0, LAN1}, {LAN0, LAN1}, {}}.Routes();
  ASSERT_EQ(2u, both.size());
  EXPECT_EQ(LIMITED_BROADCAST_ADDRESS, both[0].destination);
  EXPECT_EQ(4u, both[0].via.index);
  EXPECT_EQ(LAN0.address, both[0].via.address);
  EXPECT_EQ(7u, both[1].via.index);

  const std::vector<DatagramRoute> none = SendScope{}.Routes();
  ASSERT_EQ(1u, none.size());
  EXPECT_EQ(LIMITED_BROADCAST_ADDRESS, none[0].destination);
  EXPECT_EQ(0u, none[0].via.index);  // the routing table chooses, as a plain send does

  const SendScope directed{{LAN0}, {}, {ROUTED}};
  for (const std::vector<DatagramRoute>& routes : {directed.Routes(), directed.RoutesTo(4)}) {
    ASSERT_EQ(1u, routes.size());
    EXPECT_EQ(ROUTED, routes[0].destination);
    EXPECT_EQ(0u, routes[0].via.index);
  }
}

TEST(SendScope, APrinterIsReachedAgainOutOfItsInterface) {
  const SendScope scope{{LAN0, LAN1}, {LAN0, LAN1}, {}};
  const struct {
    const char* name;
    uint32_t answeredOn;
    uint32_t leavesBy;  // 0: a plain broadcast
  } rows[] = {{"second interface", 7, 7},
              {"first interface", 4, 4},
              {"interface not known", 0, 0},
              {"interface no longer listed", 9, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<DatagramRoute> routes = scope.RoutesTo(row.answeredOn);
    ASSERT_EQ(1u, routes.size());
    EXPECT_EQ(LIMITED_BROADCAST_ADDRESS, routes[0].destination);
    EXPECT_EQ(row.leavesBy, routes[0].via.index);
    EXPECT_EQ(row.leavesBy == 0, scope.Find(row.answeredOn) == nullptr);
  }
  EXPECT_EQ("lan1", scope.InterfaceName(7));
  EXPECT_EQ("", scope.InterfaceName(9));
}
