#!/usr/bin/env python3
"""Balance report: the built-in player over several seeds, and how fast it climbs and how its cash moves.

usage: tools/balance_report.py CLI [--seeds 1,2,3,4,5] [--days 60] [--jobs 5] [--content DIR] [--days-out FILE]
                                   [--markdown] [--check DOC]
Runs the seeds in parallel (at most --jobs at once) with the save files in memory and prints one table plus
a JSON line per seed, then the table of what the cash buys on days 7, 15 and 30 (--markdown: as the tables
of docs/balance.md).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

TIERS = ["Domestic", "National", "Continental", "World"]
# Bank kinds that running the stable books every night (fights, venues, waiting), as against what is bought.
INCOMING = ["_sponsorship", "_prizeMoney", "_objectives", "_investments"]
RUNNING = ["_boxerSalaries", "_staffSalaries", "_fightCosts", "_skipFightTimeCost"]
CHECK_DAYS = (7, 15, 30)
# Pack prices by the shop's numbers; position k-1 of a day line's packStock is pack k.
PACK_COST_KEYS = ["basicBoxerPackCost", "advancedBoxerPackCost", "expertBoxerPackCost", "equipmentPackCost",
                  "basicStaffPackCost", "advancedStaffPackCost", "mystryPackCost"]
HALL_OF_FAMER = 3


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
    return {"seed": seed, "days": days, "firstNational": first.get("National"),
            "firstContinental": first.get("Continental"),
            "firstWorld": first.get("World"), "firstTitle": first.get("title"),
            "firstWorldTitle": first.get("worldTitle"), "gym10": first.get("gym10"), "daysBroke": broke,
            "idleDays": idle, "peakCash": max((d["cash"] for d in daylines), default=None),
            "cashAt": cash_at, "lowestCash": summary.get("lowestCash"), "fights": summary.get("fights"),
            "wins": summary.get("wins"), "events": summary.get("events"), "titles": summary.get("titles"),
            "gymLevel": summary.get("gymLevel"), "packsOpened": summary.get("packsOpened"),
            "belts": summary.get("belts"), "bank": summary.get("bank"),
            "wallSeconds": summary.get("wallSeconds"), "dayLines": daylines}


def earned(line):
    """What the stable has made by this day line before buying anything: income less the nights' costs."""
    bank = line.get("bank", {})
    return sum(bank.get(k, 0) for k in INCOMING) + sum(bank.get(k, 0) for k in RUNNING)


def wants(line, scene):
    """The prices of the next things a player wants on this day: the next gym level, the best boxer pack
    still in the shop, and the best staff pack still in the shop while any of the four is not a Hall of
    Famer (staff cards come only from packs; hiring is free). None where there is nothing to want."""
    costs = [scene["Packs"][k] for k in PACK_COST_KEYS]
    stock = line.get("packStock", [1] * 7)
    level = line.get("gymLevel", 1)
    gym = scene["gymCosts"][level - 1] if level < 10 else None
    boxer_packs = [costs[i] for i in (0, 1, 2) if stock[i] > 0]
    pack = max(boxer_packs) if boxer_packs else None
    staff = None
    if any(v < HALL_OF_FAMER for v in line.get("staff", {"coach": 0}).values()):
        staff_packs = [costs[i] for i in (4, 5) if stock[i] > 0]
        staff = max(staff_packs) if staff_packs else None
    return {"gym": gym, "pack": pack, "staff": staff}


def cash_against_wants(row, scene):
    """For each check day: the cash, the stable's running income a day over the week before (income less the
    nights' costs, nothing bought), and the cash and each price in days of that income."""
    by_day = {d["day"]: d for d in row["dayLines"]}
    out = {}
    for day in CHECK_DAYS:
        line = by_day.get(day)
        if not line:
            continue
        start = max(1, day - 7)
        per_day = (earned(line) - earned(by_day[start])) / (day - start)
        w = wants(line, scene)
        days = lambda v: None if v is None or per_day <= 0 else round(v / per_day, 1)  # noqa: E731
        total = sum(v for v in w.values() if v is not None)
        out[day] = {"cash": line["cash"], "incomePerDay": round(per_day), "cashDays": days(line["cash"]),
                    "gym": w["gym"], "gymDays": days(w["gym"]), "pack": w["pack"], "packDays": days(w["pack"]),
                    "staff": w["staff"], "staffDays": days(w["staff"]), "wantsTotal": total,
                    "coversAll": line["cash"] >= total, "gymLevel": line.get("gymLevel")}
    return out


def money(v):
    return "—" if v is None else f"{v:,}".replace(",", " ")


