#!/usr/bin/env bash
# Checks the Debian package as a user would meet it: lintian on the file, then `apt install` into a
# fresh Debian root of the release named (a minimal root made by debootstrap from the Debian archive)
# and the programs run there, by an ordinary user and by root; at the end the package is purged and
# what is left listed.
#   tools/package/check-package.sh [RELEASE] [PACKAGE.deb]
# RELEASE is bookworm (Debian 12, the default) or trixie (Debian 13). A package is built for one
# release: one built on Debian 12 installs on 13 as well, one built on 13 does not install on 12.
# Without a file named, the newest package built for the release is checked: build-deb/RELEASE/
# (scripts/debian-root.sh RELEASE tools/package/build-package.sh), or build-deb/ when this machine
# runs that release.
# Needs root (debootstrap, chroot, mounts) and the archive. The minimal root is made once and kept
# as build-deb/RELEASE-minbase.tar; each check unpacks a fresh copy of it. The mounts live in a
# mount namespace of their own and end with the check.
#   ROZBUDZIK_DEBIAN_MIRROR  the archive (default: the Debian archive of this machine's apt sources)
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -ne 0 ]; then
  echo "check-package: run as root (debootstrap and chroot)" >&2
  exit 1
fi
release=bookworm
deb=""
for argument in "$@"; do
  case "$argument" in
    *.deb) deb=$argument ;;
    bookworm | trixie) release=$argument ;;
    *)
      echo "check-package: unknown release or package: $argument (bookworm, trixie or a .deb file)" >&2
      exit 2
      ;;
  esac
done
if [ -z "$deb" ]; then
  candidates=(build-deb/"$release"/rozbudzik_*.deb)
  if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = "$release" ]; then
    candidates+=(build-deb/rozbudzik_*.deb)
  fi
  deb=$(ls -t "${candidates[@]}" 2>/dev/null | head -1 || true)
fi
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "check-package: no package for $release; build it with tools/package/build-package.sh on" \
    "$release or with scripts/debian-root.sh $release tools/package/build-package.sh" >&2
  exit 1
fi
deb=$(realpath "$deb")
. scripts/deps.sh
. scripts/debian-root.sh
rz_install_package_tools

echo "== package $deb"
dpkg-deb --field "$deb"
echo "== files"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $6, $7, $8 }'
echo "== lintian (every level, overrides shown)"
lintian --display-info --pedantic --show-overrides "$deb" 2>&1 | grep -v '^running with root' || true

