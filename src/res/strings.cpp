#include "res/strings.h"

#include <QHash>

namespace kestrova::res {

QString LoadString(int id)
{
    static const QHash<int, QString> table = {
        {IDP_OLE_INIT_FAILED, QStringLiteral("OLE를 초기화할 수 없습니다. OLE 라이브러리 버전이 올바른지 확인하십시오.")},
        {IDS_DENY_PANEL, QStringLiteral("차단 리스트")},
        {IDS_FAVORITES_PANEL, QStringLiteral("즐겨찾기")},
        {IDS_STATUS_PANE1, QStringLiteral("Pane 1")},
        {IDS_STATUS_PANE2, QStringLiteral("Pane 2")},
        {IDS_DOC_TEMPLATE, QStringLiteral("\nKestrova\nKestrova\n\n\nKestrova.Document\nKestrova.Document")},
        {IDS_WINDOWS_MANAGER, QStringLiteral("&Windows...")},
        {IDS_CAPTION_BUTTON_TIP, QStringLiteral("Click here to see more options")},
        {IDS_CAPTION_IMAGE_TIP, QStringLiteral("Important")},
        {IDS_CAPTION_IMAGE_TEXT, QStringLiteral("Here is an informational message for the user.")},
        {IDS_RIBBON_FILE, QStringLiteral("File")},
        {IDS_RIBBON_NEW, QStringLiteral("&New")},
        {IDS_RIBBON_OPEN, QStringLiteral("&Open...")},
        {IDS_RIBBON_SAVE, QStringLiteral("&Save")},
        {IDS_RIBBON_SAVEAS, QStringLiteral("다른 이름으로 저장(&A)...")},
        {IDS_RIBBON_PRINT, QStringLiteral("Print")},
        {IDS_RIBBON_PRINT_LABEL, QStringLiteral("Preview and print the document")},
        {IDS_RIBBON_PRINT_QUICK, QStringLiteral("&Quick Print")},
        {IDS_RIBBON_PRINT_PREVIEW, QStringLiteral("인쇄 미리 보기(&V)")},
        {IDS_RIBBON_PRINT_SETUP, QStringLiteral("Print Set&up")},
        {IDS_RIBBON_CLOSE, QStringLiteral("닫기(&C)")},
        {IDS_RIBBON_RECENT_DOCS, QStringLiteral("Recent Documents")},
        {IDS_RIBBON_EXIT, QStringLiteral("끝내기(&X)")},
        {IDS_RIBBON_HOME, QStringLiteral("&Home")},
        {IDS_RIBBON_STYLE, QStringLiteral("Style")},
        {IDS_RIBBON_STYLE_TIP, QStringLiteral("Modify Visual Style")},
        {IDS_RIBBON_STYLE_DESC, QStringLiteral("Choose one of the Office 2007 themes")},
        {IDS_ACTION_PANEL, QStringLiteral("동작")},
        {IDS_BACK, QStringLiteral("뒤로")},
        {IDS_EDIT_MENU, QStringLiteral("Edit")},
        {IDS_APP_TITLE, QStringLiteral("Kestrova")},
    };
    return table.value(id);
}

} // namespace kestrova::res
