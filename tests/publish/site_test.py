#!/usr/bin/env python3
"""The site a --site run writes, over a six-turn game of six empires (one
dying at turn 4, one joining at turn 3, one leaving at turn 6):
- every link of every page resolves to a file of the site (and every "#eN"
  to a target);
- every empire the history knows has its page: a card of this turn with
  its places and their moves, its planets and production and their
  shares, as the history's rows give them, and its status ("alive", "dead
  since turn N" from the turn its dead rows begin, "left after turn N" from
  the last turn with a row of its ID); its lines bold over every rival's
  drawn faint, its places over the turns as the history's rows rank them,
  the rank axis as deep as the game's places reach;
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
  --history stops the run before anything changes;
- in short games, what the pages say of a game from turn 0, an empire
  dead for two turns, a fall of two places to 13th, newcomers, a frame in
  the headings' foreground, and 52 turns (feeds of 50);
- two empires of one name as the history shows it (the index's name
  without the listing's trailing blanks; a control character shown as "?")
  keep a line each, with its own places, on the --html page, the turns'
  pages and their own pages, and a site built anew from the history is the
  site built turn by turn.
   site_test.py STELVIX"""
import csv
import html.parser
import json
import random
import re
import shutil
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

from helpers import fail, failures, finish, listing, run

# The site's files and their inodes before the last turn.
inodes = {}
LAST_WORDS = ["stelvix.cfg", "--history=history.csv", "--site=site", "--forget=Late Comers", "--html=page.html"]
PATHS = b"Sysop Vess\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n"
# The colours: heading, frame, rows, backdrop, shadow, dead rows.
COLOURS = b"15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n"
CONFIG = PATHS + COLOURS
NAMES = ["Aurelian Throne", "Rookery & Vesh", "Nightfall <Combine>", "Bright Hand", "Jade Expanse",
         "Late Comers"]
CGA = ["000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
       "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"]
ATOM = "{http://www.w3.org/2005/Atom}"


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


def history_rows(folder):
    return list(csv.DictReader((folder / "history.csv").open(encoding="utf-8", newline="")))


def empire_status(rows, empire):
    """What the history says of an empire now: alive, dead since the turn
    its last stretch of dead rows begins, or left after its last turn with
    a row of its ID."""
    last = max(int(row["turn"]) for row in rows)
    own = sorted((int(row["turn"]), row["alive"]) for row in rows if int(row["id"]) == empire)
    if own[-1][0] != last:
        return f"left after turn {own[-1][0]}"
    if own[-1][1] == "1":
        return "alive"
    since = last
    for turn, alive in reversed(own):
        if alive == "1":
            break
        since = turn
    return f"dead since turn {since}"


def card_of(text):
    card = text[text.index('<section class="card'):text.index("</section>", text.index('<section class="card'))]
    items = dict(re.findall(r"<dt>([^<]*)</dt><dd>(.*?)</dd>", card))
    return {term: re.sub(r"\s+", " ", re.sub(r"<[^>]*>", "", value)).strip() for term, value in items.items()}


def check_card(page, text, rows, ranks, production, empire):
    """The card of this turn against the history's last two turns."""
    last = max(int(row["turn"]) for row in rows)
    card = card_of(text)
    status = empire_status(rows, empire)
    if card.get("Status") != status:
        fail(f"{page}: status {card.get('Status')!r}, the history says {status!r}")
    if status.startswith("left"):
        if "Place by planets" in card or f"Not ranked on <a" not in text:
            fail(f"{page}: the card of an empire that left shows {card}")
        return
    row = next(r for r in rows if int(r["turn"]) == last and int(r["id"]) == empire)
    totals = [sum(int(r[key]) for r in rows if int(r["turn"]) == last) for key in ("planets", "production")]
    # The move is from the place the turn before among the empires of this
    # turn (an empire gone from the index has no place to give up).
    here = {int(r["id"]) for r in rows if int(r["turn"]) == last}
    before = [r for r in rows if int(r["turn"]) == last - 1 and int(r["id"]) in here]
    for term, course, by in (("Place by planets", ranks[empire], "planets"),
                             ("Place by production", production[empire], "production")):
        places = dict(course)
        ordered = sorted(sorted(before, key=lambda r: -int(r["planets"])), key=lambda r: -int(r[by]))
        then = {int(r["id"]): place for place, r in enumerate(ordered, 1)}
        move = then[empire] - places[last] if empire in then else None
        wanted = (f"{places[last]} new this turn" if move is None else f"{places[last]} no change" if move == 0
                  else f"{places[last]} {'up' if move > 0 else 'down'} {abs(move)}")
        if card.get(term) != wanted:
            fail(f"{page}: {term} {card.get(term)!r}, the history gives {wanted!r}")
    for term, key, total in (("Planets", "planets", totals[0]), ("Production", "production", totals[1])):
        wanted = f"{row[key]} ({int(row[key]) * 100 // total if total else 0}%)"
        if card.get(term) != wanted:
            fail(f"{page}: {term} {card.get(term)!r}, the history gives {wanted!r}")


