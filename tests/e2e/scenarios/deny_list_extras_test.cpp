// Scenarios of what the deny list keeps beside its two old files: an import
// shown first in the preview and undone after a restart, notes and expiries
// in the deny-list dialog, the count of denied titles and comments in the
// status bar, and the list written to a text file and read back from it.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

const QString kPreview = QStringLiteral("차단 리스트 가져오기");

class E2eDenyListExtras : public E2eTest {
protected:
    static bool isItem(const AccessibleNode &n)
    {
        return isCell(n) || n.role == QLatin1String("tree item");
    }
    // The shown item of a window's list or tree whose text is `name`.
    AccessibleNode shownItem(const QString &window, const QString &name)
    {
        return FindNode(m_session->widgets(), [&](const AccessibleNode &n) {
            return n.window == window && n.shown() && isItem(n) && n.name == name;
        });
    }
    // A file dialog of that caption: types the path into its file-name field
    // and accepts it. Enter may first take the field's completion; it is
    // pressed again while the dialog stays.
    void answerFileDialog(const QString &caption, const QString &path)
    {
        const AccessibleNode field = m_session->waitForWidget([&](const AccessibleNode &n) {
            return n.window == caption && n.shown() && n.role == QLatin1String("text");
        });
        ASSERT_FALSE(field.role.isEmpty()) << "no file dialog \"" << caption.toStdString() << "\"";
        ASSERT_TRUE(m_session->typeInto(field, path));
        const auto dialogGone = [&] {
            return FindNode(m_session->widgets(), [&](const AccessibleNode &n) { return n.path == field.path && n.shown(); })
                .role.isEmpty();
        };
        for (int attempt = 0; attempt < 3 && !dialogGone(); ++attempt) {
            ASSERT_TRUE(m_session->x().key(QStringLiteral("Return")));
            WaitUntil(dialogGone);
        }
        ASSERT_TRUE(dialogGone()) << "the file dialog \"" << caption.toStdString() << "\" stayed";
    }
    static QStringList profileCodes(const QString &dataDir)
    {
        QStringList codes;
        for (const ProfileRecord &r : ReadProfileFile(dataDir).value_or(QList<ProfileRecord>()))
            codes << r.code;
        return codes;
    }
    // The side file's records of the codes, by code.
    static QMap<QString, QJsonObject> sideCodes(const QString &dataDir)
    {
        QMap<QString, QJsonObject> codes;
        const QJsonObject root = ReadDenyExtrasFile(dataDir).value_or(QJsonObject());
        for (const QJsonValue &v : root.value(QLatin1String("codes")).toArray())
            codes.insert(v.toObject().value(QLatin1String("code")).toString(), v.toObject());
        return codes;
    }
};

