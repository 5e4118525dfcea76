#!/usr/bin/env bash
# Plays a two-player match over a bad link: a host and a client, each in a network namespace of its own,
# joined through a third namespace whose link delays every frame by 75 ms ± 10 ms each way (150 ms round
# trip, 20 ms of jitter) and drops 3 % of the datagrams arriving at either side.
#
#   bash tools/network/bad_link_match.sh GARRISON OUTDIR [--kill-client-after SECONDS] [-- GARRISON ARGS...]
#
# Writes OUTDIR/host.out and OUTDIR/client.out (what each program printed), their logs (*.log) and
# OUTDIR/link.txt (the round trip measured before the match). With --kill-client-after, the client is
# killed with SIGKILL that many seconds after it joined and started again with the same command line and
# data folder; the first run's output goes to OUTDIR/client-killed.out (its log to client-killed.log), and
# OUTDIR/rejoin.txt says how long the player was away ("rejoin_seconds=<s>" or "rejoin_seconds=never").
#
# Exit status: 0 the match was played (read the outputs for how it ended); 77 the namespaces cannot be made
# here (not root, no permission), with the reason on stdout; anything else: the link could not be set up.
# Everything it makes (namespaces, links, the delay processes) is removed when it ends, however it ends.
# Traffic stays inside the namespaces: the two sides only ever talk to each other's address there.
set -u

