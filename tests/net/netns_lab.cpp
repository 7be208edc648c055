/*
 * Builds and tears down test networks of Linux network namespaces by running iproute2 commands
 * through the shell. Create checks for root and the ip command and removes namespaces left by dead
 * processes. It then names the lab after this process's id and a per-process counter and runs the
 * set-up steps in list order: namespaces, veth pairs and routes for the layout, then loopback up,
 * stopping at the first step that fails. The object keeps a descriptor of the namespace the
 * process started in, so a thread can return there. The destructor goes back there, deletes the
 * namespaces and removes any veth end still in the host.
 */
#include "tests/net/netns_lab.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// RemoveStaleLabs only deletes namespaces whose names start with this prefix.
constexpr const char* LAB_PREFIX = "nvlab-";

// Runs a command line quietly; its exit status.
int Shell(const std::string& commandLine) {
  // std::system returns a wait status, so a command ended by a signal, or a shell that could not
  // run, gives -1 rather than an exit code.
  const int status = std::system((commandLine + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns what the command wrote to standard output; *exitStatus gets its exit code, or -1 when
// popen fails or the command did not exit normally.
std::string Capture(const std::string& commandLine, int* exitStatus) {
  std::string output;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) {
    *exitStatus = -1;
    return output;
  }
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int status = pclose(pipe);
  *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// Removes labs whose creating process no longer runs (left behind by a killed test).
void RemoveStaleLabs() {
  int status = 0;
  std::istringstream names(Capture("ip netns list 2>/dev/null", &status));
  std::string line;
  while (std::getline(names, line)) {
    // Only the text before the first space is taken as the name, or the whole line when it has no
    // space.
    const std::string name = line.substr(0, line.find(' '));
    if (name.rfind(LAB_PREFIX, 0) != 0) continue;
    // After the prefix: the role letter and a dash, then the creating process's id.
    const long pid = std::strtol(name.c_str() + std::strlen(LAB_PREFIX) + 2, nullptr, 10);
    // Example: "nvlab-c-4242-0" leaves "4242-0" after the skip, and strtol stops at the dash,
    // giving 4242. Signal 0 only tests whether that process exists. A name with no number parses
    // as 0 and is kept.
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0) Shell("ip netns del " + name);
  }
}

// Moves the calling thread into a namespace pinned under /run/netns; the descriptor is closed
// whether or not setns succeeds.
bool EnterNamedNamespace(const std::string& name) {
  const std::string path = "/run/netns/" + name;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool entered = setns(fd, CLONE_NEWNET) == 0;
  close(fd);
  return entered;
}

// One end of a veth pair: its namespace, the name it takes there and its address.
struct LinkEnd {
  std::string space;
  const char* name;
  std::string address;  // with its prefix length: "198.51.100.1/24"; "" for none
};

// The steps that make veth pair `pair` (named `veth` + pair + "a" / "b" until moved)
// between two namespaces, up and addressed.
std::vector<std::string> LinkSteps(const std::string& veth, int pair, const LinkEnd& a,
                                   const LinkEnd& b) {
  // Example: veth "nvv4242x0n" and pair 1 give ends "nvv4242x0n1a" and "nvv4242x0n1b", created in
  // the current namespace.
  const std::string prefix = veth + std::to_string(pair);
  std::vector<std::string> steps = {"ip link add " + prefix + "a type veth peer name " + prefix +
                                    "b"};
  // Each end is moved first, because the later `ip -n` steps run inside its target namespace; it
  // is then renamed, addressed when it has an address, and brought up.
  const auto place = [&](const LinkEnd& end, const std::string& name) {
    steps.push_back("ip link set " + name + " netns " + end.space);
    steps.push_back("ip -n " + end.space + " link set " + name + " name " + end.name);
    if (!end.address.empty())
      steps.push_back("ip -n " + end.space + " addr add " + end.address + " dev " + end.name);
    steps.push_back("ip -n " + end.space + " link set " + end.name + " up");
  };
  place(a, prefix + "a");
  place(b, prefix + "b");
  return steps;
}

// The step that switches an IPv4 setting of a namespace on (net/ipv4/`setting` under
// /proc/sys, which shows the namespace of the process that opens it).
std::string ProcSysStep(const std::string& space, const std::string& setting) {
  return "ip netns exec " + space + " sh -c \"echo 1 >/proc/sys/net/ipv4/" + setting + "\"";
}

std::string Slash24(const char* address) { return std::string(address) + "/24"; }

}  // namespace

std::unique_ptr<NetnsLab> NetnsLab::Create(std::string* why, LabLayout layout) {
  // Checked first, so a run without root reports why before any command runs.
  if (geteuid() != 0) {
    *why = "network namespace tests need root";
    return nullptr;
  }
  if (Shell("ip -V") != 0) {
    *why = "the ip command (iproute2) is missing";
    return nullptr;
  }
  RemoveStaleLabs();
  // Example: process 4242's first lab gets tag "4242-0" and its second "4242-1", so labs of one
  // process never share names.
  static std::atomic<int> s_nLabCount{0};
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(s_nLabCount++);
  // Opened before any setns, so it names the namespace the process started in; O_CLOEXEC keeps it
  // out of the shell children.
  const int hostFd = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  if (hostFd < 0) {
    *why = "cannot open this process's network namespace";
    return nullptr;
  }
  // Made before any step runs, so an early return destroys the lab and its destructor deletes
  // whatever was already created.
  std::unique_ptr<NetnsLab> lab(new NetnsLab(tag, hostFd));
  const std::string& client = lab->m_strClient;
  const std::string& printer = lab->m_strPrinter;
  std::vector<std::string> steps = {"ip netns add " + client, "ip netns add " + printer};
  if (layout != LabLayout::kTwoHosts) {
    // The letter and its dash are the two characters RemoveStaleLabs skips after the prefix.
    const char* role = layout == LabLayout::kRouted       ? "r-"
                       : layout == LabLayout::kSharedLink ? "s-"
                                                          : "q-";
    lab->m_strThird = std::string(LAB_PREFIX) + role + tag;
    steps.push_back("ip netns add " + lab->m_strThird);
  }
  // Stays empty in kTwoHosts; the loops below skip empty names.
  const std::string& third = lab->m_strThird;
  const auto add = [&steps](std::vector<std::string> more) {
    steps.insert(steps.end(), more.begin(), more.end());
  };
  switch (layout) {
    case LabLayout::kTwoHosts:
    case LabLayout::kTwoInterfaces:
      add(LinkSteps(lab->m_strVeth, 0, {client, LAB_CLIENT_INTERFACE, Slash24(LAB_CLIENT_ADDRESS)},
                    {printer, "eth0", Slash24(LAB_PRINTER_ADDRESS)}));
      add({"ip -n " + client + " route add default dev " + LAB_CLIENT_INTERFACE,
           "ip -n " + printer + " route add default dev eth0"});
      if (layout == LabLayout::kTwoInterfaces) {
        add(LinkSteps(lab->m_strVeth, 1,
                      {client, LAB_SECOND_CLIENT_INTERFACE, Slash24(LAB_SECOND_CLIENT_ADDRESS)},
                      {third, "eth0", Slash24(LAB_SECOND_PRINTER_ADDRESS)}));
        add({"ip -n " + third + " route add default dev eth0"});
      }
      break;
    case LabLayout::kRouted:
      add(LinkSteps(lab->m_strVeth, 0, {client, LAB_CLIENT_INTERFACE, Slash24(LAB_CLIENT_ADDRESS)},
                    {third, "lan0", Slash24(LAB_ROUTER_ADDRESS)}));
      // The router's address towards the printer; the printer's default route below points at it.
      add(LinkSteps(lab->m_strVeth, 1, {third, "lan1", "203.0.113.1/24"},
                    {printer, "eth0", Slash24(LAB_ROUTED_PRINTER_ADDRESS)}));
      // Unicast forwarding is switched on with ip_forward, and directed-broadcast forwarding both
      // under conf/all and for each of lan0 and lan1.
      add({"ip -n " + client + " route add default via " + LAB_ROUTER_ADDRESS,
           "ip -n " + printer + " route add default via 203.0.113.1",
           ProcSysStep(third, "ip_forward"), ProcSysStep(third, "conf/all/bc_forwarding"),
           ProcSysStep(third, "conf/lan0/bc_forwarding"),
           ProcSysStep(third, "conf/lan1/bc_forwarding")});
      break;
    case LabLayout::kSharedLink:
      // up0 and down0 carry no address: they only serve as bridge ports, and the third host's
      // address sits on br0.
      add(LinkSteps(lab->m_strVeth, 0, {client, LAB_CLIENT_INTERFACE, Slash24(LAB_CLIENT_ADDRESS)},
                    {third, "up0", ""}));
      add(LinkSteps(lab->m_strVeth, 1, {third, "down0", ""},
                    {printer, "eth0", Slash24(LAB_PRINTER_ADDRESS)}));
      // The bridge must exist before the ports join it.
      add({"ip -n " + third + " link add br0 type bridge",
           "ip -n " + third + " link set up0 master br0",
           "ip -n " + third + " link set down0 master br0",
           "ip -n " + third + " addr add " + Slash24(LAB_THIRD_HOST_ADDRESS) + " dev br0",
           "ip -n " + third + " link set br0 up",
           "ip -n " + client + " route add default dev " + LAB_CLIENT_INTERFACE,
           "ip -n " + printer + " route add default dev eth0",
           "ip -n " + third + " route add default dev br0"});
      break;
  }
  for (const std::string& space : {client, printer, third}) {
    if (!space.empty()) steps.push_back("ip -n " + space + " link set lo up");
  }
  // Later steps name interfaces and namespaces that earlier steps create, so the order of the list
  // matters.
  for (const std::string& step : steps) {
    if (Shell(step) != 0) {
      *why = "lab set-up failed: " + step;
      return nullptr;  // the destructor removes what was made
    }
  }
  return lab;
}

// Names: nvlab-c-<pid>-<n> / nvlab-p-<pid>-<n> (and -q-, -r- or -s-); RemoveStaleLabs reads the
// pid back.
NetnsLab::NetnsLab(std::string tag, int hostFd)
    : m_strClient(std::string(LAB_PREFIX) + "c-" + tag),
      m_strPrinter(std::string(LAB_PREFIX) + "p-" + tag),
      m_strVeth("nvv" + std::to_string(getpid() % 100000) + "x" + tag.substr(tag.rfind('-') + 1) +
                "n"),
      m_nHostFd(hostFd) {}

NetnsLab::~NetnsLab() {
  // The calling thread leaves the lab's namespaces before they are deleted; a failure here is only
  // reported, and teardown goes on.
  if (!LeaveToHost()) std::fprintf(stderr, "netns lab: could not return to the host namespace\n");
  // Deleting a namespace removes its ends of the veth pairs, and with them the peers.
  for (const std::string& space : {m_strClient, m_strPrinter, m_strThird}) {
    if (!space.empty()) Shell("ip netns del " + space);
  }
  for (int pair = 0; pair < 2; ++pair) {  // only if set-up stopped before moving them
    // An end still in the host is named m_strVeth + pair + "a", and deleting it removes its peer;
    // when it was already moved, the command fails quietly.
    Shell("ip link del " + m_strVeth + std::to_string(pair) + "a");
  }
  close(m_nHostFd);
}

bool NetnsLab::EnterClient() const { return EnterNamedNamespace(m_strClient); }

bool NetnsLab::EnterPrinter() const { return EnterNamedNamespace(m_strPrinter); }

// Uses the descriptor opened in Create, so this works even after the thread has entered other
// namespaces.
bool NetnsLab::LeaveToHost() const { return setns(m_nHostFd, CLONE_NEWNET) == 0; }

int NetnsLab::RunIn(const std::string& space, const std::string& commandLine,
                    std::string* out) const {
  // Example: RunIn(client, "ip link set lan1 down", nullptr) runs `ip netns exec nvlab-c-4242-0 sh
  // -c 'ip link set lan1 down'`.
  const std::string full = "ip netns exec " + space + " sh -c '" + commandLine + "'";
  int status = 0;
  std::string output = Capture(full, &status);
  // When out is null the output is dropped, but the status is still returned.
  if (out != nullptr) *out = std::move(output);
  return status;
}

bool LabRequired() {
  // Only the exact value "true" counts; an unset CI or any other value makes the lab optional.
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

std::unique_ptr<NetnsLab> CreateLabOrSkip(LabLayout layout) {
  std::string why;
  auto lab = NetnsLab::Create(&why, layout);
  if (lab) return lab;
  // Either way nullptr is returned; NETVORA_REQUIRE_LAB then returns if a failure was recorded,
  // and otherwise skips the test.
  if (LabRequired()) {
    ADD_FAILURE() << "CI must run the network tests, but: " << why;
  } else {
    std::fprintf(stderr, "skipping network test: %s\n", why.c_str());
  }
  return nullptr;
}
