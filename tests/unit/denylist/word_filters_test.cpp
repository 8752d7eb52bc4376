// Word filters and author tags as the stores keep them: told apart by
// phrase and by code, refused when they are no filter or tag, expired by the
// stores' clock, and carried through the side file across a restart.
#include "denylist/deny_extras.h"
#include "denylist/deny_list_expiry.h"
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "qstring_printer.h"
#include "stores_setup.h"
#include "test_environment.h"
#include "wait_until.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// kNow is the fixed clock time. kDay is the number of seconds in a day.
constexpr qint64 kNow = 1'800'000'000;
constexpr qint64 kDay = 86400;

// By default the filter never expires (0), greys, applies in every place and does not match whole
// words only. The aggregate's field order (phrase, places, wholeWord, expiresAt, action) differs
// from the parameter order.
WordFilter Word(const QString &phrase, qint64 expiresAt = 0, WordAction action = WordAction::Grey,
                WordPlaces places = kAllWordPlaces, bool wholeWord = false)
{
    return {phrase, places, wholeWord, expiresAt, action};
}

// Phrases are returned in the stored order.
QStringList Phrases(const WordFilterList &list)
{
    QStringList phrases;
    for (const WordFilter &f : list.items())
        phrases << f.phrase;
    return phrases;
}

// Phrases are told apart after trimming and folding Latin case, so "  AI 정책 " and "ai 정책" are one
// filter. set returns true only when something changed. The replacement keeps position 0 and takes
// the new phrase text and the Fold action.
TEST(WordFilterListTest, PhrasesAreToldApartAsMatchingSeesThem)
{
    WordFilterList list;
    EXPECT_TRUE(list.set(Word(QStringLiteral("  AI 정책 "))));
    EXPECT_TRUE(list.set(Word(QStringLiteral("예산"))));
    // Latin case and blanks around make no other filter: it replaces in place.
    EXPECT_TRUE(list.set(Word(QStringLiteral("ai 정책"), 0, WordAction::Fold)));
    EXPECT_FALSE(list.set(Word(QStringLiteral("ai 정책"), 0, WordAction::Fold))); // nothing new
    EXPECT_EQ(Phrases(list), (QStringList{QStringLiteral("ai 정책"), QStringLiteral("예산")}));
    ASSERT_NE(list.find(QStringLiteral("AI 정책")), nullptr);
    EXPECT_EQ(list.find(QStringLiteral("AI 정책"))->action, WordAction::Fold);
    // Hangul has no case: another spelling is another filter.
    EXPECT_EQ(list.find(QStringLiteral("예산안")), nullptr);
}

