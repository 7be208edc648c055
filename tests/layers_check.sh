#!/usr/bin/env bash
# The layers keep their places in the tree at $1: the Qt-free folders include no Qt header;
# the two front-ends (app/, cli/) include nothing of the protocols (protocol/, textproto/,
# tcp/) and make, send or receive on no socket of their own: every search, write, text
# message, download, test page and datagram goes through the engine; the Ansible collection
# only runs netvora-cli and opens no socket. Prints each breach; exits 1 when there is one.
#   tests/layers_check.sh ROOT
set -euo pipefail
cd "$1"

status=0
breach() {
  echo "$1:"
  echo "$2"
  status=1
}

qt=$(grep -rnE '#include <Q' common protocol textproto tcp engine cli sim || true)
[ -z "$qt" ] || breach "Qt headers in Qt-free code" "$qt"

includes=$(grep -rnE '#include "(protocol|textproto|tcp)/' app cli || true)
[ -z "$includes" ] || breach "protocol headers included by a front-end" "$includes"

network='SearchPrinters[A-Za-z]*|WritePrinterSettings[A-Za-z]*|RunSettingsWrite|BuildText[A-Za-z]*|EditStoredReply|OpenTextSocket|ReceiveTextReply|OpenConfigSocket|OpenCollectingSocket|SendRequestAlong|RunFirmwareDownload|SendFileBody|BuildDownloadHeader|SendTestPage|ConnectWithTimeout|CreateUdpSocket|CreateTcpSocket|BindAnyAddress|SendDatagram[A-Za-z]*|ReceiveDatagram[A-Za-z]*|SendStream|ReceiveStream|ListenTcp|AcceptConnection|ProbeNeighbour'
calls=$(grep -rnE "\b($network)\s*\(|\bQ(Udp|Tcp|Abstract)Socket\b|\bQNetworkAccessManager\b" app cli || true)
[ -z "$calls" ] || breach "network calls in a front-end" "$calls"

sockets=$(grep -rnE '\b(import socket|from socket|socket\.socket|import ssl)\b' ansible || true)
[ -z "$sockets" ] || breach "the Ansible collection speaks to the network itself" "$sockets"
exit $status
