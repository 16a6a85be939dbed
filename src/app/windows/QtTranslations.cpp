#include "app/windows/QtTranslations.h"

#include "app/batch/ReportExport.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace ventrolla {

bool InstallQtTranslations(const std::string& code)
{
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QLocale locale = LanguageLocale(code);
    if (locale.language() == QLocale::English)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace ventrolla
