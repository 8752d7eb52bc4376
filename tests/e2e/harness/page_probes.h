#pragma once
// JavaScript the tests evaluate in a page (DevTools Runtime.evaluate) to read
// what the reader sees: every list title or comment with the colour its text
// is drawn in and the background behind it.
#include <QString>

namespace kestrova::e2e {

// Helpers: the element that draws an element's first visible text, and the
// first non-transparent background behind an element (the canvas is white).
inline const QString kProbeHelpers = QStringLiteral(R"JS(
const kTextHolder = (el) => {
  const walk = el.ownerDocument.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  for (let n = walk.nextNode(); n; n = walk.nextNode())
    if (n.nodeValue.trim()) return n.parentElement;
  return el;
};
const kBackground = (el) => {
  for (let e = el; e; e = e.parentElement) {
    const c = getComputedStyle(e).backgroundColor;
    if (c && c !== 'rgba(0, 0, 0, 0)' && c !== 'transparent') return c;
  }
  return 'rgb(255, 255, 255)';
};
)JS");

// The titles of the board list on the page: [{id, text, color, background, x, y}].
inline QString ListTitlesProbe()
{
    return QStringLiteral("(() => {") + kProbeHelpers + QStringLiteral(R"JS(
  return Array.from(document.querySelectorAll('ul.article_list a[href*="read?bbsId"]')).map(a => {
    const holder = kTextHolder(a);
    const r = a.getBoundingClientRect();
    return {id: Number((a.getAttribute('href').match(/articleId=(\d+)/) || [0, 0])[1]),
            text: a.textContent, color: getComputedStyle(holder).color, background: kBackground(holder),
            x: r.left + Math.min(r.width / 2, 20), y: r.top + r.height / 2};
  });
})())JS");
}

// The comments in the article's comment frame: per comment its text (the date
// left out) and its text pieces with their colours: [{text, pieces: [{text, color, background}]}].
inline QString CommentsProbe()
{
    return QStringLiteral("(() => {") + kProbeHelpers + QStringLiteral(R"JS(
  const frame = document.querySelector('iframe.comment_frame');
  const doc = frame && frame.contentDocument;
  if (!doc || doc.readyState !== 'complete') return null;
  return Array.from(doc.querySelectorAll('dd.Cmt_body')).map(dd => {
    const pieces = [];
    const walk = doc.createTreeWalker(dd, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      if (n.parentElement.closest('span.cmt_date') || !n.nodeValue.length) continue;
      const holder = n.parentElement;
      pieces.push({text: n.nodeValue, color: getComputedStyle(holder).color, background: kBackground(holder)});
    }
    return {text: pieces.map(p => p.text).join(''), pieces};
  });
})())JS");
}

// True when the page shown is the program's rewrite of a board list: the
// rewrite makes the list's article links absolute, the forum writes them
// relative ("read?bbsId=..."). The rewrite stands at the list's own address.
inline QString RewrittenListProbe()
{
    return QStringLiteral(R"JS((() => {
  const links = Array.from(document.querySelectorAll('ul.article_list a[href*="read?bbsId"]'));
  return document.readyState === 'complete' && !location.href.startsWith('file:') && links.length > 0
      && links.every(a => /^https?:\/\/[^\/]+\/gaia\/do\/debate\/read\?bbsId=/.test(a.getAttribute('href')));
})())JS");
}

// True when the page shows the forum's own list as the forum wrote it.
inline QString ForumWrittenListProbe()
{
    return QStringLiteral(R"JS((() => {
  const links = Array.from(document.querySelectorAll('ul.article_list a[href*="read?bbsId"]'));
  return document.readyState === 'complete' && links.length > 0
      && links.every(a => a.getAttribute('href').startsWith('read?bbsId='));
})())JS");
}

// The colours the deny mark gives text.
inline const QString kGrey = QStringLiteral("rgb(223, 223, 223)");
inline const QString kWhite = QStringLiteral("rgb(255, 255, 255)");

} // namespace kestrova::e2e
