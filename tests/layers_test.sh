#!/usr/bin/env bash
# The layers check (layers_check.sh) passes on the tree at $1, and fails on a copy of it
# with each kind of breach planted in turn: a protocol header in a front-end, a socket of a
# front-end's own, a Qt header in the core, a socket in the Ansible collection.
#   tests/layers_test.sh ROOT
set -euo pipefail
root=$1
check=$(dirname "$0")/layers_check.sh

"$check" "$root"

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
plant() {  # plant FILE LINE: the copy with LINE added to FILE must fail the check
  rm -rf "$copy/tree"
  mkdir -p "$copy/tree"
  cp -r "$root"/{common,protocol,textproto,tcp,engine,cli,sim,app,ansible} "$copy/tree"
  printf '%s\n' "$2" >>"$copy/tree/$1"
  if "$check" "$copy/tree" >/dev/null; then
    echo "the layers check passed with '$2' in $1"
    exit 1
  fi
}
plant app/search.cpp '#include "protocol/discovery.h"'
plant cli/set_command.cpp '#include "tcp/tcp_link.h"'
plant app/save_settings.cpp '#include "textproto/text_message.h"'
plant cli/search_command.cpp 'static const int planted = CreateUdpSocket();'
plant app/text_socket.cpp 'static QUdpSocket planted;'
plant engine/search.cpp '#include <QObject>'
plant ansible/ansible_collections/netvora/printers/plugins/module_utils/netvora_cli.py 'import socket'
echo "the layers hold, and the check finds each planted breach"
