#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r'''
---
module: printer
short_description: Sets one printer's network settings
description:
  - Finds the printer with I(mac) and stores the settings given, through
    C(netvora-cli set --json). The printer is read first; when it already holds every
    value given nothing is sent and the task reports no change.
  - A change counts (C(changed)) only when the printer, read back, shows every value
    written; a printer that refuses, does not answer or keeps other values fails the task.
  - In check mode nothing is written; the task reports whether it would change the
    printer, and with C(--diff) the values before and after.
  - C(changed) is true whenever the printer took the new values, also when something after
    the write failed (the change log could not be written), and the task then fails with
    what failed.
author: Netvora (@netvora)
version_added: "2.10.0"
options:
  mac:
    description: The printer's MAC address (C(02:00:00:00:00:01) or C(02-00-00-00-00-01)).
    type: str
    required: true
  ip:
    description: Its IPv4 address.
    type: str
  mask:
    description: Its subnet mask.
    type: str
  gateway:
    description: Its gateway (C(0.0.0.0) for none).
    type: str
  port:
    description: Its print port, 1024 to 50000.
    type: int
  dhcp:
    description:
      - The DHCP switch (text-protocol printers only); Ansible's booleans (C(true),
        C(yes), C(on), ...).
    type: bool
  password:
    description:
      - The password the write carries (configuration-protocol printers, at most 10
        bytes); default the one the printer reported. Never logged.
    type: str
extends_documentation_fragment:
  - netvora.printers.netvora_cli
  - netvora.printers.netvora_cli.write
  - netvora.printers.netvora_cli.attributes
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
'''

EXAMPLES = r'''
- name: Give a printer its address and port
  netvora.printers.printer:
    mac: "02:00:00:00:00:01"
    ip: 198.51.100.20
    mask: 255.255.255.0
    port: 9100
'''

RETURN = r'''
record:
  description:
    - netvora-cli's record of the operation, in its one JSON schema (verb, outcome,
      changes, detail, and the printer's values as it now stands).
  returned: when netvora-cli reported on the printer (not for options it refused)
  type: dict
  sample:
    verb: set
    outcome: stored
    changes: {port: [9100, 9300]}
    detail: null
    family: config
    mac: "02:00:00:00:00:01"
    ip: 198.51.100.10
    port: 9300
    interface: eth0
status:
  description: netvora-cli's exit status (0 done or unchanged, 3 changes pending, ...).
  returned: always
  type: int
  sample: 0
outcome:
  description:
    - The record's outcome (stored, unchanged, would change, not found, kept, refused, no
      answer, rejected, failed); null when netvora-cli refused the options.
  returned: always
  type: str
  sample: stored
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.netvora.printers.plugins.module_utils.netvora_cli import (
    COMMON_ARGUMENT_SPEC, WRITE_ARGUMENT_SPEC, EXIT_OK, EXIT_PENDING, diff_of, error_of,
    json_lines, run_cli, scope_arguments, write_arguments)


def main():
    argument_spec = dict(
        mac=dict(type='str', required=True),
        ip=dict(type='str'),
        mask=dict(type='str'),
        gateway=dict(type='str'),
        port=dict(type='int'),
        dhcp=dict(type='bool'),
        password=dict(type='str', no_log=True),
    )
    argument_spec.update(COMMON_ARGUMENT_SPEC)
    argument_spec.update(WRITE_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    params = module.params

    args = ['--json', '--mac', params['mac']]
    for name in ('ip', 'mask', 'gateway', 'port'):
        if params[name] is not None:
            args += ['--' + name, str(params[name])]
    if params['dhcp'] is not None:
        args += ['--dhcp', 'on' if params['dhcp'] else 'off']
    # The password goes by standard input: a command line is there for every user to read.
    secret = None
    if params['password'] is not None:
        args += ['--password-file', '-']
        secret = params['password'] + '\n'
    args += write_arguments(params)
    if module.check_mode:
        args.append('--dry-run')
    rc, stdout, stderr = run_cli(module, 'set', args + scope_arguments(params), data=secret)

    records = [r for r in json_lines(stdout) if isinstance(r, dict) and 'outcome' in r]
    if not records:
        module.fail_json(msg=error_of(stdout, stderr), status=rc, outcome=None)
    record = records[-1]
    outcome = record['outcome']
    changes = record.get('changes') or {}
    # An "rc" other than 0 would fail the task: netvora-cli's status is "status".
    result = dict(record=record, outcome=outcome, status=rc)
    if changes:
        result['diff'] = diff_of(changes)
    if rc == EXIT_PENDING or (rc == EXIT_OK and outcome == 'stored'):
        module.exit_json(changed=True, **result)
    if rc == EXIT_OK:
        module.exit_json(changed=False, **result)
    if outcome == 'stored':
        # The printer changed; what failed came after (the change log).
        module.fail_json(msg=stderr.strip() or 'netvora-cli set ended with status %d' % rc,
                         changed=True, **result)
    # Sent but not verified: the printer may have changed.
    module.fail_json(msg=record.get('detail') or error_of(stdout, stderr) or outcome,
                     changed=outcome in ('kept', 'no answer'), **result)


if __name__ == '__main__':
    main()
