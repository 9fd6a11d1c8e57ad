#!/usr/bin/python3
"""The web page of fixture runs, loaded in headless Chromium at 1280 and 360
pixels: exactly three tables holding the same rows in the same order as the
JSON document of the same run, the rank first in the tables by planets and
by production; screenshots that are not blank; at 360 pixels no sideways
scroll of the page nor of any table's box; and axe-core's checks (WCAG 2.0
to 2.2, A and AA, and best practice) without a violation.
The case "history" runs full-twenty over four turns with a history; the case
"game" plays a 12-turn game of 20 empires (deaths, one empire joining at turn
5, one leaving the listing at turn 9). Their pages show three charts outside
the tables: every ID of the game keys a line, at its end and in the legend;
no two labels overlap and none leaves its chart; the value axes step
roundly from 0, the rank axis shows every rank or 1 and every fifth; each
line has a tooltip and a leader from its end to its label, and (up to 100
turns) each turn a column over the plot whose tooltip lists its empires in
the chart's order with their values; a rank chart of more than 10 lines
draws all but the first five thinner; at 360 pixels no chart text is under
11 pixels; the palette stays apart under colour-vision deficiencies; hovering a legend entry or a line fades the other
lines; and two runs with the same SOURCE_DATE_EPOCH write the same bytes.
The charts lie on the page's own background: from the computed colours,
every line at 3:1 or more against it and every legend swatch against the
legend's; the caption above the chart, both axes titled; a chart at most
480 pixels tall at 1280 and 320 at 360, its legend never taller than it
and at 360 folded into a closed <details> under it. Every row of the three
tables has a sparkline (inline SVG with a text equivalent) of its places
over the last ten turns, by planets in the table by ID and the one by
planets, by production in the one by production, as the history's rows
rank them. At 360 pixels the table by ID shows every column (its box
scrolls sideways), the two rankings their place, move, empire, own column
and form until their <details> opens, and the site's index of the 20-empire
game is at most 3,500 pixels tall; the classic view keeps the site's
heading, navigation and margins, is centred at 1280 and scrolls inside its
frame at 360 with a visible hint and a link to the plain report.
   page_test.py STELVIX SOURCE_DIR SCREENSHOT_DIR AXE_JS CASE..."""
import csv
import io
import itertools
import json
import math
import os
import random
import re
import shutil
import sys
import tempfile
from pathlib import Path

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from helpers import case_start, fail, failures, finish, listing, run

source, shots, axe_file, cases = Path(sys.argv[2]), Path(sys.argv[3]), Path(sys.argv[4]), sys.argv[5:]
shots.mkdir(parents=True, exist_ok=True)
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver), options=options)


def not_blank(path):
    with Image.open(path) as image:
        colours = image.convert("RGB").getcolors(maxcolors=1 << 20)
    return colours is not None and len(colours) > 10


# The 12-turn game of 20 empires.
CONFIG = (b"Sysop Vess\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n"
          b"15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n")
NAMES = ["Aurelian Throne", "Rookery of Vesh", "Nightfall Combine", "Bright Hand", "Jade Expanse",
         "Hollow Crown", "Lumen Order", "Cinder Reach", "Sunward Kin", "Free Traders",
         "Quicksilver Guild", "Kestrel League", "Pale Rider Host", "Mire Lords", "Iron Pact",
         "Obsidian Court", "Gloam Sept", "Dustborn Clans", "Tidewrack Union", "Late Comers"]
JOINS, LEAVES, DEATHS = {20: 5}, {7: 9}, {3: 6, 15: 10}


def play_game(folder, turns=12, site=False):
    """Writes each turn's listing and runs it (with --site=site when site);
    returns the folder as it was before the last turn's run (for the
    same-bytes check)."""
    folder.mkdir()
    if site:
        (folder / "site").mkdir()
    (folder / "stelvix.cfg").write_bytes(CONFIG)
    chance = random.Random(22)
    planets = {i: chance.randint(5, 40) for i in range(1, 21)}
    production = {i: planets[i] * chance.randint(300, 500) for i in range(1, 21)}
    before = None
    for turn in range(1, turns + 1):
        rows = []
        for i in range(1, 21):
            if JOINS.get(i, 1) > turn or LEAVES.get(i, turns + 1) <= turn:
                continue
            dead = DEATHS.get(i, turns + 1) <= turn
            if dead:
                planets[i], production[i] = 0, 0
            else:
                planets[i] = max(1, planets[i] + chance.randint(-3, 5))
                production[i] = max(100, production[i] + chance.randint(-900, 1800))
            rows.append((NAMES[i - 1], i, planets[i], production[i], dead))
        (folder / "scores.lst").write_bytes(listing(b"Great War, turn %d" % turn, rows))
        if turn == turns:
            before = folder.parent / (folder.name + ".before")
            shutil.copytree(folder, before)
        run(folder, ["stelvix.cfg", "--html=rankings.html", "--json=rankings.json", "--history=history.csv"]
            + (["--site=site"] if site else []))
    return before


