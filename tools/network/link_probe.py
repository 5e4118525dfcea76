#!/usr/bin/env python3
"""Measures the round trip of a link with small UDP datagrams, for tools/network/bad_link_match.sh.

    link_probe.py echo ADDRESS PORT SECONDS    answers every datagram; stops after SECONDS of silence
    link_probe.py probe ADDRESS PORT COUNT     sends COUNT probes, one every 50 ms, to an echo

The probe prints one line: "rtt_ms min=… median=… max=… lost=L/COUNT" (a probe unanswered within a
second counts as lost) and fails when none came back.
"""
import socket
import sys
import time


def echo(address, port, quiet):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((address, port))
    s.settimeout(quiet)
    try:
        while True:
            data, sender = s.recvfrom(64)
            s.sendto(data, sender)
    except socket.timeout:
        pass


def probe(address, port, count):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.settimeout(1.0)
    rtts, lost = [], 0
    for i in range(count):
        tag = str(i).encode()
        start = time.monotonic()
        s.sendto(tag, (address, port))
        try:
            while s.recvfrom(64)[0] != tag:
                pass
            rtts.append((time.monotonic() - start) * 1000.0)
        except socket.timeout:
            lost += 1
        time.sleep(0.05)
    if not rtts:
        print(f"rtt_ms none: {lost}/{count} probes lost")
        return 1
    rtts.sort()
    print(f"rtt_ms min={rtts[0]:.1f} median={rtts[len(rtts) // 2]:.1f} max={rtts[-1]:.1f} lost={lost}/{count}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[1] not in ("echo", "probe"):
        sys.exit(__doc__)
    mode, addr, prt, n = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    sys.exit(echo(addr, prt, float(n)) if mode == "echo" else probe(addr, prt, int(n)))
