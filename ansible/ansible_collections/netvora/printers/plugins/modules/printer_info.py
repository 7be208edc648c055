#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r'''
---
module: printer_info
short_description: Lists the printer interfaces that answer a search
description:
  - Runs C(netvora-cli search --json) on the host and returns every printer interface
    that answered, of both families, each once, with the interface it answered on.
  - Read-only; it changes nothing and runs the same in check mode.
  - Run it on a host in the printers' LAN (a jump host per site), or reach a routed
    site with I(to).
author: Netvora (@netvora)
version_added: "2.10.0"
options:
  mac:
    description:
      - Return only the printers with these MAC addresses
        (C(02:00:00:00:00:01) or C(02-00-00-00-00-01), either case).
    type: list
    elements: str
extends_documentation_fragment:
  - netvora.printers.netvora_cli
  - netvora.printers.netvora_cli.attributes
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
'''

EXAMPLES = r'''
- name: List the printers of the site
  netvora.printers.printer_info:
  register: found

- name: Ask one printer behind a router
  netvora.printers.printer_info:
    to: [203.0.113.7]
    mac: ["02:00:00:00:00:05"]
'''

RETURN = r'''
printers:
  description:
    - The printers found, as C(netvora-cli search --json) gives them, with the address
      each answered from (C(answered_from)) and, for a search with I(to), the address
      that found it (C(to)).
  returned: always
  type: list
  elements: dict
  sample:
    - family: config
      mac: "02:00:00:00:00:01"
      ip: 198.51.100.10
      mask: 255.255.255.0
      gateway: 198.51.100.1
      port: 9100
      model: 16
      interface: eth0
      answered_from: 198.51.100.10
      to: null
lost:
  description: Answers the search could not list, so that printers may be missing from
    C(printers), that is answers the system dropped for want of receive buffer room, and
    answers of printers beyond the 65,536 that one search lists of a family.
  returned: always
  type: int
  sample: 0
status:
  description: netvora-cli's exit status (0 printers found, 1 none).
  returned: always
  type: int
  sample: 0
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.netvora.printers.plugins.module_utils.netvora_cli import (
    COMMON_ARGUMENT_SPEC, error_of, lost_answers, normal_mac, search_printers)


def main():
    argument_spec = dict(mac=dict(type='list', elements='str'))
    argument_spec.update(COMMON_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)

    printers, rc, stdout, stderr = search_printers(module, module.params)
    if printers is None:
        module.fail_json(msg=error_of(stdout, stderr) or 'netvora-cli search gave no JSON array',
                         printers=[], lost=lost_answers(stderr), status=rc)
    wanted = set(normal_mac(mac) for mac in module.params['mac'] or [])
    if wanted:
        printers = [p for p in printers if normal_mac(p.get('mac')) in wanted]
    module.exit_json(changed=False, printers=printers, lost=lost_answers(stderr), status=rc)


if __name__ == '__main__':
    main()
