// The words and tags window's models over the stores: their rows follow
// every change of the word filters and tags, in the list's order; the tag
// model's label and colour edits keep only what the tags allow; Qt's model
// tester checks the contract.
#include "denylist/kestrova_stores.h"
#include "denylist/ui/profile_time_text.h"
#include "denylist/ui/words_tags_models.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace kestrova;

namespace {

constexpr qint64 kNow = 1760000000;

QStringList Column(const QAbstractItemModel &model, int column)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, column).data().toString();
    return values;
}

TEST(WordFilterModelTest, RowsFollowTheFiltersInTheirOrder)
{
    KestrovaStores stores;
    stores.setClock([] { return kNow; });
    WordFilterModel model(stores);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A view learns of each change by the model's reset.
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_EQ(model.rowCount(), 0);
    stores.SetWordFilter({QStringLiteral("재택근무"), WordPlace::ListTitles | WordPlace::Comments, true, 0, WordAction::Fold});
    stores.SetWordFilter({QStringLiteral("AI"), kAllWordPlaces, false, kNow + 86400, WordAction::Grey});
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(Column(model, WordFilterModel::PhraseColumn), (QStringList{"재택근무", "AI"}));
    EXPECT_EQ(Column(model, WordFilterModel::PlacesColumn), (QStringList{"목록 제목, 댓글", "목록 제목, 베스트 제목, 댓글, 본문"}));
    EXPECT_EQ(Column(model, WordFilterModel::MatchColumn), (QStringList{"단어 전체", "어디든"}));
    EXPECT_EQ(Column(model, WordFilterModel::ExpiryColumn), (QStringList{DenyExpiryText(0), DenyExpiryText(kNow + 86400)}));
    EXPECT_EQ(Column(model, WordFilterModel::ActionColumn), (QStringList{"접기", "회색"}));
    // A filter set again keeps its place; one removed leaves.
    stores.SetWordFilter({QStringLiteral("재택근무"), WordPlace::Comments, false, 0, WordAction::Grey});
    EXPECT_EQ(Column(model, WordFilterModel::ActionColumn), (QStringList{"회색", "회색"}));
    stores.RemoveWordFilter(QStringLiteral("ai"));
    EXPECT_EQ(Column(model, WordFilterModel::PhraseColumn), (QStringList{"재택근무"}));
    EXPECT_EQ(model.phraseAt(0), QStringLiteral("재택근무"));
    EXPECT_EQ(model.phraseAt(1), QString());
}

TEST(AuthorTagModelTest, RowsFollowTheTagsAndEditsKeepTheirForm)
{
    KestrovaStores stores;
    AuthorTagModel model(stores);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    stores.AddDenied(DenyListEntry{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("토론왕"), kNow});
    stores.SetAuthorTag({QStringLiteral("K8724j13uI8D"), QStringLiteral("요주의"), QStringLiteral("#CC0000")});
    stores.SetAuthorTag({QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("친구"), QStringLiteral("#1F6FD1")});
    EXPECT_EQ(Column(model, AuthorTagModel::CodeColumn), (QStringList{"K8724j13uI8D", "Qw7RtPz3LmKa"}));
    // The profile name the deny list knows; none for an author not denied.
    EXPECT_EQ(Column(model, AuthorTagModel::NameColumn), (QStringList{"", "토론왕"}));
    // A view learns that the name changed with the deny list: a profile read,
    // the entry gone.
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    stores.UpdateDeniedProfile(QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("새이름"), kNow + 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Column(model, AuthorTagModel::NameColumn), (QStringList{"", "새이름"}));
    stores.RemoveDenied(QStringLiteral("Qw7RtPz3LmKa"));
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(Column(model, AuthorTagModel::NameColumn), (QStringList{"", ""}));
    EXPECT_TRUE(model.flags(model.index(0, AuthorTagModel::LabelColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, AuthorTagModel::CodeColumn)) & Qt::ItemIsEditable);

    const struct {
        int column;
        QString value;
        bool accepted;
        QString label;
        QString colour;
    } edits[] = {
        {AuthorTagModel::LabelColumn, QStringLiteral("  새\n라벨 "), true, QStringLiteral("새 라벨"), QStringLiteral("#CC0000")},
        {AuthorTagModel::ColourColumn, QStringLiteral("#00aa00"), true, QStringLiteral("새 라벨"), QStringLiteral("#00AA00")},
        {AuthorTagModel::ColourColumn, QStringLiteral("red;x"), false, QStringLiteral("새 라벨"), QStringLiteral("#00AA00")},
        {AuthorTagModel::CodeColumn, QStringLiteral("other"), false, QStringLiteral("새 라벨"), QStringLiteral("#00AA00")},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.value.toStdString());
        EXPECT_EQ(model.setData(model.index(0, e.column), e.value), e.accepted);
        const AuthorTag *tag = stores.FindAuthorTag(QStringLiteral("K8724j13uI8D"));
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->label, e.label);
        EXPECT_EQ(tag->colour, e.colour);
    }
    // An empty label takes the tag away.
    EXPECT_TRUE(model.setData(model.index(0, AuthorTagModel::LabelColumn), QStringLiteral("  ")));
    EXPECT_EQ(stores.FindAuthorTag(QStringLiteral("K8724j13uI8D")), nullptr);
    EXPECT_EQ(Column(model, AuthorTagModel::CodeColumn), (QStringList{"Qw7RtPz3LmKa"}));
}

} // namespace
