#!/usr/bin/env bash
# The layers keep their places: the Qt-free folders include no Qt header, and the two
# front-ends (app/, cli/) run no protocol exchange of their own: every search, write, text
# message, download, test page and datagram goes through the engine. The Ansible
# collection only runs netvora-cli: it opens no socket of its own.
set -euo pipefail
cd "$1"

status=0
qt=$(grep -rlE '#include <Q' common protocol textproto tcp engine cli sim || true)
if [ -n "$qt" ]; then
  echo "Qt headers in Qt-free code:" $qt
  status=1
fi

exchanges='SearchPrinters|SearchPrintersAlong|WritePrinterSettings|WritePrinterSettingsAlong|RunSettingsWrite|BuildText[A-Za-z]*|EditStoredReply|SendDatagram[A-Za-z]*|ReceiveDatagram[A-Za-z]*|CollectTextReplies|OpenTextSocket|ReceiveTextReply|OpenConfigSocket|OpenCollectingSocket|SendRequestAlong|RunFirmwareDownload|SendFileBody|BuildDownloadHeader|SendTestPage|ConnectWithTimeout|SendStream|ReceiveStream'
calls=$(grep -rnE "\b($exchanges)\s*\(" app cli || true)
if [ -n "$calls" ]; then
  echo "exchange calls in a front-end:"
  echo "$calls"
  status=1
fi
sockets=$(grep -rnE '\b(import socket|from socket|socket\.socket|import ssl)\b' ansible || true)
if [ -n "$sockets" ]; then
  echo "the Ansible collection speaks to the network itself:"
  echo "$sockets"
  status=1
fi
exit $status
