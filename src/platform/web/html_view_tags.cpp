// The reader's author tags on the page: one script call in the document
// script's isolated world, which finds the profile links itself, sent right
// behind the marks of the same turn.
#include "document_script.h"
#include "dom_script_protocol.h"
#include "html_view.h"

namespace kestrova::web {

void HtmlView::ShowAuthorTags(const QString &forumBaseUrl, const std::vector<PageTag> &tags)
{
    ShowAuthorTags(TagsCall(forumBaseUrl, tags));
}

void HtmlView::ShowAuthorTags(const QString &tagsCall)
{
    documentScript()->sendAfterInsertions(tagsCall);
}

} // namespace kestrova::web
