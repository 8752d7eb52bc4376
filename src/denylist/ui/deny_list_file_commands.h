#pragma once
// The deny list as a file (deny_list_text_file.h): "파일로 내보내기" writes it,
// with the notes when the reader wants them; "파일에서 가져오기" reads one
// through the same preview as the imports from the forum.
class QWidget;

namespace kestrova {

class KestrovaStores;

void ExportDenyListToFile(QWidget *owner, const KestrovaStores &stores);
void ImportDenyListFromFile(QWidget *owner, KestrovaStores &stores);

} // namespace kestrova
