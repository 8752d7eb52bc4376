#pragma once
// The forum's pages, served on tolva.localhost and bbs.tolva.localhost.
#include "page_request.h"

namespace tolva {

class PostEdits;
class SessionStore;

// Answers a request to one of the forum's hosts: the front page, list,
// article, comment-list, best-article, profile, write, modify and login
// pages. Articles show the bodies their writers have edited (`edits`).
PageResponse ForumPage(const PageRequest &request, SessionStore &sessions, PostEdits &edits);

// The notice that stands before the author's link on the long-preamble
// article; longer than the program's background fetch reads.
const std::string &LongNotice();

} // namespace tolva