# Colour-vision deficiency: the dichromat simulations of Machado, Oliveira
# and Fernandes (2009) at full severity, compared in CIELAB.
SIMULATIONS = {
    "normal": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
}


def linear(channel):
    channel /= 255
    return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4


def lab(rgb, matrix):
    r, g, b = (max(0.0, min(1.0, sum(m * c for m, c in zip(row, map(linear, rgb))))) for row in matrix)
    x, y, z = ((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
               (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883)
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def contrast(a, b):
    la, lb = (sum(w * linear(c) for w, c in zip((0.2126, 0.7152, 0.0722), rgb)) + 0.05 for rgb in (a, b))
    return max(la, lb) / min(la, lb)


def check_palette(case, page):
    """Twenty colours, all far apart for normal vision; lines that share a
    dash pattern far apart also under each simulated deficiency; each at
    3:1 on the page's background."""
    colours = {int(k): bytes.fromhex(c) for k, c in re.findall(r"\.k(\d+)\{--c:#([0-9a-f]{6})\}", page)}
    dash = {k: "solid" for k in colours}
    for selectors, pattern in re.findall(r"\n([^{}\n]*)\{stroke-dasharray:([^;}]*)", page):
        for k in re.findall(r"\.k(\d+) path", selectors):
            dash[int(k)] = pattern
    if len(colours) != 20 or len(set(colours.values())) != 20 or len(set(dash.values())) < 3:
        fail(case, f"the lines do not have 20 colours in three dash patterns: {colours} {dash}")
        return
    ground = bytes.fromhex(re.search(r"\nbody\{color:#\w{6};background:#(\w{6})\}", page).group(1))
    for k, rgb in colours.items():
        if contrast(rgb, ground) < 3:
            fail(case, f"line colour {rgb.hex()} is below 3:1 on the page's {ground.hex()}")
    for a, b in itertools.combinations(colours, 2):
        for name, matrix in SIMULATIONS.items():
            if name != "normal" and dash[a] != dash[b]:
                continue
            distance = math.dist(lab(colours[a], matrix), lab(colours[b], matrix))
            if distance < (20 if name == "normal" else 15):
                fail(case, f"lines {a} and {b} ({colours[a].hex()}, {colours[b].hex()}, {dash[a]}, {dash[b]}) "
                           f"differ by only {distance:.1f} in CIELAB under {name}")


CHARTS_JS = """
// The colour behind an element: its own background, or its nearest
// ancestor's that has one.
const ground = e => {
  for (; e; e = e.parentElement) {
    const c = getComputedStyle(e).backgroundColor;
    if (c !== 'rgba(0, 0, 0, 0)' && c !== 'transparent') return c;
  }
  return 'rgb(255, 255, 255)';
};
const charts = [];
for (const svg of document.querySelectorAll('figure.chart svg')) {
  const texts = [...svg.querySelectorAll('text')].map(t => {
    const b = t.getBBox();
    return {x1: b.x, y1: b.y, x2: b.x + b.width, y2: b.y + b.height, text: t.textContent,
            end: t.parentNode.classList.contains('e'), value: t.classList.contains('value'),
            size: parseFloat(getComputedStyle(t).fontSize)};
  });
  const lines = [...svg.querySelectorAll('g.e')].map(g => {
    const end = g.querySelector(':scope > circle'), label = g.querySelector(':scope > text').getBBox();
    const leader = g.querySelector(':scope > polyline');
    return {title: g.querySelector(':scope > title').textContent,
            stroke: getComputedStyle(g.querySelector('path')).stroke,
            width: parseFloat(getComputedStyle(g.querySelector('path')).strokeWidth),
            paths: g.querySelectorAll('path').length,
            end: [end.cx.baseVal.value, end.cy.baseVal.value],
            label: [label.x, label.y + label.height / 2, label.height],
            leader: leader ? [...leader.points].map(p => [p.x, p.y]) : [],
            opacity: parseFloat(getComputedStyle(g.querySelector('path')).opacity),
            id: g.querySelector(':scope > text').textContent};
  });
  const columns = [...svg.querySelectorAll('g.hit rect')].map(r => ({
    tip: r.querySelector('title').textContent, box: [r.getBBox().x, r.getBBox().width, r.getBBox().height]}));
  const figure = svg.closest('figure'), legend = figure.querySelector('details.legend');
  const first = figure.firstElementChild;
  charts.push({id: svg.getAttribute('aria-labelledby'), texts, lines, columns,
               ground: ground(svg), legendGround: ground(legend.querySelector('ol') || legend),
               swatches: [...legend.querySelectorAll('li')].map(li => getComputedStyle(li, '::before').borderTopColor),
               caption: first.tagName === 'FIGCAPTION' && first.nextElementSibling === svg ? first.textContent : '',
               axes: [...svg.querySelectorAll(':scope > text.ax')].map(t => t.textContent),
               legendAfter: svg.nextElementSibling === legend, legendOpen: legend.open,
               legendHeight: legend.getBoundingClientRect().height,
               legend: [...svg.closest('figure').querySelectorAll('.legend b')].map(b => b.textContent),
               height: svg.getBoundingClientRect().height, scale: svg.getScreenCTM().a,
               view: [svg.viewBox.baseVal.width, svg.viewBox.baseVal.height]});
}
return charts;
"""


def round_step(step):
    power = 10 ** int(math.floor(math.log10(step)))
    return any(step == m * power for m in (1, 2, 5)) or step == 25 * power // 10


def check_charts(case, driver, width, empires, history):
    charts = driver.execute_script(CHARTS_JS)
    if len(charts) != 3 or driver.find_elements(By.CSS_SELECTOR, "table figure"):
        fail(case, f"{len(charts)} charts, or a chart inside a table")
        return
    # Each empire's key: its last non-zero ID in the history (an empire
    # gone from the listing keeps the one it had).
    keys, turns = {}, {}
    for row in history:
        turns.setdefault(row["name"], []).append(int(row["turn"]))
        keys[row["name"]] = row["id"] if row["id"] != "0" else keys.get(row["name"], "0")
    ids = sorted(keys[e["name"]] if e["id"] == 0 and e["name"] in keys else str(e["id"]) for e in empires)
    for chart in charts:
        where = f"{chart['id'].split('-')[0]} chart at {width}"
        boxes = chart["texts"]
        for a, b in itertools.combinations(boxes, 2):
            if a["x1"] < b["x2"] - 0.5 and b["x1"] < a["x2"] - 0.5 and a["y1"] < b["y2"] - 0.5 and b["y1"] < a["y2"] - 0.5:
                fail(case, f"{where}: labels {a['text']!r} and {b['text']!r} overlap")
        for box in boxes:
            if box["x1"] < 0 or box["y1"] < 0 or box["x2"] > chart["view"][0] or box["y2"] > chart["view"][1]:
                fail(case, f"{where}: label {box['text']!r} leaves the chart")
        ends = sorted(box["text"] for box in boxes if box["end"])
        if ends != ids or sorted(chart["legend"]) != ids:
            fail(case, f"{where}: IDs at the ends {ends}, in the legend {sorted(chart['legend'])}, of the game {ids}")
        ticks = [int(box["text"]) for box in boxes if box["value"]]
        if chart["id"].startswith("ranks"):
            last = max(ticks)
            expected = list(range(1, last + 1)) if last <= 10 else [1] + list(range(5, last + 1, 5))
            if ticks != expected or last < len(ids):
                fail(case, f"{where}: rank ticks {ticks}")
        else:
            steps = {b - a for a, b in zip(ticks, ticks[1:])}
            if 0 not in ticks or len(steps) != 1 or not round_step(steps.pop()):
                fail(case, f"{where}: ticks {ticks} do not step roundly from 0")
        for line in chart["lines"]:
            match = re.fullmatch(r"(.*), ID (\d+): .*", line["title"])
            if line["paths"] != 1 or not match:
                fail(case, f"{where}: a line of {line['paths']} paths titled {line['title']!r}")
            # The leader runs from the line's end to the middle of its label's left side.
            (x1, y1), (x2, y2) = (line["leader"] + [(0, 0), (0, 0)])[:2]
            label_x, label_y, label_height = line["label"]
            if (abs(x1 - line["end"][0]) > 0.5 or abs(y1 - line["end"][1]) > 0.5 or not 0 <= label_x - x2 <= 8
                    or abs(y2 - label_y) > label_height / 2):
                fail(case, f"{where}: the label of ID {line['id']} is not joined to its line's end: {line}")
        check_columns(case, where, chart, history, keys)
        if chart["id"].startswith("ranks") and len(chart["lines"]) > 10:
            last = max(int(row["turn"]) for row in history)
            places = sorted((row for row in history if int(row["turn"]) == last), key=lambda row: -int(row["planets"]))
            top = {keys[row["name"]] for row in places[:5]}
            widest = min(line["width"] for line in chart["lines"] if line["id"] in top)
            for line in chart["lines"]:
                if line["opacity"] != 1 or (line["id"] not in top and line["width"] >= widest):
                    fail(case, f"{where}: ID {line['id']} drawn {line['width']} wide at opacity {line['opacity']}, "
                               f"the first five {top} {widest} wide")
        check_look(case, where, chart, width)
        if width == 360 and (chart["height"] < 200 or min(b["size"] for b in boxes) * chart["scale"] < 11):
            fail(case, f"{where}: {chart['height']:.0f} px tall, labels "
                       f"{min(b['size'] for b in boxes) * chart['scale']:.1f} px")


def rgb(css):
    return tuple(int(float(v)) for v in re.findall(r"[\d.]+", css)[:3])


def check_look(case, where, chart, width):
    """The chart in the site's look: its lines and the legend's swatches at
    3:1 on what lies behind them, its caption above it, both axes titled,
    its size, and its legend's."""
    for line in chart["lines"]:
        if contrast(rgb(line["stroke"]), rgb(chart["ground"])) < 3:
            fail(case, f"{where}: the line of ID {line['id']} ({line['stroke']}) is below 3:1 on {chart['ground']}")
    for swatch in chart["swatches"]:
        if contrast(rgb(swatch), rgb(chart["legendGround"])) < 3:
            fail(case, f"{where}: a legend swatch ({swatch}) is below 3:1 on {chart['legendGround']}")
    if not chart["caption"].endswith(" over the turns") or len(chart["axes"]) != 2 or "Turn" not in chart["axes"]:
        fail(case, f"{where}: caption {chart['caption']!r} above the chart, axis titles {chart['axes']}")
    if chart["height"] > (480 if width == 1280 else 320) or chart["legendHeight"] > chart["height"]:
        fail(case, f"{where}: the chart {chart['height']:.0f} px tall, its legend {chart['legendHeight']:.0f}")
    if not chart["legendAfter"] or (width == 360 and chart["legendOpen"]):
        fail(case, f"{where}: the legend is not a closed <details> under the chart")


def check_columns(case, where, chart, history, keys):
    """Up to 100 turns, each turn has one column over the plot, its tooltip
    listing that turn's empires in the chart's order, with their values."""
    turns = sorted({int(row["turn"]) for row in history})
    if len(turns) > 100:
        if chart["columns"]:
            fail(case, f"{where}: columns on a game of {len(turns)} turns")
        return
    if len(chart["columns"]) != len(turns):
        fail(case, f"{where}: {len(chart['columns'])} columns for {len(turns)} turns")
        return
    metric = chart["id"].split("-")[0]
    edges = [(column["box"][0], column["box"][0] + column["box"][1]) for column in chart["columns"]]
    if any(b[0] != a[1] for a, b in zip(edges, edges[1:])) or min(c["box"][2] for c in chart["columns"]) < 360:
        fail(case, f"{where}: the columns do not tile the plot: {edges}")
    for turn, column in zip(turns, chart["columns"]):
        rows = [row for row in history if int(row["turn"]) == turn]
        value = "production" if metric == "production" else "planets"
        ordered = sorted(rows, key=lambda row: -int(row[value]))
        if metric == "production":
            # Ties in the order by planets.
            by_planets = sorted(rows, key=lambda row: -int(row["planets"]))
            ordered = sorted(by_planets, key=lambda row: -int(row["production"]))
        if metric == "ranks":
            lines = [f"{place}. {keys[row['name']]}" for place, row in enumerate(ordered, 1)]
        else:
            lines = [f"{place}. {keys[row['name']]}: {row[value]}" for place, row in enumerate(ordered, 1)]
        if column["tip"].split("\n")[1:] != lines or not column["tip"].startswith(f"Turn {turn}, "):
            fail(case, f"{where}: turn {turn}'s tooltip {column['tip']!r}, the history gives {lines}")


def check_hover(case, driver):
    """The pointer on a legend entry, then on a line's end label: that
    empire's line stays, the others fade."""
    figure = driver.find_elements(By.CSS_SELECTOR, "figure.chart")[1]
    for what, target in (("legend entry", ".legend .k3"), ("end label", "g.e.k3 text")):
        element = figure.find_element(By.CSS_SELECTOR, target)
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", element)
        ActionChains(driver).move_to_element(element).perform()
        opacity = driver.execute_script(
            "const f = arguments[0]; return [...f.querySelectorAll('g.e')].map(g => "
            "[g.classList.contains('k3'), parseFloat(getComputedStyle(g).opacity)])", figure)
        ActionChains(driver).move_to_element(driver.find_element(By.TAG_NAME, "h1")).perform()
        if not any(own and value == 1 for own, value in opacity) or any(
                not own and value > 0.5 for own, value in opacity):
            fail(case, f"hovering the {what} of k3 leaves the lines at {opacity}")


def check_axe(case, driver, width):
    driver.execute_script(axe_source)
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})"
        ".then(r => done(r.violations.map(v => [v.id, v.impact, v.nodes.map(n => n.target.join(' ')).slice(0, 3)])))"
        ".catch(e => done([['error', String(e), []]]));", AXE_TAGS)
    for rule, impact, nodes in result:
        fail(case, f"axe-core at {width} pixels: {rule} ({impact}) on {nodes}")
    return len(result)


