#!/usr/bin/env python3
"""Measures the balance of the field battle's levels with the autoplayer: every level 1 to 33 is played
headless in "GameScene" with seeds 1 to 5, until decided or for at most 15 minutes of game time, several
runs at a time. Prints the table (level, wins, battle times, kills) with each level's verdict, and writes
it to assets/levels/FIELD_BALANCE.md when every level was measured.

    python3 tools/balance/field_balance.py [--garrison build/garrison] [--jobs 4] [level ...]

A level passes when no run is still going at 900 seconds; levels 1 to 5 must be won in every seed. Over
the whole table, at least a few late levels (20 and up) must be lost in some seed. Exit status 1 when a
target is missed.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

import balance

LEVELS = range(1, 34)
SEEDS = range(1, 6)
LIMIT = balance.LIMIT
ALWAYS_WON = range(1, 6)
LATE = 20
COMMAND = ("garrison --headless --scene GameScene --field-level <level> --autoplay --seed <n> --until-decided "
           "--max-game-seconds %d" % LIMIT)


def play(garrison, level, seed, assets=None):
    """One autoplayed battle: (result "W" | "L" | "R", battle seconds, enemies killed)."""
    data = tempfile.mkdtemp(prefix="garrison-field-balance-")
    try:
        command = [garrison, "--headless", "--scene", "GameScene", "--field-level", str(level), "--autoplay",
                   "--seed", str(seed), "--until-decided", "--max-game-seconds", str(LIMIT), "--data-dir", data]
        if assets:
            command += ["--assets", assets]
        out = subprocess.run(command, capture_output=True, text=True, timeout=900).stdout
    finally:
        shutil.rmtree(data, ignore_errors=True)
    report = dict(re.findall(r"^report: (victory|gameOver|battleTime|enemiesKilled)=(\S+)$", out, re.M))
    if len(report) < 4:
        raise RuntimeError("level %d seed %d: no field report in\n%s" % (level, seed, out))
    result = "W" if report["victory"] == "1" else "L" if report["gameOver"] == "1" else "R"
    return result, float(report["battleTime"]), int(report["enemiesKilled"])


def verdict(level, results):
    wins = sum(1 for r, _, _ in results if r == "W")
    problems = []
    running = sum(1 for r, _, _ in results if r == "R")
    if running:
        problems.append("%d still going at %d s" % (running, LIMIT))
    if level in ALWAYS_WON and wins < len(results):
        problems.append("must be won in every seed")
    return wins, problems


def table(measured):
    lines = ["| level | wins of %d | median battle time | longest | median kills | by seed (W win, L loss, "
             "R running: time, kills) |" % len(SEEDS), "|---|---|---|---|---|---|"]
    failures = 0
    late_losses = []
    for level, results in measured.items():
        wins, problems = verdict(level, results)
        failures += bool(problems)
        if level >= LATE and wins < len(results):
            late_losses.append(level)
        times = [t for _, t, _ in results]
        kills = [k for _, _, k in results]
        seeds = " ".join("%s%s/%d" % (r, balance.clock(t), k) for r, t, k in results)
        note = "" if not problems else " — **%s**" % "; ".join(problems)
        lines.append("| %d | %d | %s | %s | %d | %s%s |" % (level, wins, balance.clock(statistics.median(times)),
                                                          balance.clock(max(times)), statistics.median(kills),
                                                          seeds, note))
    return lines, failures, late_losses


def write_note(lines, late_losses):
    path = os.path.join(balance.LEVELS, "FIELD_BALANCE.md")
    with open(path, "w") as f:
        f.write("# Field battle balance\n\n")
        f.write("Measured by `python3 tools/balance/field_balance.py`: the autoplayer plays each level 1 to 33 "
                "with seeds 1 to 5 (`%s`). Times are the battle's own game time (minutes:seconds) until it "
                "was decided; kills are the enemies the player's side killed.\n\n" % COMMAND)
        f.write("Targets: levels 1 to 5 won in every seed; later levels harder as the wave table grows; some "
                "late levels lost in some seeds; no run longer than 15 minutes. The runs are exact repeats "
                "for a given build, so the table changes only with the soldiers' values, the scene, the "
                "autoplayer or the engine: measure again after changing any of them.\n\n")
        f.write("Late levels (%d and up) lost in some seed: %s.\n\n" % (LATE, ", ".join(map(str, late_losses)) or "none"))
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("levels", nargs="*", type=int, help="level numbers (default 1 to 33)")
    parser.add_argument("--garrison", default=os.path.join(balance.ROOT, "build", "garrison"),
                        help="the game executable")
    parser.add_argument("--jobs", type=int, default=4, help="runs at a time (default 4)")
    parser.add_argument("--assets", help="play the scene of this assets folder instead")
    parser.add_argument("--no-write", action="store_true", help="do not write assets/levels/FIELD_BALANCE.md")
    args = parser.parse_args()
    levels = args.levels or list(LEVELS)
    measured = balance.measure(args.garrison, levels, max(1, min(args.jobs, 8)), args.assets, SEEDS, run=play)
    lines, failures, late_losses = table(measured)
    print("\n".join(lines))
    if not args.levels and len(late_losses) < 3:
        print("only %d late levels lost in some seed" % len(late_losses))
        failures += 1
    if not args.levels and not args.assets and not args.no_write:
        write_note(lines, late_losses)
        print("wrote assets/levels/FIELD_BALANCE.md")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
