#!/usr/bin/env python3
"""The site a --site run writes, over a six-turn game of six empires (one
dying at turn 4, one joining at turn 3, one leaving at turn 6):
- every link of every page resolves to a file of the site (and every "#eN"
  to a target);
- every empire the history knows has its page, its rank line as the
  history's rows rank it, and only its own lines;
- "#eN" marks exactly N's rows (one in each table) and N's lines;
- the Atom feed parses as XML with the elements RFC 4287 requires, the JSON
  feed has JSON Feed 1.1's version and items, both one entry per turn;
- the classic view draws each cell with the character and the colours that
  an interpreter of the ANSI report's own sequences gives;
- a turn's page built later from the history is the page its own run wrote,
  but for its link to the next turn, and its charts are the --html page's;
- a site begun in mid-season is the site built turn by turn, and an
  ordinary run rewrites no page but its own turn's and the one before;
- the same SOURCE_DATE_EPOCH gives the same bytes, and --site without
  --history stops the run before anything changes.
   site_test.py STELVIX"""
import csv
import datetime
import html.parser
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

stelvix = sys.argv[1]
failures = []
# The site's files and their inodes before the last turn.
inodes = {}
LAST_WORDS = ["stelvix.cfg", "--history=history.csv", "--site=site", "--forget=Late Comers", "--html=page.html"]
EPOCH = "1798156800"
CONFIG = (b"Sysop Vess\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n"
          b"15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n")
NAMES = ["Aurelian Throne", "Rookery & Vesh", "Nightfall <Combine>", "Bright Hand", "Jade Expanse",
         "Late Comers"]
CGA = ["000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
       "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"]
ATOM = "{http://www.w3.org/2005/Atom}"


def fail(message):
    failures.append(message)


def listing(title, rows):
    lines = [b""] * 4 + [title] + [b""] * 6
    for name, empire, planets, production, dead in rows:
        line = name.encode().ljust(23)[:23] + b" " + b"%2d" % empire + b" " * 5 + b"%3d" % planets
        line = line + b" " * 15 + b"%8d" % production
        line = line.ljust(72) + (b"*" if dead else b" ")
        lines.append(line)
    return b"\r\n".join(lines + [b"---", b""])


def run(folder, words, check=True, epoch=EPOCH):
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    return subprocess.run([stelvix, *words], cwd=folder, check=check, capture_output=True, env=env)


def site_files(site):
    """The site's own files, by name: all but its lock and its undo set,
    which are the program's bookkeeping."""
    return {path.name: path.read_bytes() for path in site.iterdir()
            if path.is_file() and not path.name.endswith(".lock") and path.name != ".stelvix-undo"
            and not path.name.startswith(".stelvix-kept-")}


def play(folder, turns=6, snapshot=None):
    """Plays the game turn by turn; copies the folder into snapshot before
    the last turn. Empire 6 leaves the game on the last turn."""
    folder.mkdir()
    (folder / "site").mkdir()
    (folder / "stelvix.cfg").write_bytes(CONFIG)
    chance = random.Random(5)
    planets = {i: chance.randint(5, 30) for i in range(1, 7)}
    production = {i: planets[i] * 300 for i in range(1, 7)}
    for turn in range(1, turns + 1):
        rows = []
        for i in range(1, 7):
            if i == 6 and (turn < 3 or turn == turns):
                continue
            dead = i == 2 and turn >= 4
            if dead:
                planets[i], production[i] = 0, 0
            else:
                planets[i] = max(1, planets[i] + chance.randint(-4, 6))
                production[i] = max(100, production[i] + chance.randint(-900, 1800))
            rows.append((NAMES[i - 1], i, planets[i], production[i], dead))
        (folder / "scores.lst").write_bytes(listing(b"Long Night, turn %d" % turn, rows))
        words = ["stelvix.cfg", "--history=history.csv", "--site=site"]
        if turn == turns:
            if snapshot is not None:
                shutil.copytree(folder, snapshot)
            for page in (folder / "site").iterdir():
                inodes[page.name] = page.stat().st_ino
            words += ["--forget=" + NAMES[5], "--html=page.html"]
        run(folder, words)
    return [row[1] for row in rows]


