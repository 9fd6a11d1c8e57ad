#!/usr/bin/python3
"""The history file: what Python's csv module reads back is what the runs
put in (names with commas, quotes, code page 437 letters, control bytes), a
re-run of the same title replaces the last turn, a changed title adds one,
a listing without a title adds nothing, and a file this program did not
write is refused with nothing changed.
   history_test.py STELVIX"""
import csv
import io
import re
import tempfile
from pathlib import Path

from helpers import fail, failures, finish, listing, run as run_words

HEADER = ["turn", "title", "id", "name", "alive", "planets", "production"]
CONFIG = (b"Sysop\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n"
          b"15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n")


def run(folder, title, rows):
    """The turn of this title and these rows, into the history."""
    (folder / "scores.lst").write_bytes(listing(title, rows))
    return run_words(folder, ["stelvix.cfg", "--history=history.csv"], check=False)


def read_history(folder):
    data = (folder / "history.csv").read_bytes()
    if b"\r\n" not in data or data.replace(b"\r\n", b"").count(b"\n"):
        fail("the history's lines do not all end with CR LF")
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))


names = [
    (b"Plain", "Plain"),
    (b"Comma, Ltd", "Comma, Ltd"),
    (b'The "Quoted" Ones', 'The "Quoted" Ones'),
    (b"Caf\x82 \x8e\x99", "Caf\u00e9 \u00c4\u00d6"),
    (b"Ctl\x01\x1bX\x7f", "Ctl??X?"),
]
rows = [(raw, i + 1, 10 * (i + 1), 100 * (i + 1), i == 2) for i, (raw, _) in enumerate(names)]
titles = [(b"Turn 1, \"Dawn\"", 'Turn 1, "Dawn"'), (b"Turn 2 \x9b", "Turn 2 \u00a2")]

