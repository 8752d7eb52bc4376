// The crash loop: rounds of one edit each (an added code, a removed code, an
// imported block with the codes removed by hand ticked again in its preview,
// in turn) made through the real window, then SIGKILL at a
// random moment within three seconds after the window confirmed the edit.
// After each kill "kestrova.ini" and "KestrovaProfile.dat" must parse and
// hold exactly the list the edits made; the program then starts again on them.
#include "crash_loop.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

#include "forum_data.h"
#include "harness.h"
#include "run_for.h"

namespace kestrova::e2e {
namespace {

const QString kDialog = QStringLiteral("차단 리스트");
constexpr int kLatestKillMs = 3000;

bool IsCell(const AccessibleNode &n)
{
    return n.role == QLatin1String("cell") || n.role == QLatin1String("table cell");
}

// The block posted in the forum's deny-list article, as an import reads it.
QStringList PostedBlock()
{
    const tolva::ForumData &forum = tolva::ForumData::instance();
    const tolva::Article *article = forum.article(tolva::ids::kFreeBoard, tolva::ids::kDenyListArticle);
    QStringList block;
    if (!article)
        return block;
    for (const std::string &line : article->denyListLines) {
        const QString code = QString::fromStdString(line);
        if (!block.contains(code) && code.size() < 14)
            block << code;
    }
    return block;
}

QString FreshCode(QRandomGenerator &random)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString code;
    for (int i = 0; i < 12; ++i)
        code += letters.at(random.bounded(int(letters.size())));
    return code;
}

// "차단코드 추가": the code typed into the add dialog; done once the box says so.
QString AddCode(KestrovaSession &s, const QString &code)
{
    if (!s.clickShown(QStringLiteral("push button"), QStringLiteral("차단코드 추가")))
        return QStringLiteral("no add button");
    if (!s.waitForWindowNamed(QStringLiteral("차단 리스트 추가")))
        return QStringLiteral("no add dialog");
    const AccessibleNode edit = s.waitForWidget([](const AccessibleNode &n) {
        return n.shown() && n.window == QStringLiteral("차단 리스트 추가") && n.role == QLatin1String("text");
    });
    if (edit.role.isEmpty() || !s.typeInto(edit, code) || !s.x().key(QStringLiteral("Return")))
        return QStringLiteral("could not type the code");
    if (s.waitForShown(QStringLiteral("label"), QStringLiteral("추가하였습니다.")).role.isEmpty())
        return QStringLiteral("no confirmation of the addition");
    return {};
}

// The deny-list dialog: the code's row selected and deleted; done once the row is gone.
QString RemoveCode(KestrovaSession &s, const QString &code)
{
    if (!s.clickShown(QStringLiteral("push button"), kDialog) || !s.waitForWindowNamed(kDialog))
        return QStringLiteral("no deny-list dialog");
    const auto isRow = [&](const AccessibleNode &n) { return n.window == kDialog && n.shown() && IsCell(n) && n.name == code; };
    const AccessibleNode cell = s.waitForWidget(isRow);
    if (cell.role.isEmpty() || !s.clickWidget(cell))
        return QStringLiteral("no row for ") + code;
    const AccessibleNode remove = s.waitForWidget([](const AccessibleNode &n) {
        return n.window == kDialog && n.shown() && n.role == QLatin1String("push button") && n.name == QStringLiteral("해당 아이디 삭제");
    });
    if (remove.role.isEmpty() || !s.clickWidget(remove))
        return QStringLiteral("no delete button");
    if (!WaitUntil([&] { return FindNode(s.widgets(), isRow).role.isEmpty(); }))
        return QStringLiteral("the row stayed");
    return {};
}

// Clicks the question's "예(Y)" until the question goes: a click can land
// while the box is still being mapped.
bool AnswerYes(KestrovaSession &s, const QString &window)
{
    const auto isYes = [&](const AccessibleNode &n) {
        return n.window == window && n.shown() && n.role == QLatin1String("push button") && n.name.startsWith(QStringLiteral("예"));
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        const AccessibleNode yes = s.waitForWidget(isYes);
        if (yes.role.isEmpty())
            return false;
        s.clickWidget(yes);
        if (WaitUntil([&] { return FindNode(s.widgets(), isYes).role.isEmpty(); }))
            return true;
    }
    return false;
}

// The import's preview: the codes removed by hand in earlier rounds come
// back too (their group ticked), so the import gives the whole block; then OK.
QString ConfirmPreview(KestrovaSession &s)
{
    const QString preview = QStringLiteral("차단 리스트 가져오기");
    const auto isOk = [&](const AccessibleNode &n) {
        return n.window == preview && n.shown() && n.role == QLatin1String("push button") && n.name == QStringLiteral("확인");
    };
    if (s.waitForWidget(isOk).role.isEmpty())
        return QStringLiteral("no import preview");
    const auto isRemovedGroup = [&](const AccessibleNode &n) {
        return n.window == preview && n.shown() && n.role == QLatin1String("tree item")
            && n.name.startsWith(QStringLiteral("최근 30일 안에 직접 삭제한 코드"));
    };
    const AccessibleNode group = FindNode(s.widgets(), isRemovedGroup);
    if (!group.role.isEmpty() && !group.checked) {
        // Selected, then Space ticks it and every code under it.
        if (!s.clickWidget(group) || !s.x().key(QStringLiteral("space"))
            || !WaitUntil([&] { return FindNode(s.widgets(), isRemovedGroup).checked; }))
            return QStringLiteral("could not tick the codes removed by hand");
    }
    if (!s.clickWidget(s.waitForWidget(isOk)))
        return QStringLiteral("could not confirm the preview");
    return {};
}

// The deny-list article's alert: imported after clearing the old list; done once the count is reported.
QString ImportBlock(KestrovaSession &s, int size)
{
    const QString url = s.forum().boardServerUrl()
        + QStringLiteral("gaia/do/debate/read?bbsId=D003&articleId=%1").arg(tolva::ids::kDenyListArticle);
    if (!s.typeAddress(url))
        return QStringLiteral("could not type the address");
    const auto isLink = [](const AccessibleNode &n) {
        return n.shown() && n.name.contains(QStringLiteral("이 페이지에 포함된 차단리스트를 추가하시려면 여기를 눌러주세요"));
    };
    const AccessibleNode link = s.waitForWidget(isLink);
    if (link.role.isEmpty())
        return QStringLiteral("no deny-list alert");
    // The alert slides into place; click it once it holds still.
    AccessibleNode settled;
    WaitUntil([&] {
        const AccessibleNode now = FindNode(s.widgets(), isLink);
        const bool still = now.shown() && now.extents == settled.extents;
        settled = now;
        return still;
    }, {.pollMs = 300});
    if (!s.clickWidget(settled))
        return QStringLiteral("could not click the alert");
    if (!AnswerYes(s, QStringLiteral("경고")) || !AnswerYes(s, QStringLiteral("확인")))
        return QStringLiteral("the import's questions were not answered");
    if (const QString error = ConfirmPreview(s); !error.isEmpty())
        return error;
    const QString report = QStringLiteral("중복을 제외한 총 %1개의 차단리스트가 추가되었습니다.").arg(size);
    if (s.waitForShown(QStringLiteral("label"), report).role.isEmpty())
        return QStringLiteral("no report \"") + report + QLatin1Char('"');
    return {};
}

} // namespace

