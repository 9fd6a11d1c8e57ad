#!/usr/bin/env python3
"""The chat posts (--post, --discord, --slack) of games at the extremes keep
each service's documented limits, counted as the service counts them
(characters of the decoded strings), and no name can mention, ping or
format:
- the bodies parse (JSON for Discord and Slack), a post is at most 2,000
  characters, a Discord embed keeps its title (256), description (4,096),
  fields (25, values 1,024) and whole (6,000) limits with mentions switched
  off, a Slack header is plain text of at most 150 characters and every
  section at most 3,000;
- every bold name, unescaped, is an empire's name, and no Markdown or
  mention character stands unescaped inside it; Slack text has no "<"
  but its own link and no "&" but its escapes;
- where a body is cut, the lists go before the news, and a "..." line
  says so; the top five follow the tables with their moves;
- the reports and standard output are the same with the options as
  without them.
   post_test.py STELVIX"""
import json
import re
import tempfile
from pathlib import Path

from helpers import fail, finish, listing, run

CONFIG = (b"Presented by @everyone & <!channel>\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n"
          b"15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n")
ZWSP = "\u200b"
MARKDOWN_SPECIAL = set("\\`*_~|<>[]&")


def index(rows):
    """An index of (name, production, planets) rows, as the last run wrote it."""
    lines = [b"%s\r\n%d\r\n%d\r\n" % (name.encode("cp437"), production, planets)
             for name, production, planets in rows]
    return b"".join(lines) + b"---\r\n"


MENTIONY = ["@everyone", "@here", "<!channel>", "*bold*", "_under_", "~strike~", "|spoil|",
            "> quote", "a & b", "[x](y)", "`code`", "\\slash", "@channel", "<@123>",
            "**twice**", "~~gone~~", "||both||", "<b>html</b>", "&amp;", "x_y*z~|>"]


def games():
    """(name, listing, index or None, the empires' names): the extremes."""
    title = (b'Game 9 "' + b"*_~|>@everyone<!channel>&" * 10)[:255]
    names = [(m + " " + str(i))[:23] for i, m in enumerate(MENTIONY, 1)]
    rows = [(n, i, 30 - i, 1000 * (21 - i), False) for i, n in enumerate(names, 1)]
    yield "mentions", listing(title, rows), None, names
    # The same empires a turn later, with moves everywhere.
    last = [(n.ljust(23), 1000 * i, 10 + i) for i, n in enumerate(names, 1)]
    yield "mentions-moved", listing(title, rows), index(last), names
    # Fifteen names of 255 characters, held by the index, that the listing
    # no longer has (they left the game), beside three listed empires whose
    # names fill their 23 columns: the news names all fifteen.
    long_names = [(f"{i:02d}" + "*_@&<>" * 43)[:255] for i in range(1, 16)]
    listed = [("*_@&<>" * 4)[:21] + f"{i:02d}" for i in range(1, 4)]
    held = [(n, 5000 + i, 10 + i) for i, n in enumerate(long_names)]
    held += [(n.ljust(23), 900 * i, 3 * i) for i, n in enumerate(listed, 1)]
    rows = [(n, i, 4 * i, 1000 * i, False) for i, n in enumerate(listed, 1)]
    yield "long-names", listing(b"turn 7: " + b"A" * 247, rows), index(held), long_names + listed
    yield "no-empire", listing(b"", []), None, []


def unescape_markdown(text):
    return re.sub(r"\\(.)", r"\1", text).replace("@" + ZWSP, "@")


def bold_pieces(text):
    """The bold pieces of Markdown lines, read as CommonMark reads "**"
    with backslash escapes."""
    pieces, start, i = [], None, 0
    while i < len(text):
        if text[i] == "\\":
            i += 2
        elif text.startswith("**", i):
            if start is None:
                start = i + 2
            else:
                pieces.append(text[start:i])
                start = None
            i += 2
        else:
            i += 1
    return pieces


def check_bold_names(game, lines, names):
    """Every bold piece of the news and lists is an empire's name, with its
    Markdown characters escaped and its "@" broken."""
    shown = {n.rstrip() for n in names}
    for piece in bold_pieces("\n".join(lines)):
        if unescape_markdown(piece) not in shown:
            fail(game, f"bold {piece!r} is no empire's name")
        if re.search("@(?!" + ZWSP + ")", piece):
            fail(game, f"a mention stands in {piece!r}")
        check_markdown_escapes(game, piece)


