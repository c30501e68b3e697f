#!/usr/bin/env bash
# Checks that the README's two commands work on a fresh Debian 12: builds a minimal Debian root
# with debootstrap, clones the committed HEAD of this repository into it, and there, in a
# chroot, runs the run command headless against the simulated router with "/T=FILE /C", checks
# that the traffic row was written, then runs the test command (scripts/test.sh).
#
# Needs root. The bare root is kept as a tarball in $ROAMLET_FRESH_CACHE (default
# /var/cache/roamlet-fresh-check), so later runs skip its download; the Debian packages that
# apt fetches inside the root are kept there too, and so is the output of the last test command
# (last-test.log). The mirror is the Debian archive that this machine's apt sources name
# ($ROAMLET_FRESH_MIRROR overrides it); $ROAMLET_FRESH_SUITE picks another release than bookworm.
# Usage: scripts/fresh-check.sh
set -euo pipefail

suite=${ROAMLET_FRESH_SUITE:-bookworm}
cache=${ROAMLET_FRESH_CACHE:-/var/cache/roamlet-fresh-check}
started=$SECONDS

fail() {
    echo "fresh-check: $*" >&2
    echo "fresh-check: FAIL" >&2
    exit 2
}

if [ "$(id -u)" -ne 0 ]; then
    fail "needs root (debootstrap, chroot and mounts): run it as root or with sudo"
fi
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || fail "not inside a git repository"
head=$(git -C "$repo" rev-parse HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
    echo "fresh-check: uncommitted changes are not checked, only the committed HEAD ${head:0:12}"
fi

# The Debian archive this machine's apt uses: the first enabled "deb" source of a plain release
# name (not -security, -updates or -backports), from deb822 *.sources files or one-line
# sources.list entries.
apt_mirror() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            function flush(    n, i, s, u, plain) {
                if (found) return
                if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) !~ /no/) {
                    n = split(suites, s, /[ \t]+/)
                    for (i = 1; i <= n; i++) if (s[i] != "" && s[i] !~ /[-\/]/) plain = 1
                    n = split(uris, u, /[ \t]+/)
                    for (i = 1; i <= n && plain; i++) if (u[i] != "") { print u[i]; found = 1; exit }
                }
                types = uris = suites = enabled = key = ""
            }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[ \t]/ {
                if (key == "uris") uris = uris " " $0
                else if (key == "suites") suites = suites " " $0
                else if (key == "types") types = types " " $0
                next
            }
            {
                key = tolower(substr($0, 1, index($0, ":") - 1))
                value = substr($0, index($0, ":") + 1)
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "enabled") enabled = value
            }
            END { flush() }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '
            /^[ \t]*deb[ \t]/ {
                line = $0
                sub(/^[ \t]*deb[ \t]+/, "", line)
                if (line ~ /^\[/) sub(/^\[[^]]*\][ \t]*/, "", line)
                split(line, w, /[ \t]+/)
                if (w[2] != "" && w[2] !~ /[-\/]/) { print w[1]; exit }
            }' "$f"
    done
}

mirror=${ROAMLET_FRESH_MIRROR:-$(apt_mirror | grep -m1 -E '^(https?|ftp|file):' || true)}
[ -n "$mirror" ] || fail "no Debian archive found in /etc/apt/sources.list{,.d} (set ROAMLET_FRESH_MIRROR)"
arch=$(dpkg --print-architecture)
tarball=$cache/$suite-minbase-$arch.tar.gz

mkdir -p "$cache/apt-archives/partial"
exec 9>"$cache/lock"
flock -n 9 || fail "another fresh check is running (lock $cache/lock)"

mounts_under() {
    # Mount points at or below $1, in the order they were mounted.
    awk -v p="$1" '$5 == p || index($5, p "/") == 1 { print $5 }' /proc/self/mountinfo
}

# Folders an earlier run could not remove; the lock says that run is over.
for old in "$cache"/work.*; do
    if [ -d "$old" ] && [ -z "$(mounts_under "$(realpath "$old")")" ]; then
        rm -rf --one-file-system "$old"
    fi
done
work=$(realpath "$(mktemp -d "$cache/work.XXXXXX")")
root=$work/root
failed=""
timings=()
step_pid=""
step_name=""
step_t0=0

