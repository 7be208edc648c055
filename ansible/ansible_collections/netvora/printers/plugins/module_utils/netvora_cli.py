# -*- coding: utf-8 -*-
# Runs netvora-cli for the modules of netvora.printers and reads its JSON records.
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

import json
import re

# The options that every module of the collection takes.
COMMON_ARGUMENT_SPEC = dict(
    interfaces=dict(type='list', elements='str', aliases=['interface']),
    to=dict(type='list', elements='str'),
    wait=dict(type='int', default=60),
    cli=dict(type='str', default='netvora-cli'),
)

# The options of the modules that write settings.
WRITE_ARGUMENT_SPEC = dict(
    log=dict(type='path'),
    force=dict(type='bool', default=False),
)

# netvora-cli's exit statuses.
EXIT_OK = 0
EXIT_FAILED = 1
EXIT_USAGE = 2
EXIT_PENDING = 3
EXIT_PARTLY = 4
EXIT_BUSY = 5

LOST_ANSWERS = re.compile(r'(\d+) answers were lost')


def write_arguments(params):
    """The command line's --log and --force options from a writing module's params."""
    args = []
    if params.get('log'):
        args += ['--log', params['log']]
    if params.get('force'):
        args.append('--force')
    return args


def scope_arguments(params, waits=True):
    """The command line's --interface, --to and --wait options from the module's params."""
    args = []
    for name in params.get('interfaces') or []:
        args += ['--interface', name]
    for address in params.get('to') or []:
        args += ['--to', address]
    if waits and params.get('wait') is not None:
        args += ['--wait', str(params['wait'])]
    return args


def run_cli(module, verb, args, data=None):
    """Runs netvora-cli VERB ARGS (with `data` on standard input); (rc, stdout, stderr)."""
    command = [module.params['cli'], verb] + args
    return module.run_command(command, data=data, binary_data=data is not None,
                              environ_update={'LC_ALL': 'C.UTF-8'})


def search_printers(module, params):
    """Runs netvora-cli search --json in the scope `params` give: (printers, rc, stdout,
    stderr), printers None when the search gave no JSON array."""
    rc, stdout, stderr = run_cli(module, 'search', ['--json'] + scope_arguments(params))
    printers = None
    if rc in (EXIT_OK, EXIT_FAILED):
        try:
            printers = json.loads(stdout)
        except ValueError:
            pass
    return (printers if isinstance(printers, list) else None), rc, stdout, stderr


def json_lines(text):
    """The JSON objects of a JSON-lines text; lines that are not JSON are skipped."""
    records = []
    for line in text.splitlines():
        line = line.strip()
        if not line:
            continue
        try:
            records.append(json.loads(line))
        except ValueError:
            continue
    return records


def error_of(stdout, stderr):
    """The error that netvora-cli gave as a JSON object, else its standard error."""
    for record in json_lines(stdout):
        if isinstance(record, dict) and 'error' in record:
            return record['error']
    return stderr.strip()


def lost_answers(stderr):
    """How many answers the search could not list (dropped by the system, or beyond the
    printers it lists of a family), as netvora-cli reported on standard error."""
    return sum(int(count) for count in LOST_ANSWERS.findall(stderr))


def normal_mac(text):
    """A MAC address as netvora-cli's records give it: 02:00:00:00:00:0A."""
    digits = re.sub(r'[^0-9A-Fa-f]', '', text or '')
    if len(digits) != 12:
        return (text or '').upper()
    return ':'.join(digits[i:i + 2] for i in range(0, 12, 2)).upper()


def diff_of(changes):
    """Ansible's --diff before and after from a record's changes {field: [old, new]}."""
    before = dict((field, pair[0]) for field, pair in changes.items())
    after = dict((field, pair[1]) for field, pair in changes.items())
    return dict(before=before, after=after)