# Each table's row heads, its first column head, and each row's head and
# cells, as the browser holds their text.
TABLES_JS = """
return arguments[0].map(table => ({
  names: [...table.querySelectorAll('tbody th[scope=row]')].map(th => th.textContent),
  head: table.querySelector('thead th').textContent,
  rows: [...table.querySelectorAll('tbody tr')].map(tr => ({kind: tr.className,
    name: tr.querySelector('th').textContent, cells: [...tr.querySelectorAll('td')].map(td => td.textContent)}))}));
"""


def listed_rows(listing_path):
    """The names and IDs of the listing's rows, from line 12 to the closing line."""
    lines = listing_path.read_bytes().split(b"\r\n")[11:]
    rows = set()
    for line in lines:
        if line.startswith(b"---"):
            break
        rows.add((line[:23].decode("cp437").rstrip(), int(line[24:26] or b"0")))
    return rows


def check_left(case, tables, left):
    """An empire the listing has no row for has left: its rows show no ID,
    no place and no move, and say "Left"."""
    for number, table in enumerate(tables):
        for row in table["rows"]:
            cells, name = row["cells"], row["name"]
            marked = "left" in row["kind"].split()
            shown_id = cells[0] if number == 0 else cells[2]
            if marked != ((name, shown_id or "0") in left):
                fail(case, f"table {number + 1}: {name} is marked {row['kind']!r}")
            # By ID: ID, six values, status, both places (and the form);
            # the rankings: place, move, ID, six values, status (and the form).
            places, status = (cells[8:10], cells[7]) if number == 0 else (cells[:2], cells[9])
            if marked and (places != ["", ""] or shown_id != "" or status != "Left"):
                fail(case, f"table {number + 1}: {name} left the game but shows {cells}")


