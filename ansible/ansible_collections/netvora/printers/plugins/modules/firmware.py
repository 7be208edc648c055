#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r'''
---
module: firmware
short_description: Downloads firmware into the printers that report an older version
description:
  - Searches (C(netvora-cli search --json)), picks the text-protocol printers whose
    reported firmware version is older than I(version), and downloads I(file) into them
    (C(netvora-cli flash --json), up to 8 at a time, or I(batch_size) at a time).
  - Versions are compared as dotted numbers, so C(2.10) is newer than C(2.9). A printer
    that reports a newer version is left alone unless I(allow_downgrade) is true.
  - A printer whose address cannot take a download (a DHCP printer without a lease that
    reports C(0.0.0.0), an address that two printers report) is skipped and named by its
    MAC; the other printers are flashed, and the task fails at the end, naming them.
  - C(changed) when any printer accepted the file; a printer that did not, or one that was
    skipped for its address, fails the task.
  - In check mode nothing is downloaded; the printers that would be are listed, and a
    I(file) that cannot be read fails the task.
author: Netvora (@netvora)
version_added: "2.10.0"
options:
  version:
    description:
      - The version the printers should report, as a quoted string such as C("2.10").
        An unquoted C(2.10) is the number 2.1 to YAML and is refused.
    type: raw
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
  allow_downgrade:
    description: Also download into printers that report a newer version than I(version).
    type: bool
    default: false
  batch_size:
    description:
      - Download into this many printers of the site at a time, batch after batch;
        a batch in which a printer does not accept the file stops the rollout, and the
        printers after it are reported in I(skipped). C(0) downloads into all at once.
    type: int
    default: 0
  pause:
    description: Seconds to wait between two batches.
    type: int
    default: 0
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
- name: Every printer of the site on firmware 2.10 at least, four at a time
  netvora.printers.firmware:
    version: "2.10"
    file: /srv/firmware/QNEther_v210.bin
    batch_size: 4
    pause: 60
'''

RETURN = r'''
printers:
  description: The printers to flash (older than I(version), or other with I(allow_downgrade)), as found.
  returned: always
  type: list
  elements: dict
results:
  description:
    - One entry per printer to flash, in check mode with the outcome C(would change); with
      netvora-cli's record of its download (ip, outcome, detail) and the printer's MAC,
      the version it reported and, when it accepted the file, the version it was given.
  returned: always
  type: list
  elements: dict
  sample:
    - mac: "44:A8:C2:00:00:01"
      ip: 198.51.100.2
      outcome: accepted
      detail: null
      version_before: "2.9"
      version_after: "2.10"
skipped:
  description:
    - The printers not flashed, each with its MAC, address, reported version and the reason
      (a newer version, an unusable or shared address, a batch before it that failed).
  returned: always
  type: list
  elements: dict
  sample:
    - mac: "44:A8:C2:00:00:03"
      ip: 0.0.0.0
      version_before: "2.9"
      reason: "0.0.0.0: no address (a DHCP printer without a lease)"
status:
  description:
    - The exit status of the last netvora-cli run (0 when all went as asked); 2, as
      netvora-cli's bad usage, for options refused before it ran.
  returned: always
  type: int
  sample: 0
