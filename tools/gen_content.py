#!/usr/bin/env python3
"""Writes the authored content: content/roster.json (people, promoters, equipment, objectives, sponsors,
starting cash) and content/scene.json (rounds, event allowance, gym tables, packs, bars, links).

Deterministic from --seed. Identifiers are list positions, so the lists are written in a fixed order."""

import argparse
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_names as N  # noqa: E402

DEFAULT_SEED = 20270104

# Enumeration values used below (integers, as the records write them).
MALE, FEMALE = 0, 1
CRUISER, LIGHT, WELTER, MIDDLE, HEAVY = range(5)
WORLD, CONTINENTAL, NATIONAL, DOMESTIC = range(4)
JOURNEYMAN, PROSPECT, CHAMPION, HALL_OF_FAMER = range(4)
POWERHOUSE, COUNTER_PUNCHER, OUTFIGHTER, INFIGHTER, UNCONVENTIONAL, TEXTBOOK = range(6)
PLAYER = 6  # PromoterPersonality of the player's pool

DIVISION_NAMES = {CRUISER: "Cruiser", LIGHT: "Light", WELTER: "Welter", MIDDLE: "Middle", HEAVY: "Heavy"}
TABLE_CAPACITY = {LIGHT: 56}  # every other division: 86
TABLE_SIZE = (32, 40)  # computer boxers per (division, tier) table

# Per tier: overall statistics, followers, pay per fight, fights fought, ages. Followers are kept low: an
# event's ticket sales are a share of every fighter's followers, so they set how fast money comes in. Pay
# rises steeply: a fight's cost is mostly the two fighters' pay, won back with the purse only by a win, so
# the top tiers are dear to stage and a loss there hurts (but a purse, and the video that doubles it, grow
# with the pay too).
TIER = {
    DOMESTIC: dict(overall=(300, 600), followers=(800, 3000), pay=(200, 600), fights=(5, 18), age=(19, 27)),
    NATIONAL: dict(overall=(600, 1000), followers=(2000, 6000), pay=(800, 2000), fights=(12, 26), age=(22, 30)),
    CONTINENTAL: dict(overall=(1000, 1500), followers=(4000, 10000), pay=(3000, 8000), fights=(18, 34),
                      age=(24, 32)),
    WORLD: dict(overall=(1500, 2400), followers=(6000, 16000), pay=(10000, 25000), fights=(24, 46),
                age=(26, 36)),
}
TIER_CARD_LEVELS = {DOMESTIC: [JOURNEYMAN, JOURNEYMAN, PROSPECT], NATIONAL: [PROSPECT, PROSPECT, CHAMPION],
                    CONTINENTAL: [PROSPECT, CHAMPION, CHAMPION], WORLD: [CHAMPION, CHAMPION, HALL_OF_FAMER]}
TIER_GYM_LEVEL = {DOMESTIC: 1, NATIONAL: 3, CONTINENTAL: 5, WORLD: 8}
CARD_DISCARD = {JOURNEYMAN: 100, PROSPECT: 250, CHAMPION: 600, HALL_OF_FAMER: 1500}

# Heights in cm by division (men; women a little shorter).
HEIGHT = {LIGHT: (165, 175), WELTER: (170, 180), MIDDLE: (175, 186), CRUISER: (183, 193), HEAVY: (188, 201)}

# Statistic weights by style, in the order chin, power, speed, technique, defense, stamina.
STYLE_WEIGHTS = {
    POWERHOUSE: (1.1, 1.35, 0.85, 0.9, 0.85, 0.95),
    COUNTER_PUNCHER: (0.95, 0.9, 1.1, 1.05, 1.2, 0.8),
    OUTFIGHTER: (0.85, 0.85, 1.3, 1.1, 1.0, 0.9),
    INFIGHTER: (1.15, 1.15, 0.85, 0.9, 0.85, 1.1),
    UNCONVENTIONAL: (1.0, 1.05, 1.1, 0.8, 0.95, 1.1),
    TEXTBOOK: (0.95, 0.95, 1.0, 1.25, 1.05, 0.8),
}
# Personality modifiers of the six statistics (same order), as the records apply them.
PERSONALITY_MOD = {0: (0, 2, 0, 0, -2, 0), 1: (0, 0, 0, 2, 0, 0), 2: (0, 0, 0, -2, 0, 0), 3: (0, -2, 0, 0, 0, 0),
                   4: (-2, 0, 2, 0, 0, 0), 5: (0, 0, 0, 0, 0, 2), 6: (0, 0, 0, 2, 0, -2)}

