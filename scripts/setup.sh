#!/usr/bin/env bash
# Installs what a fresh machine lacks: Debian packages, then a CPython 3.12 venv with the
# PyPI build and test tools. Idempotent; a no-op (a second or so) when everything is present.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=(g++ cmake make libgtest-dev libbenchmark-dev cyclonedds-dev cyclonedds-tools rapidjson-dev iproute2 util-linux)
# Targets that need more (the fuzz build of `make sanitize`) name it in EXTRA_DEBS.
read -r -a extra <<< "${EXTRA_DEBS:-}"
debs+=("${extra[@]}")
missing=()
for p in "${debs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# apt-get with the given arguments, waiting up to five minutes while another apt-get or dpkg (a
# background upgrade, a second make target) holds a lock it needs. DPkg::Lock::Timeout waits for
# dpkg's own locks; apt-get does not wait for its lists and archives locks, so it is run again.
apt_get() {
  local deadline=$((SECONDS + 300)) said="" out
  while ! out=$(DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=300 "$@" 2>&1); do
    if ! grep -q 'Could not get lock' <<< "$out" || [ $SECONDS -ge $deadline ]; then
      printf '%s\n' "$out" >&2
      return 1
    fi
    [ -n "$said" ] || echo "setup: another apt-get holds its lock; waiting for it" >&2
    said=1
    sleep 3
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  apt_get update -qq
  apt_get install -y -qq "${missing[@]}"
fi

venv=.venv
want_py() { "$1" -c 'import sys; sys.exit(0 if sys.version_info[:2] == (3, 12) else 1)' 2>/dev/null; }
if ! [ -x "$venv/bin/python" ] || ! want_py "$venv/bin/python"; then
  py=""
  if command -v pyenv >/dev/null 2>&1; then
    ver=$(pyenv versions --bare 2>/dev/null | grep -E '^3\.12\.[0-9]+$' | sort -t. -k3 -n | tail -n 1 || true)
    [ -n "$ver" ] && py="$(pyenv root)/versions/$ver/bin/python3.12"
  fi
  [ -n "$py" ] && [ -x "$py" ] || py=$(command -v python3.12 || true)
  if [ -z "$py" ] || ! want_py "$py"; then
    echo "setup: no CPython 3.12 found (pyenv versions --bare lists none)" >&2
    exit 1
  fi
  rm -rf "$venv"
  "$py" -m venv "$venv"
fi

stamp="$venv/.requirements-installed"
if ! [ -f "$stamp" ] || [ scripts/requirements.txt -nt "$stamp" ]; then
  "$venv/bin/python" -m pip install -q --upgrade pip
  "$venv/bin/python" -m pip install -q -r scripts/requirements.txt
  touch "$stamp"
fi