def check_markdown_escapes(game, piece):
    i = 0
    while i < len(piece):
        if piece[i] == "\\":
            i += 2
            continue
        if piece[i] in MARKDOWN_SPECIAL:
            fail(game, f"{piece[i]!r} unescaped in {piece!r}")
        i += 1


def ranked(game, names):
    return [n for n in names] if game != "no-empire" else []


def check_cut_order(game, news_lines, lists):
    """Lists are cut before the news: a cut news means empty lists."""
    if any(line.strip() == "..." for line in news_lines):
        for entries in lists:
            if any(re.match(r"\d\. ", line) for line in entries):
                fail(game, "the news was cut while a list kept an entry")


def check_post(game, text, names):
    if len(text) > 2000:
        fail(game, f"post of {len(text)} characters")
    blocks = text.split("\n\n")
    news = blocks[1].split("\n") if len(blocks) > 1 else []
    lists = [b.split("\n")[1:] for b in blocks if b.startswith("**Top five")]
    check_bold_names(game, news + sum(lists, []), names)
    check_cut_order(game, news, lists)
    return news, lists


def check_discord(game, body, names):
    if body.get("allowed_mentions") != {"parse": []}:
        fail(game, "Discord mentions are not switched off")
    embeds = body["embeds"]
    if len(embeds) != 1:
        fail(game, f"{len(embeds)} embeds")
    embed = embeds[0]
    fields = embed.get("fields", [])
    limits = [(len(embed["title"]), 256, "title"), (len(embed["description"]), 4096, "description"),
              (len(fields), 25, "fields"), (len(embed["footer"]["text"]), 2048, "footer")]
    limits += [(len(f["value"]), 1024, "field value") for f in fields]
    limits += [(len(f["name"]), 256, "field name") for f in fields]
    total = len(embed["title"]) + len(embed["description"]) + len(embed["footer"]["text"])
    total += sum(len(f["name"]) + len(f["value"]) for f in fields)
    limits.append((total, 6000, "embed"))
    for size, limit, what in limits:
        if size > limit:
            fail(game, f"Discord {what} of {size} characters, over {limit}")
    if any(not f["value"] for f in fields):
        fail(game, "an empty Discord field")
    if not isinstance(embed.get("color"), int) or not 0 <= embed["color"] <= 0xFFFFFF:
        fail(game, "Discord colour is not a colour")
    check_bold_names(game, embed["description"].split("\n") + [f["value"] for f in fields], names)
    for part in [embed["description"]] + [f["value"] for f in fields]:
        if len(part.split("\n")) > 64 or (part.endswith("...") and part.split("\n")[-1] != "..."):
            fail(game, f"a cut Discord part without its own \"...\" line: {part[-40:]!r}")
    return embed


