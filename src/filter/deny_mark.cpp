#include "filter/deny_mark.h"

namespace kestrova::filter {

QString DenyMarkAttributes(bool wholeWhite)
{
    return wholeWhite ? QStringLiteral("COLOR=#FFFFFF STYLE=\"background-color:white\"")
                      : QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\"");
}

QString TurnBackAngleEntities(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    result.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return result;
}

MarkupWalk::MarkupWalk(web::HtmlDocument &document)
    : m_document(document),
      m_start(document.CreateMarkupPointer(web::Gravity::Right)),
      m_end(document.CreateMarkupPointer(web::Gravity::Left))
{
    m_document.MoveToContentStart(m_start);
    m_document.MoveToContentEnd(m_end);
}

bool MarkupWalk::Find(const QString &text)
{
    const qsizetype from = m_start.position();
    if (!m_document.FindText(text, m_start, m_end))
        return false;
    // A match must lie ahead and be non-empty; otherwise the walk could stand still.
    return m_start.position() >= from && m_end.position() > m_start.position();
}

void MarkupWalk::MarkFound(const QString &attributes)
{
    m_document.InsertFontElement(attributes, m_start, m_end);
    SkipFound();
}

void MarkupWalk::SkipFound()
{
    m_start.MoveToPointer(m_end);
}

} // namespace kestrova::filter
