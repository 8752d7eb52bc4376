// The offer to watch a broadcast that an article links to.
#include <QPointer>
#include <QWidget>

#include "platform/ui/prompt.h"
#include "side_windows/broadcast_offer.h"
#include "side_windows/dlg_movie.h"

namespace kestrova {

void OfferBroadcast(QWidget *view, const QString &playerUrl)
{
    QPointer<QWidget> guard(view);
    const PromptResult answer =
        MessageBox(view, QStringLiteral("아프리카 방송정보가 있습니다. 아프리카 방송을 보시겠습니까?"),
                   QStringLiteral("방송보기"), PromptButtons::YesNo);
    // The tab may have closed while the question was open.
    if (answer != PromptResult::Yes || !guard)
        return;
    auto *movie = new CDlgMovie(view);
    movie->SetURL(playerUrl);
    movie->Create();
    movie->show();
}

} // namespace kestrova
