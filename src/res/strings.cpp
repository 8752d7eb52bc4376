/*
 * Maps each string number declared in strings.h to its text through one lookup function. The table
 * is built once, on the first call, and every later call only reads it, so callers may ask for any
 * number at any time.
 */
#include "res/strings.h"

#include <QHash>

namespace kestrova::res {

QString LoadString(int id)
{
    // A function-local static is initialised only once, so the hash is not rebuilt on each call.
    // Its keys are the IDS_ constants, and each key must appear only once here.
    static const QHash<int, QString> table = {
        {IDS_DENY_PANEL, QStringLiteral("차단 리스트")},
        {IDS_FAVORITES_PANEL, QStringLiteral("즐겨찾기")},
        {IDS_STATUS_PANE1, QStringLiteral("준비")},
        {IDS_STATUS_PANE2, QStringLiteral("Kestrova")},
        {IDS_WINDOWS_MANAGER, QStringLiteral("창 관리(&W)...")},
        {IDS_CAPTION_BUTTON_TIP, QStringLiteral("여기를 누르면 더 많은 옵션을 볼 수 있습니다.")},
        {IDS_CAPTION_IMAGE_TIP, QStringLiteral("중요")},
        {IDS_CAPTION_IMAGE_TEXT, QStringLiteral("사용자를 위한 안내 메시지입니다.")},
        {IDS_RIBBON_FILE, QStringLiteral("파일")},
        {IDS_RIBBON_NEW, QStringLiteral("새로 만들기(&N)")},
        {IDS_RIBBON_OPEN, QStringLiteral("열기(&O)...")},
        {IDS_RIBBON_SAVE, QStringLiteral("저장(&S)")},
        {IDS_RIBBON_SAVEAS, QStringLiteral("다른 이름으로 저장(&A)...")},
        {IDS_RIBBON_PRINT, QStringLiteral("인쇄")},
        {IDS_RIBBON_PRINT_LABEL, QStringLiteral("문서를 미리 보고 인쇄합니다")},
        {IDS_RIBBON_PRINT_QUICK, QStringLiteral("빠른 인쇄(&Q)")},
        {IDS_RIBBON_PRINT_PREVIEW, QStringLiteral("인쇄 미리 보기(&V)")},
        {IDS_RIBBON_PRINT_SETUP, QStringLiteral("인쇄 설정(&U)")},
        {IDS_RIBBON_CLOSE, QStringLiteral("닫기(&C)")},
        {IDS_RIBBON_RECENT_DOCS, QStringLiteral("최근 문서")},
        {IDS_RIBBON_EXIT, QStringLiteral("끝내기(&X)")},
        {IDS_RIBBON_HOME, QStringLiteral("홈(&H)")},
        {IDS_RIBBON_STYLE, QStringLiteral("스타일")},
        {IDS_RIBBON_STYLE_TIP, QStringLiteral("화면 스타일 바꾸기")},
        {IDS_RIBBON_STYLE_DESC, QStringLiteral("Office 2007 테마 가운데 하나를 고릅니다")},
        {IDS_ACTION_PANEL, QStringLiteral("동작")},
        {IDS_BACK, QStringLiteral("뒤로")},
        {IDS_EDIT_MENU, QStringLiteral("편집")},
        {IDS_APP_TITLE, QStringLiteral("Kestrova")},
    };
    // QHash::value returns a default-constructed QString for a number with no entry, so
    // LoadString(999) gives an empty string rather than failing.
    return table.value(id);
}

} // namespace kestrova::res
