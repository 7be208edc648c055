#!/usr/bin/env bash
# netvora-cli's bash completion as bash loads it: the verbs, each verb's options (every
# option that the verb's --help names), and the values of --dhcp.
#   completion_test.sh SOURCE_DIR NETVORA_CLI
set -euo pipefail
source_dir=$1
cli=$2
# shellcheck source=/dev/null
source "$source_dir/packaging/netvora-cli.bash-completion"
fail() {
  echo "completion_test: $*" >&2
  exit 1
}

# The completions of the command line's words, the last being completed.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _netvora_cli
  echo "${COMPREPLY[*]}"
}

[ "$(complete_words netvora-cli se)" = "search set" ] || fail "verbs: $(complete_words netvora-cli se)"
[ "$(complete_words netvora-cli set --dhcp o)" = "on off" ] || fail "--dhcp values"
[ "$(complete_words netvora-cli apply --dr)" = "--dry-run" ] || fail "apply --dr"
for verb in search set apply flash test-print; do
  offered=" $(complete_words netvora-cli "$verb" -) "
  # Every option that the verb's help lists (usage and option lines) is offered.
  for option in $("$cli" "$verb" --help | grep -oE -- '(^  |\[)--[a-z][a-z-]+' |
    grep -oE -- '--[a-z-]+' | sort -u); do
    [[ $offered == *" $option "* ]] || fail "$verb: $option is not offered ($offered)"
  done
done
echo "completion_test: verbs, options and values complete"
