#!/usr/bin/env bash
# Proves the README's two commands on Debian 13: a pristine minbase trixie root, a fresh clone
# of this checkout's committed HEAD in it, then `make demo` and `make test` there via chroot
# (or the commands given as arguments, e.g. "make sanitize").
# Needs root and network access to the Debian archive (the mirror of this machine's apt sources)
# and to PyPI. The debootstrapped root is kept as a tarball, and the downloaded .debs, under
# $DEBIAN13_CACHE; every run still starts from the pristine root.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
repo=$PWD
suite=trixie
cache=${DEBIAN13_CACHE:-/var/cache/dravik-check-debian13}
jobs=${JOBS:-$(nproc)}
say() { echo "check-debian13: $*"; }

# The work runs in a private mount namespace: the root's mounts are never seen by the machine
# and vanish with the namespace however the check ends, so the work directory is removed from
# outside it, where nothing is mounted inside the directory.
if [ "${1:-}" != --in-mount-namespace ]; then
  [ "$(id -u)" -eq 0 ] || { say "needs root (debootstrap, mounts, chroot)" >&2; exit 1; }
  work=$(mktemp -d /var/tmp/check-debian13.XXXXXX)
  trap 'rm -rf --one-file-system "$work"' EXIT
  trap 'exit 130' INT TERM
  status=0
  unshare --mount --propagation private -- "$self" --in-mount-namespace "$work" "$@" || status=$?
  [ $status -eq 0 ] || say "FAILED (exit status $status)" >&2
  exit $status
fi
work=$2
shift 2
commands=("$@")
[ ${#commands[@]} -gt 0 ] || commands=("make demo" "make test")
started=$SECONDS

# The Debian main archive named by this machine's apt sources: the entry for its own release
# (suite = its codename) with the main component, in one-line or deb822 form.
archive_mirror() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk -v want="$codename" '$1 == "deb" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) == want) for (j = i + 2; j <= NF; j++) if ($j == "main") { print $i; exit } }'
    for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && { cat "$f"; echo; }; done |
      awk -v want="$codename" '
        function has(list, word) { return (" " list " ") ~ (" " word " ") }
        function stanza_end() {
          if (has(types, "deb") && has(suites, want) && has(comps, "main") && enabled != "no") {
            split(uris, u, " "); print u[1] }
          types = uris = suites = comps = enabled = "" }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { stanza_end(); next }
        { key = tolower($1); $1 = "" }
        key == "types:" { types = $0 } key == "uris:" { uris = $0 }
        key == "suites:" { suites = $0 } key == "components:" { comps = $0 }
        key == "enabled:" { enabled = tolower($2) }
        END { stanza_end() }'
  } | head -n 1
}