def history_ranks(folder, by="planets"):
    """Each empire's place by planets (or by production) at each turn, from
    the history's rows: more first, ties in the rows' order (by production,
    in the order by planets)."""
    rows = list(csv.DictReader((folder / "history.csv").open(encoding="utf-8", newline="")))
    ranks = {}
    for turn in sorted({int(row["turn"]) for row in rows}):
        those = sorted((row for row in rows if int(row["turn"]) == turn), key=lambda row: -int(row["planets"]))
        ordered = sorted(those, key=lambda row: -int(row[by]))
        for place, row in enumerate(ordered, 1):
            ranks.setdefault(int(row["id"]), []).append((turn, place))
    return ranks


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.hrefs, self.ids = [], set()
        self.rows, self.lines = {}, {}

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "href" in attrs:
            self.hrefs.append(attrs["href"])
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for mark in re.findall(r"\bx(\d+)\b", attrs.get("class") or ""):
            table = self.rows if tag == "tr" else self.lines if tag == "g" else None
            if table is not None:
                table[int(mark)] = table.get(int(mark), 0) + 1


def parse(path):
    parser = Links()
    parser.feed(path.read_text(encoding="utf-8"))
    return parser


def check_links(site):
    for page in sorted(site.glob("*.html")):
        parser = parse(page)
        for href in parser.hrefs:
            target, _, fragment = href.partition("#")
            if "/" in target or ":" in target:
                fail(f"{page.name}: {href} leaves the site")
                continue
            if target and not (site / target).is_file():
                fail(f"{page.name}: {href} names no file")
            if fragment and fragment not in parse(site / (target or page.name)).ids:
                fail(f"{page.name}: {href} names no target")


def check_marks(site, ids):
    parser = parse(site / "index.html")
    style = (site / "index.html").read_text(encoding="utf-8")
    for empire in ids:
        if parser.rows.get(empire) != 3:
            fail(f"index.html: empire {empire} marks {parser.rows.get(empire)} rows, not 3")
        if parser.lines.get(empire) != 3:
            fail(f"index.html: empire {empire} marks {parser.lines.get(empire)} chart lines, not 3")
        if f":root:has(#e{empire}:target) tr.x{empire}" not in style or f'id="e{empire}"' not in style:
            fail(f"index.html: #e{empire} has no target or rule")
        if not (site / f"empire-{empire}.html").is_file():
            fail(f"empire {empire} has no page")
        lines = parse(site / f"empire-{empire}.html").lines
        if set(lines) != {empire}:
            fail(f"empire-{empire}.html draws the lines of {sorted(lines)}")


def check_feeds(site, turn):
    root = ET.parse(site / "feed.atom").getroot()
    if root.tag != ATOM + "feed":
        fail("feed.atom: not an Atom feed")
    for element in ("id", "title", "updated", "author"):
        if root.find(ATOM + element) is None:
            fail(f"feed.atom: no {element}")
    entries = root.findall(ATOM + "entry")
    if not entries:
        fail("feed.atom: no entry")
    for entry in entries:
        for element in ("id", "title", "updated", "link", "content"):
            if entry.find(ATOM + element) is None:
                fail(f"feed.atom: an entry without {element}")
        link = entry.find(ATOM + "link").get("href")
        if not (site / link).is_file():
            fail(f"feed.atom: {link} names no file")
    if entries and entries[0].find(ATOM + "title").text != f"Turn {turn}":
        fail("feed.atom: the first entry is not the latest turn")
    feed = json.loads((site / "feed.json").read_text(encoding="utf-8"))
    if feed.get("version") != "https://jsonfeed.org/version/1.1" or not feed.get("items"):
        fail("feed.json: not JSON Feed 1.1 with items")
    for item in feed.get("items", []):
        if not item.get("id") or not (site / item.get("url", "")).is_file():
            fail(f"feed.json: item {item.get('id')} without id or page")
        ET.fromstring("<div>" + item.get("content_html", "") + "</div>")
    ids = {entry.find(ATOM + "id").text for entry in entries}
    if {item["id"] for item in feed.get("items", [])} != ids:
        fail("the two feeds' entries have different ids")
    titles = [entry.find(ATOM + "title").text for entry in entries]
    if titles != [f"Turn {n}" for n in range(turn, 0, -1)]:
        fail(f"feed.atom: the entries are {titles}, not one per turn newest first")