def check_empires(site, folder):
    rows = history_rows(folder)
    ranks = history_ranks(folder)
    production = history_ranks(folder, "production")
    deepest = max(sum(1 for row in rows if row["turn"] == turn) for turn in {row["turn"] for row in rows})
    for empire in ranks:
        page = site / f"empire-{empire}.html"
        if not page.is_file():
            fail(f"empire {empire} of the history has no page")
            continue
        text = page.read_text(encoding="utf-8")
        check_card(page.name, text, rows, ranks, production, empire)
        # Its own line bold over its rivals' (the other empires of the
        # last turn it has a row of its ID), each once in each chart.
        own_turn = max(int(row["turn"]) for row in rows if int(row["id"]) == empire)
        rivals = {int(row["id"]) for row in rows if int(row["turn"]) == own_turn} - {empire, 0}
        charts = text.split('<figure class="chart">')[1:]
        for chart in charts:
            lines = re.findall(r'<g class="e k\d+( \w+)?( x(\d+))?">', chart)
            own = [mark for kind, _, mark in lines if kind == " me"]
            faint = {int(mark) for kind, _, mark in lines if kind == " ft" and mark}
            if own != [str(empire)] or lines[-1][2] != str(empire) or not rivals <= faint:
                fail(f"{page.name}: lines {lines}, not its own bold and last over its rivals {sorted(rivals)}")
        ticks = [int(t) for t in re.findall(r'<text class="value" x="\d+" y="\d+">(\d+)</text>', charts[0])]
        if max(ticks) != deepest:
            fail(f"{page.name}: the rank axis runs to {max(ticks)}, the game's places to {deepest}")
        # The rank charts' tooltips give its places at each turn.
        for by, course, chart in (("planets", ranks[empire], charts[0]), ("production", production[empire], charts[1])):
            drawn = [(int(turn), int(place)) for turn, tip in
                     re.findall(r"<title>Turn (\d+), places by " + by + r":\n([^<]*)</title>", chart)
                     for place, key in re.findall(r"(\d+)\. (\d+)", tip) if int(key) == empire]
            if drawn != course:
                fail(f"{page.name}: the line of places by {by} is {drawn}, the history gives {course}")
    if "left after" not in card_of((site / "empire-6.html").read_text(encoding="utf-8")).get("Status", ""):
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
    names = sorted(path.name for path in site.iterdir() if not path.name.endswith(".lock"))
    if sorted(path.name for path in (mid / "site").iterdir() if not path.name.endswith(".lock")) != names:
        fail("a site begun in mid-season has other files than the site built turn by turn")
    for name in names:
        if (mid / "site" / name).read_bytes() != (site / name).read_bytes():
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


def fourteen(fallen_planets=None):
    """Fourteen empires, one place apart by planets; empire 11 with other
    planets when given."""
    return [(f"Empire {i:02d}", i, fallen_planets if i == 11 and fallen_planets else 200 - 2 * i, 1000, False)
            for i in range(1, 15)]


def check_feed_length(site, _folder):
    """Fifty entries at most, newest first: turns 52 to 3 of 52."""
    titles = [entry.find(ATOM + "title").text for entry in ET.parse(site / "feed.atom").getroot().findall(
        ATOM + "entry")]
    items = json.loads((site / "feed.json").read_text(encoding="utf-8"))["items"]
    if titles != [f"Turn {n}" for n in range(52, 2, -1)] or len(items) != 50:
        fail(f"the feeds hold {titles[:1]}...{titles[-1:]} ({len(titles)}) and {len(items)} items")


