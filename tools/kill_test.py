#!/usr/bin/env python3
"""Reliability harness: the built-in player killed with SIGKILL at random moments and started again.

After every kill the game is started once more on the same folder (which finishes or drops an interrupted
save) and the folder is checked: every save file parses, the cash equals the sum of the bank's totals, and
no fight the files once held has vanished (a booked fight is either still booked or fought, and every fought
fight stays fought).

usage: tools/kill_test.py CLI [--content DIR] [--kills 200] [--seed 1] [--days-per-run 2]
"""
import argparse
import glob
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from datetime import datetime, timedelta


def record(cli, content, data, clock, name):
    # The saves are read once the loader and the start screen's splash are over.
    lines = ([json.dumps({"cmd": "advance", "seconds": 10})] +
             [json.dumps({"cmd": "record", "name": n}) for n in name] + [json.dumps({"cmd": "quit"})])
    out = subprocess.run([cli, "--data-dir", data, "--content", content, "--clock", clock],
                         input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=120)
    replies = [json.loads(l) for l in out.stdout.splitlines() if l.strip()]
    return {r["name"]: r["record"] for r in replies if r.get("ok") and "record" in r}


def fight_key(f):
    return (f.get("BoxerOneID"), f.get("BoxerTwoID"), f.get("_timeToHappen"))


def check(cli, content, data, clock, seen_fought, seen_booked):
    problems = []
    for path in glob.glob(os.path.join(data, "**", "*.json"), recursive=True):
        try:
            with open(path, encoding="utf-8") as fh:
                json.load(fh)
        except (ValueError, OSError) as e:
            problems.append(f"{os.path.relpath(path, data)} does not parse: {e}")
    for path in glob.glob(os.path.join(data, "**", "*.corrupt-*"), recursive=True):
        problems.append(f"a save was set aside as damaged: {os.path.relpath(path, data)}")
    recs = record(cli, content, data, clock, ["PlayerData", "BankData"])
    player, bank = recs.get("PlayerData"), recs.get("BankData")
    if player is None or bank is None:
        problems.append("the records could not be read back")
        return problems
    total = sum(v for v in bank.values() if isinstance(v, int))
    if player.get("_cash") != total:
        problems.append(f"cash {player.get('_cash')} differs from the bank's totals {total}")
    upcoming = {fight_key(f) for f in player.get("_upcomingFights", [])}
    fought = {fight_key(f) for f in player.get("_pastFights", [])}
    for k in seen_fought - fought:
        problems.append(f"a fought fight vanished: {k}")
    for k in seen_booked - upcoming - fought:
        problems.append(f"a booked fight vanished: {k}")
    seen_fought |= fought
    seen_booked |= upcoming
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "content"))
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--days-per-run", type=int, default=2)
    ap.add_argument("--keep", action="store_true", help="keep the data folder")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="ringcraft-kill-")
    start = datetime(2027, 1, 4, 10, 0, 0)
    seen_fought, seen_booked = set(), set()
    failures = 0
    # A first run plays its days to the end, so the folder holds a stable, fights fought and booked before the
    # kills begin: a run killed inside the tutorial starts it again from nothing, and on a slow machine every
    # kill could land there and the harness would prove nothing.
    subprocess.run([args.cli, "--data-dir", data, "--content", args.content, "--clock",
                    start.strftime("%Y-%m-%dT%H:%M:%S"), "--seed", str(args.seed), "--autoplay",
                    str(args.days_per_run)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    start += timedelta(days=args.days_per_run)
    for k in range(args.kills):
        # Each run starts later than anything before it could have reached.
        clock = (start + timedelta(days=args.days_per_run * k)).strftime("%Y-%m-%dT%H:%M:%S")
        proc = subprocess.Popen([args.cli, "--data-dir", data, "--content", args.content, "--clock", clock,
                                 "--seed", str(args.seed + k), "--autoplay", str(args.days_per_run)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.02, 0.8))
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
        proc.wait()
        after = (start + timedelta(days=args.days_per_run * k, hours=1)).strftime("%Y-%m-%dT%H:%M:%S")
        problems = check(args.cli, args.content, data, after, seen_fought, seen_booked)
        if problems:
            failures += 1
            print(f"kill {k + 1}: " + "; ".join(problems), flush=True)
    passed = args.kills - failures
    if not seen_fought:
        print("no fight was ever fought: the kills never reached a night, so nothing was checked", flush=True)
        failures = max(failures, 1)
        passed = args.kills - failures
    print(json.dumps({"kills": args.kills, "passed": passed, "fought": len(seen_fought),
                      "booked": len(seen_booked), "folder": data if args.keep else None}))
    if not args.keep:
        subprocess.run(["rm", "-rf", data])
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