mkdir -p build-deb
cache=$(realpath build-deb)/$release-minbase.tar
work=$(mktemp -d /var/tmp/rozbudzik-check.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
if [ ! -f "$cache" ]; then
  echo "== debootstrap $release (once, kept as $cache)"
  rz_make_debian_root "$release" "$work/root"
  tar -C "$work/root" -cf "$cache.part" . && mv "$cache.part" "$cache"
  rm -rf "$work/root"
fi
mkdir "$work/root"
tar -C "$work/root" -xf "$cache"
cp "$deb" "$work/root/tmp/"
# A news feed on this machine's loopback, which the fresh root shares, for the program's own pages.
feeds_log=$work/feeds.log
python3 -m http.server --bind 127.0.0.1 --directory tests/data/feeds 0 >"$feeds_log" 2>&1 &
feeds_pid=$!
trap 'kill "$feeds_pid" 2>/dev/null; rm -rf --one-file-system "$work"' EXIT
for _ in $(seq 50); do grep -q 'port [0-9]' "$feeds_log" && break; sleep 0.1; done
sed -n 's/.* port \([0-9]*\) .*/\1/p' "$feeds_log" | head -1 >"$work/root/tmp/feed-port"
cp /etc/resolv.conf "$work/root/etc/resolv.conf"
mkdir -p "$work/root/usr/local/sbin"
# What runs inside the fresh root.
cat >"$work/root/usr/local/sbin/check-inside" <<'INSIDE'
#!/bin/bash
set -uo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 PATH=/usr/local/sbin:/usr/sbin:/usr/bin:/sbin:/bin
apt-get update -qq >/dev/null
echo "== apt-get install ./$(basename /tmp/rozbudzik_*.deb)"
apt-get install -y -qq /tmp/rozbudzik_*.deb >/tmp/apt.log 2>&1 || { tail -30 /tmp/apt.log; exit 1; }
grep -E '^(Setting up|Processing triggers)' /tmp/apt.log | sed 's/^/  /' | grep -E 'rozbudzik|qt6|mime|desktop|hicolor' | head -20
echo "  $(grep -c '^Setting up' /tmp/apt.log) packages set up"

useradd -m -s /bin/bash anna
as_anna() {
  runuser -u anna -- env -i HOME=/home/anna USER=anna LANG=C.UTF-8 PATH=/usr/bin:/bin "$@"
}
echo "== anna\$ rozbudzik --version; rc and files in ~ after"
as_anna rozbudzik --version; echo "  rc=$?"
as_anna find /home/anna -mindepth 1 -not -name '.bash*' -not -name '.profile' | sed 's/^/  written: /'
echo "== anna\$ startplan --help"
as_anna startplan --help; echo "  rc=$?"
echo "== anna\$ rozbudzik-server --help (first line); the unit"
as_anna rozbudzik-server --help | head -1; echo "  rc=$?"
ls -l /usr/lib/systemd/system/rozbudzik-server.service | sed 's/^/  /'
echo "== desktop-file-validate"
for entry in /usr/share/applications/rozbudzik*.desktop; do
  desktop-file-validate "$entry" && echo "  $entry: valid"
done
echo "== the skin file type: $(grep -h qxskin /usr/share/mime/globs2 2>/dev/null)"
echo "== AppStream: $(ls /usr/share/metainfo)"
echo "== the licence: $(ls /usr/share/doc/rozbudzik | tr '\n' ' ')"

echo "== anna\$ /usr/bin/rozbudzik /auto (first start of the day: the window runs; offscreen, no server)"
as_anna QT_QPA_PLATFORM=offscreen ROZBUDZIK_SERVERS=127.0.0.1:9/ /usr/bin/rozbudzik /auto \
  >/tmp/first.out 2>/tmp/first.err &
first=$!
sleep 15
helpers=0
program=""
for process in /proc/[0-9]*; do
  case "$(readlink "$process/exe" 2>/dev/null)" in
    /usr/lib/qt6/libexec/QtWebEngineProcess) helpers=$((helpers + 1)) ;;
    /usr/bin/rozbudzik) program=${process#/proc/} ;;
  esac
done
if [ -n "$program" ]; then
  echo "  running after 15 s with $helpers web engine helper processes; SIGTERM as at the end of a session"
  kill -TERM "$program"
else
  echo "  ended by itself"
fi
wait "$first"; echo "  rc=$? (0: ended through its exit tasks)"
echo "  standard output: $(wc -c </tmp/first.out) bytes, standard error: $(wc -c </tmp/first.err) bytes"
sed 's/^/  | /' /tmp/first.err | head -20
echo "== anna\$ rozbudzik with no server named: its own pages (jokes of fortunes-pl, a local test feed)"
feed="http://127.0.0.1:$(cat /tmp/feed-port)/rss2.xml"
mkdir -p /home/anna/.config/rozbudzik
cat >/home/anna/.config/rozbudzik/news.opml <<OPML
<?xml version="1.0" encoding="UTF-8"?>
<opml version="2.0"><body><outline text="Kanał testowy" xmlUrl="$feed" number="1"/></body></opml>
OPML
chown -R anna: /home/anna/.config/rozbudzik
as_anna QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="rozbudzik.content.info=true;rozbudzik.page.info=true" \
  /usr/bin/rozbudzik >/tmp/own.out 2>/tmp/own.err &
own=$!
for _ in $(seq 300); do grep -q 'page ready' /tmp/own.err && break; sleep 0.1; done
root=$(sed -n 's/.*serves at "\(.*\)"/\1/p' /tmp/own.err | head -1)
echo "  the local content: ${root:-none}; $(grep -c 'page ready' /tmp/own.err) page ready"
ask() { # PATH_AND_QUERY: the body of the local content's answer
  local port=${root#*:}
  port=${port%/}
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return
  printf 'GET /%s HTTP/1.0\r\nHost: %s\r\n\r\n' "$1" "${root%/}" >&3
  cat <&3
  exec 3<&-
}
if [ -n "$root" ]; then
  humour=$(ask '?p=humour')
  echo "  humour: $(grep -c 'class="dowcip"' <<<"$humour") jokes; $(grep -o 'Dowcipy z pakietu fortunes-pl[^<]*' <<<"$humour")"
  info=$(ask '?p=info&ni=1')
  echo "  info: $(grep -c '<li' <<<"$info") items; $(grep -o 'Pobrano [^<]*' <<<"$info"); first titles:"
  grep -o '<a [^>]*>[^<]*</a>' <<<"$info" | sed 's/<[^>]*>//g; s/^/    /' | head -3
fi
# SIGTERM to the program, as at the end of a session: it ends through its exit tasks.
for process in /proc/[0-9]*; do
  [ "$(readlink "$process/exe" 2>/dev/null)" = /usr/bin/rozbudzik ] && kill -TERM "${process#/proc/}"
done
wait "$own"; echo "  rc=$? (0: ended through its exit tasks)"
echo "== anna\$ /usr/bin/rozbudzik /auto (second start of the day: no window, exit tasks)"
start=$(date +%s%N)
timeout 60 runuser -u anna -- env -i HOME=/home/anna PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
  /usr/bin/rozbudzik /auto; rc=$?
echo "  rc=$rc after $(( ($(date +%s%N) - start) / 1000000 )) ms"
( cd /home/anna && find . -mindepth 1 -not -name '.bash*' -not -name '.profile' -type f -printf '  %p %s bytes\n' |
  grep -v '/\.cache/' | sort )
echo "== root# rozbudzik (the engine's sandbox does not run as root)"
QT_QPA_PLATFORM=offscreen rozbudzik; echo "  rc=$?"

echo "== apt-get purge rozbudzik"
apt-get purge -y -qq rozbudzik >/tmp/purge.log 2>&1 || tail /tmp/purge.log
for path in /usr/bin/rozbudzik /usr/bin/startplan /usr/share/doc/rozbudzik /usr/share/applications/rozbudzik.desktop \
  /usr/share/mime/packages/rozbudzik-qxskin.xml /usr/share/icons/hicolor/48x48/apps/rozbudzik.png; do
  [ -e "$path" ] && echo "  left: $path"
done
echo "  skin type in the mime database after purge: $(grep -c qxskin /usr/share/mime/globs2 2>/dev/null || true)"
INSIDE
chmod +x "$work/root/usr/local/sbin/check-inside"

echo "== in a fresh $release root"
rz_in_debian_root "$work/root" /usr/local/sbin/check-inside
