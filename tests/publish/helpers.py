"""What the script tests share: the program run in a folder, a score
listing written as the game writes one, a case folder's start folder laid
out as the case runner lays it out, and the failures noted on the way.
The program is each script's first argument."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

STELVIX = sys.argv[1]
EPOCH = "1798156800"  # 2026-12-25 00:00 UTC, the time the pages say they were made
CASES = Path(__file__).resolve().parent.parent / "cases"
failures = []


def fail(*words):
    """Notes a failure: where (a case, when there are several), then what."""
    failures.append(": ".join(words))


def finish(summary=None):
    """Prints the failures and the summary; ends with status 1 after a failure."""
    for line in failures:
        print(line)
    if summary is not None:
        print(summary)
    sys.exit(1 if failures else 0)


def run(folder, words, check=True):
    """The program in the folder with these words, at the fixed time of
    generation; its output and errors captured."""
    env = dict(os.environ, SOURCE_DATE_EPOCH=EPOCH)
    return subprocess.run([STELVIX, *words], cwd=folder, check=check, capture_output=True, env=env)


def listing(title, rows):
    """A score listing: the title bytes on line 5, then a row for each
    (name, ID, planets, production, dead); a name is bytes, or a str
    written in UTF-8."""
    lines = [b""] * 4 + [title] + [b""] * 6
    for name, empire, planets, production, dead in rows:
        name = name if isinstance(name, bytes) else name.encode()
        line = name.ljust(23)[:23] + b" " + b"%2d" % empire + b" " * 5 + b"%3d" % planets
        line = line + b" " * 15 + b"%8d" % production
        line = line.ljust(72) + (b"*" if dead else b" ")
        lines.append(line)
    return b"\r\n".join(lines + [b"---", b""])


def case_start(case, into):
    """Copies the start folder (in/) of the case folder tests/cases/CASE,
    the default game's files filled in, to into."""
    with tempfile.TemporaryDirectory() as scratch:
        laid = Path(scratch) / "case"
        subprocess.run(["bash", str(CASES.parent / "e2e/case_folder.sh"), str(CASES / case), str(laid)], check=True)
        shutil.copytree(laid / "in", into, symlinks=True)
