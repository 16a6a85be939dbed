/*
 * Starts off-screen drawing by creating a Qt application only when none exists yet, then loads the
 * program's fonts; Shown localizes messages for display.
 */
#include "app/batch/BatchSupport.h"

#include "draw/ProgramFonts.h"
#include "i18n/Trans.h"

#include <QGuiApplication>

namespace ventrolla {

void StartOffscreenDrawing()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because Qt keeps argc and argv for the application's whole life.
        static int argc = 1;
        static char name[] = "ventrolla";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
    LoadProgramFonts();
}

std::string Shown(const Message& message)
{
    return message.Shown(LocalizeText);
}

}  // namespace ventrolla