cleanup() {
    local rc=$? t0=$SECONDS p mounts i
    set +e
    [ $rc -eq 0 ] || [ -n "$failed" ] || failed="interrupted"
    # An interrupted step, all of it, and whatever the steps left running inside the root (a
    # simulated router, Xvfb, ...).
    if [ -n "$step_pid" ]; then
        kill -TERM -- "-$step_pid" 2>/dev/null && sleep 2
        kill -KILL -- "-$step_pid" 2>/dev/null
        timings+=("$(printf '%-34s %6d s (cut off)' "$step_name" $((t0 - step_t0)))")
    fi
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null
    done
    mapfile -t mounts < <(mounts_under "$work")
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" ||
            echo "fresh-check: cannot unmount ${mounts[i]}" >&2
    done
    if [ -n "$(mounts_under "$work")" ]; then
        echo "fresh-check: still mounted below $work, so it is left in place" >&2
        failed=${failed:-cleanup}
    else
        rm -rf --one-file-system "$work"
    fi
    timings+=("$(printf '%-34s %6d s' cleanup $((SECONDS - t0)))")

    echo
    echo "fresh-check: step times"
    printf '  %s\n' "${timings[@]}"
    printf '  %-34s %6d s\n' total $((SECONDS - started))
    if [ -n "$failed" ]; then
        echo "fresh-check: FAIL ($failed)"
        exit 1
    fi
    echo "fresh-check: PASS (commit ${head:0:12}, $suite, $arch)"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Runs one step in a subshell with errexit, records its time, stops the check when it fails.
# The subshell is a process group of its own, waited for in the background, so that a signal to
# this script stops it at once and the clean-up can end the whole step.
step() {
    local rc
    step_name=$1
    step_t0=$SECONDS
    shift
    echo
    echo "== $step_name"
    set +e
    set -m
    (
        set -e
        "$@"
    ) </dev/null &
    step_pid=$!
    set +m
    wait "$step_pid"
    rc=$?
    step_pid=""
    set -e
    timings+=("$(printf '%-34s %6d s' "$step_name" $((SECONDS - step_t0)))")
    if [ $rc -ne 0 ]; then
        failed="$step_name, exit $rc"
        exit 1
    fi
}

# A command line in the root, as a new user's login shell would have it: no variables of ours.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
        TERM="${TERM:-dumb}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "$1"
}

install_debootstrap() {
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
}

make_root() {
    debootstrap --variant=minbase --arch "$arch" "$suite" "$root" "$mirror"
    # Keep it bare: nothing the host gave it (the name server is copied anew on every run), and
    # not the packages it was made of (apt's own package folder is mounted over theirs anyway).
    rm -f "$root/etc/resolv.conf" "$root"/var/cache/apt/archives/*.deb
    tar -C "$root" --one-file-system --numeric-owner -czf "$tarball.part" .
    mv "$tarball.part" "$tarball"
}

unpack_root() {
    mkdir "$root"
    tar -C "$root" --numeric-owner -xpzf "$tarball"
}

clone_head() {
    git clone -q --no-hardlinks "$repo" "$root/root/roamlet"
    # A clone checks out the branch of the source's HEAD; a detached HEAD needs fetching.
    if [ "$(git -C "$root/root/roamlet" rev-parse HEAD)" != "$head" ]; then
        git -C "$root/root/roamlet" fetch -q origin HEAD
        git -C "$root/root/roamlet" checkout -q --detach FETCH_HEAD
    fi
    [ "$(git -C "$root/root/roamlet" rev-parse HEAD)" = "$head" ]
    git -C "$root/root/roamlet" log -1 --format='%h %s'
}

mount_root() {
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --bind -o ro /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
    # /tmp as on a booted machine: empty, writable by all, so Xvfb can make /tmp/.X11-unix.
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
    mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

test_command() {
    in_root 'cd /root/roamlet && scripts/test.sh' 2>&1 | tee "$cache/last-test.log"
    # Tests on an Xvfb display skip where no display can start; on a fresh machine with the
    # listed packages they must run, or a missing package would pass unnoticed.
    local skipped
    skipped=$(grep -E '\*\*\*Skipped' "$cache/last-test.log" || true)
    if [ -n "$skipped" ]; then
        echo "Skipped tests:"
        echo "$skipped"
    fi
    if grep -q -E 'Xvfb|E2e' <<<"$skipped"; then
        echo "Tests on the Xvfb display were skipped (log: $cache/last-test.log)" >&2
        return 1
    fi
}

run_command() {
    # Headless (no DISPLAY), against the simulated router that scripts/run.sh starts.
    in_root 'cd /root/roamlet && timeout 300 scripts/run.sh "/T=/root/traffic.csv" /C'
}

check_traffic() {
    local file=$root/root/traffic.csv
    [ -f "$file" ] || { echo "no traffic file written" >&2; return 1; }
    cat "$file"
    local header='DateTime,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp'
    local row='^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(,[0-9]+){6}$'
    local lines
    mapfile -t lines < <(tr -d '\r' <"$file")
    [ ${#lines[@]} -eq 2 ] || { echo "expected a header and one row, got ${#lines[@]} lines" >&2; return 1; }
    [ "${lines[0]}" = "$header" ] || { echo "wrong header" >&2; return 1; }
    grep -q -E "$row" <<<"${lines[1]}" || { echo "malformed row" >&2; return 1; }
}

echo "fresh-check: commit ${head:0:12}, Debian $suite ($arch) from $mirror, cache $cache"
command -v debootstrap >/dev/null || step "install debootstrap" install_debootstrap
if [ -f "$tarball" ]; then
    step "unpack the kept root" unpack_root
else
    step "debootstrap (download)" make_root
fi
step "clone the committed HEAD" clone_head
step "mount /proc /sys /dev /tmp" mount_root
# The run command first, as a new user would: it must install all it needs by itself, and its
# time is the first run's.
step "run command (scripts/run.sh /T= /C)" run_command
step "check the traffic file" check_traffic
step "test command (scripts/test.sh)" test_command