# The pristine root, made once: minbase plus what a user has before typing `make`: make, git,
# CA certificates, and libffi8 that a pyenv-built CPython needs for ctypes.
tarball=$cache/$suite-minbase.tar
if ! [ -f "$tarball" ]; then
  need=()
  command -v debootstrap >/dev/null || need+=(debootstrap)
  [ -e /usr/share/keyrings/debian-archive-$suite-stable.gpg ] || need+=(debian-archive-keyring)
  if [ ${#need[@]} -gt 0 ]; then
    say "installing ${need[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  fi
  mirror=$(archive_mirror)
  [ -n "$mirror" ] || { say "no Debian main archive in this machine's apt sources" >&2; exit 1; }
  say "debootstrap $suite from the archive of this machine's apt sources"
  mkdir -p "$cache"
  t0=$SECONDS
  debootstrap --variant=minbase --include=make,git,ca-certificates,libffi8 \
    "$suite" "$work/debootstrap" "$mirror" > "$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; say "FAILED: debootstrap" >&2; exit 1; }
  rm -f "$work"/debootstrap/var/cache/apt/archives/*.deb
  tar -C "$work/debootstrap" -cf "$tarball.tmp" . && mv "$tarball.tmp" "$tarball"
  rm -rf --one-file-system "$work/debootstrap"
  say "debootstrap took $((SECONDS - t0)) s"
fi

root=$work/root
mounts=()
unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -R "${mounts[i]}" 2>/dev/null || umount -lR "${mounts[i]}"
  done
}
trap unmount_all EXIT
trap 'exit 130' INT TERM
bind() {  # bind SOURCE TARGET [ro]
  mkdir -p "$2"
  mount --rbind "$1" "$2"
  mounts+=("$2")
  [ "${3:-}" != ro ] || mount -o remount,bind,ro "$2"
}

mkdir -p "$root"
tar -C "$root" -xf "$tarball"
mount -t proc proc "$root/proc"; mounts+=("$root/proc")
bind /dev "$root/dev"
bind /sys "$root/sys"
# Downloaded .debs are kept between runs; what gets installed is decided afresh each time.
mkdir -p "$cache/apt-archives/partial"
bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# CPython 3.12 comes from this machine's pyenv, as scripts/setup.sh looks for it.
command -v pyenv >/dev/null || { say "needs pyenv with a CPython 3.12 (scripts/setup.sh)" >&2; exit 1; }
pyenv_root=$(pyenv root)
bind "$pyenv_root" "$root$pyenv_root" ro

# pip and apt inside trust this machine's CA bundle; pip gets this machine's settings for
# reaching the package index, less local paths, which do not exist in the root.
ca=""
for f in "${PIP_CERT:-}" "${SSL_CERT_FILE:-}" /etc/ssl/certs/ca-certificates.crt; do
  [ -n "$f" ] && [ -f "$f" ] && { ca=$f; break; }
done
[ -n "$ca" ] || { say "no CA bundle found on this machine" >&2; exit 1; }
cp "$ca" "$root/etc/ssl/host-ca.crt"
echo 'Acquire::https::CaInfo "/etc/ssl/host-ca.crt";' > "$root/etc/apt/apt.conf.d/99host-ca"
no_local_paths() {
  local w out=()
  for w in $1; do case $w in file:* | /* | \~*) ;; *) out+=("$w") ;; esac; done
  echo "${out[*]}"
}
env_in=(HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" JOBS="$jobs" PYENV_ROOT="$pyenv_root"
  PATH="$pyenv_root/bin:$pyenv_root/shims:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
  PIP_CERT=/etc/ssl/host-ca.crt SSL_CERT_FILE=/etc/ssl/host-ca.crt)
while IFS='=' read -r name value; do
  case $name in PIP_CERT | PIP_CONFIG_FILE) continue ;; esac
  value=$(no_local_paths "$value")
  if [ -n "$value" ]; then env_in+=("$name=$value"); fi
done < <(env | grep -E '^(PIP_[A-Z_]+|https?_proxy|HTTPS?_PROXY|no_proxy|NO_PROXY)=' || true)
{
  echo "[global]"
  { python3 -m pip config list 2>/dev/null || true; } |
    sed -n -E "s/^global\.(index-url|extra-index-url|trusted-host|proxy|timeout|retries)='(.*)'$/\1 \2/p" |
    while read -r key value; do
      value=$(no_local_paths "$value")
      [ -z "$value" ] || echo "$key = $value"
    done
} > "$root/etc/pip.conf"

# A fresh clone of the committed HEAD; uncommitted changes are not part of the check.
head=$(git rev-parse HEAD)
git clone -q --no-hardlinks "$repo" "$root/src/dravik_interface"
git -C "$root/src/dravik_interface" -c advice.detachedHead=false checkout -q "$head"
say "checking $(git log -1 --format='%h %s' "$head")"

in_root() { chroot "$root" /usr/bin/env -i "${env_in[@]}" bash -c "cd /src/dravik_interface && $1"; }
for cmd in "${commands[@]}"; do
  t0=$SECONDS
  in_root "$cmd" || { say "'$cmd' failed after $((SECONDS - t0)) s" >&2; exit 1; }
  say "'$cmd' passed in $((SECONDS - t0)) s"
done
say "PASSED in a fresh Debian 13 root: $(printf "'%s' " "${commands[@]}")($((SECONDS - started)) s)"
