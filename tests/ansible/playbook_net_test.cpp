// The Ansible collection netvora.printers played by ansible-playbook on a jump host: the
// lab's client namespace, with printer-sim on the printers' side. Facts; a change; the same
// play again reporting no change and sending nothing; check mode sending nothing; a routed
// site through `to`; a held address refused unless forced; two sites played at once, each
// waiting for the other's ports; firmware, and a safe rollout; honest `changed` and input
// as playbooks give it; the printers as inventory hosts; no password in the process list or
// the modules' log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/cli_lab.h"

namespace {

constexpr const char* PRINTERS =
    "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,password=secret "
    "--printer mac=02:00:00:00:00:02,ip=198.51.100.11 "
    "--text-printer mac=44a8c2000001,ip=198.51.100.2 "
    "--text-printer mac=44A8C2000002,ip=198.51.100.21,version=2.10";

struct Played {
  int status;
  std::string out;
};

// Whether ansible-playbook is installed (scripts/setup installs Debian's ansible-core).
bool HaveAnsible() { return std::system("command -v ansible-playbook >/dev/null 2>&1") == 0; }

// ansible-playbook PLAYBOOK on localhost in the lab's client namespace, with the collection
// from the source tree and Ansible's own files in this test's temporary folder; `extra` adds
// options (--check --diff, -e name=value), `environment` variables (NAME=value ...).
Played Play(const NetnsLab& lab, const std::string& playbook, const std::string& extra = "",
            const std::string& environment = "") {
  const std::string home = TempPath("ansible");
  Played played;
  played.status = lab.RunIn(
      lab.ClientNamespace(),
      "env " + environment +
          " ANSIBLE_COLLECTIONS_PATH=" NETVORA_SOURCE_DIR "/ansible ANSIBLE_HOME=" + home +
          " ANSIBLE_LOCAL_TEMP=" + home +
          "/tmp ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0"
          " ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 ANSIBLE_DEPRECATION_WARNINGS=0"
          " ansible-playbook -i localhost, -c local -e netvora_cli=" NETVORA_CLI_PATH
          " -e change_log=" +
          TempPath("changes.jsonl") + " " + extra + " " NETVORA_SOURCE_DIR "/tests/ansible/" +
          playbook + " 2>&1",
      &played.out);
  return played;
}

// How many settings writes the simulator has stored so far.
size_t Stored(const SimProcess& sim) {
  const std::string log = sim.Log();
  size_t count = 0;
  for (size_t at = log.find("stored "); at != std::string::npos; at = log.find("stored ", at + 1))
    ++count;
  return count;
}

#define NETVORA_REQUIRE_ANSIBLE()                                        \
  if (!HaveAnsible()) {                                                  \
    if (LabRequired()) FAIL() << "ansible-playbook is not installed";    \
    GTEST_SKIP() << "ansible-playbook is not installed (scripts/setup)"; \
  }

TEST(Playbooks, FactsAChangeTheSamePlayAgainAndCheckMode) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());

  const Played facts = Play(*lab, "facts.yml");
  EXPECT_EQ(0, facts.status) << facts.out;
  EXPECT_EQ(0u, Stored(sim));

  // A check shows what would change, and sends no write.
  const Played check = Play(*lab, "site.yml", "--check --diff -e expect_changed=true");
  EXPECT_EQ(0, check.status) << check.out;
  EXPECT_NE(std::string::npos, check.out.find("changed=2")) << check.out;
  EXPECT_NE(std::string::npos, check.out.find("+    \"port\": 9300")) << check.out;  // --diff
  EXPECT_EQ(0u, Stored(sim)) << sim.Log();

  const Played change = Play(*lab, "site.yml", "-e expect_changed=true");
  EXPECT_EQ(0, change.status) << change.out;
  EXPECT_NE(std::string::npos, change.out.find("changed=2")) << change.out;
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:01 ip=198.51.100.10 "
                                              "mask=255.255.255.0 gateway=198.51.100.1 port=9300"))
      << sim.Log();
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:02 ip=198.51.100.41"))
      << sim.Log();
  EXPECT_NE(std::string::npos, sim.Log().find("stored 44a8c2000001 ip=198.51.100.2 "
                                              "mask=255.255.255.0 gateway=198.51.100.1 port=9400"))
      << sim.Log();
  EXPECT_EQ(std::string::npos, change.out.find("secret")) << change.out;  // no_log

  // The same play again: no change reported, no write sent.
  const size_t stored = Stored(sim);
  const Played again = Play(*lab, "site.yml", "-e expect_changed=false");
  EXPECT_EQ(0, again.status) << again.out;
  EXPECT_NE(std::string::npos, again.out.find("changed=0")) << again.out;
  EXPECT_EQ(stored, Stored(sim)) << sim.Log();
  std::remove(TempPath("changes.jsonl").c_str());
}