// For each refused filter, set returns false and the list stays empty. An expiry of 0 means no
// expiry, while a negative expiry is refused.
TEST(WordFilterListTest, WhatIsNoFilterIsRefused)
{
    const struct {
        const char *name;
        WordFilter filter;
    } cases[] = {
        {"empty phrase", Word(QString())},
        {"blank phrase", Word(QStringLiteral(" \t "))},
        {"no place", Word(QStringLiteral("예산"), 0, WordAction::Grey, WordPlaces())},
        {"negative expiry", Word(QStringLiteral("예산"), -5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WordFilterList list;
        EXPECT_FALSE(list.set(c.filter));
        EXPECT_TRUE(list.isEmpty());
    }
    // A long phrase is cut, never inside a surrogate pair.
    WordFilterList list;
    // A character outside the basic plane, which takes two UTF-16 units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // kWordPhraseLimit − 1 letters put the pair across the limit. The cut drops the whole pair and
    // everything after it, leaving exactly the letters.
    ASSERT_TRUE(list.set(Word(QString(kWordPhraseLimit - 1, QLatin1Char('a')) + emoji + QStringLiteral("bbb"))));
    EXPECT_EQ(list.items()[0].phrase, QString(kWordPhraseLimit - 1, QLatin1Char('a')));
}

// remove returns true the first time and false once the phrase is gone. After the removal shifts
// positions, find must still return each remaining filter with its exact phrase.
TEST(WordFilterListTest, RemovalKeepsTheOthersFindable)
{
    WordFilterList list;
    for (const char *p : {"하나", "둘", "셋", "넷"})
        list.set(Word(QString::fromUtf8(p)));
    EXPECT_TRUE(list.remove(QStringLiteral("둘")));
    EXPECT_FALSE(list.remove(QStringLiteral("둘")));
    EXPECT_EQ(Phrases(list), (QStringList{QStringLiteral("하나"), QStringLiteral("셋"), QStringLiteral("넷")}));
    for (const QString &p : Phrases(list)) {
        ASSERT_NE(list.find(p), nullptr) << p.toStdString();
        EXPECT_EQ(list.find(p)->phrase, p);
    }
}

// A tag is kept only with a code, a label that is not blank, and a colour of "#" plus six hex
// digits. The label is trimmed, its control characters become blanks, and it is cut to 20
// characters. The colour is stored in upper case.
TEST(AuthorTagListTest, LabelsAndColoursAreKeptOnlyInTheirForm)
{
    const struct {
        const char *name;
        AuthorTag tag;
        bool kept;
        QString label;
        QString colour;
    } cases[] = {
        {"plain", {QStringLiteral("c1"), QStringLiteral("친구"), QStringLiteral("#3366ff")}, true, QStringLiteral("친구"), QStringLiteral("#3366FF")},
        {"label cut to 20", {QStringLiteral("c1"), QString(25, QChar(0xAC00)), QStringLiteral("#000000")}, true, QString(20, QChar(0xAC00)), QStringLiteral("#000000")},
        {"controls become blanks", {QStringLiteral("c1"), QStringLiteral(" 가\n나\t"), QStringLiteral("#ABCDEF")}, true, QStringLiteral("가 나"), QStringLiteral("#ABCDEF")},
        {"markup is only text", {QStringLiteral("c1"), QStringLiteral("<b>x</b>"), QStringLiteral("#ABCDEF")}, true, QStringLiteral("<b>x</b>"), QStringLiteral("#ABCDEF")},
        {"no code", {QString(), QStringLiteral("친구"), QStringLiteral("#3366FF")}, false, {}, {}},
        {"blank label", {QStringLiteral("c1"), QStringLiteral("  "), QStringLiteral("#3366FF")}, false, {}, {}},
        {"colour name", {QStringLiteral("c1"), QStringLiteral("친구"), QStringLiteral("red")}, false, {}, {}},
        {"short colour", {QStringLiteral("c1"), QStringLiteral("친구"), QStringLiteral("#36F")}, false, {}, {}},
        {"colour with more", {QStringLiteral("c1"), QStringLiteral("친구"), QStringLiteral("#3366FF;x")}, false, {}, {}},
        {"not hex", {QStringLiteral("c1"), QStringLiteral("친구"), QStringLiteral("#3366fg")}, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AuthorTagList list;
        EXPECT_EQ(list.set(c.tag), c.kept);
        // The size is asserted first, so find is never dereferenced on an empty list.
        ASSERT_EQ(list.size(), c.kept ? 1 : 0);
        if (!c.kept)
            continue;
        EXPECT_EQ(list.find(QStringLiteral("c1"))->label, c.label);
        EXPECT_EQ(list.find(QStringLiteral("c1"))->colour, c.colour);
    }
}

// A tag for code "a" replaces the existing one in place, at index 0. Removing "b" must leave "c"
// findable with its own label.
TEST(AuthorTagListTest, OneTagPerCodeInItsPlace)
{
    AuthorTagList list;
    list.set({QStringLiteral("a"), QStringLiteral("하나"), QStringLiteral("#111111")});
    list.set({QStringLiteral("b"), QStringLiteral("둘"), QStringLiteral("#222222")});
    list.set({QStringLiteral("c"), QStringLiteral("셋"), QStringLiteral("#333333")});
    EXPECT_TRUE(list.set({QStringLiteral("a"), QStringLiteral("바뀜"), QStringLiteral("#444444")}));
    EXPECT_EQ(list.items()[0].label, QStringLiteral("바뀜"));
    EXPECT_EQ(list.find(QStringLiteral("A")), nullptr); // codes compare exactly
    EXPECT_TRUE(list.remove(QStringLiteral("b")));
    ASSERT_NE(list.find(QStringLiteral("c")), nullptr);
    EXPECT_EQ(list.find(QStringLiteral("c"))->label, QStringLiteral("셋"));
    EXPECT_EQ(list.size(), 2);
}

// Each test uses its own temporary directory. The stores and any restarted stores read the member
// "now", so changing it moves every clock. The counter is declared after the stores so that it is
// built after them.
class StoresWordsTagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::MakeTempDir(QStringLiteral("words"));
        stores.setDataDirectory(dir);
        stores.setClock([this] { return now; });
    }
    // SaveFiles returns an empty result when the save works. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE, so a failed assertion here also stops the test.
    void SaveAll(KestrovaStores &s) { ASSERT_TRUE(s.SaveFiles().empty()); }
    // New stores that load from the same directory, using the same clock.
    std::unique_ptr<KestrovaStores> Restarted()
    {
        return test::RestartedStores(dir, [this] { return now; });
    }

    QString dir;
    qint64 now = kNow;
    KestrovaStores stores;
    test::ChangeCounter changes{stores};
};

// Every change is one of the extras, to save; one that changes nothing is not.
TEST_F(StoresWordsTagsTest, ChangesAreAnnouncedOnlyWhenTheyChangeSomething)
{
    // Setting an equal filter returns false. A tag whose colour differs only in letter case also
    // returns false, because colours are stored in upper case.
    EXPECT_TRUE(stores.SetWordFilter(Word(QStringLiteral("예산"))));
    EXPECT_FALSE(stores.SetWordFilter(Word(QStringLiteral("예산"))));
    EXPECT_TRUE(stores.SetAuthorTag({QStringLiteral("c1"), QStringLiteral("친구"), QStringLiteral("#3366FF")}));
    EXPECT_FALSE(stores.SetAuthorTag({QStringLiteral("c1"), QStringLiteral("친구"), QStringLiteral("#3366ff")}));
    EXPECT_FALSE(stores.RemoveWordFilter(QStringLiteral("없음")));
    EXPECT_TRUE(stores.RemoveAuthorTag(QStringLiteral("c1")));
    // The three changes are the filter set, the tag set and the tag removal, and all three touch
    // only the extras.
    EXPECT_EQ(changes.extras(), 3);
    EXPECT_EQ(changes.count(), 3) << "neither the list nor the profiles changed";
    EXPECT_NE(stores.FindWordFilter(QStringLiteral("예산")), nullptr);
    EXPECT_EQ(stores.FindAuthorTag(QStringLiteral("c1")), nullptr);
}

TEST_F(StoresWordsTagsTest, FiltersAndTagsComeBackAfterARestart)
{
    // The list gets a code so that the side file has a record to write next to the filters and
    // tags.
    test::SetDenyList(stores, {test::Entry(QStringLiteral("d1"), QStringLiteral("이름"), 5)});
    // Quotes and a backslash in a phrase must survive the saved file. The expiries are kNow + 7
    // days and kNow + 1 day, and a filter with expiry 0 never expires.
    const std::vector<WordFilter> words = {
        Word(QStringLiteral("예산"), 0, WordAction::Fold, WordPlace::Comments | WordPlace::ArticleBodies, true),
        Word(QStringLiteral("AI \"정책\"\\"), kNow + 7 * kDay, WordAction::Grey, WordPlace::ListTitles),
        Word(QStringLiteral("세금"), kNow + kDay, WordAction::Grey, WordPlace::BestTitles, true),
    };
    for (const WordFilter &w : words)
        ASSERT_TRUE(stores.SetWordFilter(w));
    const std::vector<AuthorTag> tags = {
        {QStringLiteral("d1"), QStringLiteral("차단함"), QStringLiteral("#FF0000")},
        {QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("친구 \"A\""), QStringLiteral("#00AA33")},
    };
    for (const AuthorTag &t : tags)
        ASSERT_TRUE(stores.SetAuthorTag(t));
    ASSERT_NO_FATAL_FAILURE(SaveAll(stores));

    const auto restarted = Restarted();
    // Equality compares every field, so places, whole-word matching, expiry and action must all
    // come back unchanged.
    EXPECT_EQ(restarted->extras().wordFilters.items(), words);
    EXPECT_EQ(restarted->extras().authorTags.items(), tags);
    // The next expiry is the earliest one set: kNow + kDay.
    EXPECT_EQ(restarted->NextWordFilterExpiry(), kNow + kDay);
    // The background load hands them over the same way.
    KestrovaStores background;
    background.setDataDirectory(dir);
    background.setClock([this] { return now; });
    QObject context;
    background.LoadInBackground(&context, {});
    // The filters alone may answer before the whole list is taken in.
    EXPECT_EQ(background.wordFilters().items(), words);
    // Once extras() has been read, both views give the same filters, whichever is read first.
    EXPECT_EQ(background.extras().wordFilters.items(), words);
    EXPECT_EQ(background.wordFilters().items(), words);
    EXPECT_EQ(background.extras().authorTags.items(), tags);
}

// A side file of a version that knew neither loads as before and the
// files of a list without them stay byte for byte what they were.
TEST_F(StoresWordsTagsTest, OldSideFilesLoadAndNewOnesOnlyAddSections)
{
    // The old files: a list of one code, and a version 2 side file with no wordFilters or
    // authorTags keys.
    ASSERT_TRUE(test::WriteFileBytes(stores.denyListPath(), "[Main]\nCount=1\nDenyList0=n1\n"));
    ASSERT_TRUE(test::WriteFileBytes(stores.extrasPath(),
                                     R"({"version":2,"codes":[{"code":"n1","note":"메모"}],"removedByHand":[],"subscriptions":[]})"));
    auto old = Restarted();
    ASSERT_EQ(old->denyList().size(), 1u);
    EXPECT_EQ(old->denyList()[0].note, QStringLiteral("메모"));
    EXPECT_TRUE(old->extras().wordFilters.isEmpty());
    EXPECT_TRUE(old->extras().authorTags.isEmpty());

    // Empty filter and tag lists add no section to the serialised file.
    const QByteArray without = SerialiseExtras(old->denyList(), old->extras(), QStringLiteral("d"));
    EXPECT_FALSE(without.contains("wordFilters"));
    EXPECT_FALSE(without.contains("authorTags"));
    DenyListExtras extras = old->extras();
    extras.wordFilters.set(Word(QStringLiteral("예산")));
    extras.authorTags.set({QStringLiteral("n1"), QStringLiteral("x"), QStringLiteral("#123456")});
    const QByteArray with = SerialiseExtras(old->denyList(), extras, QStringLiteral("d"));
    // The sections come last: everything before them is the old file's.
    EXPECT_TRUE(with.startsWith(without.left(without.size() - 2))) << with.toStdString();
    // The parser still sees the single code record.
    EXPECT_EQ(ParseExtras(with).codeRecords.size(), 1u);
}

// Elements of the wrong shape are dropped, the others kept; a duplicate
// phrase or code is one filter or tag.
TEST_F(StoresWordsTagsTest, BadElementsAreDroppedAlone)
{
    // Each wrong-shaped element is dropped on its own. The unknown place "nowhere" is ignored, and
    // the later "좋음" replaces the first in place with BestTitles only. The negative expiresAt is
    // read as 0, and the top-level key "later" is ignored.
    const QByteArray bytes = R"({"version":2,"codes":[],
"wordFilters":[{"phrase":"좋음","places":["comments","nowhere"],"match":"word","action":"fold"},
  {"phrase":"","places":["comments"]}, {"phrase":"장소없음","places":[]}, 7, {"phrase":"x","places":"comments"},
  {"phrase":"좋음2","places":["listTitles"],"expiresAt":-4}, {"phrase":"좋음","places":["bestTitles"]}],
"authorTags":[{"code":"a","label":"라벨","colour":"#00ff00"},{"code":"b","label":"색없음"},
  {"code":"c","label":"나쁜색","colour":"javascript:x"},{"code":"","label":"코드없음","colour":"#000000"},"x"],
"later":{"unknown":[1,2]}})";
    const ParsedExtras parsed = ParseExtras(bytes);
    const auto &words = parsed.extras.wordFilters.items();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], Word(QStringLiteral("좋음"), 0, WordAction::Grey, WordPlace::BestTitles));
    EXPECT_EQ(words[1], Word(QStringLiteral("좋음2"), 0, WordAction::Grey, WordPlace::ListTitles));
    const auto &tags = parsed.extras.authorTags.items();
    ASSERT_EQ(tags.size(), 1u);
    // Tag "a" is kept with its colour in upper case. Tags with no colour, a bad colour or no code
    // are dropped, as is the bare string.
    EXPECT_EQ(tags[0], (AuthorTag{QStringLiteral("a"), QStringLiteral("라벨"), QStringLiteral("#00FF00")}));
}

