// The document script of the rendering layer. It runs in the isolated world of
// every top-level document (QWebEngineScript::ApplicationWorld): it shares the
// DOM with the page but none of its JavaScript globals or prototypes, so the
// page can neither see it nor change how it works. qwebchannel.js is loaded
// into the same world just before it.
//
// It offers the program these things:
//   kestrovaDom.snapshotText(keep)  the serialisation and the text model of the
//                               document and its same-origin frames, as JSON text
//   kestrovaDom.mark(command)   wraps a text range of a snapshot in a FONT element,
//                               or folds the element holding it behind a warning
//   kestrovaDom.tags(command)   the reader's labels beside the names of tagged authors
//   kestrovaDom.writePage(text, token)  writes a page the program made into this
//                               (empty) document, as its parser would have read it
//   frame completion reports    an embedded frame that finishes loading after
//                               the page has completed is reported over the
//                               web channel ("kestrovaBridge.frameLoaded")
//   the completion snapshot     the snapshot the program takes when the page
//                               completes, sent ahead the moment it does
//                               ("kestrovaBridge.documentLoaded")
// Only events the engine dispatched count (Event.isTrusted): a page's scripts
// can dispatch load and pageshow events of their own, which reach this world's
// listeners too.
(function () {
  'use strict';
  if (window !== window.top || typeof window.kestrovaDom === 'object')
    return;

  // --- identity --------------------------------------------------------------
  function randomToken() {
    const bytes = new Uint8Array(12);
    crypto.getRandomValues(bytes);
    let s = '';
    for (const b of bytes)
      s += (b + 256).toString(16).slice(1);
    return s;
  }
  // One per document: a new document runs a new copy; a page written into
  // this one gets the token the program gave it.
  let docToken = randomToken();
  let snapshotCount = 0;
  // Snapshots that can still receive insertions: token -> Map(path -> entry).
  // A few are kept so that insertions already sent for the previous snapshot
  // of the same document still land after a newer snapshot was taken.
  const KEEP_SNAPSHOTS = 4;
  const snapshots = new Map();
  const MAX_FRAME_DEPTH = 8;
  // A snapshot longer than this is not handed over; the program gets an empty,
  // bodiless one instead (and its own reader refuses longer texts as well).
  const MAX_SNAPSHOT_CHARS = 64 * 1024 * 1024;

  // --- serialisation and text model -------------------------------------------
  // The HTML is the engine's own serialisation of the root element (fast,
  // native); the program rewrites it into the old control's form. What the
  // program cannot know - the absolute address of every href and src value -
  // is resolved here, by the document itself.
  //
  // Elements whose text is not part of the rendered text.
  const NOT_RENDERED = new Set(['script', 'style', 'noscript', 'template', 'textarea', 'title',
    'noembed', 'noframes', 'iframe', 'head']);
  // Elements whose own href/src property is the resolved address (cheaper than
  // parsing it again); other elements are resolved against the document's base.
  const HREF_PROPERTY = new Set(['a', 'area', 'link']);
  const SRC_PROPERTY = new Set(['img', 'iframe', 'frame', 'script', 'embed', 'source', 'input', 'track',
    'audio', 'video']);

  function absoluteUrl(value, base) {
    const v = value.trim();
    if (!v)
      return value;
    try {
      return new URL(v, base).href;
    } catch (e) {
      return value;
    }
  }

  function resolvedValue(el, name, value, base) {
    if (!value.trim())
      return value;
    const local = el.localName;
    if ((name === 'href' && HREF_PROPERTY.has(local)) || (name === 'src' && SRC_PROPERTY.has(local))) {
      const resolved = el[name];
      if (typeof resolved === 'string' && resolved)
        return resolved;
    }
    return absoluteUrl(value, base);
  }

  // [value as written, absolute address] for every href/src value of the
  // document (template contents included), each value once.
  function collectUrls(doc) {
    const urls = new Map();
    const base = doc.baseURI;
    const scan = function (scope, useProperties) {
      for (const el of scope.querySelectorAll('[href],[src]')) {
        for (const name of ['href', 'src']) {
          const value = el.getAttribute(name);
          if (value !== null && !urls.has(value))
            urls.set(value, useProperties ? resolvedValue(el, name, value, base) : absoluteUrl(value, base));
        }
      }
    };
    scan(doc, true);
    for (const t of doc.querySelectorAll('template'))
      scan(t.content, false);
    return Array.from(urls);
  }

  // The root's start tag in the engine's own form (the rest of the document
  // comes from innerHTML).
  function startTag(el) {
    let s = '<' + el.localName;
    for (const a of el.attributes)
      s += ' ' + a.name + '="' + a.value.replace(/&/g, '&amp;').replace(/"/g, '&quot;')
        .replace(/\u00a0/g, '&nbsp;') + '"';
    return s + '>';
  }

  // The text nodes of the body in document order, without the text of
  // elements that are not rendered. Iterative: deep documents cannot overflow
  // the stack.
  function collectTexts(body, nodes, texts) {
    let node = body.firstChild;
    while (node) {
      if (node.nodeType === 3) {
        const data = node.data;
        if (data.length) {
          texts.push(data);
          if (nodes)
            nodes.push(node);
        }
      } else if (node.nodeType === 1 && node.firstChild && !NOT_RENDERED.has(node.localName)) {
        node = node.firstChild;
        continue;
      }
      while (node !== body && !node.nextSibling)
        node = node.parentNode;
      node = node === body ? null : node.nextSibling;
    }
  }

  function frameElements(doc) {
    try {
      return Array.from(doc.querySelectorAll('iframe,frame'));
    } catch (e) {
      return [];
    }
  }

  function frameDocument(el) {
    try {
      return el.contentDocument || null;
    } catch (e) {
      return null;
    }
  }

  function frameSource(el) {
    const src = el.getAttribute('src');
    return src ? absoluteUrl(src, el.ownerDocument.baseURI) : 'about:blank';
  }

  function snapshotDocument(doc, path, entries, depth) {
    const result = {
      url: String(doc.URL), title: String(doc.title || ''), accessible: true, hasBody: false,
      rootOpen: '', inner: '', rootClose: '', urls: [], texts: [], frames: [],
    };
    const body = doc.body;
    if (body) {
      const root = body.parentElement || body;
      const nodes = entries ? [] : null;
      result.hasBody = true;
      result.rootOpen = startTag(root);
      result.inner = root.innerHTML;
      result.rootClose = '</' + root.localName + '>';
      result.urls = collectUrls(doc);
      collectTexts(body, nodes, result.texts);
      armWarnings(doc);
      if (entries)
        entries.set(path, {doc: doc, nodes: nodes, lengths: result.texts.map(t => t.length)});
    }
    frameElements(doc).forEach(function (el, i) {
      const sub = frameDocument(el);
      if (sub && depth < MAX_FRAME_DEPTH)
        result.frames.push(snapshotDocument(sub, path + '/' + i, entries, depth + 1));
      else
        result.frames.push({url: frameSource(el), accessible: false});
    });
    return result;
  }

  function snapshot(keep) {
    watchFrames(document, 0);
    const entries = keep ? new Map() : null;
    const token = docToken + '.' + (++snapshotCount);
    let doc;
    try {
      doc = snapshotDocument(document, '', entries, 0);
    } catch (e) {
      doc = {url: String(document.URL), title: '', accessible: true, hasBody: false, frames: []};
    }
    if (keep) {
      snapshots.set(token, entries);
      while (snapshots.size > KEEP_SNAPSHOTS)
        snapshots.delete(snapshots.keys().next().value);
    }
    return {docToken: docToken, token: keep ? token : '', doc: doc, ready: String(document.readyState)};
  }

  function refusedSnapshot() {
    return {docToken: docToken, token: '', refused: true, ready: String(document.readyState),
      doc: {url: String(document.URL), title: String(document.title || ''), accessible: true, hasBody: false,
        frames: []}};
  }

  function snapshotText(keep) {
    let s = null;
    let text = null;
    try {
      s = snapshot(keep);
      text = JSON.stringify(s);
    } catch (e) {
      text = null;
    }
    if (text === null || text.length > MAX_SNAPSHOT_CHARS) {
      if (s && s.token)
        snapshots.delete(s.token);
      text = JSON.stringify(refusedSnapshot());
    }
    return text;
  }

  // --- FONT insertion --------------------------------------------------------
  // Wrapping splits text nodes. A snapshot refers to the text nodes it saw; each
  // such node keeps the list of pieces it has been split into (node, offset of
  // the piece in the original text), so later ranges of the same snapshot, or
  // of an older one, still find their text.
  const piecesOf = new WeakMap();    // snapshot text node -> [{node, start}]
  const listsHolding = new WeakMap(); // any text node -> Set of piece lists it is in

  function piecesFor(node) {
    let list = piecesOf.get(node);
    if (!list) {
      list = [{node: node, start: 0}];
      piecesOf.set(node, list);
      holdingSet(node).add(list);
    }
    return list;
  }

  function holdingSet(node) {
    let set = listsHolding.get(node);
    if (!set) {
      set = new Set();
      listsHolding.set(node, set);
    }
    return set;
  }

  // Splits `node` at `offset` and records the new piece in every list holding it.
  function split(node, offset) {
    const tail = node.splitText(offset);
    const set = holdingSet(node);
    for (const list of set) {
      const i = list.findIndex(p => p.node === node);
      if (i < 0)
        continue;
      list.splice(i + 1, 0, {node: tail, start: list[i].start + offset});
      holdingSet(tail).add(list);
    }
    return tail;
  }

  const TABLE_PARTS = new Set(['table', 'tbody', 'thead', 'tfoot', 'tr', 'colgroup', 'select',
    'optgroup', 'datalist', 'frameset']);

  function wrap(doc, node, from, to, attributes) {
    const parent = node.parentNode;
    if (!parent || !node.isConnected || from >= to || to > node.data.length)
      return;
    // Blank text between table parts is not rendered; a FONT there would be.
    if (TABLE_PARTS.has(parent.localName) && !/\S/.test(node.data.slice(from, to)))
      return;
    let target = node;
    if (to < node.data.length)
      split(node, to);
    if (from > 0)
      target = split(node, from);
    const font = doc.createElement('font');
    for (const [name, value] of attributes) {
      try {
        font.setAttribute(name, value);
      } catch (e) {
        // not a valid attribute name: left out
      }
    }
    parent.insertBefore(font, target);
    font.appendChild(target);
  }

  // Wraps [from, to) of snapshot text node `node` (offsets in its text as the
  // snapshot saw it).
  function wrapOriginal(doc, node, from, to, attributes) {
    const targets = [];
    for (const piece of piecesFor(node)) {
      const length = piece.node.data.length;
      const lo = Math.max(from, piece.start);
      const hi = Math.min(to, piece.start + length);
      if (lo < hi)
        targets.push([piece.node, lo - piece.start, hi - piece.start]);
    }
    for (const [n, lo, hi] of targets)
      wrap(doc, n, lo, hi, attributes);
  }

  function mark(command) {
    const entries = snapshots.get(command.token);
    if (!entries)
      return false; // another document's snapshot, or one long superseded
    const path = command.path.map(i => '/' + i).join('');
    const entry = entries.get(path);
    if (!entry || !entry.doc.defaultView)
      return false; // the frame has since loaded another document
    const first = command.startNode, last = command.endNode;
    if (!(first >= 0 && first <= last && last < entry.nodes.length))
      return false;
    if (Array.isArray(command.fold) && command.fold.length === 3)
      return fold(entry, command, command.fold);
    for (let i = first; i <= last; ++i) {
      const from = i === first ? command.startOffset : 0;
      const to = i === last ? command.endOffset : entry.lengths[i];
      wrapOriginal(entry.doc, entry.nodes[i], from, to, command.attributes);
    }
    return true;
  }

  // --- folding -----------------------------------------------------------------
  // A folded element is hidden and a one-line warning stands right before it;
  // a click on the warning (one the engine dispatched, so no page script can
  // fake it) shows the element again and takes the warning away. The list
  // rewrite writes the same warning and hidden link into its page; they are
  // armed when the page is snapshotted. The text stays, so snapshots still
  // find their ranges.
  const WARNING_ATTRIBUTE = 'data-kestrova-fold';
  const FOLDED_ATTRIBUTE = 'data-kestrova-folded';
  const armed = new WeakSet();

  function armWarning(warning) {
    if (armed.has(warning))
      return;
    armed.add(warning);
    warning.addEventListener('click', function (event) {
      if (!event.isTrusted)
        return;
      event.preventDefault();
      event.stopPropagation();
      const target = warning.nextElementSibling;
      if (target && target.hasAttribute(FOLDED_ATTRIBUTE)) {
        target.removeAttribute(FOLDED_ATTRIBUTE);
        target.style.removeProperty('display');
      }
      warning.remove();
    }, true);
  }

  function armWarnings(doc) {
    for (const warning of doc.querySelectorAll('span[' + WARNING_ATTRIBUTE + ']'))
      armWarning(warning);
  }

  // The live text node holding offset `at` of snapshot text node `node`.
  function liveNodeAt(node, at) {
    const pieces = piecesFor(node);
    for (let i = pieces.length - 1; i >= 0; --i)
      if (pieces[i].start <= at)
        return pieces[i].node;
    return node;
  }

  // The element to fold for the range: the nearest element holding it whole,
  // and further out as long as the text around is only blanks (a title
  // link's span, a body's paragraph in its body element).
  function itemElement(doc, from, to) {
    const range = doc.createRange();
    range.setStart(from, 0);
    range.setEnd(to, 0);
    let el = range.commonAncestorContainer;
    if (el.nodeType !== 1)
      el = el.parentElement;
    while (el && el.parentElement && el.parentElement !== doc.body &&
           el.parentElement.textContent.trim() === el.textContent.trim())
      el = el.parentElement;
    return el && el !== doc.body && el !== doc.documentElement ? el : null;
  }

  function fold(entry, command, warningParts) {
    const doc = entry.doc;
    const from = liveNodeAt(entry.nodes[command.startNode], command.startOffset);
    const to = liveNodeAt(entry.nodes[command.endNode], Math.max(0, command.endOffset - 1));
    if (!from.isConnected || !to.isConnected)
      return false;
    const el = itemElement(doc, from, to);
    if (!el || !el.parentNode)
      return false;
    if (el.hasAttribute(FOLDED_ATTRIBUTE))
      return true;
    const warning = doc.createElement('span');
    warning.setAttribute(WARNING_ATTRIBUTE, '1');
    // The program's warning, as text: [the words, the link's text, the style].
    const [text, showText, style] = warningParts.map(String);
    warning.setAttribute('style', style);
    warning.appendChild(doc.createTextNode(text));
    const show = doc.createElement('u');
    show.textContent = showText;
    warning.appendChild(show);
    el.parentNode.insertBefore(warning, el);
    el.setAttribute(FOLDED_ATTRIBUTE, '1');
    el.style.setProperty('display', 'none', 'important');
    armWarning(warning);
    return true;
  }

  // --- author tags ---------------------------------------------------------------
  // command = {base: the forum's address, tags: {code: [label, colour]}}. Every
  // link to a tagged author's profile on the forum gets the label right after
  // it; on a tagged author's profile page, so does the profile's name. A label
  // already there is kept when it is right, changed or taken away when not.
  const TAG_ATTRIBUTE = 'data-kestrova-tag';
  const TAG_COLOUR_ATTRIBUTE = 'data-kestrova-tag-colour';
  const COLOUR = /^#[0-9A-Fa-f]{6}$/;

  function tagLabel(doc, code, tag) {
    const span = doc.createElement('span');
    span.setAttribute(TAG_ATTRIBUTE, code);
    const colour = tag[1];
    span.setAttribute(TAG_COLOUR_ATTRIBUTE, colour);
    const r = parseInt(colour.slice(1, 3), 16), g = parseInt(colour.slice(3, 5), 16),
      b = parseInt(colour.slice(5, 7), 16);
    const ink = r * 299 + g * 587 + b * 114 > 150000 ? '#000000' : '#FFFFFF';
    span.setAttribute('style', 'display:inline-block;margin-left:3px;padding:0 3px;border-radius:3px;' +
      'font-size:11px;line-height:1.4;font-weight:normal;background-color:' + colour + ';color:' + ink);
    span.textContent = tag[0];
    return span;
  }

  // One label made per code and document (its style read once), cloned
  // for each link.
  let madeLabels = new Map();
  function labelFor(doc, code, tag) {
    const key = code;
    let made = madeLabels.get(key);
    if (!made || made.ownerDocument !== doc) {
      made = tagLabel(doc, code, tag);
      madeLabels.set(key, made);
    }
    return made.cloneNode(true);
  }

  // Puts the label (or none) right after `el`.
  function placeTag(doc, el, code, tag) {
    const next = el.nextSibling;
    const old = next && next.nodeType === 1 && next.hasAttribute(TAG_ATTRIBUTE) ? next : null;
    if (!tag) {
      if (old)
        old.remove();
      return;
    }
    if (old && old.getAttribute(TAG_ATTRIBUTE) === code && old.textContent === tag[0] &&
        old.getAttribute(TAG_COLOUR_ATTRIBUTE) === tag[1])
      return;
    const label = labelFor(doc, code, tag);
    if (old)
      old.replaceWith(label);
    else
      el.after(label);
  }

  function profileCode(href, origin) {
    try {
      const url = new URL(href);
      if (url.origin !== origin || url.pathname !== '/profile/list')
        return null;
      return url.searchParams.get('key');
    } catch (e) {
      return null;
    }
  }

  function profileNameElement(doc) {
    const walker = doc.createTreeWalker(doc.documentElement, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!n.data.includes('프로필'))
        continue;
      for (const em of doc.querySelectorAll('em'))
        if (n.compareDocumentPosition(em) & Node.DOCUMENT_POSITION_FOLLOWING)
          return em;
      return null;
    }
    return null;
  }

  function tagDocument(doc, origin, tags, depth) {
    for (const link of doc.querySelectorAll('a[href*="profile/list"]')) {
      const code = profileCode(link.href, origin);
      if (code !== null)
        placeTag(doc, link, code, tags.get(code));
    }
    // A profile page: its name is where the program reads it (ReadProfileName):
    // the first EM behind the first "프로필" of the page, wherever that stands.
    const own = profileCode(String(doc.URL), origin);
    if (own !== null) {
      const name = profileNameElement(doc);
      if (name)
        placeTag(doc, name, own, tags.get(own));
    }
    if (depth < MAX_FRAME_DEPTH)
      for (const el of frameElements(doc)) {
        const sub = frameDocument(el);
        if (sub && sub.body)
          tagDocument(sub, origin, tags, depth + 1);
      }
  }

  function tags(command) {
    let origin;
    try {
      origin = new URL(command.base).origin;
    } catch (e) {
      return false;
    }
    const map = new Map();
    for (const [code, tag] of Object.entries(command.tags || {}))
      if (Array.isArray(tag) && typeof tag[0] === 'string' && typeof tag[1] === 'string' && COLOUR.test(tag[1]))
        map.set(code, [tag[0], tag[1]]);
    madeLabels = new Map();
    tagDocument(document, origin, map, 0);
    madeLabels = new Map();
    return true;
  }

  // --- frames completing after the page ---------------------------------------
  let bridge = null;
  let connecting = false;
  const pending = [];

  function report(url) {
    if (bridge)
      bridge.frameLoaded(docToken, url);
    else
      pending.push(url);
  }

  let watched = new WeakSet();
  function watchFrames(doc, depth) {
    if (depth > MAX_FRAME_DEPTH)
      return;
    if (!watched.has(doc)) {
      watched.add(doc);
      // Load events do not bubble, but a capturing listener on the document
      // sees the load of every frame element in it.
      doc.addEventListener('load', onLoadCaptured, true);
    }
    for (const el of frameElements(doc)) {
      const sub = frameDocument(el);
      if (sub)
        watchFrames(sub, depth + 1);
    }
  }

  function onLoadCaptured(event) {
    if (!event.isTrusted)
      return;
    const el = event.target;
    if (!el || el.nodeType !== 1 || (el.localName !== 'iframe' && el.localName !== 'frame'))
      return;
    // A frame this script cannot read adds nothing to the page's snapshot;
    // reporting it would hand the program the page's own text under the
    // frame's address.
    const sub = frameDocument(el);
    if (!sub)
      return;
    watchFrames(sub, 1);
    // Until the page itself has completed, its own completion covers the frame.
    if (document.readyState !== 'complete')
      return;
    report(String(sub.URL));
  }

  // The engine reports a finished load to the program only after the load
  // event, and the program's snapshot request then waits its turn behind the
  // renderer's first paint. Sent from here, the snapshot is usually there
  // before the report, and when not, it overtakes the request. pageshow
  // follows the load event and the page's own load handlers in the same task,
  // so the document is the one the program would have seen. A page restored
  // from the back-forward cache loads nothing.
  //
  // A page written into this document (writePage) has no pageshow of its own:
  // its completion is the load event of the window, which the engine fires
  // once the written page and everything it loads are in.
  let loadedUnsent = false; // completed before the channel was up: sent once it is
  let written = false;
  function sendLoaded(event) {
    if (event && (!event.isTrusted || event.persisted))
      return;
    if (!bridge) {
      loadedUnsent = true;
      return;
    }
    loadedUnsent = false;
    bridge.documentLoaded(docToken, snapshotText(true));
  }

  function onWindowLoad(event) {
    if (written)
      sendLoaded(event);
  }

  // document.open() takes every listener off the document and the window,
  // this world's too; they go back on after a page has been written.
  function listen() {
    window.addEventListener('pageshow', sendLoaded);
    window.addEventListener('load', onWindowLoad);
    watchFrames(document, 0);
  }

  function writePage(text, token) {
    if (typeof text !== 'string' || typeof token !== 'string' || !token)
      return false;
    written = true;
    docToken = token;
    snapshots.clear();
    watched = new WeakSet();
    loadedUnsent = false;
    document.open();
    listen();
    document.write(text);
    document.close();
    return true;
  }

  function connect() {
    if (connecting || typeof qt !== 'object' || !qt || !qt.webChannelTransport)
      return;
    connecting = true;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.kestrovaBridge || null;
      if (bridge)
        pending.splice(0).forEach(url => bridge.frameLoaded(docToken, url));
      if (bridge && loadedUnsent)
        sendLoaded(null);
    });
  }

  listen();
  connect();
  if (!connecting)
    document.addEventListener('DOMContentLoaded', connect);

  window.kestrovaDom = Object.freeze({snapshotText: snapshotText, mark: mark, writePage: writePage, tags: tags});
})();