// The lines of `ps` that hold `secret`, but printer-sim's, whose printers are given theirs.
std::string ProcessesShowing(const std::string& secret) {
  std::string shown;
  FILE* ps = popen("ps -eo args", "r");
  if (ps == nullptr) return "ps did not run";
  char line[8192];
  bool listed = false;  // its heading at least
  while (std::fgets(line, sizeof line, ps) != nullptr) {
    listed = true;
    const std::string text = line;
    if (text.find(secret) != std::string::npos && text.find("printer-sim") == std::string::npos)
      shown += text;
  }
  pclose(ps);
  return listed ? shown : "ps listed nothing\n";
}

TEST(Playbooks, NoPasswordInTheProcessListOrTheModulesLog) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  // Every Python process of the play logs what it sends to syslog into a file instead.
  const std::string hook = TempPath("syslog-hook");
  const std::string logged = TempPath("syslog.txt");
  ASSERT_EQ(0, std::system(("mkdir -p " + hook).c_str()));
  std::ofstream(hook + "/sitecustomize.py")
      << "import os, syslog\n"
         "def _capture(*message):\n"
         "    with open(os.environ['NETVORA_SYSLOG_FILE'], 'a') as log:\n"
         "        log.write(str(message[-1]) + '\\n')\n"
         "syslog.syslog = _capture\n";
  std::atomic<bool> playing{true};
  std::string shown;
  std::thread watch([&] {
    while (playing.load()) {
      shown += ProcessesShowing("secret");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const Played played =
      Play(*lab, "passwords.yml", "", "PYTHONPATH=" + hook + " NETVORA_SYSLOG_FILE=" + logged);
  playing.store(false);
  watch.join();
  EXPECT_EQ(0, played.status) << played.out;
  for (const char* port : {"port=9301", "port=9302"})
    EXPECT_NE(std::string::npos, sim.Log().find(port)) << sim.Log();
  EXPECT_EQ("", shown);
  const std::string log = ReadFile(logged);
  // The hook saw both modules' invocations, their passwords masked.
  EXPECT_NE(std::string::npos, log.find("Invoked with")) << log;
  EXPECT_NE(std::string::npos, log.find("printers=")) << log;
  EXPECT_EQ(std::string::npos, log.find("secret")) << log;
  EXPECT_EQ(std::string::npos, played.out.find("secret")) << played.out;
  std::remove(TempPath("changes.jsonl").c_str());
}

TEST(Playbooks, FirmwareGoesToThePrintersOfAnotherVersion) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  const std::string firmware = TempPath("QNEther_v210.bin");
  std::ofstream(firmware) << std::string(100000, 'x');
  const Played check = Play(*lab, "firmware.yml", "--check -e firmware_file=" + firmware);
  EXPECT_EQ(0, check.status) << check.out;
  const Played flash = Play(*lab, "firmware.yml", "-e firmware_file=" + firmware);
  EXPECT_EQ(0, flash.status) << flash.out;
  std::remove(firmware.c_str());
}

// A site's rollout: older printers flashed one batch at a time, a newer one left alone until
// a downgrade is asked for, a DHCP printer without a lease and two printers that report one
// address skipped and named, an unquoted version refused, and a batch that fails stopping
// the rest (the printer at the jump host's own address refuses the connection at once).
TEST(Playbooks, AFirmwareRolloutThatCannotGoWrongByAccident) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab,
                 "--text-printer mac=44A8C2000000,ip=198.51.100.1,version=2.05 "
                 "--text-printer mac=44A8C2000001,ip=198.51.100.2,version=2.09 "
                 "--text-printer mac=44A8C2000002,ip=198.51.100.21,version=3.00 "
                 "--text-printer mac=44A8C2000003,ip=0.0.0.0,dhcp=on,version=2.05 "
                 "--text-printer mac=44A8C2000004,ip=198.51.100.23,version=2.05 "
                 "--text-printer mac=44A8C2000005,ip=198.51.100.23,version=2.05 "
                 "--text-printer mac=44A8C2000006,ip=198.51.100.22 "
                 "--text-printer mac=44A8C2000007,ip=198.51.100.24,version=2.10");
  ASSERT_TRUE(sim.Listening());
  for (const char* address : {"198.51.100.21", "198.51.100.22", "198.51.100.23"}) {
    ASSERT_EQ(0, lab->RunIn(lab->PrinterNamespace(),
                            std::string("ip addr add ") + address + "/24 dev eth0", nullptr));
  }
  const std::string firmware = TempPath("QNEther_v210.bin");
  std::ofstream(firmware) << std::string(100000, 'x');
  const Played played = Play(*lab, "firmware_safe.yml", "-e firmware_file=" + firmware);
  EXPECT_EQ(0, played.status) << played.out;
  std::remove(firmware.c_str());
}

