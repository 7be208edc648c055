# -*- coding: utf-8 -*-
# The options that the modules of netvora.printers share, documented once.
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type


class ModuleDocFragment(object):

    # Every module: where netvora-cli asks, how long it waits for its ports, which program.
    DOCUMENTATION = r'''
options:
  interfaces:
    description:
      - Search (and write) out of these interfaces only (names or IPv4 addresses);
        default every interface that is up and can broadcast.
    type: list
    elements: str
    aliases: [interface]
  to:
    description:
      - Ask these addresses instead of broadcasting (a printer's address, or a
        subnet's broadcast address behind a router).
    type: list
    elements: str
  wait:
    description:
      - Seconds to wait in all for UDP ports 50005 and 27700 when another program
        (a second netvora-cli) holds them.
    type: int
    default: 60
  cli:
    description: The netvora-cli program to run.
    type: str
    default: netvora-cli
'''

    # The modules that write settings.
    WRITE = r'''
options:
  force:
    description:
      - Write a new address even when another host holds it or it could not be checked.
        Without it, each new address is first asked for on its printer's link and one that
        another host holds fails the task before anything is written, as does one that
        cannot be asked for (with C(to), or where netvora-cli lacks CAP_NET_RAW).
    type: bool
    default: false
  log:
    description: The change log netvora-cli appends to (default its own place).
    type: path
'''

    # Every module: what it supports, on which hosts.
    ATTRIBUTES = r'''
attributes:
  check_mode:
    description: Can run in check mode and report what would change without changing it.
  diff_mode:
    description: Returns the values before and after a change in diff mode.
  platform:
    description: The hosts the module runs on (a jump host with netvora-cli).
    support: full
    platforms: posix
'''
