/*
 * Picks the first installed Korean sans face and the first serif face from fixed candidate lists.
 * It then registers Qt substitutions so the Windows Korean face names draw with them wherever
 * those faces are not installed. When no serif face is found, the sans face also stands in for the
 * serif names. It returns the face "굴림" now resolves to.
 */
#include "platform/ui/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace kestrova {
namespace {

QString firstInstalled(const QStringList &candidates)
{
    // Candidates are tried in order of preference, each compared without case against the whole
    // database; the database's spelling is returned.
    const QStringList families = QFontDatabase::families();
    for (const QString &candidate : candidates)
        for (const QString &family : families)
            if (family.compare(candidate, Qt::CaseInsensitive) == 0)
                return family;
    return {};
}

} // namespace

QString InstallKoreanFontSubstitutes()
{
    const QString gothic = firstInstalled({QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic"),
                                           QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans KR"),
                                           QStringLiteral("UnDotum"), QStringLiteral("Baekmuk Gulim")});
    const QString serif = firstInstalled({QStringLiteral("NanumMyeongjo"), QStringLiteral("Noto Serif CJK KR"),
                                          QStringLiteral("UnBatang"), QStringLiteral("Baekmuk Batang")});
    // Without a sans face no substitution is added at all, even when a serif face exists.
    if (gothic.isEmpty())
        return {};
    // A face that is installed keeps drawing as itself.
    const QStringList installed = QFontDatabase::families();
    // Each face in the list gets the substitution unless a family of that name is installed.
    auto substitute = [&installed](const QStringList &faces, const QString &with) {
        for (const QString &face : faces)
            if (!installed.contains(face, Qt::CaseInsensitive))
                QFont::insertSubstitution(face, with);
    };
    substitute({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                QStringLiteral("돋움"), QStringLiteral("Dotum"), QStringLiteral("돋움체"), QStringLiteral("DotumChe"),
                QStringLiteral("맑은 고딕"), QStringLiteral("Malgun Gothic")},
               gothic);
    substitute({QStringLiteral("바탕"), QStringLiteral("Batang"), QStringLiteral("바탕체"), QStringLiteral("BatangChe"),
                QStringLiteral("궁서"), QStringLiteral("Gungsuh")},
               serif.isEmpty() ? gothic : serif);
    // "굴림" itself when it is installed, otherwise the sans face it was mapped to.
    return installed.contains(QStringLiteral("굴림"), Qt::CaseInsensitive) ? QStringLiteral("굴림") : gothic;
}

} // namespace kestrova