def check_tables(case, driver, tables, empires, width, left=frozenset()):
    orders = [
        [e["name"] for e in empires],
        [e["name"] for e in sorted(empires, key=lambda e: e["rank"]["planets"])],
        [e["name"] for e in sorted(empires, key=lambda e: e["rank"]["production"])],
    ]
    tables = driver.execute_script(TABLES_JS, tables)
    check_left(case, tables, left)
    for table in tables:
        table["rows"] = [row for row in table["rows"] if "left" not in row["kind"].split()]
    for number, (table, order) in enumerate(zip(tables, orders), 1):
        if table["names"] != order:
            fail(case, f"table {number} rows {table['names']}, the document {order}")
    # Rows by name and ID: two empires may share a name.
    by_key = {(e["name"], str(e["id"])): e for e in empires}
    for table, key in ((tables[1], "planets"), (tables[2], "production")):
        head = table["head"]
        for row in table["rows"]:
            cells, name = row["cells"], row["name"]
            if head != "Rank" or cells[0] != str(by_key[(name, cells[2])]["rank"][key]):
                fail(case, f"the table by {key} starts with {head!r} {cells[0]!r} for {name}")
    for row in tables[0]["rows"]:
        cells = row["cells"]
        empire = by_key[(row["name"], cells[0])]
        # The two places end the row, before its form when it has one.
        shown = cells[-3:-1] if cells[-1].startswith("Places") else cells[-2:]
        ranks = [cell.split(" ")[0] for cell in shown]
        if ranks != [str(empire["rank"]["planets"]), str(empire["rank"]["production"])]:
            fail(case, f"the table by ID shows the ranks {shown} for {empire['name']}")
    if width == 360:
        page, view = driver.execute_script(
            "return [document.documentElement.scrollWidth, document.documentElement.clientWidth]")
        if page > view:
            fail(case, f"at 360 pixels the page is {page} wide in a {view} view")
        check_narrow(case, driver)