def check_empires(site, folder):
    ranks = history_ranks(folder)
    production = history_ranks(folder, "production")
    for empire in ranks:
        page = site / f"empire-{empire}.html"
        if not page.is_file():
            fail(f"empire {empire} of the history has no page")
            continue
        if set(parse(page).lines) != {empire}:
            fail(f"{page.name} draws the lines of {sorted(parse(page).lines)}")
        # The rank charts' tooltips give the places at each turn.
        text = page.read_text(encoding="utf-8")
        for by, course in (("planets", ranks[empire]), ("production", production[empire])):
            drawn = [(int(t), int(r)) for t, r, i in
                     re.findall(r"<title>Turn (\d+), places by " + by + r":\n(\d+)\. (\d+)</title>", text)
                     if int(i) == empire]
            if drawn != course:
                fail(f"{page.name}: the line of places by {by} is {drawn}, the history gives {course}")
    if "Not ranked on turn 6" not in (site / "empire-6.html").read_text(encoding="utf-8"):
        fail("empire-6.html does not say that the empire left")
    listed = sorted(int(href[7:-5]) for href in parse(site / "empires.html").hrefs if href.startswith("empire-"))
    if listed != sorted(ranks):
        fail(f"empires.html lists the pages of {listed}, the history knows {sorted(ranks)}")


def course_section(page):
    text = page.read_text(encoding="utf-8")
    section = text[text.index('<section class="course">'):text.index("</section>", text.index('<section class="course">'))]
    return re.sub(r' x\d+"', '"', section)


def check_archive(folder, mid):
    site = folder / "site"
    for name, inode in inodes.items():
        if not name.startswith("turn-"):
            continue
        kept = (site / name).stat().st_ino == inode
        if name in ("turn-1.html", "turn-2.html", "turn-3.html", "turn-4.html") and not kept:
            fail(f"{name}: an ordinary run rewrote the page of an earlier turn")
        if name == "turn-5.html" and kept:
            fail("turn-5.html: the page before this turn's did not get its link to the next")
    written = (mid / "site" / "turn-5.html").read_text(encoding="utf-8")
    rebuilt = (site / "turn-5.html").read_text(encoding="utf-8")
    if rebuilt.replace('<li><a href="turn-6.html">Next: turn 6</a></li>', "<!--next-->") != written:
        fail("turn-5.html differs from the page its own run wrote but for its link to the next turn")
    if course_section(folder / "page.html") != course_section(site / "index.html"):
        fail("index.html: the charts differ from the --html page's")
    shutil.rmtree(mid / "site")
    (mid / "site").mkdir()
    run(mid, LAST_WORDS)
    built, begun = site_files(site), site_files(mid / "site")
    if sorted(begun) != sorted(built):
        fail("a site begun in mid-season has other files than the site built turn by turn")
    for name in sorted(set(built) & set(begun)):
        if begun[name] != built[name]:
            fail(f"{name}: a site begun in mid-season differs from the site built turn by turn")