TEST(Playbooks, HonestChangedAndInputAsPlaybooksGiveIt) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  const Played played = Play(*lab, "honest.yml");
  EXPECT_EQ(0, played.status) << played.out;
  // The changes that the full log could not record reached the printers.
  EXPECT_NE(std::string::npos, sim.Log().find("port=9310")) << sim.Log();
  EXPECT_NE(std::string::npos, sim.Log().find("port=9311")) << sim.Log();
  std::remove(TempPath("changes.jsonl").c_str());
}

// The inventory plugin lists each printer of the lab's site as a host named by its MAC, with
// its settings and its groups; a play selects printers with --limit and Ansible's patterns.
TEST(Playbooks, PrintersAsInventoryHosts) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  const std::string inventory = TempPath("lab.netvora.yml");
  std::ofstream(inventory) << "plugin: netvora.printers.printers\n"
                              "cli: " NETVORA_CLI_PATH
                              "\n"
                              "sites:\n"
                              "  lab: {interfaces: [lan0]}\n"
                              "groups:\n"
                              "  older: netvora_firmware is not none and "
                              "netvora_firmware is version('2.10', '<')\n";
  const std::string home = TempPath("ansible");
  std::string listed;
  ASSERT_EQ(0,
            lab->RunIn(lab->ClientNamespace(),
                       "env ANSIBLE_COLLECTIONS_PATH=" NETVORA_SOURCE_DIR "/ansible ANSIBLE_HOME=" +
                           home + " ansible-inventory -i " + inventory + " --list",
                       &listed))
      << listed;
  const nlohmann::json list = nlohmann::json::parse(listed, nullptr, false);
  ASSERT_TRUE(list.is_object()) << listed;
  const auto hosts = [&](const std::string& group) {
    std::vector<std::string> names =
        list.value(group, nlohmann::json::object()).value("hosts", std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(
      (Names{"02-00-00-00-00-01", "02-00-00-00-00-02", "44-A8-C2-00-00-01", "44-A8-C2-00-00-02"}),
      hosts("site_lab"))
      << listed;
  EXPECT_EQ((Names{"02-00-00-00-00-01", "02-00-00-00-00-02"}), hosts("family_config")) << listed;
  EXPECT_EQ((Names{"44-A8-C2-00-00-01", "44-A8-C2-00-00-02"}), hosts("family_text")) << listed;
  EXPECT_EQ((Names{"44-A8-C2-00-00-02"}), hosts("firmware_2_10")) << listed;
  EXPECT_EQ((Names{"44-A8-C2-00-00-01"}), hosts("older")) << listed;
  const nlohmann::json& first = list["_meta"]["hostvars"]["02-00-00-00-00-01"];
  EXPECT_EQ("198.51.100.10", first.value("netvora_ip", "")) << listed;
  EXPECT_EQ("02:00:00:00:00:01", first.value("netvora_mac", "")) << listed;
  EXPECT_EQ("lab", first.value("netvora_site", "")) << listed;
  EXPECT_EQ("localhost", first.value("netvora_jump_host", "")) << listed;

  // The older text printer and the configuration printers, not the current text printer.
  const Played played =
      Play(*lab, "inventory.yml", "-i " + inventory + " --limit 'older:family_config'");
  EXPECT_EQ(0, played.status) << played.out;
  // The recap: three printers changed, one line each.
  size_t changed = 0;
  for (size_t at = played.out.find(": ok=2    changed=1"); at != std::string::npos;
       at = played.out.find(": ok=2    changed=1", at + 1))
    ++changed;
  EXPECT_EQ(3u, changed) << played.out;
  const std::string log = sim.Log();
  EXPECT_NE(std::string::npos, log.find("stored 44a8c2000001 ip=198.51.100.2 mask=255.255.255.0 "
                                        "gateway=198.51.100.1 port=9600"))
      << log;
  EXPECT_EQ(std::string::npos, log.find("stored 44A8C2000002")) << log;
  std::remove(inventory.c_str());
  std::remove(TempPath("changes.jsonl").c_str());
}

TEST(Playbooks, ARoutedSiteThroughTo) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab, LabLayout::kRouted);
  SimProcess sim(*lab,
                 "--printer mac=02:00:00:00:00:05,ip=203.0.113.2,gateway=203.0.113.1 "
                 "--text-printer mac=44A8C2000005,ip=203.0.113.2,gateway=203.0.113.1");
  ASSERT_TRUE(sim.Listening());
  const Played routed = Play(*lab, "routed.yml");
  EXPECT_EQ(0, routed.status) << routed.out;
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:05 ip=203.0.113.2 "
                                              "mask=255.255.255.0 gateway=203.0.113.1 port=9300"))
      << sim.Log();
  std::remove(TempPath("changes.jsonl").c_str());
}

