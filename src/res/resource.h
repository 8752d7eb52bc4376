#pragma once
// Command, control, dialog and string numbers of the program. The numbers are
// fixed: the window furniture and the context menu (menu 119) use them.

namespace kestrova::res {

// The frame's own commands.
inline constexpr int ID_WINDOW_MANAGER = 131;
inline constexpr int ID_VIEW_APPLOOK_FIRST = 210;
inline constexpr int ID_VIEW_APPLOOK_LAST = 218;
inline constexpr int ID_VIEW_CAPTION_BAR = 221;
inline constexpr int ID_ADDRESS_COMBO = 20001;
inline constexpr int ID_ADDRESS_GO = 20002;

// The program's commands.
inline constexpr int ID_GO_BACK = 32772;
inline constexpr int ID_DENY_ADD_CODE = 32780;
inline constexpr int ID_DENY_VIEW_LIST = 32781;
inline constexpr int ID_DENY_TOGGLE_CURRENT = 32782;
inline constexpr int ID_DENY_COPY_CLIPBOARD = 32783;
inline constexpr int ID_DENY_UNDO_IMPORT = 32784;   // "마지막 가져오기 취소"
inline constexpr int ID_DENY_DELETE_ALL = 32785;
inline constexpr int ID_DENY_EXPORT_FILE = 32786;   // "파일로 내보내기"
inline constexpr int ID_DENY_FIND_SHARED = 32787;
inline constexpr int ID_SITE_1 = 32788;  // also the favorites button
inline constexpr int ID_SITE_2 = 32789;
inline constexpr int ID_SITE_3 = 32790;
inline constexpr int ID_SITE_4 = 32791;
inline constexpr int ID_SITE_5 = 32792;
inline constexpr int ID_SITE_6 = 32793;
inline constexpr int ID_SITE_7 = 32794;
inline constexpr int ID_SITE_8 = 32795;
inline constexpr int ID_SITE_9 = 32796;
inline constexpr int ID_SITE_10 = 32797; // 32797..32802: unavailable
inline constexpr int ID_SITE_15 = 32802;
inline constexpr int ID_GO_FORWARD = 32805;
inline constexpr int ID_REFRESH = 32806;
inline constexpr int ID_USE_NEW_TAB = 32808;
inline constexpr int ID_NEW_TAB_ITEM = 32810; // "새탭" in the context menu: does nothing
inline constexpr int ID_LATEST_VERSION = 32812;
inline constexpr int ID_USE_WEB_FILTER = 32814;
inline constexpr int ID_WHOLE_WHITE = 32816;
inline constexpr int ID_BROADCAST_SEARCH = 32818;
inline constexpr int ID_ALERTWND_CLICK = 32820;
inline constexpr int ID_RECOM_BEST = 32826;
inline constexpr int ID_STOP = 32835; // stops the page or list page being loaded (also Esc)
inline constexpr int ID_DENY_IMPORT_FILE = 32836;   // "파일에서 가져오기"
inline constexpr int ID_DENY_TOGGLE_1DAY = 32837;   // the deny command for 1, 7 and 30 days
inline constexpr int ID_DENY_TOGGLE_7DAYS = 32838;
inline constexpr int ID_DENY_TOGGLE_30DAYS = 32839;
inline constexpr int ID_DENY_FOLLOW_LIST = 32840;   // "이 리스트 구독" (follows or leaves the list shown)
inline constexpr int ID_WORD_DENY_SELECTION = 32841; // "선택한 단어 차단" (the page's selection as a word filter)
inline constexpr int ID_AUTHOR_TAG = 32842;          // "작성자 태그" (a label and colour for the author named)

// Favorites: 512 routed ids.
inline constexpr int FIRST_FAVORITE_ID = 3584;
inline constexpr int LAST_FAVORITE_ID = 4095;

// The platform's standard commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int AFX_ID_PREVIEW_CLOSE = 58112;
inline constexpr int AFX_ID_PREVIEW_PRINT = 58116;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_RIBBON = 59398;

} // namespace kestrova::res