def terminal(ansi):
    """The cells an ANSI terminal draws from the report's bytes."""
    fore, back, bold = 7, 0, False
    order = [0, 4, 2, 6, 1, 5, 3, 7]
    cells, line = [], []
    i = 0
    while i < len(ansi):
        match = re.match(rb"\x1b\[([0-9;]*)([A-Za-z])", ansi[i:])
        if match and match.group(2) != b"m":
#The report clears the screen first(ESC[2J), with the cursor at its start.
            if match.group(2) != b"J" or i != 0:
                fail(f"ranking.ans: a sequence {match.group(0)!r} the test cannot draw")
            i += match.end()
            continue
        if match:
            for word in match.group(1).split(b";"):
                value = int(word or b"0")
                if value == 0:
                    fore, back, bold = 7, 0, False
                elif value == 1:
                    bold = True
                elif 30 <= value <= 37:
                    fore = order[value - 30]
                elif 40 <= value <= 47:
                    back = order[value - 40]
            i += match.end()
            continue
        byte = ansi[i:i + 1]
        i += 1
        if byte == b"\r":
            continue
        if byte == b"\n":
            cells.append(line)
            line = []
            continue
        line.append((byte.decode("cp437"), CGA[fore + (8 if bold else 0)], CGA[back]))
    return cells


class Screen(html.parser.HTMLParser):
    def __init__(self, styles):
        super().__init__(convert_charrefs=True)
        self.styles, self.inside, self.colour = styles, False, None
        self.cells, self.line = [], []

    def handle_starttag(self, tag, attrs):
        if tag == "pre":
            self.inside = True
        elif tag == "span" and self.inside:
            classes = dict(attrs)["class"].split()
            self.colour = tuple(self.styles[name] for name in classes)

    def handle_endtag(self, tag):
        if tag == "pre":
            self.inside = False
        elif tag == "span":
            self.colour = None

    def handle_data(self, data):
        if not self.inside:
            return
        for char in data:
            if char == "\n":
                self.cells.append(self.line)
                self.line = []
            elif self.colour is None:
                fail(f"classic.html: {char!r} outside a coloured run")
            else:
                self.line.append((char, *self.colour))


def check_classic(site, folder):
    ansi = (folder / "ranking.ans").read_bytes()
    if (site / "report.ans").read_bytes() != ansi or (site / "report.txt").read_bytes() != (
            folder / "ranking.txt").read_bytes():
        fail("the site's reports differ from the run's")
    page = (site / "classic.html").read_text(encoding="utf-8")
    styles = {f"{kind}{number}": colour.upper()
              for kind, number, colour in re.findall(r"\.([fb])(\d+)\{(?:color|background):#(\w{6})\}", page)}
    screen = Screen(styles)
    screen.feed(page)
    if screen.cells != terminal(ansi):
        fail("classic.html: the cells differ from what the ANSI report draws")
    if any(len(line) > 80 for line in screen.cells):
        fail("classic.html: a line wider than 80 columns")
    if re.search(r'</span><span class="([^"]+)">', page) and any(
            a == b for a, b in re.findall(r'<span class="([^"]+)">[^<\n]*</span><span class="([^"]+)">', page)):
        fail("classic.html: two runs of one colour side by side")


