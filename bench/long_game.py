#!/usr/bin/env python3
"""A long game for the benchmarks: 20 empires over TURNS turns, values
walking up to about 300 planets and 100,000 production points, a few deaths
and one empire joining late. Writes into FOLDER the history of every turn
but the last, the last turn's listing and a configuration.
   long_game.py FOLDER TURNS"""
import csv, random, sys
folder, turns = sys.argv[1], int(sys.argv[2])
chance = random.Random(500)
names = ["Empire of the %s" % word for word in (
    "Ash Rim North Vale Iron Gate Pale Star Deep Well Red Moon Long Road "
    "Cold Sun Bright Spear Old Crown").split()][:20]
joins = {20: turns * 36 // 100}
deaths = {4: turns * 60 // 100, 11: turns * 84 // 100, 17: turns * 92 // 100}
planets = {i: chance.randint(3, 12) for i in range(1, 21)}
production = {i: 300 * planets[i] for i in range(1, 21)}
rows = []
for turn in range(1, turns + 1):
    for i in range(1, 21):
        if joins.get(i, 1) > turn:
            continue
        dead = deaths.get(i, turns + 1) <= turn
        if dead:
            planets[i], production[i] = 0, 0
        else:
            planets[i] = min(300, max(1, planets[i] + chance.choice((-1, 0, 1, 1, 1, 2))))
            production[i] = min(100000, max(100, production[i] + chance.randint(-100, 500)))
        rows.append((turn, i, names[i - 1], not dead, planets[i], production[i]))
with open(folder + "/history.csv", "w", newline="", encoding="utf-8") as out:
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(["turn", "title", "id", "name", "alive", "planets", "production"])
    for turn, i, name, alive, p, q in rows:
        if turn < turns:
            writer.writerow([turn, "Turn %d" % turn, i, name, int(alive), p, q])
lines = [b""] * 4 + [b"Turn %d" % turns] + [b""] * 6
for turn, i, name, alive, p, q in rows:
    if turn == turns:
        line = name.encode().ljust(23) + b" %2d     %3d               %8d" % (i, p, q)
        lines.append(line.ljust(72) + (b" " if alive else b"*"))
open(folder + "/scores.lst", "wb").write(b"\r\n".join(lines + [b"---", b""]))
open(folder + "/stelvix.cfg", "wb").write(b"Bench\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n" +
                                         b"".join(b"%d\r\n" % n for n in (15, 1, 14, 1, 11, 1, 1, 0, 8, 0, 12, 1)))
