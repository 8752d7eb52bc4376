#!/usr/bin/env bash
# Runs the end-to-end scenarios that take the README's pictures and copies
# their screenshots to docs/screenshots/. Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KESTROVA_BUILD_DIR:-build}
. scripts/env.sh
ART="$BUILD_DIR/tests/e2e/artifacts"
(cd "$BUILD_DIR" && ctest --output-on-failure -R 'FirstStart|ListFiltering.Rewritten|ArticleFiltering.Denied|DenyList.A[LP]|Browsing.AFavorite')

copy() { # scenario folder, screenshot, name in docs/screenshots
  local from="$ART/$1/$2.png"
  [ -f "$from" ] || { echo "e2e-screenshots: missing $from" >&2; exit 1; }
  install -D -m 644 "$from" "docs/screenshots/$3.png"
}
copy FirstStart.BlueLookOneTabOnThePortalAndTheLookWritten first-start main-window
copy ListFiltering.RewrittenListGreysDeniedTitlesWhiteWithWholeWhiteAndReloadRewritesAgain list-denied-grey board-list-rewritten
copy ArticleFiltering.DeniedCommentsAndAReplyQuotingThemAreGrey comments-denied comments-greyed
copy DenyList.AListPostedInAnArticleIsImportedThroughTheAlertAndKeptAcrossARestart deny-list-alert deny-list-alert
copy DenyList.AProfilePageOfADeniedAuthorFillsItsRowAndTheProfileFile profile-row deny-list-dialog
copy Browsing.AFavoriteOpensInTheCurrentTab favorites-menu favorites-menu
ls -l docs/screenshots