# Short games, each with what its pages say: the name, the colours of the
# configuration, the turns (title, rows) and the checks (page, text,
# whether it is there; or a function of the site and the game's folder).
GAMES = [
    ("from turn 0, an empire dead for two turns", COLOURS,
     [(b"Turn 0", [("Alder", 1, 10, 100, False), ("Birch", 2, 12, 100, False)]),
      (b"Turn 1", [("Alder", 1, 11, 100, False), ("Birch", 2, 0, 0, True)]),
      (b"Turn 2", [("Alder", 1, 12, 100, False), ("Birch", 2, 0, 0, True)])],
     [("turn-1.html", '<li><a href="turn-0.html">Previous: turn 0</a></li>', True),
      ("turn-1.html", "<li>Eliminated: <b>Birch</b>.</li>", True),
      ("turn-2.html", "Eliminated", False),
      ("empire-2.html", 'dead since <a href="turn-1.html">turn 1</a>', True),
      ("empire-2.html", "<dt>Biggest gain in planets</dt><dd>None</dd>", True)]),
    ("a fall of two places to 13th", COLOURS, [(b"Turn 1", fourteen()), (b"Turn 2", fourteen(173))],
     [("index.html", "<li><b>Empire 11</b> fell 2 places by planets, to 13th.</li>", True)]),
    # A name twice in a listing: its newcomer's last values are its first row's.
    ("newcomers that grew within their turn", COLOURS,
     [(b"Turn 1", [("Alder", 1, 10, 100, False)]),
      (b"Turn 2", [("Alder", 1, 11, 100, False), ("Cedar", 2, 5, 100, False), ("Cedar", 2, 40, 100, False),
                   ("Elm", 3, 5, 100, False), ("Elm", 3, 6, 100, False)])],
     [("index.html", "<li>Biggest gain in planets: <b>Alder</b> (+1).</li>", True)]),
    # The frame beside the headings in their foreground on another background.
    ("a frame of the headings' foreground", COLOURS.replace(b"14\r\n1\r\n", b"15\r\n4\r\n", 1),
     [(b"Turn 1", [("Alder", 1, 10, 100, False), ("Birch", 2, 0, 0, True)])], [check_classic]),
    ("52 turns", COLOURS, [(b"Turn %d" % n, [("Alder", 1, n, 100, False)]) for n in range(1, 53)],
     [check_feed_length]),
]


def check_games(base):
    for name, colours, turns, checks in GAMES:
        folder = base / name.replace(" ", "-")
        folder.mkdir()
        (folder / "site").mkdir()
        (folder / "stelvix.cfg").write_bytes(PATHS + colours)
        for title, rows in turns:
            (folder / "scores.lst").write_bytes(listing(title, rows))
            run(folder, ["stelvix.cfg", "--history=history.csv", "--site=site"])
        for check in checks:
            if callable(check):
                before = len(failures)
                check(folder / "site", folder)
                failures[before:] = [f"{name}: {message}" for message in failures[before:]]
                continue
            page, text, there = check
            if (text in (folder / "site" / page).read_text(encoding="utf-8")) != there:
                fail(f"{name}: {page} {'lacks' if there else 'holds'} {text}")


def chart_places(chart, by):
    """The places that a chart's tooltips give each line, by its ID."""
    drawn = {}
    for turn, tip in re.findall(r"<title>Turn (\d+), places by " + by + r":\n([^<]*)</title>", chart):
        for place, key in re.findall(r"(\d+)\. (\d+)", tip):
            drawn.setdefault(int(key), []).append((int(turn), int(place)))
    return drawn


def check_namesakes(page, name, places, own=None):
    """Two lines of one name, each with its own places ({ID: [(turn,
    place)]}, by planets, and by production too on an empire's page), the
    bold one own's."""
    charts = page.read_text(encoding="utf-8").split('<figure class="chart">')[1:]
    lines = re.findall(r'<g class="e k\d+((?: \w+)*)"><title>' + re.escape(name) + r", ID (\d+):", charts[0])
    if sorted(int(key) for _, key in lines) != sorted(places["planets"]):
        fail(f"{page}: the lines of {name} are {lines}, not one for each of {sorted(places['planets'])}")
    if own is not None and [int(key) for kind, key in lines if " me" in kind] != [own]:
        fail(f"{page}: the bold line of {name} is not {own}'s: {lines}")
    for by, chart in (("planets", charts[0]), ("production", charts[1]))[:1 if own is None else 2]:
        drawn = chart_places(chart, by)
        for key, course in places[by].items():
            if drawn.get(key) != course:
                fail(f"{page}: the line of {name} {key} by {by} is {drawn.get(key)}, its rows give {course}")


