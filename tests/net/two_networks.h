// The printers of the lab with two client interfaces (printer-sim arguments for each
// printers' network). Each network has a configuration printer and a text printer of its
// own; one configuration printer (MAC ...:0A) is on both, as a printer reached through two
// interfaces is.
#pragma once

constexpr const char* FIRST_NETWORK =
    "--printer mac=02:00:00:00:00:01,ip=198.51.100.10 "
    "--printer mac=02:00:00:00:00:0A,ip=198.51.100.99 "
    "--text-printer mac=44A8C2000001,ip=198.51.100.20";
constexpr const char* SECOND_NETWORK =
    "--printer mac=02:00:00:00:00:02,ip=192.0.2.10,gateway=192.0.2.1 "
    "--printer mac=02:00:00:00:00:0A,ip=198.51.100.99 "
    "--text-printer mac=44A8C2000002,ip=192.0.2.20,gateway=192.0.2.1";
