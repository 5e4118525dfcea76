#!/usr/bin/env python3
"""Measures the balance of the campaign levels with the autoplayer: every level is played headless with
seeds 1 to 10 at each difficulty (Easy, Normal, Hard), until decided or for at most 15 minutes of game
time, several runs at a time. Prints the table (level, wins of 10 at each difficulty, Normal's times) with
each level's verdict, and writes it to assets/levels/BALANCE.md when every level was measured.

    python3 tools/balance/balance.py [--garrison build/garrison] [--jobs 8] [--difficulty Normal] [level ...]

A level passes when, at Normal, the autoplayer wins at least one seed and loses at least one (the first two
levels of campaign One: wins all ten); at Easy it wins at least nine; at Hard it wins fewer than at Normal
unless Normal wins all ten; and no run is still going at 900 seconds. Exit status 1 when one fails.
"""
import argparse
import concurrent.futures
import functools
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))
import make_levels  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "levels")
SEEDS = range(1, 11)
LIMIT = 900
ALWAYS_WON = {"level01One", "level02One"}
DIFFICULTIES = ("Easy", "Normal", "Hard")
EASY_WINS = 9


def all_levels():
    names = [f[:-5] for f in os.listdir(LEVELS) if f.endswith(".json")]
    return sorted(names, key=lambda n: (n.startswith("endless"), "Two" in n, n))


def play(garrison, level, seed, assets=None, difficulty="Normal"):
    """One autoplayed run: ("WIN" | "LOSE" | "running", game seconds)."""
    data = tempfile.mkdtemp(prefix="garrison-balance-")
    try:
        command = [garrison, "--headless", "--scene", level, "--autoplay", "--seed", str(seed), "--until-decided",
                   "--max-game-seconds", str(LIMIT), "--data-dir", data, "--difficulty", difficulty]
        if assets:
            command += ["--assets", assets]
        out = subprocess.run(command, capture_output=True, text=True, timeout=600).stdout
    finally:
        shutil.rmtree(data, ignore_errors=True)
    outcome = re.search(r"^report: winOrLose=(\S+)$", out, re.M)
    finish = re.search(r"^report: decidedAt=(\S+)$", out, re.M)
    if not outcome:
        raise RuntimeError("%s seed %d: no report in\n%s" % (level, seed, out))
    result = outcome.group(1)
    seconds = float(finish.group(1)) if finish and result != "running" else float(LIMIT)
    return result, seconds


def measure(garrison, levels, jobs, assets=None, seeds=SEEDS, run=play):
    """{level: [run(garrison, level, seed, assets) by seed]}"""
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run, garrison, level, seed, assets): (level, seed) for level in levels for seed in seeds}
        for future in concurrent.futures.as_completed(futures):
            level, seed = futures[future]
            runs.setdefault(level, {})[seed] = future.result()
    return {level: [runs[level][s] for s in seeds] for level in levels}


def wins_of(results):
    return sum(1 for r, _ in results if r == "WIN")


def verdict(level, by_difficulty):
    """Problems of one level measured at some difficulties ({difficulty: [(result, seconds)]})."""
    problems = []
    for difficulty, results in by_difficulty.items():
        running = sum(1 for r, _ in results if r == "running")
        if running:
            problems.append("%s: %d still going at %d s" % (difficulty, running, LIMIT))
    normal = by_difficulty.get("Normal")
    if normal is not None:
        wins = wins_of(normal)
        if level in ALWAYS_WON:
            if wins < len(normal):
                problems.append("Normal must be won in every seed")
        elif wins == 0:
            problems.append("Normal never won")
        elif wins == len(normal):
            problems.append("Normal never lost")
    easy = by_difficulty.get("Easy")
    if easy is not None and wins_of(easy) < EASY_WINS * len(easy) // 10:
        problems.append("Easy won fewer than %d of 10" % EASY_WINS)
    hard = by_difficulty.get("Hard")
    if hard is not None and normal is not None and wins_of(normal) < len(normal) and wins_of(hard) >= wins_of(normal):
        problems.append("Hard not harder than Normal")
    return problems


