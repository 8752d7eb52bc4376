/*
 * Builds the word filter form from an initial filter, lets the reader change it modally, and reads
 * the widgets back into a filter. The place boxes follow kPlaceTexts by index, so that table fixes
 * both the boxes' order and the flag each box stands for. AskWordFilter is the entry point. It
 * shows the dialog unless an answerer has been set through SetWordFilterAnswerer, in which case
 * that function's result is returned and no dialog appears.
 */
#include "denylist/ui/word_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "denylist/ui/deny_list_commands.h"

namespace kestrova {

namespace {

struct PlaceText {
    WordPlace place;
    const char16_t *text;
};
// There are exactly four entries, matching the loops over m_places; the index ties each box to its
// flag.
const PlaceText kPlaceTexts[] = {{WordPlace::ListTitles, u"목록 제목"},
                                 {WordPlace::BestTitles, u"베스트 제목"},
                                 {WordPlace::Comments, u"댓글"},
                                 {WordPlace::ArticleBodies, u"본문"}};

constexpr qint64 kDaySeconds = 24 * 60 * 60;
// The duration combo's entry that keeps the filter's expiry as it was.
constexpr int kKeepExpiry = -1;

// This is a function-local static, so the answerer lives for the whole process and stays empty
// until it is set.
WordFilterAnswerer &answerer()
{
    static WordFilterAnswerer a;
    return a;
}

} // namespace

WordFilterDialog::WordFilterDialog(const WordFilter &initial, qint64 now, QWidget *parent)
    : QDialog(parent), m_now(now), m_keptExpiry(initial.expiresAt)
{
    setWindowTitle(QStringLiteral("단어 차단"));
    auto *form = new QFormLayout(this);
    m_phrase = new QLineEdit(initial.phrase, this);
    m_phrase->setObjectName(QStringLiteral("phraseEdit"));
    m_phrase->setMaxLength(kWordPhraseLimit);
    form->addRow(QStringLiteral("단어"), m_phrase);

    auto *places = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_places[i] = new QCheckBox(QString::fromUtf16(kPlaceTexts[i].text), this);
        m_places[i]->setChecked(initial.places.testFlag(kPlaceTexts[i].place));
        places->addWidget(m_places[i]);
    }
    form->addRow(QStringLiteral("적용할 곳"), places);

    m_wholeWord = new QCheckBox(QStringLiteral("단어 전체가 같을 때만"), this);
    m_wholeWord->setChecked(initial.wholeWord);
    form->addRow(QString(), m_wholeWord);

    m_duration = new QComboBox(this);
    m_duration->setObjectName(QStringLiteral("durationCombo"));
    // The keep entry is offered only for a filter that already has an expiry; with 0 there is
    // nothing to keep.
    if (initial.expiresAt > 0)
        m_duration->addItem(QStringLiteral("지금대로"), kKeepExpiry);
    for (const DenyDuration &duration : kDenyDurations)
        m_duration->addItem(QString::fromUtf16(duration.text), duration.days);
    // An existing expiry starts on the keep entry; otherwise the last entry of kDenyDurations is
    // preselected.
    m_duration->setCurrentIndex(initial.expiresAt > 0 ? 0 : m_duration->count() - 1);
    form->addRow(QStringLiteral("기간"), m_duration);

    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("actionCombo"));
    m_action->addItem(QStringLiteral("회색으로"), int(WordAction::Grey));
    m_action->addItem(QStringLiteral("접어서 가리기"), int(WordAction::Fold));
    // Any action other than Fold starts on Grey.
    m_action->setCurrentIndex(initial.action == WordAction::Fold ? 1 : 0);
    form->addRow(QStringLiteral("처리"), m_action);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_phrase->setFocus();
}

QCheckBox *WordFilterDialog::placeBox(WordPlace place) const
{
    for (int i = 0; i < 4; ++i)
        if (kPlaceTexts[i].place == place)
            return m_places[i];
    // Returns null for a place that is not one of the four listed.
    return nullptr;
}

WordFilter WordFilterDialog::filter() const
{
    WordFilter f;
    f.phrase = m_phrase->text();
    f.places = {};
    for (int i = 0; i < 4; ++i)
        if (m_places[i]->isChecked())
            f.places |= kPlaceTexts[i].place;
    f.wholeWord = m_wholeWord->isChecked();
    const int days = m_duration->currentData().toInt();
    // A value of -1 keeps the expiry the dialog opened with, and a positive count of days counts
    // from now. Anything else gives 0. For example, now = 1000 and 7 days give 1000 + 7 × 86400 =
    // 605800.
    f.expiresAt = days == kKeepExpiry ? m_keptExpiry : days > 0 ? m_now + days * kDaySeconds : 0;
    f.action = WordAction(m_action->currentData().toInt());
    return f;
}

std::optional<WordFilter> AskWordFilter(QWidget *parent, const WordFilter &initial, qint64 now)
{
    // The answerer sees only the initial filter; parent and now are not passed to it.
    if (answerer())
        return answerer()(initial);
    WordFilterDialog dialog(initial, now, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.filter();
}

void SetWordFilterAnswerer(WordFilterAnswerer a)
{
    answerer() = std::move(a);
}

} // namespace kestrova