// When the list is newer than the side file (a crash between the writes),
// filters and tags, which do not depend on the list, are kept.
TEST_F(StoresWordsTagsTest, AListNewerThanTheSideFileKeepsFiltersAndTags)
{
    // Saving everything and then only the list leaves the list one entry ahead of the side file.
    test::SetDenyList(stores, {test::Entry(QStringLiteral("d1"))});
    stores.SetWordFilter(Word(QStringLiteral("예산")));
    stores.SetAuthorTag({QStringLiteral("z"), QStringLiteral("태그"), QStringLiteral("#123456")});
    ASSERT_NO_FATAL_FAILURE(SaveAll(stores));
    stores.AddDenied(test::Entry(QStringLiteral("d2")));
    ASSERT_TRUE(stores.SaveDenyList()); // killed before the side file
    const auto restarted = Restarted();
    // The restart keeps both codes from the list and still finds the filter and the tag.
    EXPECT_EQ(restarted->denyList().size(), 2u);
    EXPECT_NE(restarted->FindWordFilter(QStringLiteral("예산")), nullptr);
    EXPECT_NE(restarted->FindAuthorTag(QStringLiteral("z")), nullptr);
}

// Word filters run out by the stores' clock, at the start and while the
// program runs, counted apart from the codes.
TEST_F(StoresWordsTagsTest, ExpiredWordFiltersLeaveAtStartAndDuringTheRun)
{
    // Code c1 expired one second ago and filter "지남" ten seconds ago, while "곧" expires at kNow +
    // 1.
    DenyListEntry code = test::Entry(QStringLiteral("c1"));
    code.expiresAt = kNow - 1;
    test::SetDenyList(stores, {code, test::Entry(QStringLiteral("forever"))});
    stores.SetWordFilter(Word(QStringLiteral("지남"), kNow - 10));
    stores.SetWordFilter(Word(QStringLiteral("영구")));
    stores.SetWordFilter(Word(QStringLiteral("곧"), kNow + 1));
    stores.SetWordFilter(Word(QStringLiteral("나중"), kNow + 30 * kDay));

    // Start removes what has already expired and reports (codes, words) as (1, 1). It then keeps
    // watching for later expiries.
    DenyListExpiry expiry(stores);
    std::vector<std::pair<int, int>> reports;
    QObject::connect(&expiry, &DenyListExpiry::removedWithWords,
                     [&](int codes, int words) { reports.emplace_back(codes, words); });
    expiry.Start();
    EXPECT_EQ(Phrases(stores.extras().wordFilters),
              (QStringList{QStringLiteral("영구"), QStringLiteral("곧"), QStringLiteral("나중")}));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(expiry.isWatching());

    // No code expires any more: the word's own time wakes the expiry.
    now = kNow + 1;
    // The removal happens later, from the expiry's own wake-up, so the test polls until it does.
    EXPECT_TRUE(test::WaitUntil([&] { return stores.extras().wordFilters.size() == 2; }));
    EXPECT_EQ(Phrases(stores.extras().wordFilters), (QStringList{QStringLiteral("영구"), QStringLiteral("나중")}));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}}));
    // After "곧" is gone, the next expiry is that of "나중".
    EXPECT_EQ(stores.NextWordFilterExpiry(), kNow + 30 * kDay);
}

// The text depends on which counts are non-zero: codes only, words only, or both joined in one
// sentence.
TEST(ExpiredStatusTextTest, NamesWhatLeft)
{
    EXPECT_EQ(ExpiredStatusText(3, 0), QStringLiteral("기한이 지난 차단 3개를 목록에서 뺐습니다."));
    EXPECT_EQ(ExpiredStatusText(0, 2), QStringLiteral("기한이 지난 단어 차단 2개를 목록에서 뺐습니다."));
    EXPECT_EQ(ExpiredStatusText(1, 4), QStringLiteral("기한이 지난 차단 1개와 단어 차단 4개를 목록에서 뺐습니다."));
}

} // namespace