# Computer promoters in authored order. The league table leaves out the last one, so the mentor (Friendly)
# comes last: the rivals and the player are ranked, the mentor stands beside them.
PROMOTERS = [
    # first, last, personality, opinion, gender, nationality, rank, value, followers, level
    ("Barnaby", "Holloway", 0, 1, MALE, N.BRITISH, 1, 6500000, 4200000, 48.0),
    ("Rocco", "Valderrez", 1, 0, MALE, N.MAXICAN, 2, 3100000, 1500000, 36.5),
    ("Maelis", "Courtenay", 3, 2, FEMALE, N.FRENCH, 3, 1400000, 520000, 24.0),
    ("Torvin", "Stahlberg", 4, 1, MALE, N.GERMAN, 4, 600000, 160000, 14.5),
    ("Ederic", "Ashwood", 5, 3, MALE, N.CANADIAN, 5, 220000, 45000, 7.0),
    ("Winnie", "Marlowe", 2, 3, FEMALE, N.AMERICAN, 6, 900000, 300000, 30.0),
]
OWNER_WEIGHTS = {0: 5, 1: 5, 3: 4, 4: 4, 5: 3, 2: 3}  # by personality: the old hands own the most boxers

STAFF_PAY = {JOURNEYMAN: (150, 300), PROSPECT: (400, 800), CHAMPION: (1000, 1800), HALL_OF_FAMER: (2000, 3500)}
# Bands of the 0-100 staff values by card level. PR values start at 21: 20 or less would take the top factor.
STAFF_BAND = {JOURNEYMAN: (21, 30), PROSPECT: (31, 50), CHAMPION: (51, 72), HALL_OF_FAMER: (75, 98)}
# A PR manager's boxingFollowers multiply every follower a boxer wins (by up to eight above 90): kept lower.
PR_BAND = {JOURNEYMAN: (21, 26), PROSPECT: (24, 30), CHAMPION: (28, 36), HALL_OF_FAMER: (32, 40)}
# Training lifts a statistic only while it is below ten times the coach's knowledge: a Prospect takes a boxer
# to about the National mark, a Champion to the foot of the World tables, and only a Hall of Famer further.
COACH_KNOWLEDGE = {JOURNEYMAN: (7, 12), PROSPECT: (12, 18), CHAMPION: (18, 26), HALL_OF_FAMER: (36, 46)}
# Training gains step with this sum (up to 150, up to 250, above): only a Hall of Famer trains at the middle
# pace, the others at the slow one, told apart by their knowledge (the ceiling). At the top pace a boxer went
# from Domestic to a world belt in two weeks.
COACH_SKILL_SUM = {JOURNEYMAN: (60, 150), PROSPECT: (100, 150), CHAMPION: (120, 150), HALL_OF_FAMER: (200, 250)}


