#pragma once
// The dialog "단어 차단" in which the reader sets one word filter: the phrase,
// the places it applies to, whole word or anywhere, how long, and whether
// matching items are greyed or folded behind a warning. Used by the page's
// "선택한 단어 차단" and by the deny-list dialog's word tab.
#include <QDialog>
#include <functional>
#include <optional>

#include "denylist/word_filters.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kestrova {

class WordFilterDialog : public QDialog {
    Q_OBJECT
public:
    // `now` turns the chosen duration into an expiry time.
    WordFilterDialog(const WordFilter &initial, qint64 now, QWidget *parent = nullptr);

    // The filter as the fields say; the phrase is not checked here (the
    // list refuses an empty one or one without a place).
    WordFilter filter() const;

    QLineEdit *phraseEdit() const { return m_phrase; }
    QCheckBox *placeBox(WordPlace place) const;
    QCheckBox *wholeWordBox() const { return m_wholeWord; }
    QComboBox *durationCombo() const { return m_duration; }
    QComboBox *actionCombo() const { return m_action; }

private:
    qint64 m_now;
    qint64 m_keptExpiry; // an expiry the reader did not change stays as it was
    QLineEdit *m_phrase = nullptr;
    QCheckBox *m_places[4] = {};
    QCheckBox *m_wholeWord = nullptr;
    QComboBox *m_duration = nullptr;
    QComboBox *m_action = nullptr;
};

// Shows the dialog modally; the filter when the reader pressed OK. A test
// sets an answerer that stands in for the reader (null: the dialog again).
std::optional<WordFilter> AskWordFilter(QWidget *parent, const WordFilter &initial, qint64 now);
using WordFilterAnswerer = std::function<std::optional<WordFilter>(const WordFilter &initial)>;
void SetWordFilterAnswerer(WordFilterAnswerer answerer);

} // namespace kestrova
