#!/usr/bin/env python3
"""Balance report: the built-in player over several seeds, and how fast it climbs and how its cash moves.

usage: tools/balance_report.py CLI [--seeds 1,2,3,4,5] [--days 60] [--content DIR] [--days-out FILE]
Runs each seed in parallel with the save files in memory and prints one table plus a JSON line per seed.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import tempfile

TIERS = ["Domestic", "National", "Continental", "World"]


def play(cli, content, seed, days):
    with tempfile.TemporaryDirectory(prefix="ringcraft-balance-") as data:
        out = subprocess.run([cli, "--data-dir", data, "--content", content, "--seed", str(seed),
                              "--clock", "2027-01-04T10:00:00", "--memory-files", "--autoplay", str(days),
                              "--autoplay-log"], capture_output=True, text=True, timeout=3600)
    lines = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    daylines = [l for l in lines if "day" in l and "wallSeconds" not in l]
    summary = lines[-1] if lines else {}
    first = {}
    for d in daylines:
        for tier in d.get("bestTier", {}).values():
            rank = TIERS.index(tier)
            for t in TIERS[1:rank + 1]:
                first.setdefault(t, d["day"])
        if d.get("titlesHeld", 0) > 0:
            first.setdefault("title", d["day"])
        if any(b.endswith("/World") for b in d.get("belts", [])):
            first.setdefault("worldTitle", d["day"])
        if d.get("gymLevel", 0) >= 10:
            first.setdefault("gym10", d["day"])
    broke = sum(1 for d in daylines if d["cash"] < 1000)
    # Days on which the stable fought nothing: stuck, whatever the cash says.
    idle = sum(1 for a, b in zip(daylines, daylines[1:]) if b["fights"] == a["fights"])
    cash_at = {k: next((d["cash"] for d in daylines if d["day"] == k), None) for k in (1, 7, 30, days)}
    return {"seed": seed, "firstNational": first.get("National"), "firstContinental": first.get("Continental"),
            "firstWorld": first.get("World"), "firstTitle": first.get("title"),
            "firstWorldTitle": first.get("worldTitle"), "gym10": first.get("gym10"), "daysBroke": broke,
            "idleDays": idle, "peakCash": max((d["cash"] for d in daylines), default=None),
            "cashAt": cash_at, "lowestCash": summary.get("lowestCash"), "fights": summary.get("fights"),
            "wins": summary.get("wins"), "events": summary.get("events"), "titles": summary.get("titles"),
            "gymLevel": summary.get("gymLevel"), "packsOpened": summary.get("packsOpened"),
            "belts": summary.get("belts"), "bank": summary.get("bank"),
            "wallSeconds": summary.get("wallSeconds"), "dayLines": daylines}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--seeds", default="1,2,3,4,5")
    ap.add_argument("--days", type=int, default=60)
    ap.add_argument("--days-out", help="write every seed's day lines to this JSON file")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(seeds)) as pool:
        rows = list(pool.map(lambda s: play(args.cli, args.content, s, args.days), seeds))
    print(f"{'seed':>4} {'Nat':>4} {'Cont':>4} {'World':>5} {'title':>5} {'wtitle':>6} {'broke':>5} {'idle':>4} "
          f"{'cash d1':>10} {'cash d7':>10} {'cash d30':>12} {'cash end':>12} {'lowest':>8} {'fights':>6} "
          f"{'wins':>5} {'events':>6} {'gym':>3} {'gym10':>5}")
    for r in rows:
        c = r["cashAt"]
        print(f"{r['seed']:>4} {str(r['firstNational']):>4} {str(r['firstContinental']):>4} {str(r['firstWorld']):>5} "
              f"{str(r['firstTitle']):>5} {str(r['firstWorldTitle']):>6} {r['daysBroke']:>5} {r['idleDays']:>4} "
              f"{str(c[1]):>10} {str(c[7]):>10} {str(c[30]):>12} "
              f"{str(c[args.days]):>12} {str(r['lowestCash']):>8} {str(r['fights']):>6} {str(r['wins']):>5} "
              f"{str(r['events']):>6} {str(r['gymLevel']):>3} {str(r['gym10']):>5}")
    for r in rows:
        print(json.dumps({k: v for k, v in r.items() if k != "dayLines"}))
    if args.days_out:  # every day line of every seed, for a closer look
        with open(args.days_out, "w") as f:
            json.dump({r["seed"]: r["dayLines"] for r in rows}, f)


if __name__ == "__main__":
    main()