// The messy block of the free board holds all four kinds of lines: a code
// already denied, one the reader removed by hand two days ago, a new one and
// a line too long for a code. The preview shows them in groups with only the
// new code ticked; the import adds that one, and "마지막 가져오기 취소" after
// a restart puts the list back as it was.
TEST_F(E2eDenyListExtras, AnImportShowsItsPreviewAndIsUndoneAfterARestart)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kDenyListMessyArticle);
    ASSERT_TRUE(article);
    ASSERT_EQ(article->denyListLines.size(), 6u);
    const QString denied = text(article->denyListLines[0]);
    const QString removed = text(article->denyListLines[1]);
    const QString tooLong = text(article->denyListLines[4]);
    const QString added = text(article->denyListLines[5]);
    const QString removedName = text(forum().authorByCode(removed.toStdString())->name);
    const QString kept = QStringLiteral("qP2aTyo41kp5");

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), {kept, denied}));
    const qint64 twoDaysAgo = QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600;
    ASSERT_TRUE(WriteDenyExtrasFile(s.dataDir(), QJsonObject{
        {QStringLiteral("version"), 1},
        {QStringLiteral("removedByHand"), QJsonArray{QJsonObject{{QStringLiteral("code"), removed},
                                                                  {QStringLiteral("at"), double(twoDaysAgo)},
                                                                  {QStringLiteral("name"), removedName}}}}}));
    ASSERT_EQ(s.launch(), QString());
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));

    const AccessibleNode link = s.waitForWidget([](const AccessibleNode &n) {
        return n.shown() && n.name.contains(QStringLiteral("이 페이지에 포함된 차단리스트를 추가하시려면 여기를 눌러주세요"));
    });
    ASSERT_FALSE(link.role.isEmpty()) << "no deny-list alert";
    ASSERT_TRUE(s.clickWidget(link));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("리스트를 올린 사람에 대한 평가나 신용, 댓글, 추천등을 확인하셨습니까?"),
                                      QStringLiteral("alt+y")));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("기존의 차단 리스트 삭제후 추가하시겠습니까?"), QStringLiteral("alt+n")));

    // The preview: the groups to decide on are open, with only the new code ticked.
    ASSERT_TRUE(s.waitForWindowNamed(kPreview));
    for (const QString &heading : {QStringLiteral("새로 추가할 코드 (1)"),
                                   QStringLiteral("최근 30일 안에 직접 삭제한 코드 (체크하면 다시 추가) (1)"),
                                   QStringLiteral("이미 차단된 코드 (1)"), QStringLiteral("아이디가 아닌 줄 (추가하지 않음) (1)")})
        EXPECT_FALSE(s.waitForWidget([&](const AccessibleNode &n) {
                          return n.window == kPreview && n.shown() && isItem(n) && n.name == heading;
                      }).role.isEmpty())
            << "no group " << heading.toStdString();
    const AccessibleNode addedItem = shownItem(kPreview, added);
    const AccessibleNode removedItem = shownItem(kPreview, removed);
    ASSERT_FALSE(addedItem.role.isEmpty());
    ASSERT_FALSE(removedItem.role.isEmpty());
    EXPECT_TRUE(addedItem.checked);
    EXPECT_FALSE(removedItem.checked);
    EXPECT_FALSE(shownItem(kPreview, removedName).role.isEmpty()) << "the removed code's profile name";
    EXPECT_TRUE(s.windowTexts(kPreview).contains(QStringLiteral("추가할 아이디: 1개")));
    s.screenshot(QStringLiteral("import-preview"));

    ASSERT_NO_FATAL_FAILURE(confirmImportPreview());
    ASSERT_NO_FATAL_FAILURE(answerBox(
        QStringLiteral("중복을 제외한 총 1개의 차단리스트가 추가되었습니다. 아이디가 아닌 1줄은 건너뛰었습니다."),
        QStringLiteral("Return")));
    EXPECT_FALSE(tooLong.isEmpty());

    // Closed like a logout closes it: the list holds the new code with its
    // article, and the side file the way back.
    ASSERT_TRUE(s.terminate());
    EXPECT_EQ(ReadDenyListFile(s.dataDir()).value_or(QStringList()), (QStringList{kept, denied, added}));
    EXPECT_EQ(profileCodes(s.dataDir()), (QStringList{kept, denied, added}));
    const QJsonObject source = sideCodes(s.dataDir()).value(added);
    EXPECT_EQ(source.value(QLatin1String("source")).toString(), QStringLiteral("article"));
    EXPECT_TRUE(source.value(QLatin1String("origin")).toString().endsWith(QStringLiteral("articleId=%1").arg(article->id)));
    EXPECT_TRUE(ReadDenyExtrasFile(s.dataDir()).value_or(QJsonObject()).contains(QLatin1String("lastImport")));

    // After a restart "마지막 가져오기 취소" in the page's menu asks, naming what
    // it takes back, then takes the import back.
    ASSERT_EQ(s.launch(), QString());
    ASSERT_NO_FATAL_FAILURE(choosePageMenuItem(QStringLiteral("마지막 가져오기 취소")));
    ASSERT_TRUE(s.waitForWindowNamed(QStringLiteral("마지막 가져오기 취소")));
    EXPECT_TRUE(WaitUntil([&] {
        for (const QString &t : s.windowTexts(QStringLiteral("마지막 가져오기 취소")))
            if (t.endsWith(QStringLiteral("마지막 가져오기를 취소하시겠습니까? 가져오기로 추가된 1개를 빼고, "
                                          "가져오기가 지운 0개를 되살립니다. 그 뒤에 한 변경은 그대로 둡니다.")))
                return true;
        return false;
    }));
    ASSERT_TRUE(s.answerWindow(QStringLiteral("마지막 가져오기 취소"), QStringLiteral("alt+y")));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("마지막 가져오기를 취소하였습니다."), QStringLiteral("Return")));
    EXPECT_TRUE(WaitUntil([&] { return ReadDenyListFile(s.dataDir()) == QStringList{kept, denied}; }))
        << ReadDenyListFile(s.dataDir()).value_or(QStringList()).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(s.terminate());
    EXPECT_EQ(ReadDenyListFile(s.dataDir()).value_or(QStringList()), (QStringList{kept, denied}));
    EXPECT_EQ(profileCodes(s.dataDir()), (QStringList{kept, denied}));
    const QJsonObject side = ReadDenyExtrasFile(s.dataDir()).value_or(QJsonObject());
    EXPECT_FALSE(side.contains(QLatin1String("lastImport")));
    EXPECT_FALSE(sideCodes(s.dataDir()).contains(added));
    const QJsonArray removals = side.value(QLatin1String("removedByHand")).toArray();
    ASSERT_EQ(removals.size(), 1);
    EXPECT_EQ(removals.at(0).toObject().value(QLatin1String("code")).toString(), removed);
}