with tempfile.TemporaryDirectory() as scratch:
    folder = Path(scratch)
    (folder / "stelvix.cfg").write_bytes(CONFIG)
    for raw_title, _ in titles:
        result = run(folder, raw_title, rows)
        if result.returncode != 0:
            fail(f"run failed: {result.stderr.decode()}")
    table = read_history(folder)
    expected = [HEADER]
    for turn, (_, title) in enumerate(titles, 1):
        for i, (_, name) in enumerate(names):
            expected.append([str(turn), title, str(i + 1), name, "0" if i == 2 else "1",
                             str(10 * (i + 1)), str(100 * (i + 1))])
    if table != expected:
        fail(f"history read back as {table}, expected {expected}")

    # The same title again: its turn is replaced, with the new values.
    changed = [(raw, n, p + 1, q, d) for raw, n, p, q, d in rows]
    run(folder, titles[-1][0], changed)
    table = read_history(folder)
    if len(table) != len(expected) or table[-1][5] != str(10 * len(names) + 1) or table[-1][0] != "2":
        fail(f"a re-run did not replace the last turn: {table[-len(names):]}")

    # A new title adds turn 3; no title adds nothing.
    run(folder, b"Turn 3", rows)
    if read_history(folder)[-1][0] != "3" or len(read_history(folder)) != 1 + 3 * len(names):
        fail("a changed title did not add a turn")
    before = (folder / "history.csv").read_bytes()
    run(folder, b"", rows)
    if (folder / "history.csv").read_bytes() != before:
        fail("a listing without a title changed the history")

    # Files this program did not write: refused, and nothing changes; the
    # message says what a history needs there.
    rows_before = 1 + 3 * len(names)
    bad_files = [
        ("wrong header", b"turn,title,id,name\r\n1,T,1,A,1,1,1\r\n", 1,
         "not the header of a history, which is turn,title,id,name,alive,planets,production"),
        ("a row that does not parse", before + b"4,T,1,A,yes,1,1\r\n", rows_before + 1,
         "the alive field is not a number it can be"),
        ("a turn that skips", before + b"5,Turn 5,1,A,1,1,1\r\n", rows_before + 1, "turn 5 after turn 3"),
        ("a turn with two titles", before + b"3,Turn 4,1,A,1,1,1\r\n", rows_before + 1,
         "another title than the other rows of turn 3"),
        ("an open quote", before + b'4,"Turn 4,1,A,1,1,1\r\n', rows_before + 1,
         "not a row of a history, which has 7 fields"),
        ("a row after a blank line", before + b"\r\n4,Turn 4,1,A,1,1,1\r\n", rows_before + 2,
         "a row after a blank line"),
        # The index remembers the history the last run wrote; a file of the
        # same size with other bytes is checked row by row all the same.
        ("an edited row of the same size", before.replace(b"\r\n2,", b"\r\nX,", 1), 1 + len(names) + 1,
         "the turn field"),
    ]
    for name, content, line, reason in bad_files:
        (folder / "history.csv").write_bytes(content)
        files = {p.name: p.read_bytes() for p in folder.iterdir()}
        result = run(folder, b"Turn 9", rows)
        files_after = {p.name: p.read_bytes() for p in folder.iterdir()}
        del files["scores.lst"], files_after["scores.lst"]
        console = result.stdout.decode("cp437")
        if result.returncode != 1 or not console.endswith("Error in reading history.csv\r\nAborting...\r\n"):
            fail(f"{name}: status {result.returncode}, console ends {console[-60:]!r}")
        if f"history.csv: line {line}: {reason}" not in result.stderr.decode():
            fail(f"{name}: standard error {result.stderr.decode()!r}, expected line {line}: {reason}")
        if files != files_after:
            fail(f"{name}: a file changed")

    # Files a spreadsheet or an editor saved, all valid CSV: read as the
    # file this program wrote, and rewritten in its own form.
    (folder / "history.csv").write_bytes(before)
    run(folder, b"Turn 4", rows)
    reference = (folder / "history.csv").read_bytes()
    quoted = io.StringIO(newline="")
    csv.writer(quoted, quoting=csv.QUOTE_ALL, lineterminator="\r\n").writerows(
        csv.reader(io.StringIO(before.decode("utf-8"), newline="")))
    saved_files = [
        ("LF line ends", before.replace(b"\r\n", b"\n")),
        ("LF after the header only", before.replace(b"\r\n", b"\n", 1)),
        ("CR line ends", before.replace(b"\r\n", b"\r")),
        ("a byte order mark", b"\xef\xbb\xbf" + before),
        ("blank lines at the end", before + b"\r\n\n\r\n"),
        ("no line end on the last line", before[:-2]),
        ("every field quoted", quoted.getvalue().encode("utf-8")),
    ]
    for name, content in saved_files:
        (folder / "history.csv").write_bytes(content)
        result = run(folder, b"Turn 4", rows)
        if result.returncode != 0:
            fail(f"{name}: status {result.returncode}: {result.stderr.decode()!r}")
        elif (folder / "history.csv").read_bytes() != reference:
            fail(f"{name}: not rewritten as this program writes a history")

    # A canonical history whose CR LF lies across the reader's 64 KiB
    # blocks (the CR the last byte of the first) is the file the last run
    # wrote: the new turn is added after it, nothing else changes.
    block = 64 * 1024
    content = b"turn,title,id,name,alive,planets,production\r\n"
    turn = 0
    while len(content) < block - 200:
        turn += 1
        content += b"%d,Turn %d,1,A,1,1,1\r\n" % (turn, turn)
    turn += 1
    head = b"%d,Turn %d " % (turn, turn)
    tail = b",1,A,1,1,1"
    content += head + b"x" * (block - 1 - len(content) - len(head) - len(tail)) + tail + b"\r\n"
    assert content[block - 1:block + 1] == b"\r\n"
    for _ in range(3):  # rows after it, so a LF taken for a blank line is seen
        turn += 1
        content += b"%d,Turn %d,1,A,1,1,1\r\n" % (turn, turn)
    (folder / "history.csv").write_bytes(content)
    (folder / "players.idx").unlink()
    result = run(folder, b"Turn %d" % (turn + 1), [(b"A", 1, 1, 1, False)])
    after = (folder / "history.csv").read_bytes()
    if result.returncode != 0 or not after.startswith(content) or after[len(content):] != (
            b"%d,Turn %d,1,A,1,1,1\r\n" % (turn + 1, turn + 1)):
        fail(f"CR LF across blocks: status {result.returncode}: {result.stderr.decode()!r}, "
             f"added {after[len(content):]!r}")

    # The index's trailer says where the history's last turn starts. One
    # whose turn number disagrees with the row there, or whose start lies
    # inside a row (on a "3," of a title), is not believed: the history is
    # read row by row, and a re-run of the last turn gives what it gives
    # without a trailer.
    (folder / "history.csv").unlink()
    (folder / "players.idx").unlink()
    for turn in (1, 2, 3):
        run(folder, b"Turn %d" % turn, rows)
    history = (folder / "history.csv").read_bytes()
    index = (folder / "players.idx").read_bytes()
    trailer = [line for line in index.split(b"\r\n") if line.startswith(b"history ")][0]
    size, print_, last, start, title_print = trailer.split(b" ")[1:]
    inside = history.index(b" 3,", int(start)) + 1
    forged_rows = [
        ("a turn number that disagrees with its row", b"2", start),
        ("a start inside a row", last, b"%d" % inside),
    ]
    rerun = [(raw, n, p + 5, q, d) for raw, n, p, q, d in rows]

    def rerun_with(new_index):
        (folder / "history.csv").write_bytes(history)
        (folder / "players.idx").write_bytes(new_index)
        result = run(folder, b"Turn 3", rerun)
        return result.returncode, (folder / "history.csv").read_bytes()

    reference = rerun_with(index.replace(trailer + b"\r\n", b""))
    for name, turn_field, start_field in forged_rows:
        forged = b" ".join([b"history", size, print_, turn_field, start_field, title_print])
        got = rerun_with(index.replace(trailer, forged))
        if got != reference:
            fail(f"trailer with {name}: status {got[0]}, the history differs from a run without the trailer")

    # The rank chart places a past turn's empires by the tables' rules: two
    # with as many planets keep ID order, whatever their names.
    (folder / "history.csv").write_bytes(
        b"turn,title,id,name,alive,planets,production\r\n"
        b"1,Turn 1,2,Zeta,1,4,10\r\n1,Turn 1,5,Alpha,1,4,90\r\n1,Turn 1,9,Mid,1,1,50\r\n")
    (folder / "players.idx").unlink()
    (folder / "scores.lst").write_bytes(listing(b"Turn 2", [(b"Zeta", 2, 4, 10, False), (b"Alpha", 5, 4, 90, False),
                                                           (b"Mid", 9, 1, 50, False)]))
    result = run_words(folder, ["stelvix.cfg", "--history=history.csv", "--html=page.html"], check=False)
    page = (folder / "page.html").read_bytes().decode("utf-8") if result.returncode == 0 else ""

    # The rank chart's tooltip of turn 1 lists "place. ID" in its order.
    tip = re.search(r"<title>Turn 1, places by planets:\n(.*?)</title>", page, re.S)
    places = dict(line.split(". ")[::-1] for line in tip.group(1).split("\n")) if tip else {}
    ranks = tuple(int(places[empire]) if empire in places else None for empire in ("2", "5", "9"))
    if ranks != (1, 2, 3):
        fail(f"rank chart ties: turn 1 ranks {ranks}, expected (1, 2, 3): {result.stderr.decode()!r}")

finish(f"{len(failures)} failures")
