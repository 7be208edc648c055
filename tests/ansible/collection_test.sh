#!/usr/bin/env bash
# Checks the Ansible collection netvora.printers without a network: ansible-test's sanity
# tests that run offline, validate-modules (run with Debian's python3-voluptuous, as
# ansible-test would run it in a virtual environment from PyPI), each module's documentation
# as ansible-doc reads it, and the collection's build, with the project's version. Usage:
#   collection_test.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source_dir=$1
work=$2/collection-test
version=$3
collection=$source_dir/ansible/ansible_collections/netvora/printers
for tool in ansible-test ansible-doc ansible-galaxy; do
  if ! command -v "$tool" >/dev/null; then
    echo "collection_test: $tool is missing (scripts/setup installs ansible-core)" >&2
    exit 1
  fi
done

# ansible-test works in a copy of the collection (it writes tests/output there). Its other
# sanity tests (pep8, pylint, yamllint, import, ansible-doc, and validate-modules, run below
# without ansible-test) install their tools into virtual environments from PyPI, which this
# machine cannot reach.
rm -rf "$work"
mkdir -p "$work/ansible_collections/netvora"
cp -r "$collection" "$work/ansible_collections/netvora/printers"
offline_tests=(action-plugin-docs changelog compile empty-init future-import-boilerplate
  line-endings metaclass-boilerplate no-assert no-basestring no-dict-iteritems
  no-dict-iterkeys no-dict-itervalues no-get-exception no-illegal-filenames no-main-display
  no-smart-quotes no-unicode-literals replace-urlopen shebang symlinks use-argspec-type-path
  use-compat-six)
test_args=()
for name in "${offline_tests[@]}"; do test_args+=(--test "$name"); done
python=$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')
(cd "$work/ansible_collections/netvora/printers" &&
  ANSIBLE_HOME="$work/home" ansible-test sanity --python "$python" "${test_args[@]}")

# validate-modules: documentation against argument specs, return values, attributes.
validator=$(/usr/bin/python3 -c 'import ansible_test, os; print(os.path.join(
  os.path.dirname(ansible_test.__file__), "_util/controller/sanity/validate-modules/validate.py"))')
if ! /usr/bin/python3 -c 'import voluptuous' 2>/dev/null; then
  echo "collection_test: python3-voluptuous is missing (scripts/setup installs it)" >&2
  exit 1
fi
(cd "$work/ansible_collections/netvora/printers" &&
  ANSIBLE_HOME="$work/home" ANSIBLE_COLLECTIONS_PATH="$work" /usr/bin/python3 "$validator"     --format plain --arg-spec --collection ansible_collections/netvora/printers     --collection-version "$version.0" plugins/modules/*.py &&
  ANSIBLE_HOME="$work/home" ANSIBLE_COLLECTIONS_PATH="$work" /usr/bin/python3 "$validator" \
    --format plain --collection ansible_collections/netvora/printers \
    --collection-version "$version.0" --plugin-type inventory plugins/inventory/*.py) ||
  { echo "collection_test: validate-modules found the faults above" >&2; exit 1; }

# Every module's documentation parses, and names its options.
for module in printer_info printer printers firmware; do
  doc=$(ANSIBLE_HOME="$work/home" ANSIBLE_COLLECTIONS_PATH="$source_dir/ansible" \
    ansible-doc -t module "netvora.printers.$module")
  grep -q "NETVORA.PRINTERS.${module^^}" <<<"$doc"
  grep -q -- "- cli" <<<"$doc"
done
doc=$(ANSIBLE_HOME="$work/home" ANSIBLE_COLLECTIONS_PATH="$source_dir/ansible" \
  ansible-doc -t inventory netvora.printers.printers)
grep -q -- "= sites" <<<"$doc"

# The collection builds, with its modules and shared code, and nothing of the tests.
ANSIBLE_HOME="$work/home" ansible-galaxy collection build "$collection" --output-path "$work/dist" \
  >/dev/null
# The project's version, as Galaxy writes it (2.10 is 2.10.0).
archive=$work/dist/netvora-printers-$version.0.tar.gz
[ -f "$archive" ] || { echo "collection_test: no $archive: galaxy.yml's version is not $version.0" >&2; exit 1; }
contents=$(tar -tzf "$archive")
for file in README.md LICENSE CHANGELOG.md MANIFEST.json FILES.json plugins/module_utils/netvora_cli.py \
  plugins/modules/printer_info.py plugins/modules/printer.py plugins/modules/printers.py \
  plugins/modules/firmware.py plugins/doc_fragments/netvora_cli.py \
  plugins/inventory/printers.py meta/runtime.yml; do
  grep -qx "$file" <<<"$contents" || { echo "collection_test: $file missing from $archive" >&2; exit 1; }
done
rm -rf "$work"
echo "collection_test: sanity (${#offline_tests[@]} offline tests, validate-modules), documentation and build pass"
