// The pages of the site's turns and empires, built from the archive of the
// turns: which turns have a page, which of them this run writes, and each
// page's links.
#pragma once

#include "io/stage/staged_site.hpp"
#include "page/site_links.hpp"
#include "publish/page_source.hpp"
#include "site/turns_page.hpp"
#include "state/run_state.hpp"

// The tiers of the commit, in the order of the links between the pages of
// a site that has its indexes: a page is renamed into place after every
// page new this run that it links. First the pages that link no turn page
// new this run (the empires' pages, which name this turn through
// index.html; the reports and the classic view), then this turn's page,
// then the past turns' pages (the one before this turn links it as the
// next), then the indexes and feeds, and the site's front page last.
inline constexpr int pagesTier = 0;
inline constexpr int thisTurnTier = 1;
inline constexpr int pastTurnsTier = 2;
inline constexpr int indexesTier = 3;
inline constexpr int frontTier = 4;

[[noreturn]] void stopSite(const StagedSite& site);
// Ends the site's file at hand, or the run when it failed.
void finishSitePage(StagedSite& site);
// A page's name: head, the number and ".html".
void writeSitePageName(char (&name)[siteNameCapacity], const char* head, int number);

// The list the folder's pages of turns are gathered into as the site's
// folder is opened, for planTurnPages.
SiteTurnPages& folderTurnPages();

// Every turn the archive holds gets its page and the pages in the folder
// stay (those folderTurnPages holds and those staged); this run writes its
// own turn's page, the pages the folder lacks, and the pages beside each of
// those, whose links to their neighbours change.
// The pages' links name them absolute at the site's address, where it has
// one (nullptr for none); their feet link the site's copy of the JSON
// document when it carries one.
void planTurnPages(StagedSite& site, const Text* address, bool document);
// Whether a history turn has the page of its game turn (the pages planned).
bool hasArchivedPage(int turn);
// The history turn whose page shows a game turn, 0 for none.
int historyTurnOfPage(int shown);
// The links of the page of a game turn, the turn's news among them.
SiteLinks turnLinks(int shown);
// A history turn's standings: this run's own for its turn, else the
// archive's.
const Standings& standingsOfTurn(const RunState& run, int turn);

// The past turns' pages this run writes, and this turn's, in their tiers.
void writePastTurnPages(RunState& run, long long madeAt);
void writeTurnPage(RunState& run, const PageSource& source, int tier, long long madeAt);
// A page for every ID the game has given, and the list of them.
void writeEmpirePages(RunState& run, const PageSource& source, long long madeAt);
const ListedEmpire* listedEmpires(int& count);