# The columns each table shows on a phone, by their heads.
NARROW_HEADS = [None, ["Rank", "Move", "Empire", "Planets"], ["Rank", "Move", "Empire", "Production"]]
SHOWN_HEADS_JS = """
return [...document.querySelectorAll('table')].map(t => [t.closest('.scroll').scrollWidth,
  t.closest('.scroll').clientWidth, [...t.tHead.rows[0].cells].filter(c => getComputedStyle(c).display !== 'none')
  .map(c => c.textContent), [...t.tHead.rows[0].cells].map(c => c.textContent)]);
"""


def check_narrow(case, driver):
    """At 360 pixels: the table by ID whole in its box, which may scroll
    sideways; each ranking its place, move, empire, own column and form,
    fitting its box, until the <details> before it opens all its columns."""
    for number, (inner, outer, shown, heads) in enumerate(driver.execute_script(SHOWN_HEADS_JS)):
        wanted = heads if number == 0 else NARROW_HEADS[number] + heads[len(heads) - 1:] * (heads[-1] == "Form")
        if shown != wanted or (number > 0 and inner > outer):
            fail(case, f"at 360 pixels table {number + 1} shows {shown} in {inner} of {outer} pixels, not {wanted}")
    for summary in driver.find_elements(By.CSS_SELECTOR, "details.cols summary"):
        summary.click()
    for number, (_, _, shown, heads) in enumerate(driver.execute_script(SHOWN_HEADS_JS)):
        if shown != heads:
            fail(case, f"at 360 pixels, with every column unfolded, table {number + 1} shows {shown}")
    for details in driver.find_elements(By.CSS_SELECTOR, "details.cols"):
        driver.execute_script("arguments[0].open = false", details)


