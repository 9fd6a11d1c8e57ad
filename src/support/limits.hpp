// Capacities of the program's fixed tables, texts and buffers, each with
// the reason for its size, and the few limits on how often it tries.
#pragma once

// Texts and the run's tables.
inline constexpr int maxText = 255;        // bytes in any text value
inline constexpr int decimalCapacity = 20; // the longest decimal of a 64-bit value, its sign included
inline constexpr int maxPlayers = 20;      // empires in the player table
inline constexpr int maxArguments = 30;    // places in each argument list
// Files a run stages: the index and its undo record, the two reports, the
// page, the JSON document, the three chat posts and the history.
inline constexpr int maxRunFiles = 10;
inline constexpr int maxPathNames = 12; // paths a run names: 4 lines, its file, 7 options

// Paths. A path the run names comes from the configuration or the command
// line, a text, and is walked as it resolves through its links: at most a
// text long either way, a longer one is "File name too long". Its buffers
// also hold the ".lock" the run puts beside a file, and a NUL.
inline constexpr int maxPath = maxText;
inline constexpr int pathCapacity = maxPath + static_cast<int>(sizeof ".lock");
// One part of a path (a folder entry's name), as the systems take it.
inline constexpr int nameCapacity = 255;
// Links followed in one walk, as Linux follows them before ELOOP.
inline constexpr int linkHopLimit = 40;

// Files. A file's buffer is a read or write call's worth: a 20-empire
// report or index is one call, a history a call every 64 KiB.
inline constexpr int fileBufferSize = 64 * 1024;
// The console is flushed at every line on a terminal; a file or a pipe
// takes a whole run's lines in one write (three tables of twenty empires
// and the lines around them are about 8 KB).
inline constexpr int consoleBufferSize = 16 * 1024;
// Bytes of a player index at most (twenty empires need under 2 KB), so
// that its undo record, which keeps the old index and the rows of one
// replaced history turn, each of that bound, and a short header, stays
// small too.
inline constexpr long long maxIndexBytes = 64 * 1024;
inline constexpr long long maxUndoRecordBytes = 2 * maxIndexBytes + 1024;

// The history. A decoded title or name of up to 255 bytes of code page 437
// is at most 765 bytes of UTF-8.
inline constexpr int historyFieldCapacity = 800;
inline constexpr int historyFields = 7; // turn, title, id, name, alive, planets, production
// The longest row: a turn, two fields of up to 800 bytes (quotes doubled,
// quoted, an apostrophe in front), the id, alive, two numbers, the commas
// and the line end.
inline constexpr int historyRowCapacity = 2 * (2 * historyFieldCapacity + 3) + 64;
// The longest line a CSV reader takes: seven fields, each at most twice its
// capacity when every byte is a doubled quote.
inline constexpr int historyLineCapacity = historyFields * (2 * historyFieldCapacity + 3);

// The charts. A line has at most this many points (a longer game is
// sampled, the last turn of a stretch standing for it), a chart's frame
// ranks at most 255 rows of one turn, and labels at most that many lines.
inline constexpr int maxPoints = 500;
inline constexpr int maxTurnRows = 255;
inline constexpr int maxLabels = 255;
// The turn axis labels this many evenly spread turns, and the first and
// the last; the tables' sparklines show each empire's places over the last
// formTurns turns.
inline constexpr int labelTurns = 8;
inline constexpr int formTurns = 10;

// The site. A season longer than this, or with more empires over it, is
// more than a site holds (turns are daily at the most, and IDs go to 255).
inline constexpr int maxArchivedTurns = 5000;
inline constexpr int maxArchivedEmpires = 255;
inline constexpr int maxArchivedRows = maxArchivedTurns * maxPlayers;
// Turn pages a site holds at most, those of the longest season, and files
// a site run writes at most: a page for each turn, a page for each empire
// of it (255), and the indexes, feeds and copies.
inline constexpr int maxSiteTurnPages = maxArchivedTurns;
inline constexpr int maxSiteFiles = 5300;
// A site file's name ("empire-255.html", "turn-123456789.html"), and a
// temporary's of either kind (".stelvix-site-<16 hex digits>.tmp") and its
// NUL.
inline constexpr int siteNameCapacity = 32;
inline constexpr int temporaryCapacity = 36;
// The transaction's one table: files staged at most, the run's own and a
// site's; the folders that hold them (each of the run's own files may have
// its own, and the site one); the names they take in the table: a run's
// file its name and its path as configured, a site's file its short name.
inline constexpr int maxStagedFiles = maxRunFiles + maxSiteFiles;
inline constexpr int maxStagedFolders = maxRunFiles + 1;
inline constexpr int runFileNames = nameCapacity + 1 + 1 + maxText;
inline constexpr int stagedNamesCapacity = (maxRunFiles + 1) * runFileNames + maxSiteFiles * siteNameCapacity;
// The feeds carry the last turns, this many at most.
inline constexpr int feedEntries = 50;

// The news and the posts. A turn's news in its markup: twenty empires'
// moves, gains, losses and falls take a few KiB.
inline constexpr int newsCapacity = 16 * 1024;
// One string of a post's body as it is built: the news and a ranking.
inline constexpr int pieceCapacity = newsCapacity + 2 * 1024;
// A post part's lines: the news has at most one line an empire and move,
// and a few more; a ranking's five.
inline constexpr int maxPostLines = 64;
// The reports' bytes kept for the site's classic view and its copies: the
// tables of 20 empires take a tenth of it.
inline constexpr int reportCopyCapacity = 64 * 1024;
// The reports' lines gathered before they are written. A table's line
// holds at most a text and its frame, far less than reportLineRoom; a
// longer one goes out in parts, its bytes and their order the same. The
// gathered lines go out once less than a line's room is left.
inline constexpr int reportLineRoom = 512;
inline constexpr int reportPlainCapacity = 2 * 1024;
inline constexpr int reportAnsiCapacity = 4 * 1024;

// The listing: the new names a full table met, each counted once for the
// message; a listing with more counts the rest as they come. The keys of
// the table's names are looked up in 64 places, chosen by six bits of the
// key: for 20 names a lookup seldom goes past its first place.
inline constexpr int maxCountedNames = 512;
inline constexpr int slotKeyTableSize = 64;

// Warnings about one input: the first ones are shown, the rest counted, so
// that a listing of many bad rows cannot flood the journal or cron's mail;
// so many inputs are counted apart.
inline constexpr int maxWarningsShown = 20;
inline constexpr int maxWarnedInputs = 8;

// How long a run waits for another run on the same index or history.
inline constexpr int lockWaitSeconds = 30;
// A lock file removed while the run waited is looked for again, this many
// times at most.
inline constexpr int lockTries = 8;
// A temporary name that is there already is passed over for another this
// many times.
inline constexpr int temporaryTries = 64;

// The platforms' own tables: the Windows files a run has open at most
// (its run files, their folders and locks, the site's), and the room for
// one entry of the user database (its texts, with room to spare for long
// home folders and comments).
inline constexpr int maxOpenHandles = 40;
inline constexpr int userEntryCapacity = 4096;
