/* The code a plain run calls first, right after the program's entry, and
   then the rest: the site, the pages, the charts, the history, the help
   and the paths of failures (the compiler's unlikely parts) lie after it.
   A run then maps the pages of the code it uses, not the whole program
   around them (the kernel maps the code around each fault). Added to the
   default script of GNU ld, whose .text takes what is left. */
SECTIONS
{
  .text.run :
  {
    *(.text.startup .text.startup.*)
    *(EXCLUDE_FILE(*libstelvix_core.a:chart_*.o *libstelvix_core.a:empire_status.cpp.o *libstelvix_core.a:form_line.cpp.o *libstelvix_core.a:history_*.o *libstelvix_core.a:turn_archive.cpp.o *libstelvix_core.a:written_history.cpp.o *libstelvix_core.a:chat_post.cpp.o *libstelvix_core.a:json_document.cpp.o *libstelvix_core.a:news_markup.cpp.o *libstelvix_core.a:page_*.o *libstelvix_core.a:post_draft.cpp.o *libstelvix_core.a:site_links.cpp.o *libstelvix_core.a:turn_news.cpp.o *libstelvix_core.a:turn_summary.cpp.o *libstelvix_core.a:web_page.cpp.o *libstelvix_core.a:classic_view.cpp.o *libstelvix_core.a:empire_page.cpp.o *libstelvix_core.a:site_feeds.cpp.o *libstelvix_core.a:site_pages.cpp.o *libstelvix_core.a:turn_times.cpp.o *libstelvix_core.a:turns_page.cpp.o *libstelvix_core.a:published_text.cpp.o *libstelvix_core.a:help.cpp.o *libstelvix_core.a:site_copy.cpp.o *libstelvix_core.a:staged_site.cpp.o) .text)
    *(EXCLUDE_FILE(*libstelvix_core.a:chart_*.o *libstelvix_core.a:empire_status.cpp.o *libstelvix_core.a:form_line.cpp.o *libstelvix_core.a:history_*.o *libstelvix_core.a:turn_archive.cpp.o *libstelvix_core.a:written_history.cpp.o *libstelvix_core.a:chat_post.cpp.o *libstelvix_core.a:json_document.cpp.o *libstelvix_core.a:news_markup.cpp.o *libstelvix_core.a:page_*.o *libstelvix_core.a:post_draft.cpp.o *libstelvix_core.a:site_links.cpp.o *libstelvix_core.a:turn_news.cpp.o *libstelvix_core.a:turn_summary.cpp.o *libstelvix_core.a:web_page.cpp.o *libstelvix_core.a:classic_view.cpp.o *libstelvix_core.a:empire_page.cpp.o *libstelvix_core.a:site_feeds.cpp.o *libstelvix_core.a:site_pages.cpp.o *libstelvix_core.a:turn_times.cpp.o *libstelvix_core.a:turns_page.cpp.o *libstelvix_core.a:published_text.cpp.o *libstelvix_core.a:help.cpp.o *libstelvix_core.a:site_copy.cpp.o *libstelvix_core.a:staged_site.cpp.o) .text._Z*)
  }
}
INSERT BEFORE .text;

/* The small static state a plain run touches (the objects the handlers
   read, the resets at the start, the counts beside their tables, the
   colours) lies together at the start of the zero-filled storage, from
   the page the initialised data ends in: scattered among the big tables,
   each took a page of its own. The kept walks, whose first 1.6 KB is all
   a plain run uses of them, come first, and the tables whose count, at
   their head, is all it touches of them, last. Each -fdata-sections name
   below is matched in every file that defines it. */
SECTIONS
{
  .bss.run (NOLOAD) :
  {
    *(.bss._ZN12_GLOBAL__N_14keptE)
    *(.bss._ZN12_GLOBAL__N_17inForceE)
    *process_posix.cpp.o(.bss._ZN12_GLOBAL__N_17settledE .bss._ZN12_GLOBAL__N_19cameEarlyE)
    *(.bss._ZN12_GLOBAL__N_120cleanupOnTerminationE)
    *(.bss._ZN12_GLOBAL__N_17readingE)
    *(.bss._ZN12_GLOBAL__N_18gatheredE)
    *(.bss._ZN12_GLOBAL__N_111keptInForceE)
    *(.bss._ZN12_GLOBAL__N_15startE)
    *(.bss._ZN12_GLOBAL__N_17currentE)
    *(.bss._ZN12_GLOBAL__N_112runStateUsedE)
    *(.bss._ZN12_GLOBAL__N_18overlongE)
    *(.bss._ZN12_GLOBAL__N_113invalidNumberE)
    *(.bss._ZN12_GLOBAL__N_16joinedE)
    *(.bss.colorPalette)
    *(.bss._ZN12_GLOBAL__N_19keptStyleE)
    *(.bss._ZN12_GLOBAL__N_19keptLinesE)
    *(.bss._ZN12_GLOBAL__N_15movesE)
    *report_writer.cpp.o(.bss._ZN12_GLOBAL__N_17copyingE)
    *(.bss._ZN12_GLOBAL__N_15pairsE)
    *(.bss._ZN12_GLOBAL__N_112warnedInputsE)
    *(.bss._ZN12_GLOBAL__N_110emptyPathsE)
  }
}
INSERT BEFORE .bss;
