#include "GridTestFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QString>

namespace ventrolla::test {

void LoadGridFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString folder = QStringLiteral("/usr/share/wine/fonts/");
    const struct {
        const char* file;
        const char* family;
    } fonts[] = {
        {"tahoma.ttf", "Tahoma"},
        {"tahomabd.ttf", "Tahoma"},
        {"ms_sans_serif.ttf", "MS Sans Serif"},
        {"webdings.ttf", "Webdings"},
    };
    for (const auto& f : fonts) {
        const QString path = folder + QLatin1String(f.file);
        if (QFileInfo::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
}

}  // namespace ventrolla::test