usage() { echo "usage: $0 GARRISON OUTDIR [--kill-client-after SECONDS] [-- GARRISON ARGS...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
garrison=$1
out=$2
shift 2
kill_after=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --kill-client-after) [ $# -ge 2 ] || usage; kill_after=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) usage ;;
  esac
done
[ -x "$garrison" ] || { echo "bad-link: $garrison is not an executable" >&2; exit 2; }
mkdir -p "$out" || exit 2

skip() { echo "bad-link: skipped: $*"; exit 77; }
fail() { echo "bad-link: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "network namespaces need root (running as uid $(id -u))"
[ -c /dev/net/tun ] || skip "no /dev/net/tun: this machine cannot make tap devices"
for tool in ip nft vde_switch wirefilter; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: run tools/setup.sh"
done

id=$$
ns_host="gbl${id}h"
ns_client="gbl${id}c"
ns_wire="gbl${id}w"
work=$(mktemp -d /tmp/garrison-bad-link.XXXXXX) || exit 1
host_addr=10.199.0.1
client_addr=10.199.0.2
port=7777
pids=()

cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  # Only what this script started runs in its namespaces: the hub, the delay filter and its feeder.
  for ns in "$ns_wire" "$ns_host" "$ns_client"; do
    for p in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$p" 2>/dev/null; done
  done
  for ns in "$ns_host" "$ns_client" "$ns_wire"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! err=$(ip netns add "$ns_wire" 2>&1); then
  skip "cannot make network namespaces ($err)"
fi
ip netns add "$ns_host" || fail "cannot make namespace $ns_host"
ip netns add "$ns_client" || fail "cannot make namespace $ns_client"

step() { "$@" || fail "setting up the link failed at: $*"; }
# host eth0 -- hw [bridge a] tap a == hub -- delay filter == tap b [bridge b] cw -- eth0 client
step ip -n "$ns_wire" link add hw type veth peer name eth0 netns "$ns_host"
step ip -n "$ns_wire" link add cw type veth peer name eth0 netns "$ns_client"
step ip -n "$ns_wire" link add bra type bridge
step ip -n "$ns_wire" link add brb type bridge
step ip -n "$ns_wire" tuntap add dev tapa mode tap
step ip -n "$ns_wire" tuntap add dev tapb mode tap
step ip -n "$ns_wire" link set hw master bra
step ip -n "$ns_wire" link set tapa master bra
step ip -n "$ns_wire" link set cw master brb
step ip -n "$ns_wire" link set tapb master brb
for link in lo hw cw bra brb tapa tapb; do step ip -n "$ns_wire" link set "$link" up; done
step ip -n "$ns_host" addr add "$host_addr/24" dev eth0
step ip -n "$ns_client" addr add "$client_addr/24" dev eth0
for ns in "$ns_host" "$ns_client"; do
  step ip -n "$ns" link set lo up
  step ip -n "$ns" link set eth0 up
  # Loss where the datagrams arrive (a drop on the way out would be an error to the sender).
  step ip netns exec "$ns" nft -f - <<'EOF'
table inet badlink {
  chain in {
    type filter hook input priority 0; policy accept;
    iifname "eth0" meta l4proto udp numgen random mod 100 < 3 drop
  }
}
EOF
done

# The delay: a hub on tap a, and the filter between the hub and tap b (fed by a pipe that never ends).
step ip netns exec "$ns_wire" vde_switch --daemon --hub --tap tapa --sock "$work/hub" </dev/null >"$out/hub.log" 2>&1
step ip netns exec "$ns_wire" setsid -f sh -c "sleep infinity | wirefilter -v '$work/hub:tap://tapb' -d 75+10" \
  </dev/null >"$out/wirefilter.log" 2>&1

# The round trip before the match, by small UDP probes (python3 does the timing).
if command -v python3 >/dev/null 2>&1; then
  probe="$(dirname "$0")/link_probe.py"
  ip netns exec "$ns_client" python3 "$probe" echo "$client_addr" 9999 6 &
  echo_pid=$!
  sleep 0.3
  ip netns exec "$ns_host" python3 "$probe" probe "$client_addr" 9999 40 >"$out/link.txt" 2>&1 ||
    fail "the link does not carry datagrams: $(cat "$out/link.txt")"
  kill "$echo_pid" 2>/dev/null
  wait "$echo_pid" 2>/dev/null
else
  echo "rtt_ms unmeasured (no python3)" >"$out/link.txt"
fi
echo "bad-link: $(cat "$out/link.txt")"

common=("$garrison" --headless --autoplay --frames 30000 "${extra[@]}")
ip netns exec "$ns_host" timeout 300 "${common[@]}" --host --port "$port" --data-dir "$work/host" \
  >"$out/host.out" 2>"$out/host.log" &
host_pid=$!
pids+=("$host_pid")
sleep 0.5

client_cmd=(ip netns exec "$ns_client" timeout 300 "${common[@]}" --join "$host_addr:$port" --data-dir "$work/client")
if [ -n "$kill_after" ]; then
  "${client_cmd[@]}" >"$out/client-killed.out" 2>"$out/client-killed.log" &
  first=$!
  pids+=("$first")
  # Counted from the moment it is in the match (a minute at most to get there).
  for _ in $(seq 600); do
    grep -q "Joined the match" "$out/client-killed.log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q "Joined the match" "$out/client-killed.log" || echo "bad-link: the first client never joined"
  sleep "$kill_after"
  # The program itself, not the wrappers around it: as a crash would end it.
  for p in $(ip netns pids "$ns_client"); do kill -9 "$p" 2>/dev/null; done
  killed_at=$(date +%s%N)
  wait "$first" 2>/dev/null
  sleep 2  # as long as a player takes to start the game again, at the least
  echo "bad-link: client killed ${kill_after}s into the match, started again 2s later"
fi
"${client_cmd[@]}" >"$out/client.out" 2>"$out/client.log" &
client_pid=$!
pids+=("$client_pid")
if [ -n "$kill_after" ]; then
  # How long the player was away: from the kill to the second run being in the match again.
  for _ in $(seq 900); do
    grep -qE "Joined the match|Back in the match" "$out/client.log" 2>/dev/null && break
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.1
  done
  if grep -qE "Joined the match|Back in the match" "$out/client.log" 2>/dev/null; then
    away=$(( ($(date +%s%N) - killed_at) / 1000000 ))
    printf 'rejoin_seconds=%d.%03d\n' $((away / 1000)) $((away % 1000)) >"$out/rejoin.txt"
  else
    echo "rejoin_seconds=never" >"$out/rejoin.txt"
  fi
  echo "bad-link: $(cat "$out/rejoin.txt")"
fi

wait "$client_pid"
echo "bad-link: client exited with $?"
wait "$host_pid"
echo "bad-link: host exited with $?"
exit 0
