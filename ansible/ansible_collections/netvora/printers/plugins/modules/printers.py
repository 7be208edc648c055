#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r'''
---
module: printers
short_description: Sets up many printers from a list, as one plan
description:
  - Hands the list to C(netvora-cli apply --json -) as a plan. Every row is checked, the
    printers are searched, and a plan whose addresses conflict (two printers given one
    address, an address that another printer holds, an address not usable with its mask,
    a setting the printer's family lacks) is refused before anything is sent. Then each
    printer that changes is written and read back; a row counts only when its printer
    shows every value.
  - C(changed) when any printer's write was verified, also when something else failed (a
    row, the change log); a row that ends otherwise fails the task, with every row's result
    in I(results), and the message says what failed.
  - An empty list is no plan; nothing is searched or sent, and the task reports no change.
  - In check mode nothing is written; the rows that would change are reported.
author: Netvora (@netvora)
version_added: "2.10.0"
options:
  printers:
    description:
      - One dict per printer, keyed C(mac) (required), C(ip), C(mask), C(gateway),
        C(port), C(dhcp) (Ansible's booleans, or C(on)/C(off)) and C(password); a key
        left out keeps the printer's value.
      - The other columns of C(netvora-cli search --csv) and C(printer_info)'s printers
        (C(family), C(model), C(firmware), C(interface), C(answered_from), C(to)) may be
        given and are ignored, as
        C(netvora-cli apply) ignores them, so found printers can be fed back as a plan.
    type: list
    elements: dict
    required: true
    suboptions:
      mac:
        description: The printer's MAC address.
        type: str
      ip:
        description: Its IP address.
        type: raw
      mask:
        description: Its subnet mask.
        type: raw
      gateway:
        description: Its gateway.
        type: raw
      port:
        description: Its print port.
        type: raw
      dhcp:
        description: Its DHCP switch (text-protocol printers).
        type: raw
      password:
        description:
          - The password the write carries (configuration-protocol printers); never logged.
        type: str
      family:
        description: Reported by a search; ignored.
        type: raw
      model:
        description: Reported by a search; ignored.
        type: raw
      firmware:
        description: Reported by a search; ignored.
        type: raw
      interface:
        description: Reported by a search; ignored.
        type: raw
      answered_from:
        description: Reported by a search; ignored.
        type: raw
      to:
        description: Reported by a search; ignored.
        type: raw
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
- name: The site's printers as planned
  netvora.printers.printers:
    printers:
      - {mac: "02:00:00:00:00:01", ip: 198.51.100.20, port: 9100}
      - {mac: "44:A8:C2:00:00:01", ip: 198.51.100.21, dhcp: false}
'''

RETURN = r'''
results:
  description: netvora-cli's record of each row (line, outcome, changes, the printer).
  returned: always (empty when netvora-cli refused the plan before searching)
  type: list
  elements: dict
  sample:
    - verb: apply
      line: 2
      outcome: stored
      changes: {ip: [198.51.100.10, 198.51.100.20]}
      mac: "02:00:00:00:00:01"
status:
  description:
    - netvora-cli's exit status (0 done or unchanged, 3 changes pending, 1 failed, ...); 2,
      as netvora-cli's bad usage, for a list refused before it ran.
  returned: always
  type: int
  sample: 0
'''

import csv
import io

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.parsing.convert_bool import boolean
from ansible_collections.netvora.printers.plugins.module_utils.netvora_cli import (
    COMMON_ARGUMENT_SPEC, WRITE_ARGUMENT_SPEC, EXIT_OK, EXIT_PENDING, EXIT_USAGE, error_of,
    json_lines, run_cli, scope_arguments, write_arguments)

COLUMNS = ('mac', 'ip', 'mask', 'gateway', 'port', 'dhcp', 'password')
# What a search reports beside the settings: taken and ignored, as apply ignores them.
IGNORED = ('family', 'model', 'firmware', 'interface', 'answered_from', 'to')
# A printer's keys. The password is declared no_log, so that it is never logged, not even
# with the module's invocation.
PRINTER_OPTIONS = dict((name, dict(type='raw')) for name in COLUMNS + IGNORED)
PRINTER_OPTIONS['mac'] = dict(type='str')
PRINTER_OPTIONS['password'] = dict(type='str', no_log=True)


def cell(module, number, name, value):
    if value is None:
        return ''
    if name == 'dhcp':
        try:
            return 'on' if boolean(value, strict=True) else 'off'
        except TypeError:
            module.fail_json(msg='printer %d: dhcp takes a boolean (true/false, yes/no, on/off), '
                                 'not %r' % (number, value), changed=False, results=[],
                             status=EXIT_USAGE)
    return str(value)


def plan_text(module, printers):
    """The list as a plan: CSV with a header row, one row per printer."""
    text = io.StringIO()
    writer = csv.writer(text, lineterminator='\n')
    writer.writerow(COLUMNS)
    for number, printer in enumerate(printers, start=1):
        if not printer.get('mac'):
            module.fail_json(msg='printer %d has no mac' % number, changed=False, results=[],
                             status=EXIT_USAGE)
        writer.writerow([cell(module, number, name, printer.get(name)) for name in COLUMNS])
    return text.getvalue()


def main():
    argument_spec = dict(
        printers=dict(type='list', elements='dict', required=True, options=PRINTER_OPTIONS),
    )
    argument_spec.update(COMMON_ARGUMENT_SPEC)
    argument_spec.update(WRITE_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    params = module.params

    if not params['printers']:
        module.exit_json(changed=False, results=[], status=EXIT_OK,
                         diff=dict(before={}, after={}))

    args = ['--json'] + write_arguments(params)
    if module.check_mode:
        args.append('--dry-run')
    args += scope_arguments(params) + ['-']
    rc, stdout, stderr = run_cli(module, 'apply', args, data=plan_text(module, params['printers']))

    results = [r for r in json_lines(stdout) if isinstance(r, dict) and 'outcome' in r]
    if not results:
        module.fail_json(msg=error_of(stdout, stderr), changed=False, results=[], status=rc)
    wanted = 'would change' if module.check_mode else 'stored'
    changed = any(r['outcome'] == wanted for r in results)
    diff = dict(before={}, after={})
    for r in results:
        for field, pair in (r.get('changes') or {}).items():
            diff['before'].setdefault(r.get('mac'), {})[field] = pair[0]
            diff['after'].setdefault(r.get('mac'), {})[field] = pair[1]
    if rc in (EXIT_OK, EXIT_PENDING):
        module.exit_json(changed=changed, results=results, status=rc, diff=diff)
    failed = [r for r in results if r['outcome'] not in ('stored', 'unchanged', 'would change')]
    what = []
    if failed:
        what.append('%d of %d printers did not end as planned: %s'
                    % (len(failed), len(results),
                       '; '.join('%s %s%s' % (r.get('mac'), r['outcome'],
                                              ': ' + r['detail'] if r.get('detail') else '')
                                 for r in failed)))
    # Beside failed rows, what netvora-cli said about the plan as a whole (the change log).
    error = stderr.strip()
    if error and not failed:
        what.append(error)
    elif error:
        what += [line for line in error.splitlines() if 'change log' in line]
    module.fail_json(msg='; '.join(what) or 'netvora-cli apply ended with status %d' % rc,
                     changed=changed, results=results, status=rc, diff=diff)


if __name__ == '__main__':
    main()
