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
    /* The functions a plain run calls, found with callgrind on the
       benchmark's run: together, they take two of the 64 KB the kernel
       maps around a fault, not three. */
    *(
    .text._Z10appendPathRA261_cPKcm .text._Z10endProcessi .text._Z10fillBufferR8TextFile
    .text._Z10gameTurnOfPKci .text._Z10lockBesideR8RunLocks10LockedFileRK4Textb
    .text._Z10openWalkedRK10WalkedPathiRiR10FileStatus .text._Z10putDecimalPcl
    .text._Z10readNumberR8TextFile .text._Z10realOpenAtiPKcij .text._Z10realUserIdv
    .text._Z10runRankingv .text._Z10sameFileAsRK8RunState11RunFileKind
    .text._Z10stagedFileR11Transactioni .text._Z10stagedNameRK11Transactioni .text._Z10startAlarmv
    .text._Z10syncFolderiPKc .text._Z10textEqualsRK4TextPKc .text._Z10textEqualsRK4TextS1_
    .text._Z10writeBytesR8TextFilePKci .text._Z11beginOutputR11TransactionRK4TextbPKcPS2_
    .text._Z11copyReportsb .text._Z11lostRunLockv .text._Z11optionAskedRK11CommandLine11RunFileKind
    .text._Z11planHistoryRK8RunState .text._Z11putShowableR10ReportTextRK4Text
    .text._Z11putTextLineR10ReportTextRK5TableR4TextRK9LinePiece .text._Z11readHistoryR8RunState
    .text._Z11roomInPlaceR8TextFilei .text._Z11sortPlayers9RankOrderbPK12PlayerRecordPKhPhi
    .text._Z11stepAllowedjRK10FileStatusb .text._Z11stripBlanksRK4Text
    .text._Z11writeNumberR8TextFilel .text._Z11writingSiteRK8RunState .text._Z12appendNumberR4Textli
    .text._Z12consoleWritePKci .text._Z12finishOutputR11TransactioniRK4Text .text._Z12flushConsolev
    .text._Z12folderLengthPKc .text._Z12forgetHandleR8TextFile
    .text._Z12identifyFileR12FileIdentityRK4Textb .text._Z12identifyPathR12FileIdentityPKcb
    .text._Z12lockIdentityRK8RunLocks10LockedFile .text._Z12pairSequencehh
    .text._Z12readLineViewR8TextFileR4TextR8LineView .text._Z12realRenameAtiPKciS0_10RenameMode
    .text._Z12realStatusAtiPKcP10FileStatus .text._Z12realUnlinkAtiPKc .text._Z12startConsolev
    .text._Z12startProgramiPPc .text._Z12takeKeptWalkRA261_cR10WalkedPath .text._Z12trustedOwnerj
    .text._Z12writeLineEndR8TextFile .text._Z12writeLiteralR8TextFilePKc .text._Z13chooseRunUserjjj
    .text._Z13closeKeptFileR8KeptFile .text._Z13closeTextFileR8TextFile
    .text._Z13commitOutputsR11Transaction .text._Z13computeTotalsR6Roster .text._Z13consoleFailedv
    .text._Z13flushTextFileR8TextFile .text._Z13forgetEmpiresPK4TextiRS0_R6Roster
    .text._Z13keepEarlyWalkPKcS0_RK10WalkedPath .text._Z13nameEmptyPathRK4TextS1_
    .text._Z13noWordFollowsR8TextFile .text._Z13openTemporaryR11TransactioniRK10FileStatusj
    .text._Z13pathOfRunFileRK8RunState11RunFileKind .text._Z13putFramedLineR10ReportTextRK5Tableccc
    .text._Z13resetTextFileR8TextFile .text._Z13slotNamedFromRK9SlotNamesiPKci
    .text._Z13startPlatformiPPc .text._Z13startRunLocksR8RunLocks .text._Z13startRunStatev
    .text._Z13temporaryBitsbRK10FileStatusj .text._Z13workAsOwnerOfRK4TextRK10FileStatusS4_
    .text._Z13writeRankingsRK9StandingsRK10RankConfigRK6Roster
    .text._Z14beginRunOutputR8RunState11RunFileKindb .text._Z14closeKeptFilesv
    .text._Z14consoleLineEndv .text._Z14feedNumberWordR10NumberWordh
    .text._Z14fileOptionPathRK11CommandLine11RunFileKind .text._Z14keepReadHandleiiRK10FileStatus
    .text._Z14looksLikeUtf16R8TextFile .text._Z14nameUndoRecordR8RunState
    .text._Z14openForReadingR8TextFileRK4Text .text._Z14openForReadingR8TextFileRK4TextR10FileStatus
    .text._Z14readRankConfigRK4TextR10RankConfigR12FileIdentity
    .text._Z14stagedFolderOfR11TransactionR10WalkedPathPKcmb .text._Z14startKeptWalksv
    .text._Z14useReportFilesR11Transactionii .text._Z14walkPathToReadRA261_cR10WalkedPath
    .text._Z15beginStagedFileR11TransactionRK4Textb .text._Z15closeWalkedPathR10WalkedPath
    .text._Z15commandArgumenti .text._Z15createTemporaryibRA36_c
    .text._Z15feedFingerprintR11FingerprintPKhm .text._Z15initPlayerTableR11PlayerTable
    .text._Z15isTemporaryNamePKcb .text._Z15keepSiteUndoSetR11Transaction
    .text._Z15loadPlayerIndexRK4TextR6Roster .text._Z15numberWordValueRK10NumberWordRi
    .text._Z15parseNumberWordPKciRi .text._Z15putBackdropLineR10ReportTextRK5Table
    .text._Z15realRandomBytesPvm .text._Z15releaseRunLocksv .text._Z15reportTextMovesv
    .text._Z15savePlayerIndexRK4TextPS0_RK6RosterS1_R11Transaction
    .text._Z15startNumberWordR10NumberWord .text._Z15startReportTextR10ReportText
    .text._Z15turnAgainstLastRK6Roster .text._Z15writeReportTextR10ReportText
    .text._Z15writeUndoRecordR8TextFileRK4TextbPK13OldIndexBytesmiRK13HistoryChangeb
    .text._Z16closeReadHandlesv .text._Z16closeReportFilesRi
    .text._Z16collectArgumentsR11CommandLine .text._Z16consoleWriteTextRK4Text
    .text._Z16fillColorPalettev .text._Z16fingerprintValueRK11Fingerprint
    .text._Z16finishStagedFileR11Transactioni .text._Z16identifyRunFilesR8RunState
    .text._Z16loadedIndexBytesRPKcRx .text._Z16openFolderHandleiPKci
    .text._Z16openScoreListingRK4TextR6Roster .text._Z16parseFingerprintPKciRm
    .text._Z16readIndexTrailerR8TextFileR6Roster .text._Z16skipLeadingBytesR8TextFilePKc
    .text._Z16stagedFileNumberRK11TransactionRK4Text .text._Z16startFingerprintR11Fingerprint
    .text._Z16startTransactionR11Transactionb .text._Z16writeEmpireLinesR8TextFileRK4Textis
    .text._Z16writeFingerprintR8TextFilem .text._Z17commitStagedFilesR11Transaction
    .text._Z17consoleWriteTablePKci .text._Z17finishAllWarningsv .text._Z17forgetRandomNamesv
    .text._Z17mergeScoreListingRK13ListingHeaderRK4TextS4_R6Roster
    .text._Z17rankStandingsIntoRK6RosterR9Standings .text._Z17stagedFileFailureRK11Transactioni
    .text._Z17startFailureStatev .text._Z17writeIndexTrailerR8TextFileRK6RosterRK4Text
    .text._Z17writeRankingTableRK12TableVariantRK11TableSourcePKh .text._Z18abandonStagedFilesv
    .text._Z18beginPrivateOutputR11TransactionRK4TextbPKcPS2_i .text._Z18lastListingDiffersRK6Roster
    .text._Z18openKeptForReadingR8TextFileRK4TextR10FileStatusS5_
    .text._Z18openPublishedFilesR8RunState .text._Z18openedFileIdentityRK10FileStatus
    .text._Z18requireSiteAddressRK8RunState .text._Z18startOverlongPathsv
    .text._Z19consoleWriteLiteralPKc .text._Z19currentFolderStatusR10FileStatus
    .text._Z19finishWarningsAboutRK4Text .text._Z19forgetCurrentFolderv
    .text._Z19startNumberFailuresv .text._Z19writePublishedFilesR8RunState
    .text._Z20commandArgumentCountv .text._Z20quickenClockForTestsv
    .text._Z20restoreBeforeLastRunR6Roster .text._Z20startFileFingerprintR8TextFile
    .text._Z20titleRestFingerprintPKci .text._Z20writeUndoRecordOfRunR8RunStatemRK14WrittenHistory
    .text._Z21finishFileFingerprintR8TextFileRm .text._Z21requireHistoryForSiteRK8RunState
    .text._Z22beginPrivateStagedFileR11TransactionRK4Textbi .text._Z22holdTerminationSignalsb
    .text._Z22removeIfStaleTemporaryiPKcb .text._Z22removeStaleTemporariesib
    .text._Z22warnAboutCorrectedTurnRK8RunState .text._Z23catchTerminationSignalsPFvvE
    .text._Z23standardOutputWasClosedv .text._Z23warnAboutUnknownOptionsv
    .text._Z24closeCurrentFolderHandlev .text._Z24warnAboutReturnedEmpiresPK4TextiRS0_RK6Roster
    .text._Z26warnAboutEmpiresWithoutRowRK4TextRK6RosterPKb
    .text._Z27keepLastValuesOfSameListingR6Roster .text._Z6endRuni .text._Z6textOfPKc
    .text._Z6toPathRK4TextRA261_c .text._Z7keySlotR9SlotNamesi .text._Z7nameKeyPKci
    .text._Z7styleOfRK10RankConfig .text._Z8joinPathRA261_cPKcmS2_
    .text._Z8keepWalkPKcS0_RK10WalkedPath .text._Z8keySlotsR9SlotNamesRK11PlayerTable
    .text._Z8lockPathRK8RunLocks10LockedFile .text._Z8openSiteR8RunState .text._Z8optionOfPKc
    .text._Z8peekByteR8TextFile .text._Z8readLineR8TextFileR4Text
    .text._Z8sameFileRK12FileIdentityS1_ .text._Z8statusAtiPKciP10FileStatus
    .text._Z8walkPathRA261_cR10WalkedPath .text._Z9emptySlotR12PlayerRecord .text._Z9formatHexmiPc
    .text._Z9keepWalksv .text._Z9openToAllRK10FileStatus .text._Z9outputRow11RunFileKind
    .text._Z9slotNamedRK9SlotNamesPKci .text._Z9sortSlotsPKlPKhPhi .text._Z9writeSiteR8RunState
    .text._ZN12_GLOBAL__N_110warningsOfERK4Text
    .text._ZN12_GLOBAL__N_111putKeptLineER10ReportTexti.constprop.0
    .text._ZN12_GLOBAL__N_111syncFoldersERK11Transaction
    .text._ZN12_GLOBAL__N_111takeRunLockER8RunLocks10LockedFileRK4Textb.constprop.0
    .text._ZN12_GLOBAL__N_112findGameTurnEPKciRiS2_ .text._ZN12_GLOBAL__N_112realLockFileEi
    .text._ZN12_GLOBAL__N_113wordInColumnsERK8LineViewiiRb.constprop.0.isra.0
    .text._ZN12_GLOBAL__N_114nameEmptyPathsERK8RunState.constprop.0
    .text._ZN12_GLOBAL__N_114parseWholeWordEPKciRi .text._ZN12_GLOBAL__N_114realChangeModeEij
    .text._ZN12_GLOBAL__N_114realFileStatusEiP10FileStatus
    .text._ZN12_GLOBAL__N_114removeOldFilesER11Transaction
    .text._ZN12_GLOBAL__N_115openThroughWalkER8TextFileRK4TextR10FileStatusS6_b
    .text._ZN12_GLOBAL__N_115realConsoleKindEi .text._ZN12_GLOBAL__N_115realExitProcessEi
    .text._ZN12_GLOBAL__N_116appendValueGroupER4Textllli
    .text._ZN12_GLOBAL__N_117makeTemporaryNameERA36_cb
    .text._ZN12_GLOBAL__N_117writeHeldWarningsERNS_13InputWarningsE
    .text._ZN12_GLOBAL__N_118firstUnreplaceableER11Transaction
    .text._ZN12_GLOBAL__N_118realFolderWritableEPKc .text._ZN12_GLOBAL__N_119realMonotonicMillisEv
    .text._ZN12_GLOBAL__N_119realNextFolderEntryEiP9EntryKind
    .text._ZN12_GLOBAL__N_120realEnvironmentValueEPKc
    .text._ZN12_GLOBAL__N_124realGuardStandardStreamsEv
    .text._ZN12_GLOBAL__N_15begunERK11TransactioniRK4TextPKc
    .text._ZN12_GLOBAL__N_17keepOneEPKcS1_RK10WalkedPathb
    .text._ZN12_GLOBAL__N_17startAtERNS_4WalkEb
    .text._ZN12_GLOBAL__N_18keepLineER10ReportTexti.constprop.0
    .text._ZN12_GLOBAL__N_18realReadEiPvm .text._ZN12_GLOBAL__N_18realSyncEi
    .text._ZN12_GLOBAL__N_18walkKeptERA261_cR10WalkedPathb.part.0
    .text._ZN12_GLOBAL__N_19beginFileER11TransactionRK4Textbbj .text._ZN12_GLOBAL__N_19realCloseEi
    .text._ZN12_GLOBAL__N_19realWriteEiPKvm)
    *(EXCLUDE_FILE(*libstelvix_core.a:chart_*.o *libstelvix_core.a:empire_status.cpp.o *libstelvix_core.a:form_line.cpp.o *libstelvix_core.a:history_*.o *libstelvix_core.a:turn_archive.cpp.o *libstelvix_core.a:written_history.cpp.o *libstelvix_core.a:chat_post.cpp.o *libstelvix_core.a:json_document.cpp.o *libstelvix_core.a:news_markup.cpp.o *libstelvix_core.a:page_*.o *libstelvix_core.a:post_draft.cpp.o *libstelvix_core.a:site_links.cpp.o *libstelvix_core.a:turn_news.cpp.o *libstelvix_core.a:turn_summary.cpp.o *libstelvix_core.a:web_page.cpp.o *libstelvix_core.a:classic_view.cpp.o *libstelvix_core.a:empire_page.cpp.o *libstelvix_core.a:site_feeds.cpp.o *libstelvix_core.a:site_pages.cpp.o *libstelvix_core.a:turn_times.cpp.o *libstelvix_core.a:turns_page.cpp.o *libstelvix_core.a:published_text.cpp.o *libstelvix_core.a:help.cpp.o *libstelvix_core.a:site_copy.cpp.o *libstelvix_core.a:staged_site.cpp.o) .text)
    *(EXCLUDE_FILE(*libstelvix_core.a:chart_*.o *libstelvix_core.a:empire_status.cpp.o *libstelvix_core.a:form_line.cpp.o *libstelvix_core.a:history_*.o *libstelvix_core.a:turn_archive.cpp.o *libstelvix_core.a:written_history.cpp.o *libstelvix_core.a:chat_post.cpp.o *libstelvix_core.a:json_document.cpp.o *libstelvix_core.a:news_markup.cpp.o *libstelvix_core.a:page_*.o *libstelvix_core.a:post_draft.cpp.o *libstelvix_core.a:site_links.cpp.o *libstelvix_core.a:turn_news.cpp.o *libstelvix_core.a:turn_summary.cpp.o *libstelvix_core.a:web_page.cpp.o *libstelvix_core.a:classic_view.cpp.o *libstelvix_core.a:empire_page.cpp.o *libstelvix_core.a:site_feeds.cpp.o *libstelvix_core.a:site_pages.cpp.o *libstelvix_core.a:turn_times.cpp.o *libstelvix_core.a:turns_page.cpp.o *libstelvix_core.a:published_text.cpp.o *libstelvix_core.a:help.cpp.o *libstelvix_core.a:site_copy.cpp.o *libstelvix_core.a:staged_site.cpp.o) .text._Z*)
  }
}
INSERT BEFORE .text;

/* The small static state a plain run touches (the objects the handlers
   read, the resets at the start, the counts beside their tables, the
   colours) lies together at the start of the zero-filled storage, from
   the page the initialised data ends in: scattered among the big tables,
   each took a page of its own. A table's head, all a plain run touches
   of it (a count, the kept walks' first 1.6 KB), shares a page with the
   small state; the reports' copy for the site, 192 KB, comes last. Each
   -fdata-sections name below is matched in every file that defines it. */
SECTIONS
{
  .bss.run (NOLOAD) :
  {
    *(.bss._ZN12_GLOBAL__N_110emptyPathsE)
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
    *(.bss._ZN12_GLOBAL__N_112warnedInputsE)
    *(.bss._ZN12_GLOBAL__N_15pairsE)
    *report_writer.cpp.o(.bss._ZN12_GLOBAL__N_14copyE)
  }
}
INSERT BEFORE .bss;