// A code whose time ran out before the start leaves at start-up, on disk too
// (a code whose time runs out during the run is watched with an injected clock
// in the window's own tests, not by waiting here). A code added for seven days
// and a note typed into the deny-list dialog show in its columns and reach the
// side file; the old files stay as they were.
TEST_F(E2eDenyListExtras, NotesAndExpiriesShowInTheDialogAndExpiredCodesLeave)
{
    const QString kept = QStringLiteral("qP2aTyo41kp5");   // for good; gets a note
    const QString expired = QStringLiteral("Zhb2ex9rMals"); // ran out an hour ago
    const QString weekly = QStringLiteral("K8724j13uI8D");  // added for seven days
    const QString note = QStringLiteral("선거 글마다 같은 댓글");

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), {kept, expired}));
    const qint64 seeded = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(WriteDenyExtrasFile(s.dataDir(), QJsonObject{
        {QStringLiteral("version"), 1},
        {QStringLiteral("codes"), QJsonArray{QJsonObject{{QStringLiteral("code"), expired},
                                                         {QStringLiteral("expiresAt"), double(seeded - 3600)}}}}}));
    ASSERT_EQ(s.launch(), QString());
    // Start-up: the code whose time ran out is gone, on disk too.
    EXPECT_TRUE(WaitUntil([&] { return ReadDenyListFile(s.dataDir()) == QStringList{kept}; }))
        << ReadDenyListFile(s.dataDir()).value_or(QStringList()).join(QLatin1Char(' ')).toStdString();

    // "차단코드 추가" for seven days: the duration box starts at "영구".
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("차단코드 추가")));
    const QString addDialog = QStringLiteral("차단 리스트 추가");
    ASSERT_TRUE(s.waitForWindowNamed(addDialog));
    const auto isDuration = [&](const AccessibleNode &n) {
        return n.window == addDialog && n.shown() && n.role == QLatin1String("combo box");
    };
    const AccessibleNode duration = s.waitForWidget(isDuration);
    ASSERT_FALSE(duration.role.isEmpty()) << "no duration box";
    EXPECT_EQ(duration.name, QStringLiteral("영구"));
    const AccessibleNode edit = s.waitForWidget([&](const AccessibleNode &n) {
        return n.window == addDialog && n.shown() && n.role == QLatin1String("text");
    });
    ASSERT_TRUE(s.typeInto(edit, weekly));
    // The box keeps its list closed: Up steps to "30일", then "7일".
    ASSERT_TRUE(s.x().key(QStringLiteral("Tab")));
    ASSERT_TRUE(WaitUntil([&] {
        const AccessibleNode now = FindNode(s.widgets(), isDuration);
        if (now.name == QStringLiteral("7일"))
            return true;
        s.x().key(QStringLiteral("Up"));
        return false;
    })) << "the duration box did not take 7일";
    // The code is added between these two moments; its end is seven days on.
    const qint64 addedFrom = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(s.x().key(QStringLiteral("Return")));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("추가하였습니다."), QStringLiteral("Return")));
    const qint64 addedBy = QDateTime::currentSecsSinceEpoch();

    // The dialog: the note typed into its column; the expiries as dates or "영구".
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("차단 리스트")));
    const QString dialog = QStringLiteral("차단 리스트");
    ASSERT_TRUE(s.waitForWindowNamed(dialog));
    const auto header = [&](const QString &name) {
        return s.waitForWidget([&](const AccessibleNode &n) {
            return n.window == dialog && n.shown() && n.role.contains(QLatin1String("header")) && n.name == name;
        });
    };
    const AccessibleNode noteHeader = header(QStringLiteral("메모"));
    const AccessibleNode expiryHeader = header(QStringLiteral("차단 기한"));
    ASSERT_FALSE(noteHeader.role.isEmpty()) << "no note column";
    ASSERT_FALSE(expiryHeader.role.isEmpty()) << "no expiry column";
    // The cell of a code's row in a column, found by the row's y and the column's x.
    const auto cellOf = [&](const QString &code, const AccessibleNode &column) {
        const AccessibleNode codeCell = shownItem(dialog, code);
        return FindNode(s.widgets(), [&](const AccessibleNode &n) {
            return n.window == dialog && n.shown() && isItem(n) && n.center().y() == codeCell.center().y()
                && n.center().x() >= column.extents.left() && n.center().x() <= column.extents.right();
        });
    };
    const AccessibleNode keptNote = cellOf(kept, noteHeader);
    ASSERT_FALSE(keptNote.role.isEmpty()) << "no note cell on the row of " << kept.toStdString();
    // The cell chosen, F2 opens its editor. Synthetic
    // typing of Hangul can lose a key on a busy machine: typed again then.
    bool noted = false;
    for (int attempt = 0; attempt < 3 && !noted; ++attempt) {
        ASSERT_TRUE(s.clickWidget(cellOf(kept, noteHeader)));
        ASSERT_TRUE(s.x().key(QStringLiteral("F2")));
        ASSERT_TRUE(s.x().key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(s.x().type(note));
        // A click on another cell ends the edit (Enter would also open the row's profile).
        ASSERT_TRUE(s.clickWidget(shownItem(dialog, kept)));
        noted = WaitUntil([&] { return cellOf(kept, noteHeader).name == note; });
    }
    EXPECT_TRUE(noted) << "the note cell holds \"" << cellOf(kept, noteHeader).name.toStdString() << "\"";
    EXPECT_EQ(cellOf(kept, expiryHeader).name, QStringLiteral("영구"));
    const QString weeklyEnd = cellOf(weekly, expiryHeader).name;
    const QDateTime shownEnd = QDateTime::fromString(weeklyEnd, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    ASSERT_TRUE(shownEnd.isValid()) << weeklyEnd.toStdString();
    EXPECT_GE(shownEnd.toSecsSinceEpoch(), addedFrom + 7 * 24 * 3600);
    EXPECT_LE(shownEnd.toSecsSinceEpoch(), addedBy + 7 * 24 * 3600);
    // The expiry column lies beyond the list's right edge: the arrow key
    // brings it into view, as a reader would.
    const AccessibleNode table = s.waitForWidget([&](const AccessibleNode &n) {
        return n.window == dialog && n.shown() && n.role == QLatin1String("table");
    });
    const AccessibleNode keptExpiry = cellOf(kept, expiryHeader);
    ASSERT_TRUE(s.clickWidget(cellOf(kept, noteHeader)));
    ASSERT_TRUE(s.x().key(QStringLiteral("Right")));
    EXPECT_TRUE(WaitUntil([&] {
        const AccessibleNode now = FindNode(s.widgets(), [&](const AccessibleNode &n) { return n.path == keptExpiry.path; });
        return now.shown() && now.extents.right() <= table.extents.right();
    })) << "the expiry column did not come into view";
    s.screenshot(QStringLiteral("notes-expiry"));

    // On disk: the old list file holds the codes only; the side file the rest.
    EXPECT_TRUE(WaitUntil([&] { return sideCodes(s.dataDir()).value(kept).value(QLatin1String("note")).toString() == note; }));
    ASSERT_TRUE(s.terminate());
    EXPECT_EQ(ReadDenyListFile(s.dataDir()).value_or(QStringList()), (QStringList{kept, weekly}));
    EXPECT_EQ(profileCodes(s.dataDir()), (QStringList{kept, weekly}));
    const QMap<QString, QJsonObject> side = sideCodes(s.dataDir());
    EXPECT_EQ(side.value(kept).value(QLatin1String("note")).toString(), note);
    EXPECT_EQ(qint64(side.value(weekly).value(QLatin1String("expiresAt")).toDouble()), shownEnd.toSecsSinceEpoch());
    EXPECT_EQ(side.value(weekly).value(QLatin1String("source")).toString(), QStringLiteral("typed"));
    EXPECT_FALSE(side.contains(expired));
}

// The pane beside the status text counts what the page greys: the titles of
// a rewritten list, then on an article page its list's titles and comments.
TEST_F(E2eDenyListExtras, TheStatusBarCountsTheDeniedTitlesAndCommentsOfThePage)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kQuoteReplyArticle);
    ASSERT_TRUE(article);
    QStringList denied;
    for (size_t i : {1u, 5u, 7u})
        denied << text(forum().authors().at(size_t(article->comments[i].author)).code);
    denied << code(*forum().article(tolva::ids::kFreeBoard, 100298));
    denied.removeDuplicates();
    ASSERT_GE(denied.size(), 3);
    int deniedComments = 0;
    for (const tolva::Comment &c : article->comments)
        deniedComments += denied.contains(text(forum().authors().at(size_t(c.author)).code)) ? 1 : 0;
    int deniedRows = 0;
    for (const tolva::Article *a : forum().pageRows(*forum().board(tolva::ids::kFreeBoard), 1))
        deniedRows += denied.contains(code(*a)) ? 1 : 0;
    ASSERT_GE(deniedComments, 3);
    ASSERT_GE(deniedRows, 1);

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), denied));
    ASSERT_EQ(s.launch(), QString());
    const auto countShown = [&](const QString &want) {
        return !FindShown(s.widgets(), QStringLiteral("label"), want).role.isEmpty();
    };
    const auto greyTitles = [](DevToolsPage &page) {
        int grey = 0;
        for (const QJsonObject &t : TitlesById(page.evaluate(ListTitlesProbe())))
            grey += t.value(QLatin1String("color")).toString() == kGrey ? 1 : 0;
        return grey;
    };

    // The rewritten list: every denied row counts once.
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("자토방")));
    auto list = s.waitForPage([&](const QString &url) { return url == freeBoardListUrl(); });
    ASSERT_TRUE(list);
    ASSERT_TRUE(s.waitForScript(*list, RewrittenListProbe()));
    const QString listCount = QStringLiteral("차단: 글 %1").arg(deniedRows);
    EXPECT_TRUE(WaitUntil([&] { return countShown(listCount); })) << "no \"" << listCount.toStdString() << "\"";
    EXPECT_EQ(greyTitles(*list), deniedRows);

    // The article: its comments once the frame is marked, its list's titles
    // as their authors become known; the pane says what the page greys.
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));
    auto page = s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("articleId=%1").arg(article->id)); });
    ASSERT_TRUE(page);
    QString want;
    const bool settled = WaitUntil(
        [&] {
            int greyComments = 0;
            for (const QJsonValue &c : page->evaluate(CommentsProbe()).toArray())
                for (const QJsonValue &p : c.toObject().value(QLatin1String("pieces")).toArray())
                    if (p.toObject().value(QLatin1String("color")).toString() == kGrey
                        && !p.toObject().value(QLatin1String("text")).toString().trimmed().isEmpty()) {
                        ++greyComments;
                        break;
                    }
            const int titles = greyTitles(*page);
            want = QStringLiteral("차단: 글 %1, 댓글 %2").arg(titles).arg(deniedComments);
            return titles >= 1 && greyComments >= deniedComments && countShown(want);
        });
    EXPECT_TRUE(settled) << "last expected \"" << want.toStdString() << "\"";
    page->evaluate(QStringLiteral("document.querySelector('iframe.comment_frame').scrollIntoView(),"
                                  " new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))"));
    s.screenshot(QStringLiteral("status-count"));
}