class Table(html.parser.HTMLParser):
    """The rows of a page's tables: each row's class and its cells' text."""
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell, self.head = [], None, False

    def handle_starttag(self, tag, attrs):
        self.head = self.head or tag == "thead"
        if tag == "tr":
            self.rows.append(("head" if self.head else dict(attrs).get("class") or "", []))
        elif tag in ("td", "th") and self.rows:
            self.cell = ""

    def handle_endtag(self, tag):
        self.head = self.head and tag != "thead"
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1][1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def table_rows(page):
    parser = Table()
    parser.feed(page.read_text(encoding="utf-8"))
    return [(kind, cells) for kind, cells in parser.rows if cells and kind != "head"]


# A season of five turns of five empires at a day apart: Jade Expanse joins
# at turn 2, Nightfall <Combine> is marked dead at turn 2 only, Rookery &
# Vesh dies at turn 3, Bright Hand has no row from turn 4 on (the index
# keeps it: it left), and turn 5 is corrected later.
SEASON = "Ember Reach"
DAY = 86400
START = 1798156800
LEAVER = "Bright Hand"


def season_listing(turn, corrected=False):
    chance = random.Random(turn * 7 + (100 if corrected else 0))
    rows = []
    for i, name in enumerate(NAMES[:5], 1):
        if (name == "Jade Expanse" and turn < 2) or (name == LEAVER and turn >= 4):
            continue
        dead = (name == "Rookery & Vesh" and turn >= 3) or (name == "Nightfall <Combine>" and turn == 2)
        planets = 0 if dead else chance.randint(3, 40)
        rows.append((name, i, planets, 0 if dead else planets * chance.randint(200, 400), dead))
    return listing(b"%s, turn %d" % (SEASON.encode(), turn), rows)


def play_turn(folder, turn, epoch, corrected=False, extra=()):
    (folder / "scores.lst").write_bytes(season_listing(turn, corrected))
    return run(folder, ["stelvix.cfg", "--history=history.csv", "--site=site", "--json=rankings.json", *extra],
               epoch=epoch)


def expected_turns(folder, corrected=()):
    """What turns.html should say of each turn, from the history alone:
    the title without its turn, the leader, the biggest mover, who was
    eliminated; newest first. The corrected turns say so."""
    rows = list(csv.DictReader((folder / "history.csv").open(encoding="utf-8", newline="")))
    turns = {}
    for row in rows:
        turns.setdefault(int(row["turn"]), []).append(row)
    expected = []
    for turn, now in sorted(turns.items()):
        before = {row["name"]: row for row in turns.get(turn - 1, [])}
        left = {row["name"] for row in now if row["name"] == LEAVER and turn >= 4}
        def places(those, key):
            ordered = sorted(those, key=lambda row: -int(key(row)["planets"]))
            return ([row["name"] for row in ordered],
                    [row["name"] for row in sorted(ordered, key=lambda row: -int(key(row)["production"]))])
        planets, production = places(now, lambda row: row)
        earlier = [row for row in now if row["name"] in before]
        last_planets, last_production = places(earlier, lambda row: before[row["name"]])
        mover, size = "", 0
        for by, current, last in (("planets", planets, last_planets), ("production", production, last_production)):
            for row in now:
                name = row["name"]
                if name not in before or name in left:
                    continue
                moved = last.index(name) - current.index(name)
                if abs(moved) > size:
                    size = abs(moved)
                    mover = f"{name}, {'up' if moved > 0 else 'down'} {size} by {by}"
        leader = next(name for name in planets if name not in left)
        leader_planets = next(row["planets"] for row in now if row["name"] == leader)
        eliminated = [row["name"] for row in now if row["alive"] == "0" and row["name"] in before
                      and int(before[row["name"]]["planets"]) > 0]
        title = re.sub(r",? turn \d+$", "", now[0]["title"])
        expected.append([f"Turn {turn}" + (" (corrected)" if turn in corrected else ""), title, f"{leader}, {leader_planets} planets", mover, ", ".join(eliminated)])
    return expected[::-1]


def expected_empires(folder):
    """What empires.html should say of each empire, from the history alone."""
    rows = list(csv.DictReader((folder / "history.csv").open(encoding="utf-8", newline="")))
    last_turn = max(int(row["turn"]) for row in rows)
    listed = [row for row in rows if not (row["name"] == LEAVER and int(row["turn"]) >= 4)]
    now = [row for row in listed if int(row["turn"]) == last_turn]
    every = [row for row in rows if int(row["turn"]) == last_turn]
    by_planets = [row["name"] for row in sorted(every, key=lambda row: -int(row["planets"]))]
    by_production = [row["name"] for row in sorted(sorted(every, key=lambda row: -int(row["planets"])),
                                                   key=lambda row: -int(row["production"]))]
    empires = []
    for name in dict.fromkeys(row["name"] for row in rows):
        mine = [row for row in listed if row["name"] == name]
        first, last = int(mine[0]["turn"]), int(mine[-1]["turn"])
        # The first turn of its last dead rows.
        dead = [int(row["turn"]) for at, row in enumerate(mine)
                if row["alive"] == "0" and all(later["alive"] == "0" for later in mine[at:])]
        ident = next(row["id"] for row in reversed(mine) if row["id"] != "0")
        ranked = next((row for row in now if row["name"] == name), None)
        status = ("Alive" if ranked and ranked["alive"] == "1" else
                  f"Dead since turn {dead[0]}" if dead and mine[-1]["alive"] == "0" else f"Left after turn {last}")
        cells = [name, ident, str(by_planets.index(name) + 1) if ranked else "",
                 str(by_production.index(name) + 1) if ranked else "", ranked["planets"] if ranked else "",
                 ranked["production"] if ranked else "", status, str(first), str(last)]
        group = 0 if status == "Alive" else 1 if status.startswith("Dead") else 2
        empires.append(((group, int(cells[2]) if group == 0 else -last, int(ident)), cells))
    return [cells for _, cells in sorted(empires)]


def check_lists(folder, corrected=()):
    site = folder / "site"
    shown = [cells for _, cells in table_rows(site / "turns.html")]
    if shown != expected_turns(folder, corrected):
        fail(f"turns.html shows {shown}, the history gives {expected_turns(folder, corrected)}")
    shown = [cells for _, cells in table_rows(site / "empires.html")]
    if shown != expected_empires(folder):
        fail(f"empires.html shows {shown}, the history gives {expected_empires(folder)}")
    kinds = {cells[0]: kind for kind, cells in table_rows(site / "empires.html")}
    if kinds.get(LEAVER) != "left" or kinds.get("Rookery & Vesh") != "dead":
        fail(f"empires.html marks the rows {kinds}")


def check_departure(site, turn):
    """The empire without a row: greyed, no ID, no place, named as gone."""
    page = site / f"turn-{turn}.html"
    text = page.read_text(encoding="utf-8")
    for kind, cells in table_rows(page):
        if LEAVER not in cells:
            continue
        at = cells.index(LEAVER)
        places = cells[-2:] if at == 0 else cells[:2]
        if kind != "left" or cells[at + 1] != "" or places != ["", ""] or "Left" not in cells:
            fail(f"{page.name}: the row of {LEAVER} is {kind!r} {cells}")
    if f"<b>{LEAVER}</b> has no row this turn (left the game?)" not in text:
        fail(f"{page.name}: the news does not say that {LEAVER} has no row")
    if re.search(r"<li>Biggest loss in [a-z]+: [^<]*<b>" + LEAVER, text):
        fail(f"{page.name}: the news counts the missing row of {LEAVER} as a loss")


def feed_times(site):
    """Each Atom entry's title, published and updated time, and the JSON
    Feed's items' title, date_published and date_modified."""
    root = ET.parse(site / "feed.atom").getroot()
    atom = [(entry.find(ATOM + "title").text, entry.find(ATOM + "published").text,
             entry.find(ATOM + "updated").text) for entry in root.findall(ATOM + "entry")]
    items = json.loads((site / "feed.json").read_text(encoding="utf-8"))["items"]
    return atom, [(item["title"], item["date_published"], item.get("date_modified")) for item in items], root


def stamp(epoch):
    return datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def check_times(site, published, corrected=None):
    """published: each turn's epoch, newest first; corrected: the last
    turn's correction, if any."""
    atom, items, root = feed_times(site)
    turns = len(published)
    expected = [(f"Turn {turns - i}" + (" (corrected)" if i == 0 and corrected else ""), stamp(epoch),
                 stamp(corrected if i == 0 and corrected else epoch)) for i, epoch in enumerate(published)]
    if atom != expected:
        fail(f"feed.atom: the entries are {atom}, not {expected}")
    expected = [(title, when, stamp(corrected) if i == 0 and corrected else None)
                for i, (title, when, _) in enumerate(expected)]
    if items != expected:
        fail(f"feed.json: the items are {items}, not {expected}")
    if root.find(ATOM + "updated").text != stamp(max([corrected or 0] + list(published))):
        fail("feed.atom: the feed's updated is not its latest entry's")
    if root.find(ATOM + "title").text != SEASON or json.loads((site / "feed.json").read_text())["title"] != SEASON:
        fail("the feeds' titles are not the game's without its turn")


def folder_bytes(folder):
    return {str(path.relative_to(folder)): path.read_bytes() for path in sorted(folder.rglob("*")) if path.is_file()}


def check_address(folder):
    """--site-url: every feed link absolute, each page naming its own
    address; a bad address stops the run before anything changes."""
    url = "https://example.org/ember/"
    play_turn(folder, 5, START + 6 * DAY, extra=["--site-url=https://example.org/ember"])
    site = folder / "site"
    root = ET.parse(site / "feed.atom").getroot()
    links = [link.get("href") for link in root.iter(ATOM + "link")]
    feed = json.loads((site / "feed.json").read_text(encoding="utf-8"))
    links += [feed.get("home_page_url"), feed.get("feed_url")] + [item["url"] for item in feed["items"]]
    if not links or any(link is None or not link.startswith(url) for link in links):
        fail(f"a feed link is not absolute: {links}")
    selves = [link.get("href") for link in root.iter(ATOM + "link") if link.get("rel") == "self"]
    if selves != [url + "feed.atom"] or feed.get("feed_url") != url + "feed.json":
        fail(f"the feeds name themselves as {selves} and {feed.get('feed_url')}")
    # The past turns' pages keep the bytes of their own runs.
    for page in sorted(set(site.glob("*.html")) - {site / f"turn-{turn}.html" for turn in range(1, 5)}):
        text = page.read_text(encoding="utf-8")
        own = url + ("turn-5.html" if page.name == "index.html" else page.name)
        if f'<link rel="canonical" href="{own}">' not in text or f'<meta property="og:url" content="{own}">' not in text:
            fail(f"{page.name}: no canonical link and og:url to {own}")
    before = folder_bytes(folder)
    for bad in ("ftp://example.org/ember/", "https://example.org/ember/?turn=5", "example.org/ember", "https://"):
        stopped = run(folder, ["stelvix.cfg", "--history=history.csv", "--site=site", "--json=rankings.json",
                               "--site-url=" + bad], check=False, epoch=START + 7 * DAY)
        if stopped.returncode != 1 or b"--site-url needs the absolute http" not in stopped.stderr:
            fail(f"--site-url={bad} did not stop the run: {stopped.returncode} {stopped.stderr!r}")
    if folder_bytes(folder) != before:
        fail("a bad --site-url changed a file")


def check_undo(folder, before, what):
    """--undo with --site: the site as it was before the undone run."""
    undone = run(folder, ["stelvix.cfg", "--history=history.csv", "--site=site", "--undo"], check=False,
                 epoch=START + 9 * DAY)
    if undone.returncode != 0 or b"Undone: the site is as before the last run." not in undone.stdout:
        fail(f"--undo of {what}: {undone.returncode} {undone.stdout!r} {undone.stderr!r}")
    now, then = site_files(folder / "site"), site_files(before / "site")
    if sorted(now) != sorted(then):
        fail(f"--undo of {what}: the site holds {sorted(now)}, before it {sorted(then)}")
    for name in sorted(set(now) & set(then)):
        if now[name] != then[name]:
            fail(f"--undo of {what}: {name} is not as before it")
    for name in ("players.idx", "history.csv"):
        if (folder / name).read_bytes() != (before / name).read_bytes():
            fail(f"--undo of {what}: {name} is not as before it")


def check_season(base):
    folder = base / "season"
    folder.mkdir()
    (folder / "site").mkdir()
    (folder / "stelvix.cfg").write_bytes(CONFIG)
    # Three runs at three times: each entry keeps the time of its first.
    for turn in (1, 2, 3):
        play_turn(folder, turn, START + turn * DAY)
        check_times(folder / "site", [START + t * DAY for t in range(turn, 0, -1)])
    play_turn(folder, 3, START + 3 * DAY + 600)
    check_times(folder / "site", [START + t * DAY for t in range(3, 0, -1)])
    play_turn(folder, 4, START + 4 * DAY)
    check_departure(folder / "site", 4)
    # A new turn, undone: its page goes, the rest is as before it.
    shutil.copytree(folder, base / "before-5", ignore=shutil.ignore_patterns("*.lock"))
    play_turn(folder, 5, START + 5 * DAY)
    check_undo(folder, base / "before-5", "turn 5")
    play_turn(folder, 5, START + 5 * DAY)
    check_lists(folder)
    check_departure(folder / "site", 5)
    # A correction: its entry keeps its first time and says so.
    shutil.copytree(folder, base / "before-correction", ignore=shutil.ignore_patterns("*.lock"))
    play_turn(folder, 5, START + 5 * DAY + 3600, corrected=True)
    check_times(folder / "site", [START + t * DAY for t in range(5, 0, -1)], START + 5 * DAY + 3600)
    for name in ("turn-5.html", "index.html"):
        if "News of turn 5 (corrected)</h2>" not in (folder / "site" / name).read_text(encoding="utf-8"):
            fail(f"{name}: the corrected turn is not said to be corrected")
    check_lists(folder, corrected={5})
    # --undo without --site says that the site still shows the undone turn.
    shutil.copytree(folder, base / "without", ignore=shutil.ignore_patterns("*.lock"))
    alone = run(base / "without", ["stelvix.cfg", "--history=history.csv", "--undo"], check=False)
    if alone.returncode != 0 or b"wrote a site, which still shows the undone turn" not in alone.stderr:
        fail(f"--undo without --site: {alone.returncode} {alone.stderr!r}")
    if site_files(base / "without" / "site") != site_files(folder / "site"):
        fail("--undo without --site changed the site")
    check_undo(folder, base / "before-correction", "the correction")
    check_address(folder)


def main():
    with tempfile.TemporaryDirectory() as temporary:
        base = Path(temporary)
        folder = base / "game"
        ids = play(folder, snapshot=base / "mid")
        site = folder / "site"
        check_links(site)
        check_marks(site, ids)
        check_feeds(site, 6)
        check_classic(site, folder)
        check_empires(site, folder)
        check_archive(folder, base / "mid")
        check_season(base)
        turns = sorted(int(name.stem[5:]) for name in site.glob("turn-*.html"))
        if turns != list(range(1, 7)):
            fail(f"the turns with a page are {turns}")
        again = base / "again"
        shutil.copytree(folder, again, ignore=shutil.ignore_patterns("*.lock"))
        rerun = [word for word in LAST_WORDS if not word.startswith("--forget")]
        run(folder, rerun)
        run(again, rerun)
        for page in sorted(site.iterdir()):
            twin = again / "site" / page.name
            if page.is_file() and not page.name.endswith(".lock") and page.read_bytes() != twin.read_bytes():
                fail(f"{page.name}: two runs with one SOURCE_DATE_EPOCH differ")
        before = {path.name: path.read_bytes() for path in folder.iterdir() if path.is_file()}
        stopped = run(folder, ["stelvix.cfg", "--site=site"], check=False)
        after = {path.name: path.read_bytes() for path in folder.iterdir() if path.is_file()}
        if stopped.returncode != 1 or b"--site needs --history" not in stopped.stderr or before != after:
            fail("--site without --history did not stop before changing anything")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
