#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get into a fresh copy of a
# minimal Debian 12 root and checks the installed program there. The minimal
# root is made once by debootstrap from the mirror the machine's apt sources
# name, and kept in the build folder; downloaded packages are kept beside it.
# Exit 77 (skipped, with the reason) where this cannot run.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$build/package-test
base=$work/debian12-minbase
root=$work/root
archives=$work/archives
shots=$work/screenshots
suite=bookworm

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $* ($(date +%T))"; }

[ "$(id -u)" -eq 0 ] || skip "needs root for debootstrap and chroot"
for tool in debootstrap lintian desktop-file-validate Xvfb xdotool xwd xwdtopnm pnmtopng chroot; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup-deps.sh installs it as root)"
done
mirror=$(apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 2>/dev/null | awk -v s="$suite" '$1 == s {print $2; exit}')
[ -n "$mirror" ] || skip "the apt sources name no mirror of Debian $suite"

mounted=()
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || true; done
}
trap cleanup EXIT

mkdir -p "$work" "$archives" "$shots"
step "building the package"
cmake --build "$build" --target package >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the package does not build"; }
deb=$(ls -t "$build"/ovaft_*.deb | head -n 1)

if [ ! -e "$base/.complete" ]; then
  step "making a minimal Debian $suite root from $mirror"
  rm -rf "$base.tmp"
  if ! debootstrap --variant=minbase "$suite" "$base.tmp" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 5 "$work/debootstrap.log"
    rm -rf "$base.tmp"
    if grep -qiE "Failed getting release file|Couldn't download|unable to resolve|Temporary failure" "$work/debootstrap.log"; then
      skip "the Debian mirror $mirror cannot be reached"
    fi
    fail "debootstrap failed (see $work/debootstrap.log)"
  fi
  touch "$base.tmp/.complete"
  rm -rf "$base"
  mv "$base.tmp" "$base"
fi

step "installing the package into a fresh copy"
for m in proc; do umount "$root/$m" 2>/dev/null || true; done
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
if mount -t proc proc "$root/proc" 2>/dev/null; then mounted+=("$root/proc"); fi
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
cp "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
cp "$deb" "$root/tmp/ovaft.deb"
if ! in_root apt-get update -qq >"$work/apt.log" 2>&1; then
  cat "$work/apt.log"
  skip "the Debian mirror $mirror cannot be reached from the root"
fi
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/ovaft.deb \
  >>"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log"; fail "apt-get cannot install the package"; }
cp -n "$root"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true

step "the command line and its manual page"
subcommands=$(grep -rhoE 'add_subcommand\("[a-z0-9-]+"' "$source/src" | sed -E 's/.*\("([^"]+)"/\1/' | sort -u)
[ -n "$subcommands" ] || fail "no subcommands found in the sources"
help=$(in_root ovaft-cli --help) || fail "ovaft-cli --help fails"
manual=$(zcat "$root/usr/share/man/man1/ovaft-cli.1.gz")
for sub in $subcommands; do
  grep -qE "^  $sub( |\$)" <<<"$help" || fail "ovaft-cli --help does not name $sub"
  grep -qx "\.SS $sub" <<<"$manual" || fail "the manual page of ovaft-cli does not describe $sub"
  in_root ovaft-cli --db /tmp/x.mdb "$sub" --help >/dev/null || fail "ovaft-cli $sub --help fails"
done
in_root ovaft-cli --db /tmp/check.mdb init || fail "ovaft-cli init fails"
in_root ovaft-cli --db /tmp/check.mdb export NextID | grep -q "21.0.0" || fail "the new database has no version row"
zcat "$root/usr/share/man/man1/ovaft.1.gz" | grep -q "ROVUZEDI1.mdb" || fail "the manual page of ovaft names no database"

runpath=$(readelf -d "$root/usr/bin/ovaft" | sed -n 's/.*Library runpath: \[\(.*\)\]/\1/p')
case ":$runpath:" in
  *::*) fail "the launcher's search path has an empty entry, the working folder: $runpath" ;;
  *:\$ORIGIN/../lib/*/ovaft:*) ;;
  *) fail "the launcher's search path does not name the private folder: $runpath" ;;
esac

step "desktop entry and lintian"
desktop-file-validate "$root/usr/share/applications/ovaft.desktop" || fail "the desktop entry is not valid"
lintian_rc=0
lintian --fail-on error --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1 || lintian_rc=$?
grep -v "running with root privileges" "$work/lintian.log" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian reports errors"

step "the desktop start as an ordinary user"
in_root useradd -m -s /bin/sh clerk
uid=$(in_root id -u clerk)
gid=$(in_root id -g clerk)
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/ovaft.desktop")
display=
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free display number"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry --display "$display" >/dev/null 2>&1 && break; sleep 0.2; done
# The root shares this machine's abstract X socket, so the display is reached from inside.
chroot --userspec="$uid:$gid" "$root" env -i HOME=/home/clerk USER=clerk LOGNAME=clerk PATH=/usr/bin:/bin \
  LANG=C.UTF-8 DISPLAY="$display" $exec_line >"$work/program.log" 2>&1 &
program=$!
pids+=("$program")
title="After-the-fact Payroll for Tax Year"
shoot() { xwd -root -display "$display" | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$1.png"; echo "screenshot: $shots/$1.png"; }
# The start-up window shows once its load is done; a box its load shows (as
# with no employers yet) is answered with Enter first.
window=
answered=0
for _ in $(seq 200); do
  kill -0 "$program" 2>/dev/null || break
  window=$(DISPLAY=$display xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  for box in $(DISPLAY=$display xdotool search --onlyvisible --name '.' 2>/dev/null); do
    name=$(DISPLAY=$display xdotool getwindowname "$box" 2>/dev/null) || continue
    case "$name" in *"$title"*|"") continue ;; esac
    sleep 1
    answered=$((answered + 1))
    shoot "desktop-start-box-$answered"
    echo "answered the box \"$name\""
    DISPLAY=$display xdotool key --window "$box" Return 2>/dev/null || true
  done
  sleep 0.2
done
[ -n "$window" ] || { cat "$work/program.log"; fail "the start-up window did not show"; }
sleep 2
echo "window: $(DISPLAY=$display xdotool getwindowname "$window")"
shoot desktop-start
kill "$program"
wait "$program" 2>/dev/null || true

folder=$root/home/clerk/.local/share/ovaft
[ -d "$folder" ] || fail "the desktop start made no private folder"
[ "$(stat -c %a "$folder")" = 700 ] || fail "the private folder is readable by others: $(stat -c %a "$folder")"
[ "$(stat -c %u "$folder")" = "$uid" ] || fail "the private folder does not belong to its user"
[ -s "$folder/ROVUZEDI1.mdb" ] || fail "the delivered database is not in the private folder"
cmp -s "$folder/ROVUZEDI1.mdb" "$root/usr/share/ovaft/ROVUZEDI1.mdb" || echo "(the program has written to its database)"

step "removing the package"
user_files() { (cd "$root/home/clerk" && find . -printf '%p %m %s\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(user_files)
in_root dpkg -L ovaft >"$work/files.txt"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ovaft >>"$work/apt.log" 2>&1 || fail "the package cannot be removed"
while read -r path; do
  [ "$path" = "/." ] && continue
  if [ -d "$root$path" ]; then
    case "$path" in *ovaft*) fail "left behind: $path" ;; esac
  elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
    fail "left behind: $path"
  fi
done <"$work/files.txt"
[ "$(user_files)" = "$before" ] || fail "removing the package changed the user's folder"

echo "package test passed ($(wc -l <"$work/files.txt") paths installed and removed)"