FORM_JS = """
return [...document.querySelectorAll('table')].map(t => [...t.tBodies[0].rows].map(r => {
  const svg = r.querySelector('td > svg');
  return [r.querySelector('th').textContent, r.className, svg && svg.getAttribute('role'),
          svg && svg.querySelector('title') ? svg.querySelector('title').textContent : null,
          svg ? [...svg.querySelector('path').getAttribute('d').matchAll(/[Ml]?(-?\\d+) ?(-?\\d+)/g)].length : 0];
}));
"""


def history_places(history, by):
    """Each name's place at each turn (by planets, or by production with
    ties in the order by planets), as the tables rank a turn's rows."""
    places = {}
    for turn in sorted({int(row["turn"]) for row in history}):
        rows = sorted((row for row in history if int(row["turn"]) == turn), key=lambda row: -int(row["planets"]))
        if by == "production":
            rows = sorted(rows, key=lambda row: -int(row["production"]))
        for place, row in enumerate(rows, 1):
            places.setdefault(row["name"], {})[turn] = place
    return places


def check_form(case, driver, history):
    """Every row's sparkline: an image with its places over the last ten
    turns in words, as the history ranks them, one point for each."""
    turns = sorted({int(row["turn"]) for row in history})[-10:]
    for number, rows in enumerate(driver.execute_script(FORM_JS)):
        places = history_places(history, "production" if number == 2 else "planets")
        for name, kind, role, title, points in rows:
            name = name.rstrip(" \u2020")
            # An empire that left the listing has no form this turn.
            if "left" in kind.split():
                if role is not None:
                    fail(case, f"table {number + 1}: {name} left the game but has a form {title!r}")
                continue
            wanted = [places[name][turn] for turn in turns if turn in places.get(name, {})]
            if role != "img" or title != "Places " + ", ".join(map(str, wanted)) or points != len(wanted):
                fail(case, f"table {number + 1}: the form of {name} is {title!r} ({role}, {points} points), "
                           f"the history gives {wanted}")


# The site's pages of each kind, and the pictures of them the README shows.
SITE_PAGES = [("index", "index.html"), ("turn", "turn-6.html"), ("turns", "turns.html"),
              ("empires", "empires.html"), ("empire", "empire-5.html"), ("former-empire", "empire-7.html"),
              ("classic", "classic.html")]
