#include "app/batch/BatchSupport.h"

#include "draw/ProgramFonts.h"

#include <QGuiApplication>

namespace ventrolla {

void StartOffscreenDrawing()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "ventrolla";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
    LoadProgramFonts();
}

}  // namespace ventrolla