'''

import os
import re
import time

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.six import string_types
from ansible_collections.netvora.printers.plugins.module_utils.netvora_cli import (
    COMMON_ARGUMENT_SPEC, EXIT_OK, EXIT_USAGE, error_of, json_lines, normal_mac, run_cli,
    search_printers)

VERSION = re.compile(r'^\d+(\.\d+)*$')


def version_key(text):
    """A dotted version as a tuple that compares as versions do (2.10 > 2.9 == 2.09), or None."""
    if not isinstance(text, string_types) or not VERSION.match(text.strip()):
        return None
    numbers = [int(part) for part in text.strip().split('.')]
    while len(numbers) > 1 and numbers[-1] == 0:
        numbers.pop()
    return tuple(numbers)


def address_fault(ip):
    """Why a download cannot go to the address, or None."""
    parts = (ip or '').split('.')
    if len(parts) != 4 or not all(p.isdigit() and int(p) < 256 for p in parts):
        return '%s is no IPv4 address' % ip
    first = int(parts[0])
    if ip == '0.0.0.0':
        return '0.0.0.0: no address (a DHCP printer without a lease)'
    if first == 127:
        return '%s is a loopback address' % ip
    if first >= 224:
        return '%s is a multicast or reserved address' % ip
    return None


def main():
    argument_spec = dict(
        version=dict(type='raw', required=True),
        file=dict(type='path', required=True),
        mac=dict(type='list', elements='str'),
        allow_downgrade=dict(type='bool', default=False),
        batch_size=dict(type='int', default=0),
        pause=dict(type='int', default=0),
    )
    argument_spec.update(COMMON_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    params = module.params

    version = params['version']
    if not isinstance(version, string_types):
        module.fail_json(msg='version must be a string: quote it (version: "2.10"); unquoted, '
                             'YAML reads %s as the number %r' % (version, version),
                         status=EXIT_USAGE, printers=[], results=[], skipped=[])
    wanted_key = version_key(version)
    if wanted_key is None:
        module.fail_json(msg='version %r is no dotted version such as "2.10"' % version,
                         status=EXIT_USAGE, printers=[], results=[], skipped=[])
    if params['batch_size'] < 0 or params['pause'] < 0:
        module.fail_json(msg='batch_size and pause take 0 or more',
                         status=EXIT_USAGE, printers=[], results=[], skipped=[])
    if not os.path.isfile(params['file']) or not os.access(params['file'], os.R_OK):
        module.fail_json(msg='cannot read the firmware file %s' % params['file'],
                         status=EXIT_USAGE, printers=[], results=[], skipped=[])

    found, rc, stdout, stderr = search_printers(module, params)
    if found is None:
        module.fail_json(msg=error_of(stdout, stderr) or 'netvora-cli search gave no JSON array',
                         status=rc, printers=[], results=[], skipped=[])

    macs = set(normal_mac(mac) for mac in params['mac'] or [])
    # In MAC order, so that batches go out in the same order on every run.
    text_printers = sorted((p for p in found if isinstance(p, dict) and p.get('family') == 'text'
                            and (not macs or normal_mac(p.get('mac')) in macs)),
                           key=lambda p: normal_mac(p.get('mac')))
    holders = {}
    for printer in text_printers:
        holders.setdefault(printer.get('ip'), []).append(printer)

    outdated, skipped = [], []
    faults = []  # the skipped printers that fail the task
    for printer in text_printers:
        reported = printer.get('firmware')
        key = version_key(reported)
        if key == wanted_key:
            continue
        entry = dict(mac=printer.get('mac'), ip=printer.get('ip'), version_before=reported)
        if key is None and not params['allow_downgrade']:
            entry['reason'] = ('reports no version that compares with %s (allow_downgrade '
                               'flashes it all the same)' % version)
        elif key is not None and key > wanted_key and not params['allow_downgrade']:
            entry['reason'] = ('reports %s, newer than %s (allow_downgrade flashes it)'
                               % (reported, version))
        elif address_fault(printer.get('ip')):
            entry['reason'] = address_fault(printer.get('ip'))
            faults.append(entry)
        elif len(holders[printer.get('ip')]) > 1:
            entry['reason'] = '%s is reported by %s' % (printer.get('ip'), ', '.join(
                str(p.get('mac')) for p in holders[printer.get('ip')]))
            faults.append(entry)
        else:
            outdated.append(printer)
            continue
        skipped.append(entry)

    if module.check_mode:
        results = [dict(mac=p.get('mac'), ip=p.get('ip'), outcome='would change', detail=None,
                        version_before=p.get('firmware'), version_after=version)
                   for p in outdated]
        finish(module, outdated, results, skipped, faults, EXIT_OK)

    size = params['batch_size'] or len(outdated) or 1
    results = []
    status = EXIT_OK
    for start in range(0, len(outdated), size):
        batch = outdated[start:start + size]
        if start > 0 and params['pause']:
            time.sleep(params['pause'])
        args = ['--json']
        for printer in batch:
            args += ['--ip', printer['ip']]
        status, stdout, stderr = run_cli(module, 'flash', args + [params['file']])
        records = dict((r.get('ip'), r) for r in json_lines(stdout)
                       if isinstance(r, dict) and 'outcome' in r)
        error = error_of(stdout, stderr)
        for printer in batch:
            record = records.get(printer['ip']) or dict(verb='flash', outcome='failed',
                                                        detail=error or 'no record', ip=printer['ip'])
            result = dict(record)
            result.update(mac=printer.get('mac'), version_before=printer.get('firmware'),
                          version_after=version if record['outcome'] == 'accepted' else None)
            results.append(result)
        if any(r['outcome'] != 'accepted' for r in results):
            for printer in outdated[start + size:]:
                entry = dict(mac=printer.get('mac'), ip=printer.get('ip'),
                             version_before=printer.get('firmware'),
                             reason='not flashed: a batch before it failed')
                skipped.append(entry)
                faults.append(entry)
            break
    finish(module, outdated, results, skipped, faults, status)


def finish(module, outdated, results, skipped, faults, status):
    """Ends the task: changed when any printer accepted the file (or would), failed when one
    did not or was skipped for its address or a failed batch."""
    done = 'would change' if module.check_mode else 'accepted'
    changed = any(r['outcome'] == done for r in results)
    failures = ['%s (%s) %s%s' % (r.get('mac'), r.get('ip'), r['outcome'],
                                  ': ' + r['detail'] if r.get('detail') else '')
                for r in results if r['outcome'] != done]
    failures += ['%s skipped: %s' % (entry.get('mac'), entry['reason']) for entry in faults]
    result = dict(changed=changed, printers=outdated, results=results, skipped=skipped,
                  status=status)
    if failures:
        accepted = len([r for r in results if r['outcome'] == done])
        module.fail_json(msg='%d of %d printers %s the firmware; %s'
                         % (accepted, len(outdated), 'would take' if module.check_mode
                            else 'accepted', '; '.join(failures)), **result)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