def clock(seconds):
    s = int(round(seconds))
    return "%d:%02d" % (s // 60, s % 60)


def table(measured):
    """measured: {difficulty: {level: [(result, seconds) by seed]}}; the times shown are Normal's (or the
    only difficulty measured)."""
    shown = [d for d in DIFFICULTIES if d in measured]
    timed = "Normal" if "Normal" in measured else shown[0]
    levels = list(next(iter(measured.values())).keys())
    seeds = len(measured[timed][levels[0]]) if levels else len(SEEDS)
    lines = ["| level | %s | median time (%s) | longest | by seed (%s: W win, L loss, R running) |" %
             (" | ".join("%s wins of %d" % (d, seeds) for d in shown), timed, timed),
             "|---|" + "---|" * len(shown) + "---|---|---|"]
    failures = 0
    for level in levels:
        problems = verdict(level, {d: measured[d][level] for d in shown})
        failures += bool(problems)
        results = measured[timed][level]
        times = [t for _, t in results]
        by_seed = " ".join("%s%s" % (r[0], clock(t)) for r, t in results)
        note = "" if not problems else " — **%s**" % "; ".join(problems)
        lines.append("| %s | %s | %s | %s | %s%s |" % (level, " | ".join(str(wins_of(measured[d][level])) for d in shown),
                                                     clock(statistics.median(times)), clock(max(times)), by_seed, note))
    return lines, failures


def write_note(lines, garrison):
    path = os.path.join(LEVELS, "BALANCE.md")
    with open(path, "w") as f:
        f.write("# Campaign balance\n\n")
        f.write("Measured by `python3 tools/balance/balance.py`: the autoplayer plays each level with seeds 1 to 10 "
                "at each difficulty (`garrison --headless --scene <level> --autoplay --seed <n> --until-decided "
                "--max-game-seconds %d --difficulty <Easy|Normal|Hard>`). Normal is the level's own commander "
                "settings; Easy and Hard are the commanders' `commanderDifficulty` values of each level. Times are "
                "Normal's game time (minutes:seconds) from the level's start to its decision (the run's "
                "`decidedAt`).\n\n" % LIMIT)
        f.write("Targets: at Normal every level won in at least one seed and lost in at least one, except "
                "level01One and level02One, won in all ten; at Easy every level won in at least 9 of 10; at Hard "
                "every level that Normal does not always win is won less often than at Normal; no run longer than "
                "15 minutes. The runs are exact repeats for a given build, so the table changes only with the "
                "levels, the commanders, the autoplayer or the engine's random draws: measure again after "
                "changing any of them.\n\n")
        f.write("\n".join(lines) + "\n")


def sandbox(descriptions):
    """An assets folder that is the game's own with these descriptions' scenes generated into it (the level
    of each file named after the file), for trying a change before it is written to the real scenes."""
    real = os.path.join(ROOT, "assets")
    folder = tempfile.mkdtemp(prefix="garrison-levels-")
    for entry in os.listdir(real):
        if entry != "scenes":
            os.symlink(os.path.join(real, entry), os.path.join(folder, entry))
    scenes = os.path.join(folder, "scenes")
    os.mkdir(scenes)
    for entry in os.listdir(os.path.join(real, "scenes")):
        os.symlink(os.path.join(real, "scenes", entry), os.path.join(scenes, entry))
    names = []
    for path in descriptions:
        name = os.path.basename(path)[:-5]
        with open(path) as f:
            level = make_levels.parse(name, f.read())
        target = os.path.join(scenes, name + ".json")
        if os.path.lexists(target):
            os.unlink(target)
        with open(target, "w") as f:
            json.dump(make_levels.scene(name, level, make_levels.extras_for(name)), f)
        names.append(name)
    with open(os.path.join(real, "scenes", "build.json")) as f:
        build = json.load(f)
    build["scenes"] += [n for n in names if n not in build["scenes"]]
    os.unlink(os.path.join(scenes, "build.json"))
    with open(os.path.join(scenes, "build.json"), "w") as f:
        json.dump(build, f)
    return folder, names


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("levels", nargs="*", help="scene names (default: every level under assets/levels)")
    parser.add_argument("--garrison", default=os.path.join(ROOT, "build", "garrison"), help="the game executable")
    parser.add_argument("--jobs", type=int, default=8, help="runs at a time (default 8)")
    parser.add_argument("--assets", help="play the levels of this assets folder instead")
    parser.add_argument("--seeds", type=int, default=10, help="seeds 1 to N (default 10; the note is always 1 to 10)")
    parser.add_argument("--no-write", action="store_true", help="do not write assets/levels/BALANCE.md")
    parser.add_argument("--difficulty", action="append", choices=DIFFICULTIES,
                        help="measure only this difficulty (may be given more than once; default all three)")
    parser.add_argument("--try", dest="trial", nargs="+", metavar="FILE",
                        help="level descriptions to generate into a scratch copy of the assets and measure")
    args = parser.parse_args()
    levels = args.levels or all_levels()
    if args.trial:
        args.assets, levels = sandbox(args.trial)
    difficulties = [d for d in DIFFICULTIES if d in (args.difficulty or DIFFICULTIES)]
    try:
        measured = {d: measure(args.garrison, levels, max(1, min(args.jobs, 8)), args.assets, range(1, args.seeds + 1),
                               run=functools.partial(play, difficulty=d)) for d in difficulties}
    finally:
        if args.trial:
            shutil.rmtree(args.assets, ignore_errors=True)
    lines, failures = table(measured)
    print("\n".join(lines))
    if (not args.levels and not args.assets and not args.no_write and args.seeds == 10 and
            len(difficulties) == len(DIFFICULTIES)):
        write_note(lines, args.garrison)
        print("wrote assets/levels/BALANCE.md")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
