// The reader's author tags on the page: one script call in the document
// script's isolated world, which finds the profile links itself.
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "dom_script_protocol.h"
#include "html_view.h"

namespace kestrova::web {

void HtmlView::ShowAuthorTags(const QString &forumBaseUrl, const std::vector<PageTag> &tags)
{
    engineView()->page()->runJavaScript(TagsCall(forumBaseUrl, tags), QWebEngineScript::ApplicationWorld);
}

} // namespace kestrova::web
