#!/usr/bin/python3
"""The JSON document of fixture runs validates against doc/rankings.schema.json
and agrees, row by row, with the plain report of the same run.
   json_test.py STELVIX SOURCE_DIR CASE..."""
import json
import shutil
import sys
import tempfile
from pathlib import Path

import jsonschema

from helpers import case_start, fail, failures, finish, run

source, cases = Path(sys.argv[2]), sys.argv[3:]
schema = json.loads((source / "doc/rankings.schema.json").read_text())
jsonschema.Draft202012Validator.check_schema(schema)


def config_paths(folder):
    lines = (folder / "stelvix.cfg").read_bytes().split(b"\r\n")
    return lines[2].decode(), lines[4].decode()


def table_rows(plain, table):
    """The row lines of one of the three tables, without borders and box
    edges: each table has three title lines and two heading lines first."""
    lines = plain.decode("cp437").split("\r\n")
    tables, texts = [], []
    for line in lines:
        if line.startswith("\u2591\u2591\u2551"):
            texts.append(line[3:-3])
        elif "\u255a" in line:
            tables.append(texts[5:])
            texts = []
    return tables[table]


def pad(text, width):
    return text + " " * (width - len(text))


def group(current, percent, last, width):
    return f"{current:>{width}} (%{percent:>3})/{last:>{width}}"


def expected_row(empire):
    """The row as the table layout prints this empire's values."""
    text = pad(" " + empire["name"], 26) + f"{empire['id']:>2}"
    planets, production = empire["planets"], empire["production"]
    text = pad(text, 29) + group(planets["current"], planets["percent"], planets["last"], 3)
    text = pad(text, 44) + group(production["current"], production["percent"], production["last"], 5)
    text = pad(text, 65) + ("Alive" if empire["alive"] else "*DEAD*")
    return pad(text, 73)


for case in cases:
    work = Path(tempfile.mkdtemp())
    try:
        case_start(case, work / "plain")
        case_start(case, work / "run")
        folder = work / "run"
        without = run(work / "plain", ["stelvix.cfg"]).stdout
        with_options = run(folder, ["--html=rankings.html", "stelvix.cfg", "--json=rankings.json"]).stdout
        # Standard output, the reports and the index are the same either way.
        if with_options != without:
            fail(case, "standard output differs with --html and --json")
        for name in ("ranking.txt", "ranking.ans", "players.idx"):
            if (folder / name).exists() and (folder / name).read_bytes() != (work / "plain" / name).read_bytes():
                fail(case, f"{name} differs with --html and --json")
        document = json.loads((folder / "rankings.json").read_bytes().decode("utf-8"))
        try:
            jsonschema.validate(document, schema, cls=jsonschema.Draft202012Validator)
        except jsonschema.ValidationError as error:
            fail(case, f"does not validate: {error.message}")
            continue
        plain_path, _ = config_paths(folder)
        plain = (folder / plain_path).read_bytes()
        empires = document["empires"]
        by_id = table_rows(plain, 0)
        if len(by_id) != len(empires):
            fail(case, f"{len(by_id)} rows in the report, {len(empires)} empires in the document")
            continue
        for row, empire in zip(by_id, empires):
            if row != expected_row(empire):
                fail(case, f"report row {row!r} but document gives {expected_row(empire)!r}")
        totals = document["totals"]
        if totals["planets"] != sum(e["planets"]["current"] for e in empires) or \
           totals["production"] != sum(e["production"]["current"] for e in empires):
            fail(case, "totals are not the sums of the current values")
        for table, key in ((1, "planets"), (2, "production")):
            rows = table_rows(plain, table)
            ranked = [expected_row(e) for e in sorted(empires, key=lambda e: e["rank"][key])]
            if rows != ranked:
                fail(case, f"table {table + 1} is not in the order of the document's ranks")
    finally:
        shutil.rmtree(work)

finish(f"{len(cases)} cases, {len(failures)} failures")