void CrashLoop(int rounds)
{
    const QStringList block = PostedBlock();
    if (block.size() < 2) {
        std::fprintf(stderr, "e2e_bench: the forum's deny-list article has no block\n");
        return;
    }
    QRandomGenerator random(QRandomGenerator::global()->generate());
    KestrovaSession s(QStringLiteral("bench-crash-loop"));
    QString error = s.prepare();
    // The list starts as the posted block, so that an import after an addition
    // and a removal changes it.
    QStringList expected = block;
    if (error.isEmpty() && !WriteDenyListFile(s.dataDir(), expected))
        error = QStringLiteral("could not seed the list");
    if (error.isEmpty())
        error = s.launch();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "e2e_bench: %s\n", qPrintable(error));
        return;
    }
    const char *const kinds[] = {"add", "remove", "import"};
    int made = 0, found = 0, brokenFiles = 0, failedRestarts = 0;
    for (int round = 0; round < rounds; ++round) {
        const int kind = round % 3;
        QStringList after = expected;
        QString edited;
        if (kind == 0) {
            edited = FreshCode(random);
            after << edited;
            error = AddCode(s, edited);
        } else if (kind == 1) {
            edited = expected.first();
            after.removeFirst();
            error = RemoveCode(s, edited);
        } else {
            edited = QStringLiteral("%1 codes").arg(block.size());
            after = block;
            error = ImportBlock(s, int(block.size()));
        }
        if (!error.isEmpty()) {
            // Not made: the window never confirmed it. Start over from what is on disk.
            std::printf("round %2d %-6s not made: %s\n", round + 1, kinds[kind], qPrintable(error));
            s.screenshot(QStringLiteral("round-%1-failed").arg(round + 1));
            s.kill();
            expected = ReadDenyListFile(s.dataDir()).value_or(expected);
        } else {
            ++made;
            const int delay = random.bounded(kLatestKillMs + 1);
            RunFor(delay);
            s.kill();
            const std::optional<QStringList> list = ReadDenyListFile(s.dataDir());
            const std::optional<QList<ProfileRecord>> profiles = ReadProfileFile(s.dataDir());
            brokenFiles += (list ? 0 : 1) + (profiles ? 0 : 1);
            QStringList profileCodes;
            for (const ProfileRecord &r : profiles.value_or(QList<ProfileRecord>()))
                profileCodes << r.code;
            const bool iniKept = list && *list == after;
            const bool profileKept = profiles && profileCodes == after;
            const bool kept = iniKept && profileKept;
            found += kept ? 1 : 0;
            const auto state = [](bool parses, bool holds) { return !parses ? "BROKEN" : holds ? "kept" : "LOST"; };
            std::printf("round %2d %-6s %-14s killed %4d ms after: ini %s, profile %s\n", round + 1, kinds[kind],
                        qPrintable(edited), delay, state(bool(list), iniKept), state(bool(profiles), profileKept));
            expected = kept ? after : list.value_or(expected);
        }
        std::fflush(stdout);
        if (round + 1 < rounds) {
            error = s.launch();
            if (!error.isEmpty()) {
                ++failedRestarts;
                std::printf("restart after round %d failed: %s\n", round + 1, qPrintable(error));
                s.kill();
                error = s.launch();
                if (!error.isEmpty())
                    break;
            }
        }
    }
    std::printf("%-44s %d made, %d found, %d files failed to parse, %d restarts failed\n", "crash loop", made, found,
                brokenFiles, failedRestarts);
    std::printf("%-44s %d of %d   target all found, none broken  %s\n", "crash loop: edits kept", found, made,
                made > 0 && found == made && brokenFiles == 0 && made == rounds ? "met" : "NOT MET");
    std::fflush(stdout);
}

} // namespace kestrova::e2e