class Gen:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.used_names = set()
        self.used_nicks = set()
        self.used_tags = set()

    # ---- people -------------------------------------------------------------------------------------------
    def surname(self, nat, gender):
        r = self.rng
        pre, suf = N.SURNAME_PARTS[nat]
        s = r.choice(suf)
        if nat == N.RUSSIAN and gender == FEMALE:
            s = N.RUSSIAN_FEMININE.get(s, s)
        name = N.no_tripled_letter(r.choice(pre) + s)
        if nat == N.IRISH and r.random() < 0.45:
            name = (r.choice(["O'", "Mac"]) + name) if name[0] != "O" else "Mac" + name
        return name

    def full_name(self, nat, gender):
        firsts = N.FIRST_MALE[nat] if gender == MALE else N.FIRST_FEMALE[nat]
        while True:
            first, last = self.rng.choice(firsts), self.surname(nat, gender)
            if (first, last) not in self.used_names:
                self.used_names.add((first, last))
                return first, last

    def nickname(self):
        while True:
            nick = f"{self.rng.choice(N.NICK_ADJECTIVES)} {self.rng.choice(N.NICK_NOUNS)}"
            if nick not in self.used_nicks:
                self.used_nicks.add(nick)
                return nick

    def social_tag(self, first, last):
        base = "@" + (first[0] + last).lower().replace("'", "")
        tag, n = base, 1
        while tag in self.used_tags:
            n += 1
            tag = f"{base}{n}"
        self.used_tags.add(tag)
        return tag

    def person(self, pid, nat, gender, first, last, nick, pay, followers, age, height, reach, gym):
        return {"ID": pid, "FirstName": first, "LastName": last, "NickName": nick, "StartingPay": pay,
                "CurrentPay": pay, "MinimumGymLevel": gym, "socialTag": self.social_tag(first, last),
                "followers": followers, "gender": gender, "age": age, "height": height, "reach": reach,
                "nationality": nat}

    # ---- boxers -------------------------------------------------------------------------------------------
    def record(self, tier, quality):
        """Fights, wins, losses, draws, knock-outs, streaks and a five-letter form that agree with each other."""
        r = self.rng
        lo, hi = TIER[tier]["fights"]
        fights = r.randint(lo, hi)
        win_rate = min(0.95, 0.45 + 0.45 * quality + r.uniform(-0.08, 0.08))
        draws = r.choice([0, 0, 0, 1, 1, 2]) if fights > 8 else 0
        wins = max(1, min(fights - draws, round((fights - draws) * win_rate)))
        losts = fights - draws - wins
        kos = round(wins * r.uniform(0.3, 0.8))
        lose_kos = round(losts * r.uniform(0.0, 0.5))
        # The last five fights, oldest first; drawn from the totals so the form never contradicts the record.
        bag = ["W"] * wins + ["L"] * losts + ["D"] * draws
        r.shuffle(bag)
        last = bag[-5:]
        form = "".join(last)
        streak_letter = last[-1]
        streak = 0
        for x in reversed(bag):
            if x != streak_letter:
                break
            streak += 1
        win_streak = streak if streak_letter == "W" else 0
        lose_streak = streak if streak_letter == "L" else 0
        return dict(Fights=fights, Wins=wins, KOs=kos, Losts=losts, Draw=draws, LoseKOs=lose_kos,
                    WinStreak=win_streak, LoseStreak=lose_streak, form=form)

    def stats(self, overall, style, personality):
        r = self.rng
        w = [x * r.uniform(0.92, 1.08) for x in STYLE_WEIGHTS[style]]
        total = sum(w)
        base = [max(10, round(overall * x / total)) for x in w]
        mods = PERSONALITY_MOD[personality]
        all_stats = sum(b + m for b, m in zip(base, mods))
        return base, all_stats

    def boxer(self, bid, division, tier, quality, rank_points, buyable, card_level=None):
        """quality runs from 0 (bottom of its table) to 1 (top)."""
        r = self.rng
        t = TIER[tier]
        nat = r.randrange(10)
        gender = FEMALE if r.random() < 0.22 else MALE
        first, last = self.full_name(nat, gender)
        lo, hi = t["overall"]
        overall = lo + (hi - lo) * min(1.0, max(0.0, quality + r.uniform(-0.08, 0.08)))
        style = r.randrange(6)
        personality = r.randrange(7)
        base, all_stats = self.stats(overall, style, personality)
        hlo, hhi = HEIGHT[division]
        height = r.randint(hlo, hhi) - (6 if gender == FEMALE else 0)
        reach = height + r.randint(-3, 8)
        flo, fhi = t["followers"]
        followers = round(flo + (fhi - flo) * (quality ** 1.5) * r.uniform(0.8, 1.0))
        plo, phi = t["pay"]
        pay = round((plo + (phi - plo) * quality * r.uniform(0.85, 1.0)) / 10) * 10
        if buyable:
            pay = max(150, pay // 2 // 10 * 10)  # a young signing asks less than an established fighter
        alo, ahi = t["age"]
        level = card_level if card_level is not None else r.choice(TIER_CARD_LEVELS[tier])
        rec = self.record(tier, quality)
        chin, power, speed, technique, defense, stamina = base
        b = self.person(bid, nat, gender, first, last, self.nickname(), pay, followers, r.randint(alo, ahi),
                        height, reach, TIER_GYM_LEVEL[tier])
        b.update({
            "_profilePicture": {"ref": f"boxer.portrait:{bid}"}, "_cardPicture": {"ref": f"boxer.card:{bid}"},
            "Buyable": buyable, "Style": style, "Ambitions": r.randrange(4), "Personality": personality,
            "Bio": r.randrange(13), "CurInjury": 0, "Weight": division, "LevelOfBoxer": tier,
            "NickNameAllighnment": r.choice([0, 1, 1, 2]), "RankPoints": rank_points,
            "Fights": rec["Fights"], "Wins": rec["Wins"], "KOs": rec["KOs"], "Losts": rec["Losts"],
            "Draw": rec["Draw"], "LoseKOs": rec["LoseKOs"], "WinStreak": rec["WinStreak"],
            "LoseStreak": rec["LoseStreak"], "_lastInjuryTime": 0,
            "stance": r.choices([0, 1, 2], weights=[70, 25, 5])[0], "discardValue": CARD_DISCARD[level],
            "form": rec["form"], "cardLevel": level, "_fightRetirementAmount": 0, "IsRetired": False,
            "_chin": chin, "_power": power, "_speed": speed, "_technique": technique, "_defense": defense,
            "_stamina": stamina, "overallStat": all_stats, "Equipments": [],
        })
        return b

    def boxers(self):
        """The computer promoters' boxers table by table, best first; then the player's pool. Identifiers 0 and
        100 are retired legends: the rankings read 0 as "nobody at this rank" and 100 as "no champion
        recorded", so neither may name an active fighter."""
        r = self.rng
        out = []

        def legend(division):
            b = self.boxer(len(out), division, WORLD, 1.0, 1, False, HALL_OF_FAMER)
            b.update({"IsRetired": True, "age": r.randint(39, 46), "_fightRetirementAmount": b["Fights"]})
            out.append((b, OWNER_PERSONALITIES[-1]))

        legend(HEAVY)
        owners = [p for p, w in OWNER_WEIGHTS.items() for _ in range(w)]
        for division in (CRUISER, LIGHT, WELTER, MIDDLE, HEAVY):
            for tier in (WORLD, CONTINENTAL, NATIONAL, DOMESTIC):
                n = r.randint(*TABLE_SIZE)
                n = min(n, TABLE_CAPACITY.get(division, 86))
                for rank in range(1, n + 1):
                    if len(out) == 100:
                        legend(division)
                    quality = 1.0 - (rank - 1) / (n - 1)
                    # Points sit just under 100 / rank, the scale the fight rules award (a win over the 4th
                    # gives 25): a win over a better-ranked boxer lifts the winner above it. At exactly
                    # 100 / rank the winner would tie and stand behind (ties keep the older entry first),
                    # and nobody could climb out of the long runs of equal points low in a table.
                    points = 100 if rank == 1 else max(1, 100 // rank - 1)
                    out.append((self.boxer(len(out), division, tier, quality, points, False), r.choice(owners)))
        pool = []
        # The player's pool: mostly Domestic, some National, a few Continental; spread over the divisions.
        for tier, count, q in ((DOMESTIC, 44, (0.15, 0.7)), (NATIONAL, 12, (0.1, 0.5)), (CONTINENTAL, 4, (0.05, 0.3))):
            for i in range(count):
                division = (CRUISER, LIGHT, WELTER, MIDDLE, HEAVY)[i % 5]
                level = PROSPECT if tier != DOMESTIC else (JOURNEYMAN if i % 3 else PROSPECT)
                if tier == CONTINENTAL:
                    level = CHAMPION if i % 2 else HALL_OF_FAMER
                b = self.boxer(len(out), division, tier, r.uniform(*q), r.randint(1, 10), True, level)
                pool.append(b["ID"])
                out.append((b, PLAYER))
        return out, pool

    # ---- staff --------------------------------------------------------------------------------------------
    def staff_person(self, sid, level, age_range):
        r = self.rng
        nat = r.randrange(10)
        gender = FEMALE if r.random() < 0.3 else MALE
        first, last = self.full_name(nat, gender)
        height = r.randint(160, 192) - (6 if gender == FEMALE else 0)
        lo, hi = STAFF_PAY[level]
        pay = round(r.randint(lo, hi) / 10) * 10
        followers = r.randint(300, 3000) * (1, 4, 15, 50)[level]
        nick = r.choice([n for n in N.STAFF_NICKS if n not in self.used_nicks] or N.STAFF_NICKS)
        self.used_nicks.add(nick)
        return self.person(sid, nat, gender, first, last, nick, pay, followers,
                           r.randint(*age_range), height, height + r.randint(-2, 6), 1 + 2 * level)

    def band(self, level):
        return self.rng.randint(*STAFF_BAND[level])

    def coaches(self, levels):
        out = []
        for i, level in enumerate(levels):
            c = self.staff_person(i, level, (34, 68))
            while True:
                k = self.rng.randint(*COACH_KNOWLEDGE[level])
                a, m, d = (self.rng.randint(20, 99) for _ in range(3))
                lo, hi = COACH_SKILL_SUM[level]
                if lo <= k + a + m + d <= hi:
                    break
            c.update({"_profilePicture": {"ref": f"coach.portrait:{i}"}, "_cardPicture": {"ref": f"coach.card:{i}"},
                      "Specilization": self.rng.randrange(2), "Knowledge": k, "Ability": a, "Communication": m,
                      "Discipline": d, "Style": self.rng.randrange(3), "cardLevel": level})
            out.append({"Coach": c})
        return out

    def physios(self, levels):
        out = []
        for i, level in enumerate(levels):
            p = self.staff_person(i, level, (28, 62))
            p.update({"_profilePicture": {"ref": f"physio.portrait:{i}"}, "_cardPicture": {"ref": f"physio.card:{i}"},
                      "injuryRecovery": self.band(level), "injuryPrevention": self.band(level), "cardLevel": level})
            out.append({"physio": p})
        return out

    def matchmakers(self, levels):
        out = []
        for i, level in enumerate(levels):
            m = self.staff_person(i, level, (30, 66))
            m.update({"_profilePicture": {"ref": f"matchmaker.portrait:{i}"},
                      "_cardPicture": {"ref": f"matchmaker.card:{i}"}, "fightNegotiation": self.band(level),
                      "fightScheduling": self.band(level), "scouting": self.band(level), "cardLevel": level})
            out.append({"matchMaker": m})
        return out

    def prmanagers(self, levels):
        out = []
        for i, level in enumerate(levels):
            p = self.staff_person(i, level, (26, 58))
            p.update({"_profilePicture": {"ref": f"prmanager.portrait:{i}"},
                      "_cardPicture": {"ref": f"prmanager.card:{i}"},
                      "boxingFollowers": self.rng.randint(*PR_BAND[level]),
                      "promoterFollowers": self.band(level), "cardLevel": level})
            out.append({"PRManager": p})
        return out

    # ---- the rest ---------------------------------------------------------------------------------------
    def sponsors(self):
        # At most the two newest pay; from the ninth sponsor on it is always the eighth and ninth, and from
        # level 10 on times the level (which grows with every event): theirs are the smallest.
        payouts = [150, 200, 250, 300, 400, 500, 600, 60, 80, 100, 120, 140]
        names = set()
        out = []
        for i, pay in enumerate(payouts):
            while True:
                name = f"{self.rng.choice(N.BRAND_FIRST)} {self.rng.choice(N.BRAND_SECOND)}"
                if name not in names:
                    names.add(name)
                    break
            out.append({"Sponsor": {"ID": i, "Name": name, "ProfilePicture": {"ref": f"sponsor.logo:{i}"},
                                    "minBoxers": 1 + i // 2, "minGymRep": 20 + 7 * i, "fightPayout": pay}})
        return out


OWNER_PERSONALITIES = [p[2] for p in PROMOTERS]

EQUIPMENT_SLOTS = [
    # slot, reward, names by card level
    (0, 1, ["Canvas Mitts", "Sparring Gloves", "Thunder Gloves", "Meteor Fists"]),
    (1, 2, ["Gym Trainers", "Feather Boots", "Sprint Boots", "Quicksilver Boots"]),
    (2, 5, ["Cotton Trunks", "Mesh Shorts", "Endurance Trunks", "Iron Lung Silks"]),
    (3, 0, ["Boil-in Guard", "Molded Guard", "Granite Guard", "Bedrock Guard"]),
    (4, 3, ["Cloth Wraps", "Gauze Wraps", "Precision Wraps", "Master's Wraps"]),
    (5, 4, ["Tube Socks", "Grip Socks", "Shield Socks", "Fortress Socks"]),
    (6, 6, ["Bucket Sponge", "Cornerman Sponge", "Ice Sponge", "Miracle Sponge"]),
]
EQUIPMENT_GAIN = [4, 8, 14, 22]
EQUIPMENT_COST = [800, 2000, 5000, 12000]

OBJECTIVES = [
    # kind, target field, counter field, target, reward, English name, English description
    ("ObjFiveObjective", "requiredCreateAmount", "ObjCount", 1, 10000, "Clean Sweep",
     "Complete the five other objectives of the day."),
    ("WinFightObjective", "requiredWinAmount", "WinFightCount", 2, 2000, "Winning Ways", "Win 2 fights."),
    ("CreateEventObjective", "requiredCreateAmount", "createEventCount", 1, 1500, "Showtime", "Create a main event."),
    ("AddNewEquipmentObjective", "requiredEquipmentAmount", "equipmentAmount", 1, 1000, "Kitted Out",
     "Fit a piece of equipment to one of your boxers."),
    ("BoxerPackObjective", "requiredPackAmount", "packCount", 1, 2000, "Fresh Cards", "Open a card pack."),
    ("LooseFightObjective", "requiredLooseAmount", "LooseFiightCount", 1, 1000, "Lessons Learned",
     "Lose a fight and come back stronger."),
    ("WinMainEventObjective", "requiredMainEventAmount", "WinMainEventCount", 1, 3000, "Top of the Bill",
     "Win a main event."),
    ("StaffObjective", "requiredCreateAmount", "staffCount", 1, 1500, "Team Player", "Hire a member of staff."),
    ("WinFightObjective", "requiredWinAmount", "WinFightCount", 3, 3000, "On a Roll", "Win 3 fights."),
    ("RateEventObjective", "requiredEventRating", "rateEventRating", 3, 2500, "Decent Night",
     "Get a main event graded C."),
    ("CreateEventObjective", "requiredCreateAmount", "createEventCount", 2, 2500, "Busy Promoter",
     "Create 2 main events."),
    ("WonChampionshipObjective", "requiredWonChampionshipAmount", "WonChampionshipCount", 1, 5000, "Belt Holder",
     "Win a championship fight."),
    ("LooseFightObjective", "requiredLooseAmount", "LooseFiightCount", 2, 1500, "Tough Crowd", "Lose 2 fights."),
    ("BoxerPackObjective", "requiredPackAmount", "packCount", 2, 3000, "Collector", "Open 2 card packs."),
    ("RateEventObjective", "requiredEventRating", "rateEventRating", 2, 4000, "Great Night",
     "Get a main event graded B."),
    ("AddNewEquipmentObjective", "requiredEquipmentAmount", "equipmentAmount", 2, 2000, "Fully Loaded",
     "Fit 2 pieces of equipment."),
]


def objectives():
    out = []
    for i, (kind, target, counter, amount, reward, _, _) in enumerate(OBJECTIVES):
        out.append({"Kind": kind, "Objective": {"ID": i, "Name": f"objective.name{i:02d}",
                                                "Description": f"objective.desc{i:02d}", "Reward": reward,
                                                target: amount, counter: 0}})
    return out


def equipment():
    out = []
    for slot, reward, names in EQUIPMENT_SLOTS:
        for level, name in enumerate(names):
            i = len(out)
            out.append({"Equipment": {"ID": i, "Name": name, "InventoryPicture": {"ref": f"equipment.icon:{i}"},
                                      "_cardPicture": {"ref": f"equipment.card:{i}"},
                                      "Costs": EQUIPMENT_COST[level] + 100 * slot,
                                      # A sponge shortens injuries by the boxer's card level, not by a value.
                                      "Reward": reward, "Improvement": 0 if reward == 6 else EQUIPMENT_GAIN[level],
                                      "Slot": slot, "cardLevel": level, "discardValue": CARD_DISCARD[level]}})
    return out


def promoters(boxers_with_owner):
    out = []
    for i, (first, last, pers, opinion, gender, nat, rank, value, followers, level) in enumerate(PROMOTERS):
        owned = [b for b, owner in boxers_with_owner if owner == pers]
        count = lambda lvl: sum(1 for b in owned if b["cardLevel"] == lvl)  # noqa: E731
        out.append({"Promoter": {
            "ID": i, "FirstName": first, "LastName": last, "ProfilePicture": {"ref": f"promoter.portrait:{i}"},
            "cardPicture": {"ref": f"promoter.card:{i}"}, "OwnedBoxers": [], "Personality": pers,
            "Opinion": opinion, "noOfJourneymanBoxer": count(JOURNEYMAN), "noOfProspectBoxer": count(PROSPECT),
            "noOfHallOfFamermanBoxer": count(HALL_OF_FAMER), "noOfChampionBoxer": count(CHAMPION),
            "gender": gender, "nationality": nat, "rank": rank, "promoterValue": value, "followers": followers,
            "_promoterLevel": level}})
    return out


# Card levels of the staff lists, by position. The starting members (coach 6; physio, matchmaker and PR
# manager 4) are Journeymen with cheap pay.
COACH_LEVELS = [PROSPECT, CHAMPION, JOURNEYMAN, HALL_OF_FAMER, PROSPECT, JOURNEYMAN, JOURNEYMAN, CHAMPION,
                PROSPECT, HALL_OF_FAMER, JOURNEYMAN, CHAMPION]
STAFF_LEVELS = [PROSPECT, CHAMPION, JOURNEYMAN, HALL_OF_FAMER, JOURNEYMAN, PROSPECT, CHAMPION, JOURNEYMAN,
                HALL_OF_FAMER, PROSPECT]
START_COACH, START_STAFF = 6, 4


def starter(entry, values):
    entry.update(values)
    entry["StartingPay"] = entry["CurrentPay"] = 200


def split_pool(ids, levels, rng):
    """Splits staff identifiers (starter left out) into the basic, advanced and mystery pools: basic takes
    the Journeymen and Prospects, advanced the Champions and Hall of Famers, mystery one of each."""
    low = [i for i in ids if levels[i] in (JOURNEYMAN, PROSPECT)]
    high = [i for i in ids if levels[i] in (CHAMPION, HALL_OF_FAMER)]
    mystery = [low.pop(rng.randrange(len(low))), high.pop(rng.randrange(len(high)))]
    return sorted(low), sorted(high), sorted(mystery)


def check_names(roster):
    """Every name, nickname, tag and brand of the roster reads as written: no letter three times running."""
    bad = []
    for list_name, records in roster.items():
        if not isinstance(records, list):
            continue
        for wrapper in records:
            for record in wrapper.values():
                if not isinstance(record, dict):
                    continue
                for field in ("FirstName", "LastName", "NickName", "socialTag", "Name"):
                    value = record.get(field)
                    if isinstance(value, str) and N.tripled_letter(value):
                        bad.append(f"{list_name}[{record.get('ID')}].{field} = {value!r}")
    if bad:
        raise SystemExit("names with a letter three times running:\n  " + "\n  ".join(bad))


def build(seed):
    g = Gen(seed)
    boxers, pool = g.boxers()
    roster = {}
    roster["Boxers"] = [{"Boxer": b, "PromoterToOwn": owner} for b, owner in boxers]
    roster["Promoters"] = promoters(boxers)
    coaches = g.coaches(COACH_LEVELS)
    starter(coaches[START_COACH]["Coach"], {"Knowledge": 9, "Ability": 34, "Communication": 41, "Discipline": 37})
    roster["Coaches"] = coaches
    prs = g.prmanagers(STAFF_LEVELS)
    starter(prs[START_STAFF]["PRManager"], {"boxingFollowers": 23, "promoterFollowers": 24})
    roster["PrManager"] = prs
    physios = g.physios(STAFF_LEVELS)
    starter(physios[START_STAFF]["physio"], {"injuryRecovery": 22, "injuryPrevention": 24})
    roster["Physio"] = physios
    mms = g.matchmakers(STAFF_LEVELS)
    starter(mms[START_STAFF]["matchMaker"], {"fightNegotiation": 22, "fightScheduling": 24, "scouting": 21})
    roster["MatchMaker"] = mms
    roster["Equipments"] = equipment()
    roster["Objectives"] = objectives()
    roster["Sponsors"] = g.sponsors()
    # Enough for the tutorial's first boxer pack and a first main event, with a few weeks of fights behind it.
    roster["StartingCash"] = 20000
    return roster, scene(g.rng, roster, pool)


def scene(rng, roster, pool):
    boxers = [e["Boxer"] for e in roster["Boxers"]]
    by_tier = {t: [i for i in pool if boxers[i]["LevelOfBoxer"] == t] for t in (DOMESTIC, NATIONAL, CONTINENTAL)}
    dom = by_tier[DOMESTIC][:]
    rng.shuffle(dom)
    nat = by_tier[NATIONAL][:]
    rng.shuffle(nat)
    # Pools never share a person, so nobody comes out of two packs.
    basic = sorted(dom[:30])
    advanced = sorted(dom[30:38] + nat[:6])
    expert = sorted(nat[6:] + by_tier[CONTINENTAL])
    mystery_boxers = sorted(dom[38:])

    def staff_pools(kind_list, key, start):
        levels = [e[key]["cardLevel"] for e in kind_list]
        ids = [i for i in range(len(kind_list)) if i != start]
        return split_pool(ids, levels, rng)

    cb, ca, cm = staff_pools(roster["Coaches"], "Coach", START_COACH)
    pb, pa, pm = staff_pools(roster["PrManager"], "PRManager", START_STAFF)
    hb, ha, hm = staff_pools(roster["Physio"], "physio", START_STAFF)
    mb, ma, mm = staff_pools(roster["MatchMaker"], "matchMaker", START_STAFF)
    equipment_ids = list(range(len(roster["Equipments"])))
    cheap_equipment = [i for i in equipment_ids if roster["Equipments"][i]["Equipment"]["cardLevel"] <= PROSPECT]

    packs = {
        "basicBoxerPackList": basic, "basicBoxerPackCount": len(basic) // 3,
        "advancedBoxerPackList": advanced, "advancedBoxerPackCount": len(advanced) // 3,
        "expertBoxerPackList": expert, "expertBoxerPackCount": len(expert) // 3,
        "mysteryPackList": {"boxerList": mystery_boxers, "coachList": cm, "prManagerList": pm, "physioList": hm,
                            "matchMakerList": mm, "equipmentsList": equipment_ids},
        "mysteryPackCount": len(mystery_boxers) + len(cm) + len(pm) + len(hm) + len(mm),
        "basicStaffPackList": {"boxerList": [], "coachList": cb, "prManagerList": pb, "physioList": hb,
                               "matchMakerList": mb, "equipmentsList": []},
        "basicStaffPackCount": (len(cb) + len(pb) + len(hb) + len(mb)) // 2,
        "advancedStaffPackList": {"boxerList": [], "coachList": ca, "prManagerList": pa, "physioList": ha,
                                  "matchMakerList": ma, "equipmentsList": []},
        "advancedStaffPackCount": (len(ca) + len(pa) + len(ha) + len(ma)) // 2,
        "equipmentsPackList": cheap_equipment, "equipmentsPackCount": 5,
        # Priced against a day's running income (about 50 000 in the first week, 80 000 in the second, 200 000
        # at a month): each pack a few days of it when it is worth having. The advanced staff pack holds the
        # Hall of Fame coaches, and its price sets the day of the first world title.
        "basicBoxerPackCost": 3000, "advancedBoxerPackCost": 30000, "expertBoxerPackCost": 400000,
        "basicStaffPackCost": 40000, "advancedStaffPackCost": 200000, "equipmentPackCost": 10000,
        "mystryPackCost": 40000,
    }
    return {
        "AmountOfRounds": 7,
        "totalEvent": 30,
        # Prices and past fights for raising the gym from level L (entry L-1) to L+1. Each level costs up to
        # about six days of the income the stable makes when the level comes within reach; dearer steps only
        # made the cash pile up waiting for them.
        "gymCosts": [50000, 100000, 150000, 250000, 400000, 650000, 1000000, 1500000, 2200000],
        "fightReq": [3, 10, 22, 40, 65, 95, 130, 175, 225],
        "Packs": packs,
        "MaxHomePageCount": 12,
        "MaxHomePageCountForAutoSave": 5,
        "TotalSkillAmount": {"boxerStat": 600, "coach": 100, "physio": 100, "matchMaker": 100, "prManager": 100},
        "cardColor": ["D4A437FF", "8E44ADFF", "8C8C8CFF", "2E86C1FF"],
        "storePageUrl": "https://store.example.invalid/ringcraft",
        "supportEmail": "support@ringcraft.example.invalid",
        "cloudUrl": "",
    }


def dump(value, indent=0):
    """Objects and lists of objects one entry per line; everything else compact."""
    pad = "  " * indent
    compact = lambda v: json.dumps(v, ensure_ascii=False, separators=(",", ":"))  # noqa: E731
    if isinstance(value, dict) and indent < 2:
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and value and isinstance(value[0], dict):
        return "[\n" + ",\n".join(f"{pad}  {compact(v)}" for v in value) + "\n" + pad + "]"
    return compact(value)


def texts():
    """Suggested English lines for the language file: objective texts and promoter quotes."""
    lines = []
    for i, (_, _, _, _, _, name, desc) in enumerate(OBJECTIVES):
        lines.append(f"objective.name{i:02d},{name}")
        lines.append(f"objective.desc{i:02d},{desc}")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--seed", type=int, default=DEFAULT_SEED)
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    ap.add_argument("--texts", action="store_true", help="print suggested language lines instead")
    args = ap.parse_args()
    if args.texts:
        sys.stdout.write(texts())
        return
    roster, scene_settings = build(args.seed)
    check_names(roster)
    os.makedirs(args.out, exist_ok=True)
    for name, data in (("roster.json", roster), ("scene.json", scene_settings)):
        with open(os.path.join(args.out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(dump(data) + "\n")


if __name__ == "__main__":
    main()
