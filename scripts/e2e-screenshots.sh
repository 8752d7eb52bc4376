#!/usr/bin/env bash
# Runs the end-to-end scenarios that take the README's pictures and copies
# their screenshots to docs/screenshots/. Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KESTROVA_BUILD_DIR:-build}
. scripts/env.sh
ART="$BUILD_DIR/tests/e2e/artifacts"
(cd "$BUILD_DIR" && ctest --output-on-failure -R 'E2eFirstStart|E2eListFiltering.Rewritten|E2eArticleFiltering.Denied|E2eDenyList.A[LP]|E2eDenyListExtras|E2eBrowsing.AFavorite|E2eWordsTags')

copy() { # scenario folder, screenshot, name in docs/screenshots
  local from="$ART/$1/$2.png"
  [ -f "$from" ] || { echo "e2e-screenshots: missing $from" >&2; exit 1; }
  install -D -m 644 "$from" "docs/screenshots/$3.png"
}
copy E2eFirstStart.BlueLookOneTabOnThePortalAndTheLookWritten first-start main-window
copy E2eListFiltering.RewrittenListGreysDeniedTitlesWhiteWithWholeWhiteAndReloadRewritesAgain list-denied-grey board-list-rewritten
copy E2eArticleFiltering.DeniedCommentsAndAReplyQuotingThemAreGrey comments-denied comments-greyed
copy E2eDenyList.AListPostedInAnArticleIsImportedThroughTheAlertAndKeptAcrossARestart deny-list-alert deny-list-alert
copy E2eDenyList.AProfilePageOfADeniedAuthorFillsItsRowAndTheProfileFile profile-row deny-list-dialog
copy E2eBrowsing.AFavoriteOpensInTheCurrentTab favorites-menu favorites-menu
copy E2eDenyListExtras.AnImportShowsItsPreviewAndIsUndoneAfterARestart import-preview deny-list-import-preview
copy E2eDenyListExtras.NotesAndExpiriesShowInTheDialogAndExpiredCodesLeave notes-expiry deny-list-notes-expiry
copy E2eDenyListExtras.TheStatusBarCountsTheDeniedTitlesAndCommentsOfThePage status-count deny-count-status-bar
copy E2eDenyListExtras.TheListGoesToAFileWithNotesAndComesBackFromIt file-import-preview deny-list-file-import
copy E2eDenyListExtras.AFollowedListAddsItsCodesAndLeavingItTakesThemOut followed-list deny-list-followed
copy E2eWordsTags.AWordChosenFromTheSelectionGreysListTitlesAndComments word-grey-comments word-filter-comments-grey
copy E2eWordsTags.AWordChosenFromTheSelectionGreysListTitlesAndComments word-grey-list word-filter-list-grey
copy E2eWordsTags.AWordChosenFromTheSelectionGreysListTitlesAndComments word-dialog word-filter-dialog
copy E2eWordsTags.APhraseAddedInTheWindowFoldsCommentsUntilTheReaderClicksShow word-fold word-filter-fold
copy E2eWordsTags.APhraseAddedInTheWindowFoldsCommentsUntilTheReaderClicksShow words-window words-tags-window
copy E2eWordsTags.APhraseAddedInTheWindowFoldsCommentsUntilTheReaderClicksShow tags-window words-tags-window-tags
copy E2eWordsTags.AnAuthorTaggedFromThePagesMenuWearsTheLabelOnTheArticleAndTheList tag-article author-tag-article
copy E2eWordsTags.AnAuthorTaggedFromThePagesMenuWearsTheLabelOnTheArticleAndTheList tag-list author-tag-list
ls -l docs/screenshots