SITE_PICTURES = ("turn", "empire", "classic")


# What every page of the site shares: its heading's look, its navigation's
# and its margins.
LOOK_JS = """
const h1 = getComputedStyle(document.querySelector('h1')), nav = getComputedStyle(document.querySelector('nav.site'));
const main = document.querySelector('main').getBoundingClientRect();
return [h1.fontFamily, h1.fontSize, h1.color, h1.backgroundColor, nav.fontSize, getComputedStyle(
  document.querySelector('nav.site a')).color, Math.round(main.left), Math.round(main.width)];
"""
heights, looks = {}, {}


def check_classic(driver, width):
    """The screen centred at 1280 pixels; at 360 it keeps its 80 columns,
    scrolling inside its frame, with a visible hint that links the plain
    report."""
    screen, hint, main, page = driver.execute_script(
        "const s = document.querySelector('.screen'), h = document.querySelector('.hint');"
        "return [[s.getBoundingClientRect().left, s.getBoundingClientRect().right, s.scrollWidth, s.clientWidth],"
        " [getComputedStyle(h).display, [...h.querySelectorAll('a')].map(a => a.getAttribute('href'))],"
        " [document.querySelector('main').getBoundingClientRect().left, document.querySelector('main')"
        ".getBoundingClientRect().right], document.documentElement.scrollWidth]")
    left, right, inner, outer = screen
    if width == 1280 and (abs((left - main[0]) - (main[1] - right)) > 20 or hint[0] != "none"):
        fail("site classic", f"at 1280 pixels the screen is not centred ({left}..{right} in {main}) or hints {hint}")
    if width == 360 and (inner <= outer or hint[0] == "none" or "report.txt" not in hint[1] or page > 360):
        fail("site classic", f"at 360 pixels the screen scrolls {inner} in {outer}, the page {page}, hint {hint}")


def check_site(driver, folder):
    """Every kind of the site's pages at 1280 and 360 pixels: axe-core's
    checks, no sideways scroll of the page at 360, and "#e5" outlining
    empire 5's three rows and thickening its three lines and no others."""
    global violations
    site = folder / "site"
    for width in (1280, 360):
        driver.set_window_size(width, 900)
        for kind, name in SITE_PAGES:
            driver.get((site / name).as_uri())
            violations += check_axe(f"site {kind}", driver, width)
            page, view = driver.execute_script(
                "return [document.documentElement.scrollWidth, document.documentElement.clientWidth]")
            if page > view:
                fail(f"site {kind}", f"at {width} pixels the page is {page} wide in a {view} view")
            # On a narrow screen each value of a table that lays its rows
            # out as lines is labelled with its own column's head.
            labels = driver.execute_script(
                "return [...document.querySelectorAll('.scroll tbody td')].map(td => [td.cellIndex,"
                " getComputedStyle(td, '::before').content, td.closest('table').tHead.rows[0].cells[td.cellIndex]"
                ".textContent])")
            for _, label, head in labels:
                shown = label.strip('"').strip() if label not in ("none", "normal") else ""
                if width == 360 and shown and shown.lower() != head.lower() and (shown, head) != ("#", "Rank"):
                    fail(f"site {kind}", f"at 360 pixels the {head} column's values are labelled {shown!r}")
            heights[(kind, width)] = driver.execute_script("return document.documentElement.scrollHeight")
            looks[(kind, width)] = driver.execute_script(LOOK_JS)
            if kind == "classic":
                check_classic(driver, width)
            if kind in SITE_PICTURES:
                # Tall enough to show a chart below the page's head.
                driver.set_window_size(width, 1500)
                driver.save_screenshot(str(shots / f"site-{kind}-{width}.png"))
                driver.set_window_size(width, 900)
        for kind, _ in SITE_PAGES:
            if looks[(kind, width)] != looks[("index", width)]:
                fail(f"site {kind}", f"at {width} pixels its heading, navigation or margins "
                                     f"{looks[(kind, width)]} are not the index's {looks[('index', width)]}")
        if width == 360 and heights[("index", 360)] > 3500:
            fail("site index", f"at 360 pixels the index of a 20-empire game is {heights[('index', 360)]} px tall")
        # Empire 7 left the listing at turn 9; the index keeps it, without an ID.
        driver.get((site / "empire-7.html").as_uri())
        status = driver.find_element(By.CSS_SELECTOR, ".card div:last-child dd").text
        rows = list(csv.DictReader(io.StringIO((folder / "history.csv").read_text(encoding="utf-8"))))
        last = max(int(row["turn"]) for row in rows if row["id"] == "7")
        if status != f"left after turn {last}":
            fail("site former-empire", f"empire 7's status is {status!r}, its last row of its ID turn {last}")
        driver.get((site / "index.html").as_uri() + "#e5")
        marked = driver.execute_script(
            "return [[...document.querySelectorAll('tbody tr')].filter(r => getComputedStyle(r).outlineStyle"
            " !== 'none').map(r => r.querySelector('th').textContent),"
            " [...document.querySelectorAll('g.e > path')].filter(p => getComputedStyle(p).strokeWidth === '9px')"
            ".map(p => p.parentNode.querySelector(':scope > text').textContent)]")
        if marked != [[NAMES[4]] * 3, ["5"] * 3]:
            fail("site", f"#e5 at {width} pixels marks the rows {marked[0]} and the lines of {marked[1]}")


