#!/usr/bin/python3
"""The web page of fixture runs, loaded in headless Chromium: exactly three
tables holding the same rows in the same order as the JSON document of the
same run; screenshots at 1280 and 360 pixels wide that are not blank; and at
360 pixels no scrolling of the page itself sideways. The case "history"
runs full-twenty over four turns with a history: its page then shows two
charts outside the tables with one line per empire and a point per turn.
   page_test.py STELVIX SOURCE_DIR SCREENSHOT_DIR CASE..."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

stelvix, source, shots, cases = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), sys.argv[4:]
shots.mkdir(parents=True, exist_ok=True)
failures = []


def fail(case, message):
    failures.append(f"{case}: {message}")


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


work = Path(tempfile.mkdtemp())
driver = browser(work / "profile")
try:
    for case in cases:
        folder = work / case
        origin = {"example": source / "examples", "history": source / "tests/cases/full-twenty/in"}
        shutil.copytree(origin.get(case, source / "tests/cases" / case / "in"), folder)
        config = "kyvorath.cfg" if case == "example" else "stelvix.cfg"
        turns = 4 if case == "history" else 1
        for turn in range(1, turns + 1):
            words = [stelvix, config, "--html=rankings.html", "--json=rankings.json"]
            if case == "history":
                lines = (folder / "scores.lst").read_bytes().split(b"\r\n")
                lines[4] = b"Great War, turn %d" % turn
                (folder / "scores.lst").write_bytes(b"\r\n".join(lines))
                words.append("--history=history.csv")
            subprocess.run(words, cwd=folder, check=True, stdout=subprocess.DEVNULL)
        empires = json.loads((folder / "rankings.json").read_text(encoding="utf-8"))["empires"]
        orders = [
            [e["name"] for e in empires],
            [e["name"] for e in sorted(empires, key=lambda e: e["rank"]["planets"])],
            [e["name"] for e in sorted(empires, key=lambda e: e["rank"]["production"])],
        ]
        for width in (1280, 360):
            driver.set_window_size(width, 900)
            driver.get((folder / "rankings.html").as_uri())
            tables = driver.find_elements(By.TAG_NAME, "table")
            if len(tables) != 3:
                fail(case, f"{len(tables)} tables at {width} pixels")
                continue
            charts = driver.find_elements(By.TAG_NAME, "svg")
            if case == "history":
                inside = driver.find_elements(By.CSS_SELECTOR, "table svg")
                if len(charts) != 2 or inside:
                    fail(case, f"{len(charts)} charts, {len(inside)} inside tables")
                for chart in charts:
                    lines = chart.find_elements(By.TAG_NAME, "polyline")
                    points = [len(line.get_attribute("points").split()) for line in lines]
                    if len(lines) != len(empires) or any(count != turns for count in points):
                        fail(case, f"chart lines {len(lines)} for {len(empires)} empires, points {points}")
                    if not chart.find_elements(By.TAG_NAME, "title") or not chart.find_elements(By.TAG_NAME, "desc"):
                        fail(case, "a chart has no title or description")
            elif charts:
                fail(case, "a page without a history has charts")
            for number, (table, order) in enumerate(zip(tables, orders), 1):
                names = [cell.get_attribute("textContent")
                         for cell in table.find_elements(By.CSS_SELECTOR, "tbody th[scope=row]")]
                if names != order:
                    fail(case, f"table {number} rows {names}, the document {order}")
            # The page as wide as it is tall enough to show everything.
            height = driver.execute_script("return document.documentElement.scrollHeight")
            driver.set_window_size(width, min(height + 100, 4000))
            shot = shots / f"{case}-{width}.png"
            driver.save_screenshot(str(shot))
            if not not_blank(shot):
                fail(case, f"the screenshot at {width} pixels is blank")
            if width == 360:
                page, view = driver.execute_script(
                    "return [document.documentElement.scrollWidth, document.documentElement.clientWidth]")
                if page > view:
                    fail(case, f"at 360 pixels the page is {page} wide in a {view} view")
finally:
    driver.quit()
    shutil.rmtree(work)

for line in failures:
    print(line)
print(f"{len(cases)} cases, {len(failures)} failures; screenshots in {shots}")
sys.exit(1 if failures else 0)