def unescape_slack(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&").replace("@" + ZWSP, "@")


def check_slack(game, body, names):
    blocks = body["blocks"]
    header = blocks[0]
    if header["type"] != "header" or header["text"]["type"] != "plain_text":
        fail(game, "Slack's first block is no plain-text header")
    if len(header["text"]["text"]) > 150:
        fail(game, f"Slack header of {len(header['text']['text'])} characters")
    texts = [body["text"]]
    for block in blocks[1:]:
        text = block["text"]["text"] if "text" in block else block["elements"][0]["text"]
        if len(text) > 3000:
            fail(game, f"Slack section of {len(text)} characters")
        texts.append(text)
    for text in texts:
        if re.search(r"&(?!amp;|lt;|gt;)", text):
            fail(game, f"a bare & in Slack text {text[:60]!r}")
        if re.search("@(?!" + ZWSP + ")", text):
            fail(game, f"a mention stands in Slack text {text[:60]!r}")
        if "<" in re.sub(r"<https?://[^|>]+\|[^>]*>", "", text):
            fail(game, f"a bare < in Slack text {text[:60]!r}")
    # Slack's mrkdwn has no escapes but for "&", "<" and ">": the names
    # stand in the lists as they are, those three escaped.
    lists = "\n".join(b["text"]["text"] for b in blocks[2:] if b["type"] == "section")
    leaders = re.findall(r"^1\. \*(.+?)\*: ", lists, re.M)
    if names and not leaders and "..." not in lists:
        fail(game, "no Slack list leads with a name")
    for leader in leaders:
        if unescape_slack(leader) not in {n.rstrip() for n in names}:
            fail(game, f"Slack leader {leader!r} is no empire's name")
    return blocks


def check_lists_follow_tables(game, lists, folder):
    """The first list entry names the table's leader (its first row)."""
    plain = (folder / "ranking.txt").read_bytes().decode("cp437").split("\r\n")
    rows = [line for line in plain if line.startswith("\u2591\u2591\u2551 ") and line[31:33].strip().isdigit()]
    if rows and lists and lists[0] and re.match(r"1\. ", lists[0][0]):
        leader = unescape_markdown(re.match(r"1\. \*\*(.+?)\*\*", lists[0][0]).group(1))
        by_planets = rows[len(rows) // 3:2 * len(rows) // 3]
        if not by_planets[0][4:27].rstrip().startswith(leader[:23].rstrip()):
            fail(game, f"the planets list leads with {leader!r}, the table with {by_planets[0][4:27]!r}")


def main():
    sizes = {}
    for game, scores, held, names in games():
        with tempfile.TemporaryDirectory() as temporary:
            folder = Path(temporary) / "run"
            plain = Path(temporary) / "plain"
            folder.mkdir()
            plain.mkdir()
            (folder / "stelvix.cfg").write_bytes(CONFIG)
            (folder / "scores.lst").write_bytes(scores)
            if held is not None:
                (folder / "players.idx").write_bytes(held)
            for name in ("stelvix.cfg", "scores.lst", "players.idx"):
                if (folder / name).exists():
                    (plain / name).write_bytes((folder / name).read_bytes())
            without = run(plain, ["stelvix.cfg"]).stdout
            words = ["stelvix.cfg", "--post=post.md", "--discord=discord.json", "--slack=slack.json"]
            if run(folder, words).stdout != without:
                fail(game, "standard output differs with the posts")
            for name in ("ranking.txt", "ranking.ans", "players.idx"):
                if (folder / name).read_bytes() != (plain / name).read_bytes():
                    fail(game, f"{name} differs with the posts")
            post = (folder / "post.md").read_bytes().decode("utf-8")
            news, lists = check_post(game, post, ranked(game, names))
            check_lists_follow_tables(game, lists, folder)
            embed = check_discord(game, json.loads((folder / "discord.json").read_bytes()), names)
            blocks = check_slack(game, json.loads((folder / "slack.json").read_bytes()), names)
            sizes[game] = (len(post), sum(len(v) for v in [embed["title"], embed["description"]]),
                           max(len(b["text"]["text"]) for b in blocks if "text" in b))
            gone = {n.rstrip() for n in names if len(n) > 23}
            for piece in bold_pieces("\n".join(sum(lists, []) + [f["value"] for f in embed.get("fields", [])])):
                if unescape_markdown(piece) in gone:
                    fail(game, f"an empire that left the game is in a top five: {piece[:30]!r}")
            if game == "long-names" and not any(line.strip() == "..." for line in news + sum(lists, [])):
                fail(game, "twenty long names fit a post uncut")
            if game == "mentions":
                # Every output at once: the run's table of files holds them all.
                every = Path(temporary) / "every"
                every.mkdir()
                for name in ("stelvix.cfg", "scores.lst"):
                    (every / name).write_bytes((plain / name).read_bytes())
                words = ["stelvix.cfg", "--html=page.html", "--json=rankings.json", "--history=history.csv",
                         "--post=post.md", "--discord=discord.json", "--slack=slack.json"]
                outcome = run(every, words, check=False)
                if outcome.returncode != 0 or (every / "post.md").read_bytes() != post.encode("utf-8"):
                    fail(game, f"a run with every output: {outcome.stderr[-200:]!r}")
            values = "\n".join(f["value"] for f in embed.get("fields", []))
            if game == "mentions-moved" and not re.search(r"\(up \d+\)", values):
                fail(game, "no move in the lists of a game where every empire moved")
    finish(f"post sizes (post, Discord title+description, largest Slack text): {sizes}")


main()