axe_source = axe_file.read_text(encoding="utf-8")
work = Path(tempfile.mkdtemp())
driver = browser(work / "profile")
driver.set_script_timeout(120)
violations = 0
try:
    if "site" in cases:
        play_game(work / "site", site=True)
        check_site(driver, work / "site")
    for case in cases:
        if case == "site":
            continue
        folder = work / case
        history = []
        if case == "game":
            before = play_game(folder)
            run(before, ["stelvix.cfg", "--html=rankings.html", "--json=rankings.json", "--history=history.csv"])
            page = (folder / "rankings.html").read_bytes()
            if (before / "rankings.html").read_bytes() != page:
                fail(case, "two runs of the same turn with one SOURCE_DATE_EPOCH wrote different pages")
            if b'<time datetime="2026-12-25T00:00:00Z">' not in page:
                fail(case, "the footer does not give the time of SOURCE_DATE_EPOCH")
            check_palette(case, page.decode("utf-8"))
        else:
            if case == "example":
                shutil.copytree(source / "examples", folder)
            else:
                case_start("full-twenty" if case == "history" else case, folder)
            config = "kyvorath.cfg" if case == "example" else "stelvix.cfg"
            for turn in range(1, (4 if case == "history" else 1) + 1):
                words = [config, "--html=rankings.html", "--json=rankings.json"]
                if case == "history":
                    lines = (folder / "scores.lst").read_bytes().split(b"\r\n")
                    lines[4] = b"Great War, turn %d" % turn
                    (folder / "scores.lst").write_bytes(b"\r\n".join(lines))
                    words.append("--history=history.csv")
                run(folder, words)
        if (folder / "history.csv").exists():
            history = list(csv.DictReader(io.StringIO((folder / "history.csv").read_text(encoding="utf-8"))))
        empires = json.loads((folder / "rankings.json").read_text(encoding="utf-8"))["empires"]
        for width in (1280, 360):
            driver.set_window_size(width, 900)
            driver.get((folder / "rankings.html").as_uri())
            tables = driver.find_elements(By.TAG_NAME, "table")
            if len(tables) != 3:
                fail(case, f"{len(tables)} tables at {width} pixels")
                continue
            listed = listed_rows(folder / "scores.lst")
            left = {(e["name"], str(e["id"])) for e in empires if (e["name"], e["id"]) not in listed}
            if case == "game" and left != {(NAMES[6], "0")}:
                fail(case, f"the empires without a row are {left}, not {NAMES[6]}")
            check_tables(case, driver, tables, empires, width, left)
            if history:
                check_charts(case, driver, width, empires, history)
                check_form(case, driver, history)
            elif driver.find_elements(By.TAG_NAME, "svg") or "Form" in tables[1].text:
                fail(case, "a page without a history has charts")
            if case == "game" and width == 1280:
                check_hover(case, driver)
            violations += check_axe(case, driver, width)
            # The page as wide as it is tall enough to show everything.
            height = driver.execute_script("return document.documentElement.scrollHeight")
            driver.set_window_size(width, min(height + 100, 8000))
            shot = shots / f"{case}-{width}.png"
            driver.save_screenshot(str(shot))
            if not not_blank(shot):
                fail(case, f"the screenshot at {width} pixels is blank")
finally:
    driver.quit()
    shutil.rmtree(work)

if heights:
    print("site pages' heights at 360 pixels: " + ", ".join(f"{kind} {heights[(kind, 360)]}" for kind, _ in SITE_PAGES))
finish(f"{len(cases)} cases, {len(failures)} failures, {violations} axe-core violations at 1280 and 360 pixels; "
       f"screenshots in {shots}")