def namesake_places(folder, name):
    """The places of the rows of one name, the first of each turn for line 0
    and the second for line 1 (the rows of a turn are in the table's order
    by ID, ties in the index's order)."""
    rows = history_rows(folder)
    places = {"planets": {0: [], 1: []}, "production": {0: [], 1: []}}
    for turn in sorted({int(row["turn"]) for row in rows}):
        those = [row for row in rows if int(row["turn"]) == turn]
        for by in places:
            ordered = sorted(sorted(those, key=lambda row: -int(row["planets"])), key=lambda row: -int(row[by]))
            named = [row for row in those if row["name"] == name]
            for line, row in enumerate(named):
                places[by][line].append((turn, next(i for i, r in enumerate(ordered, 1) if r is row)))
    return places


def play_namesakes(folder, index, turns, check):
    """Plays a game from an index of the given bytes (or none), with
    --html, and checks each turn; then builds its site anew at the last turn
    from the history and checks that it is the site built turn by turn, but
    for turn 1's page, whose run showed the index's values from before the
    history."""
    folder.mkdir()
    (folder / "site").mkdir()
    (folder / "stelvix.cfg").write_bytes(CONFIG)
    if index is not None:
        (folder / "players.idx").write_bytes(index)
    words = ["stelvix.cfg", "--history=history.csv", "--site=site", "--html=page.html"]
    mid = folder.with_name(folder.name + "-mid")
    for turn, rows in enumerate(turns, 1):
        (folder / "scores.lst").write_bytes(listing(b"Turn %d" % turn, rows))
        if turn == len(turns):
            shutil.copytree(folder, mid, ignore=shutil.ignore_patterns("*.lock"))
        run(folder, words)
        check(folder, turn)
    shutil.rmtree(mid / "site")
    (mid / "site").mkdir()
    run(mid, words)
    for page in sorted((folder / "site").glob("*.html")):
        if page.name != "turn-1.html" and (mid / "site" / page.name).read_bytes() != page.read_bytes():
            fail(f"{folder.name}: {page.name} of a site begun at the last turn differs from the site built turn by turn")
    if course_section(folder / "page.html") != course_section(folder / "site" / "index.html"):
        fail(f"{folder.name}: index.html's charts differ from the --html page's")


def check_one_name(base):
    """Two empires of one name as the history shows it keep two lines, each
    with its own places, on the --html page and the site's pages: the
    index's Veiled Court, without the listing's trailing blanks, so a second
    empire with no row (ID 0), beside the listing's, which leaves at turn 4;
    and two IDs whose names the history shows alike (a control character is
    shown as "?"), one of them joining at turn 2, each with its page."""
    others = [("Alder", 2, 20, 2000, False), ("Birch", 3, 15, 900, False)]

    def one_name(folder, turn):
        # Line 0 is the index's, with ID 0; line 1 the listing's, ID 1, which
        # it keeps on the charts once it leaves, as its rows gave it.
        if turn >= 2:
            places = namesake_places(folder, "Veiled Court")
            check_namesakes(folder / "page.html", "Veiled Court", places)
            check_namesakes(folder / "site" / "index.html", "Veiled Court", places)
            check_namesakes(folder / "site" / "empire-1.html", "Veiled Court", places, own=1)

    play_namesakes(base / "one-name", b"Veiled Court\r\n900\r\n30\r\n---\r\n",
                   [[("Veiled Court", 1, planets, 3000 - 700 * turn, False)] * (planets > 0) + others
                    for turn, planets in enumerate([10, 25, 5, 0], 1)], one_name)

    def one_shown_name(folder, turn):
        if turn < 2:
            return
        places = {by: {key: course for key, course in history_ranks(folder, by).items() if key in (1, 2)}
                  for by in ("planets", "production")}
        for page, own in (("page.html", None), ("site/index.html", None), ("site/empire-1.html", 1),
                          ("site/empire-2.html", 2)):
            check_namesakes(folder / page, "Veiled?Court", places, own)

    play_namesakes(base / "one-shown-name", None,
                   [[("Veiled\x01Court", 1, first, 1000, False)] * (turn > 1) +
                    [("Veiled?Court", 2, second, 2000, False)] + others[1:]
                    for turn, (first, second) in enumerate([(0, 30), (25, 12), (5, 40)], 1)], one_shown_name)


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
        check_games(base)
        check_one_name(base)
    finish()


main()
