#!/usr/bin/env python3
"""Writes the seeds of fuzz/net_decode.cpp into fuzz/corpus/net_decode/: one sound input per kind of
datagram and message, for the fuzzer to mutate. The first byte picks the target (0 datagram, 1 host,
2 client); in the fuzzer's match the host's player is object 1, the client's 2, a soldier 3."""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "corpus", "net_decode")


def packed(v):
    v &= 0xFFFFFFFF
    out = b""
    while v >= 0x80:
        out += bytes([(v & 0x7F) | 0x80])
        v >>= 7
    return out + bytes([v])


def f(*xs):
    return b"".join(struct.pack("<f", x) for x in xs)


def s(t):
    b = t.encode()
    return struct.pack("<H", len(b)) + b


def message(kind, body):
    return struct.pack("<HH", 4 + len(body), kind) + body


def call(kind, ident, oid, args=b""):
    return message(kind, packed(ident) + packed(oid) + args)


def fragment(data_len, count, number, total, offset, data):
    return (struct.pack(">H", 0x0FFF) + bytes([0x88, 0]) + struct.pack(">HHHIIII", 1, 1, data_len, count, number,
                                                                        total, offset) + data)


# The identity rotation in the networked transform's 32-bit form.
IDENTITY = struct.pack("<I", 3 | 512 << 2 | 512 << 12 | 512 << 22)

SEEDS = {
    "datagram_reliable": b"\0" + struct.pack(">H", 1) + bytes([0x86, 0]) + struct.pack(">HH", 1, 4) + b"\0\0\0\0",
    "datagram_fragment": b"\0" + fragment(4, 2, 0, 8, 0, b"abcd"),
    "datagram_sent_time": b"\0" + struct.pack(">HH", 0x8001, 7) + bytes([0x05, 0xFF]) + struct.pack(">H", 2),
    "host_spawn_unit": b"\1" + call(5, 0xA546AAA9, 2, f(1, 0, 2) + packed(1)),
    "host_go_to": b"\1" + call(5, 0xFEBF2BDC, 3, f(3, 0, -1)),
    "host_kill": b"\1" + call(5, 0x93460C53, 2, s("Player 1 unit") + s("Knight")),
    "host_shoot": b"\1" + call(5, 0xBA843668, 3, f(0, 0, 0, 1)),
    "host_two_messages": b"\1" + call(5, 0x24325110, 2, f(0, 0, 1)) + call(5, 0xFEBF2BDC, 3, f(1, 1, 1)),
    "host_hello": b"\1" + message(1, packed(2) + packed(1) + s("FuzzUnit:0") + b"\0"),
    "host_hello_ticket": b"\1" + message(1, packed(2) + packed(1) + s("FuzzUnit:0") + b"\1" + struct.pack("<Q", 7) +
                                          bytes(range(32))),
    "host_owner_state": b"\1" + message(9, packed(2) + f(50)),
    "client_add_tags": b"\2" + call(2, 0xF92BC14E, 1, packed(3) + s("Player 2 unit") + s("Player 1 unit") +
                                    s("Player 1 castle") + f(0, 0, 1, 1)),
    "client_end_battle": b"\2" + call(2, 0x89BFD7BE, 1, f(0, 250.5, 83.44) + packed(7) + packed(3)),
    "client_animation": b"\2" + call(2, 0x8401FD89, 3, s("Attacking") + b"\1"),
    "client_resume": b"\2" + call(2, 0xDFFD49B1, 3),
    "client_spawn": b"\2" + message(6, packed(9) + b"\0" + s("templates/fuzz/soldier.json") + f(1, 0, 1) +
                                    f(0, 0, 0, 1) + f(0, 0, 0) + f(1, 1, 1) + b"\1" + f(1, 0, 1) + IDENTITY),
    "client_sync": b"\2" + message(8, packed(3) + packed(2) + f(4, 0, 4) + packed(1) + f(2, 0, 2)),
    "client_unspawn": b"\2" + message(7, packed(3)),
    "client_welcome_again": b"\2" + message(3, packed(1) + struct.pack("<Q", 7) + bytes(32)),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as fh:
        fh.write(data)
