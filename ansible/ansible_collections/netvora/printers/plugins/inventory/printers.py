# -*- coding: utf-8 -*-
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r'''
---
name: printers
short_description: The printers that each site's jump host finds, as inventory hosts
description:
  - Runs C(netvora-cli search --json) for each site (on its jump host through C(ssh), or on
    the control node, for a site that it reaches with I(interfaces) or C(to) targets) and
    makes each printer an inventory host named by its MAC (C(44-A8-C2-00-00-01)), with its
    settings as host variables.
  - Groups C(netvora_printers) (every printer), C(site_NAME), C(family_config) and
    C(family_text), and C(firmware_2_10) (a text printer's version, its dots as
    underscores); I(compose), I(groups) and I(keyed_groups) add more, such as a group of
    the printers older than a version.
  - A play on printers runs its tasks on the jump host, delegated to the host variable
    C(netvora_jump_host), and names the printer with C(netvora_mac).
  - The configuration file's name ends in C(netvora.yml) or C(netvora.yaml).
author: Netvora (@netvora)
version_added: "2.10.0"
options:
  plugin:
    description: This plugin's name.
    type: str
    required: true
    choices: [netvora.printers.printers]
  sites:
    description:
      - The sites, by name (letters, digits and underscores). Each entry may give
        C(jump_host) (searched through C(ssh); left out, the control node searches),
        C(interfaces) and C(to), as the modules take them.
    type: dict
    required: true
  cli:
    description: The netvora-cli program to run (on the jump host, or on the control node).
    type: str
    default: netvora-cli
  ssh:
    description: The command that runs netvora-cli on a jump host, the host's name after it.
    type: list
    elements: str
    default: [ssh, -o, BatchMode=yes]
  wait:
    description: Seconds each search waits for UDP ports 50005 and 27700 when another program holds them.
    type: int
    default: 60
extends_documentation_fragment:
  - constructed
'''

EXAMPLES = r'''
# sites.netvora.yml
plugin: netvora.printers.printers
sites:
  berlin:
    jump_host: jump-berlin.example.com
  lyon:
    jump_host: jump-lyon.example.com
    interfaces: [eth1]
groups:
  firmware_older_than_2_10: netvora_firmware is not none and netvora_firmware is version('2.10', '<')

# ansible-inventory -i sites.netvora.yml --graph
# ansible-playbook -i sites.netvora.yml -i jump_hosts.ini firmware.yml \
#   --limit 'site_berlin:&firmware_older_than_2_10'
'''

import json
import os
import re
import subprocess
from shlex import quote

from ansible.errors import AnsibleParserError
from ansible.module_utils.common.text.converters import to_native, to_text
from ansible.plugins.inventory import BaseInventoryPlugin, Constructable

SITE_NAME = re.compile(r'^[A-Za-z0-9_]+$')
SITE_KEYS = ('jump_host', 'interfaces', 'to')


def host_name(mac):
    """A printer's inventory name: its MAC with hyphens (a colon separates patterns)."""
    digits = re.sub(r'[^0-9A-Fa-f]', '', mac or '')
    if len(digits) != 12:
        return None
    return '-'.join(digits[i:i + 2] for i in range(0, 12, 2)).upper()


def group_part(text):
    """A group name's part from a value: anything but letters and digits as underscores."""
    return re.sub(r'[^A-Za-z0-9]', '_', to_text(text))


class InventoryModule(BaseInventoryPlugin, Constructable):

    NAME = 'netvora.printers.printers'

    def verify_file(self, path):
        return super(InventoryModule, self).verify_file(path) and \
            path.endswith(('netvora.yml', 'netvora.yaml'))

    def parse(self, inventory, loader, path, cache=True):
        super(InventoryModule, self).parse(inventory, loader, path, cache)
        self._read_config_data(path)
        sites = self.get_option('sites') or {}
        self.inventory.add_group('netvora_printers')
        for site, settings in sites.items():
            settings = settings or {}
            if not SITE_NAME.match(to_text(site)):
                raise AnsibleParserError('site %r: a site is named with letters, digits and '
                                         'underscores' % site)
            unknown = sorted(set(settings) - set(SITE_KEYS))
            if unknown:
                raise AnsibleParserError('site %s: unknown keys %s (keys: %s)'
                                         % (site, ', '.join(unknown), ', '.join(SITE_KEYS)))
            for printer in self._search(site, settings):
                self._add_printer(site, settings, printer)

    def _search(self, site, settings):
        """The printers that the site's search found, as netvora-cli search --json gives them."""
        command = [self.get_option('cli'), 'search', '--json',
                   '--wait', str(self.get_option('wait'))]
        for name in settings.get('interfaces') or []:
            command += ['--interface', to_text(name)]
        for address in settings.get('to') or []:
            command += ['--to', to_text(address)]
        jump_host = settings.get('jump_host')
        if jump_host:
            command = list(self.get_option('ssh')) + [
                to_text(jump_host), ' '.join(quote(part) for part in command)]
        try:
            process = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=dict(os.environ, LC_ALL='C.UTF-8'))
        except OSError as error:
            raise AnsibleParserError('site %s: cannot run %s: %s'
                                     % (site, command[0], to_native(error)))
        found = None
        if process.returncode in (0, 1):  # 1: no printer answered
            try:
                found = json.loads(to_text(process.stdout))
            except ValueError:
                pass
        if not isinstance(found, list):
            raise AnsibleParserError('site %s: the search failed (status %d): %s'
                                     % (site, process.returncode,
                                        to_native(process.stderr).strip()))
        return [printer for printer in found if isinstance(printer, dict)]

    def _add_printer(self, site, settings, printer):
        name = host_name(printer.get('mac'))
        if name is None:
            return  # a MAC that names no host (a text printer that sent odd characters)
        host = self.inventory.add_host(name, group='netvora_printers')
        variables = dict(
            netvora_site=site,
            netvora_jump_host=settings.get('jump_host') or 'localhost',
            netvora_mac=printer.get('mac'),
            netvora_family=printer.get('family'),
            netvora_ip=printer.get('ip'),
            netvora_mask=printer.get('mask'),
            netvora_gateway=printer.get('gateway'),
            netvora_port=printer.get('port'),
            netvora_model=printer.get('model'),
            netvora_dhcp=printer.get('dhcp'),
            netvora_firmware=printer.get('firmware'),
            netvora_interface=printer.get('interface'),
            netvora_answered_from=printer.get('answered_from'),
            netvora_interfaces=settings.get('interfaces') or [],
            netvora_to=settings.get('to') or [],
        )
        for key, value in variables.items():
            self.inventory.set_variable(host, key, value)
        self.inventory.add_child('netvora_printers', self.inventory.add_group('site_' + site))
        self.inventory.add_host(host, group='site_' + site)
        if printer.get('family'):
            group = self.inventory.add_group('family_' + group_part(printer['family']))
            self.inventory.add_host(host, group=group)
        if printer.get('firmware'):
            group = self.inventory.add_group('firmware_' + group_part(printer['firmware']))
            self.inventory.add_host(host, group=group)

        strict = self.get_option('strict')
        self._set_composite_vars(self.get_option('compose'), variables, host, strict=strict)
        self._add_host_to_composed_groups(self.get_option('groups'), variables, host,
                                          strict=strict)
        self._add_host_to_keyed_groups(self.get_option('keyed_groups'), variables, host,
                                       strict=strict)
