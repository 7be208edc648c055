#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r'''
---
module: firmware
short_description: Downloads firmware into the printers that report another version
description:
  - Searches (C(netvora-cli search --json)), picks the text-protocol printers whose
    reported firmware version differs from I(version), and downloads I(file) into them
    (C(netvora-cli flash --json), up to 8 at a time).
  - C(changed) when any printer accepted the file; a printer that did not fails the task.
  - In check mode nothing is downloaded; the printers that would be are listed.
author: Netvora
version_added: "2.10.0"
options:
  version:
    description: The version the printers should report, such as C(2.10).
    type: str
    required: true
  file:
    description:
      - The firmware file on the host that runs the module; its path must contain
        C(QNEther_v) and C(bin).
    type: path
    required: true
  mac:
    description: Only the printers with these MAC addresses.
    type: list
    elements: str
extends_documentation_fragment:
  - netvora.printers.netvora_cli
notes:
  - Supports check mode.
'''

EXAMPLES = r'''
- name: Every printer of the site on firmware 2.10
  netvora.printers.firmware:
    version: "2.10"
    file: /srv/firmware/QNEther_v210.bin
'''

RETURN = r'''
printers:
  description: The printers whose version differs (to update, or updated), as found.
  returned: always
  type: list
  elements: dict
results:
  description: netvora-cli's record of each download (ip, outcome, detail).
  returned: when not in check mode
  type: list
  elements: dict
'''

import json

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.netvora.printers.plugins.module_utils.netvora_cli import (
    COMMON_ARGUMENT_SPEC, EXIT_FAILED, EXIT_OK, error_of, json_lines, normal_mac, run_cli,
    scope_arguments)


def main():
    argument_spec = dict(
        version=dict(type='str', required=True),
        file=dict(type='path', required=True),
        mac=dict(type='list', elements='str'),
    )
    argument_spec.update(COMMON_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    params = module.params

    rc, stdout, stderr = run_cli(module, 'search', ['--json'] + scope_arguments(params))
    if rc not in (EXIT_OK, EXIT_FAILED):
        module.fail_json(msg=error_of(stdout, stderr), rc=rc)
    try:
        found = json.loads(stdout)
    except ValueError:
        module.fail_json(msg='netvora-cli search gave no JSON array', rc=rc, stdout=stdout)
    wanted = set(normal_mac(mac) for mac in params['mac'] or [])
    outdated = [p for p in found
                if p.get('family') == 'text' and p.get('firmware') != params['version']
                and (not wanted or normal_mac(p.get('mac')) in wanted)]
    if module.check_mode or not outdated:
        module.exit_json(changed=bool(outdated), printers=outdated)

    args = ['--json']
    for printer in outdated:
        args += ['--ip', printer['ip']]
    rc, stdout, stderr = run_cli(module, 'flash', args + [params['file']])
    results = [r for r in json_lines(stdout) if 'outcome' in r]
    if not results:
        module.fail_json(msg=error_of(stdout, stderr), rc=rc, printers=outdated)
    accepted = [r for r in results if r['outcome'] == 'accepted']
    if rc == EXIT_OK:
        module.exit_json(changed=True, printers=outdated, results=results)
    module.fail_json(msg='%d of %d printers accepted the firmware' % (len(accepted), len(results)),
                     changed=bool(accepted), printers=outdated, results=results, rc=rc)


if __name__ == '__main__':
    main()