// "파일로 내보내기" writes the list with its notes as a block; on a fresh
// installation "파일에서 가져오기" reads it through the preview and gives
// the same list with the same notes.
TEST_F(E2eDenyListExtras, TheListGoesToAFileWithNotesAndComesBackFromIt)
{
    const QStringList codes = {QStringLiteral("qP2aTyo41kp5"), QStringLiteral("K8724j13uI8D"), QStringLiteral("Zhb2ex9rMals")};
    const QString note = QStringLiteral("같은 글을 여러 번 올림");

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), codes));
    ASSERT_TRUE(WriteDenyExtrasFile(s.dataDir(), QJsonObject{
        {QStringLiteral("version"), 1},
        {QStringLiteral("codes"), QJsonArray{QJsonObject{{QStringLiteral("code"), codes[1]}, {QStringLiteral("note"), note}}}}}));
    ASSERT_EQ(s.launch(), QString());
    // Beside the data directory, as a reader keeps a backup.
    const QString exportedPath = QFileInfo(s.dataDir()).absolutePath() + QStringLiteral("/deny-list-backup.txt");

    ASSERT_NO_FATAL_FAILURE(choosePageMenuItem(QStringLiteral("파일로 내보내기")));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("메모도 함께 내보내시겠습니까?"), QStringLiteral("alt+y")));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("파일로 내보내기"), exportedPath));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("차단 리스트 3개를 파일로 내보냈습니다."), QStringLiteral("Return")));
    QFile file(exportedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << exportedPath.toStdString();
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("KestrovaDenyListStart\r\n%1\r\n%2\r\n# %3\r\n%4\r\nKestrovaDenyListEnd\r\n")
                  .arg(codes[0], codes[1], note, codes[2]));

    // A fresh installation: no list, no profiles, no side file.
    ASSERT_TRUE(s.terminate());
    for (const QString &path : {DenyListFilePath(s.dataDir()), ProfileFilePath(s.dataDir()), DenyExtrasFilePath(s.dataDir())})
        ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
    ASSERT_EQ(s.launch(), QString());
    ASSERT_NO_FATAL_FAILURE(choosePageMenuItem(QStringLiteral("파일에서 가져오기")));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("파일에서 가져오기"), exportedPath));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("기존의 차단 리스트 삭제후 추가하시겠습니까?"), QStringLiteral("alt+n")));

    // The preview: the three codes ticked, the note beside its code.
    ASSERT_TRUE(s.waitForWindowNamed(kPreview));
    EXPECT_FALSE(s.waitForWidget([&](const AccessibleNode &n) {
                      return n.window == kPreview && n.shown() && isItem(n) && n.name == QStringLiteral("새로 추가할 코드 (3)");
                  }).role.isEmpty());
    for (const QString &c : codes) {
        const AccessibleNode item = shownItem(kPreview, c);
        ASSERT_FALSE(item.role.isEmpty()) << c.toStdString();
        EXPECT_TRUE(item.checked) << c.toStdString();
    }
    const AccessibleNode noteItem = shownItem(kPreview, note);
    ASSERT_FALSE(noteItem.role.isEmpty()) << "the note is not shown";
    EXPECT_EQ(noteItem.center().y(), shownItem(kPreview, codes[1]).center().y()) << "the note is not on its code's row";
    s.screenshot(QStringLiteral("file-import-preview"));

    ASSERT_NO_FATAL_FAILURE(confirmImportPreview());
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("중복을 제외한 총 3개의 차단리스트가 추가되었습니다."), QStringLiteral("Return")));
    ASSERT_TRUE(s.terminate());
    EXPECT_EQ(ReadDenyListFile(s.dataDir()).value_or(QStringList()), codes);
    EXPECT_EQ(profileCodes(s.dataDir()), codes);
    const QMap<QString, QJsonObject> side = sideCodes(s.dataDir());
    EXPECT_EQ(side.value(codes[1]).value(QLatin1String("note")).toString(), note);
    EXPECT_EQ(side.value(codes[1]).value(QLatin1String("source")).toString(), QStringLiteral("file"));
    EXPECT_EQ(side.value(codes[0]).value(QLatin1String("note")).toString(), QString());
}

