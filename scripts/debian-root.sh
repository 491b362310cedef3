#!/usr/bin/env bash
# Runs a command of this tree in a fresh minimal Debian root of the release named (debootstrap from
# the Debian archive this machine's apt uses), as a user of that release meets the tree:
#   scripts/debian-root.sh RELEASE COMMAND [ARGUMENTS...]
#   e.g. scripts/debian-root.sh trixie ./test.sh
#        scripts/debian-root.sh trixie tools/package/build-package.sh
# The command runs as root in a copy of the tree's files (those git knows and new ones it does not
# ignore, no build folders) with no standard input; packages it builds (build-deb/*.deb in the copy)
# are copied to build-deb/RELEASE/ here. /proc, /dev and /sys are mounted in a mount and PID
# namespace of its own, which ends with the command; the root is removed at the end. Needs root and
# the archive.
#   ROZBUDZIK_DEBIAN_MIRROR  the archive (default: the Debian archive of this machine's apt sources)
#   ROZBUDZIK_JOBS           passed on: how many compilers the build runs at once
#
# Sourced (check-package.sh), it only defines the functions below.

# The Debian archive of this machine's apt sources (the first URI whose path ends in /debian), or
# ROZBUDZIK_DEBIAN_MIRROR when set.
rz_debian_mirror() {
  if [ -n "${ROZBUDZIK_DEBIAN_MIRROR:-}" ]; then
    echo "$ROZBUDZIK_DEBIAN_MIRROR"
    return
  fi
  local mirror
  mirror=$(
    {
      sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr -s ' \t' '\n'
      sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
    } | grep -E '^[a-z+]+://[^[:space:]]*/debian/?$' | head -1
  )
  if [ -z "$mirror" ]; then
    echo "debian-root: no Debian archive in /etc/apt/sources.list{,.d}; set ROZBUDZIK_DEBIAN_MIRROR" >&2
    return 1
  fi
  echo "${mirror%/}"
}

# Makes a minimal root of RELEASE in FOLDER (which must not exist), with a machine id of its own as an
# installed system has, and this machine's name servers.
rz_make_debian_root() {
  local release=$1 root=$2 mirror
  mirror=$(rz_debian_mirror) || return 1
  local log
  log=$(mktemp /var/tmp/rozbudzik-debootstrap.XXXXXX)
  if ! debootstrap --variant=minbase "$release" "$root" "$mirror" >"$log" 2>&1; then
    tail -20 "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  tr -d '-' </proc/sys/kernel/random/uuid >"$root/etc/machine-id"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# Runs COMMAND chrooted into ROOT with /proc, /dev, /sys and a /run of its own, in a mount and PID
# namespace that ends with it (a shell as its first process gathers the processes left behind). The root is bound onto itself first, so that it is a mount point and
# programs inside can make mount namespaces of their own (unshare -m refuses that in a plain chroot).
rz_in_debian_root() {
  local root=$1
  shift
  unshare --mount --pid --fork --kill-child bash -c '
    set -e
    root=$1
    shift
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    chroot "$root" "$@"
  ' rz-debian-root "$root" "$@"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  cd "$(dirname "$0")/.."
  if [ $# -lt 2 ]; then
    sed -n '2,/^$/s/^# \?//p' "$0" >&2
    exit 2
  fi
  release=$1
  shift
  if [ "$(id -u)" -ne 0 ]; then
    echo "debian-root: run as root (debootstrap, chroot, mounts)" >&2
    exit 1
  fi
  . scripts/deps.sh
  rz_install_packages debootstrap git

  work=$(mktemp -d /var/tmp/rozbudzik-root.XXXXXX)
  trap 'rm -rf --one-file-system "$work"' EXIT
  started=$(date +%s)
  rz_make_debian_root "$release" "$work/root"
  echo "debian-root: fresh $release root from $(rz_debian_mirror) in $(($(date +%s) - started)) s"
  mkdir "$work/root/src"
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$work/root/src" -xf -

  started=$(date +%s)
  status=0
  rz_in_debian_root "$work/root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI=true \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ROZBUDZIK_JOBS="${ROZBUDZIK_JOBS:-}" \
    /bin/bash -c 'cd /src && exec "$@"' rz-command "$@" </dev/null &
  inside=$!
  # Ended early (Ctrl-C, SIGTERM), the namespace ends first, with everything in it, and then the
  # root goes. unshare (the child of the shell that runs the function) ignores SIGTERM while its
  # child runs; killed, it takes its child and so the whole PID namespace with it.
  trap 'set +e; pkill -KILL -P "$inside"; kill -KILL "$inside" 2>/dev/null; wait "$inside" 2>/dev/null; rm -rf --one-file-system "$work"' EXIT
  wait "$inside" || status=$?
  echo "debian-root: $* in the $release root: exit status $status after $(($(date +%s) - started)) s"
  if compgen -G "$work/root/src/build-deb/*.deb" >/dev/null; then
    mkdir -p "build-deb/$release"
    cp "$work/root/src"/build-deb/*.deb "build-deb/$release/"
    ls -1 "build-deb/$release"/*.deb
  fi
  exit "$status"
fi