TEST(Playbooks, AHeldAddressFailsTheTaskUnlessForced) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, "--printer mac=02:00:00:00:00:01,ip=198.51.100.10");
  ASSERT_TRUE(sim.Listening());
  // A host on the printers' network holds 198.51.100.77.
  ASSERT_EQ(0,
            lab->RunIn(lab->PrinterNamespace(), "ip addr add 198.51.100.77/24 dev eth0", nullptr));
  const Played played = Play(*lab, "held_address.yml");
  EXPECT_EQ(0, played.status) << played.out;
  // The refused tasks ask for ports 9301 and 9302, the forced one for 9303.
  const std::string log = sim.Log();
  EXPECT_EQ(std::string::npos, log.find("port=9301")) << log;
  EXPECT_EQ(std::string::npos, log.find("port=9302")) << log;
  EXPECT_NE(std::string::npos, log.find("ip=198.51.100.77 mask=255.255.255.0 "
                                        "gateway=198.51.100.1 port=9303"))
      << log;
  std::remove(TempPath("changes.jsonl").c_str());
}

TEST(Playbooks, TwoSitesAtOnceEachWaitingForThePorts) {
  NETVORA_REQUIRE_ANSIBLE();
  NETVORA_REQUIRE_LAB(lab, LabLayout::kTwoInterfaces);
  SimProcess first(*lab, "--printer mac=02:00:00:00:00:01,ip=198.51.100.10");
  SimProcess second(*lab, lab->ThirdNamespace(),
                    "--printer mac=02:00:00:00:00:02,ip=192.0.2.10,gateway=192.0.2.1");
  ASSERT_TRUE(first.Listening() && second.Listening());
  Played a{}, b{};
  std::thread siteA([&] {
    a = Play(*lab, "parallel_site.yml", "-e site_interface=lan0 -e site_mac=02:00:00:00:00:01");
  });
  std::thread siteB([&] {
    b = Play(*lab, "parallel_site.yml", "-e site_interface=lan1 -e site_mac=02:00:00:00:00:02");
  });
  siteA.join();
  siteB.join();
  EXPECT_EQ(0, a.status) << a.out;
  EXPECT_EQ(0, b.status) << b.out;
  EXPECT_NE(std::string::npos,
            first.Log().find("stored 02:00:00:00:00:01 ip=198.51.100.10 "
                             "mask=255.255.255.0 gateway=198.51.100.1 port=9500"))
      << first.Log();
  EXPECT_NE(std::string::npos, second.Log().find("stored 02:00:00:00:00:02 ip=192.0.2.10 "
                                                 "mask=255.255.255.0 gateway=192.0.2.1 port=9500"))
      << second.Log();
  std::remove(TempPath("changes.jsonl").c_str());
}

}  // namespace