// "이 리스트 구독" on the forum's deny-list article: the list is read at once
// on the fetch thread and its new codes join the list with the article as
// their source; the deny-list dialog shows the followed list and its last
// read. Leaving it takes out the codes that came only from it.
TEST_F(E2eDenyListExtras, AFollowedListAddsItsCodesAndLeavingItTakesThemOut)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kDenyListArticle);
    ASSERT_TRUE(article);
    QStringList block;
    for (const std::string &line : article->denyListLines)
        block << text(line);
    ASSERT_EQ(block.size(), 4);
    // On the list before: one code of the block and three others, so that
    // the three new codes do not more than double it.
    const QStringList before = {block[0], QStringLiteral("qP2aTyo41kp5"), QStringLiteral("Zhb2ex9rMals"),
                                QStringLiteral("nnz0QJWsU7kW")};
    const QStringList followed = before + block.mid(1);

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), before));
    ASSERT_EQ(s.launch(), QString());
    const QString url = articleUrl(article->id);
    ASSERT_TRUE(s.typeAddress(url));
    auto page = s.waitForPage([&](const QString &u) { return u.contains(QStringLiteral("articleId=%1").arg(article->id)); });
    ASSERT_TRUE(page);
    ASSERT_TRUE(s.waitForScript(*page, QStringLiteral("document.body.innerText.includes('KestrovaDenyListEnd')")));
    // The alert says the program has read the page; a menu opened before it
    // could be closed by the alert's window coming up.
    const AccessibleNode alert = s.waitForWidget([](const AccessibleNode &n) {
        return n.shown() && n.name.contains(QStringLiteral("이 페이지에 포함된 차단리스트를 추가하시려면 여기를 눌러주세요"));
    });
    ASSERT_FALSE(alert.role.isEmpty()) << "no deny-list alert";

    ASSERT_NO_FATAL_FAILURE(choosePageMenuItem(QStringLiteral("이 리스트 구독")));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("이 글의 차단 리스트를 구독합니다. 새로 올라오는 아이디는 "
                                                     "몇 시간마다 차단 리스트에 더해집니다."),
                                      QStringLiteral("Return")));
    EXPECT_TRUE(WaitUntil([&] { return ReadDenyListFile(s.dataDir()) == followed; }))
        << ReadDenyListFile(s.dataDir()).value_or(QStringList()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        const QMap<QString, QJsonObject> side = sideCodes(s.dataDir());
        return side.value(block[3]).value(QLatin1String("source")).toString() == QStringLiteral("subscription")
            && side.value(block[3]).value(QLatin1String("origin")).toString() == url;
    }));

    // The dialog lists the followed article with its last read.
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("차단 리스트")));
    const QString dialog = QStringLiteral("차단 리스트");
    ASSERT_TRUE(s.waitForWindowNamed(dialog));
    const AccessibleNode listed = s.waitForWidget([&](const AccessibleNode &n) {
        return n.window == dialog && n.shown() && isItem(n) && n.name == url;
    });
    ASSERT_FALSE(listed.role.isEmpty()) << "the dialog does not list the followed article";
    EXPECT_FALSE(FindNode(s.widgets(), [&](const AccessibleNode &n) {
                     return n.window == dialog && isItem(n) && n.name == QStringLiteral("새 코드 3개 추가")
                         && n.center().y() == listed.center().y();
                 }).role.isEmpty())
        << "no outcome of the last read";
    s.screenshot(QStringLiteral("followed-list"));
    // Closed by its own button: a key would go to whichever window of that
    // name the window system picks.
    const AccessibleNode close = FindNode(s.widgets(), [&](const AccessibleNode &n) {
        return n.window == dialog && n.shown() && n.role == QLatin1String("push button") && n.name == QStringLiteral("닫기");
    });
    ASSERT_FALSE(close.role.isEmpty()) << "no close button in the dialog";
    ASSERT_TRUE(s.clickWidget(close));
    ASSERT_TRUE(WaitUntil([&] {
        return FindNode(s.widgets(), [&](const AccessibleNode &n) { return n.window == dialog && n.shown(); }).role.isEmpty();
    }));

    // Leaving it: the three codes that came only from it go; the one denied before stays.
    ASSERT_NO_FATAL_FAILURE(choosePageMenuItem(QStringLiteral("이 리스트 구독")));
    const QString leave = QStringLiteral("이미 구독하고 있는 리스트입니다. 구독을 끊으시겠습니까?\r\n"
                                         "이 리스트로만 들어온 아이디는 차단 리스트에서 빠집니다.");
    ASSERT_TRUE(s.waitForWindowNamed(dialog));
    ASSERT_TRUE(WaitUntil([&] {
        for (const QString &t : s.windowTexts(dialog))
            if (QString(t).remove(QLatin1Char('\r')) == QString(leave).remove(QLatin1Char('\r')))
                return true;
        return false;
    })) << "no question before leaving";
    ASSERT_TRUE(s.answerWindow(dialog, QStringLiteral("alt+y")));
    ASSERT_NO_FATAL_FAILURE(answerBox(QStringLiteral("구독을 끊었습니다. 차단 리스트에서 3개를 뺐습니다."), QStringLiteral("Return")));
    EXPECT_TRUE(WaitUntil([&] { return ReadDenyListFile(s.dataDir()) == before; }))
        << ReadDenyListFile(s.dataDir()).value_or(QStringList()).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(s.terminate());
    EXPECT_TRUE(ReadDenyExtrasFile(s.dataDir()).value_or(QJsonObject()).value(QLatin1String("subscriptions")).toArray().isEmpty());
}

} // namespace
} // namespace kestrova::e2e
