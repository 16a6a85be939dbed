#pragma once
// The fonts of the program's pictures. The program was designed with Tahoma
// (bold, for the charts) and MS Sans Serif (everything else). On systems
// without Tahoma, DejaVu Sans Condensed stands in for it (same proportions, a
// truly bold bold face); without that, and for MS Sans Serif and Webdings,
// look-alikes are loaded from a font folder at start-up, and DejaVu Sans
// stands in when none is found.

#include <QFont>

#include <string>
#include <vector>

namespace ventrolla {

struct ProgramFontsStatus {
    bool tahoma = false;       // regular and bold faces found (Tahoma or its stand-in)
    bool msSansSerif = false;
    bool webdings = false;
};

// Loads the fonts once (later calls return the first result). Looks in the
// folder "fonts" among the program's files (DataFolder()), then in Wine's font folder. Needs the
// application object (QGuiApplication) to exist.
ProgramFontsStatus LoadProgramFonts();
// The same from the given folders, in order; a family found in an earlier
// folder is not loaded again. For tests.
ProgramFontsStatus LoadProgramFontsFrom(const std::vector<std::string>& folders);

// Bold 8.25-point Tahoma (11 pixels), the font of the speed and power charts.
QFont ChartFont();
// 8.25-point MS Sans Serif (11 pixels), the font of the other picture areas.
QFont StandardFont();

}  // namespace ventrolla