def days_text(v):
    return "—" if v is None else f"{v:g}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--seeds", default="1,2,3,4,5")
    ap.add_argument("--days", type=int, default=60)
    ap.add_argument("--days-out", help="write every seed's day lines to this JSON file")
    ap.add_argument("--jobs", type=int, default=5, help="games played at once")
    ap.add_argument("--markdown", action="store_true", help="print the tables as Markdown")
    ap.add_argument("--check", metavar="DOC", help="play the seeds and fail unless DOC holds their rows of the "
                    "cash table as they come out (docs/balance.md)")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    with open(os.path.join(args.content, "scene.json"), encoding="utf-8") as f:
        scene = json.load(f)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(args.jobs, len(seeds)))) as pool:
        rows = list(pool.map(lambda s: play(args.cli, args.content, s, args.days), seeds))
    for r in rows:
        r["cashAgainstWants"] = cash_against_wants(r, scene)
    if args.check:
        sys.exit(0 if check_doc(rows, args.check) else 1)
    if args.markdown:
        print("\n".join(markdown_climb(rows, args.days) + [""] + markdown_wants(rows)))
        return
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
    print()
    print(f"{'seed':>4} {'day':>3} {'cash':>10} {'income/day':>10} {'cash d':>6} {'gym':>9} {'d':>5} "
          f"{'pack':>7} {'d':>5} {'staff':>7} {'d':>5} {'covers all':>10}")
    for r in rows:
        for day, c in r["cashAgainstWants"].items():
            print(f"{r['seed']:>4} {day:>3} {c['cash']:>10} {c['incomePerDay']:>10} {days_text(c['cashDays']):>6} "
                  f"{money(c['gym']):>9} {days_text(c['gymDays']):>5} {money(c['pack']):>7} "
                  f"{days_text(c['packDays']):>5} {money(c['staff']):>7} {days_text(c['staffDays']):>5} "
                  f"{'yes' if c['coversAll'] else 'no':>10}")
    for r in rows:
        print(json.dumps({k: v for k, v in r.items() if k != "dayLines"}))
    if args.days_out:  # every day line of every seed, for a closer look
        with open(args.days_out, "w") as f:
            json.dump({r["seed"]: r["dayLines"] for r in rows}, f)


def markdown_climb(rows, days):
    """The climb and the cash per seed, one row each."""
    cash_days = [d for d in (1, 7, 15, 30) if d <= days] + ([days] if days not in (1, 7, 15, 30) else [])
    head = (["seed", "first National", "first Continental", "first World", "first title", "first world title",
             "days broke", "idle days"] + [f"cash day {d}" for d in cash_days] +
            ["lowest", "fights", "wins", "gym", "gym 10 on day"])
    out = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for r in rows:
        c = {d["day"]: d["cash"] for d in r["dayLines"]}
        cells = ([r["seed"], r["firstNational"], r["firstContinental"], r["firstWorld"], r["firstTitle"],
                  r["firstWorldTitle"], r["daysBroke"], r["idleDays"]] + [money(c.get(d)) for d in cash_days] +
                 [money(r["lowestCash"]), r["fights"], r["wins"], r["gymLevel"], r["gym10"]])
        out.append("| " + " | ".join("none" if v is None else str(v) for v in cells) + " |")
    return out


def markdown_wants(rows):
    """The cash on days 7, 15 and 30 against the next things a player wants, in days of income."""
    out = ["| seed | day | cash | income a day | cash in days | next gym level | days | best boxer pack | days | "
           "best staff pack | days | cash covers all three |", "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        for day, c in r["cashAgainstWants"].items():
            gym = money(c["gym"]) + (f" (→{c['gymLevel'] + 1})" if c["gym"] is not None else "")
            out.append(f"| {r['seed']} | {day} | {money(c['cash'])} | {money(c['incomePerDay'])} | "
                       f"{days_text(c['cashDays'])} | {gym} | {days_text(c['gymDays'])} | {money(c['pack'])} | "
                       f"{days_text(c['packDays'])} | {money(c['staff'])} | {days_text(c['staffDays'])} | "
                       f"{'yes' if c['coversAll'] else 'no'} |")
    return out


def check_doc(rows, doc):
    """True when every row of the cash table that these seeds give stands in the document as it is."""
    with open(doc, encoding="utf-8") as f:
        lines = {line.rstrip("\n") for line in f}
    produced = markdown_wants(rows)[2:]
    expected = sum(1 for r in rows for d in CHECK_DAYS if d <= r.get("days", 0))
    if len(produced) < expected:  # a game that did not run must not pass as "nothing differs"
        print(f"the games gave {len(produced)} rows of the cash table, not {expected}")
        return False
    missing = [row for row in produced if row not in lines]
    for row in missing:
        print(f"{doc} lacks, or has other figures than: {row}")
    return not missing


if __name__ == "__main__":
    main()
