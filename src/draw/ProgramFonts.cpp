#include "draw/ProgramFonts.h"

#include "i18n/ProgramFolder.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <iterator>
#include <optional>

namespace ventrolla {

namespace {

// 8.25 points at 96 dots per inch.
constexpr int kPixelSize = 11;

struct FontFile {
    const char* file;
    const char* family;
};

constexpr FontFile kFontFiles[] = {
    {"tahoma.ttf", "Tahoma"},
    {"tahomabd.ttf", "Tahoma"},
    {"ms_sans_serif.ttf", "MS Sans Serif"},
    {"webdings.ttf", "Webdings"},
};

// Tahoma's stand-in when the system has no Tahoma: of the same proportions
// (the condensed cut of a Verdana-like face, as Tahoma is), and with a bold
// face that is really heavier. Wine's Tahoma look-alike, the next choice, has
// a bold face barely heavier than its regular one once the text is smoothed.
constexpr char kTahomaLookAlike[] = "DejaVu Sans Condensed";

bool FamilyPresent(const char* family)
{
    return QFontDatabase::families().contains(QString::fromLatin1(family), Qt::CaseInsensitive);
}

// The family has an upright face of bold weight (not one made up by thickening).
bool HasBoldFace(const char* family)
{
    const QString name = QString::fromLatin1(family);
    if (!FamilyPresent(family))
        return false;
    for (const QString& style : QFontDatabase::styles(name)) {
        if (QFontDatabase::weight(name, style) >= QFont::Bold && !QFontDatabase::italic(name, style))
            return true;
    }
    return false;
}

bool IsTahoma(const FontFile& font) { return QLatin1String(font.family) == QLatin1String("Tahoma"); }

bool LoadFile(const std::string& folder, const FontFile& font)
{
    const QString path = QString::fromStdString(folder) + QLatin1Char('/') + QLatin1String(font.file);
    return QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
}

QFont MakeFont(const char* family, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(kPixelSize);
    font.setBold(bold);
    // The old system drew small text without smoothing; with smoothing the
    // look-alike faces come out thin and blurred at this size.
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace

ProgramFontsStatus LoadProgramFontsFrom(const std::vector<std::string>& folders)
{
    // A family the system already has (the real fonts) is kept as it is.
    constexpr size_t kCount = std::size(kFontFiles);
    const bool lookAlike = !FamilyPresent("Tahoma") && HasBoldFace(kTahomaLookAlike);
    bool done[kCount] = {};
    for (size_t i = 0; i < kCount; ++i)
        done[i] = FamilyPresent(kFontFiles[i].family) || (lookAlike && IsTahoma(kFontFiles[i]));
    for (const std::string& folder : folders) {
        for (size_t i = 0; i < kCount; ++i) {
            if (!done[i])
                done[i] = LoadFile(folder, kFontFiles[i]);
        }
    }
    ProgramFontsStatus status;
    status.tahoma = lookAlike || FamilyPresent("Tahoma");
    status.msSansSerif = FamilyPresent("MS Sans Serif");
    status.webdings = FamilyPresent("Webdings");
    const QString fallback = QStringLiteral("DejaVu Sans");
    if (lookAlike)
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QString::fromLatin1(kTahomaLookAlike));
    else if (!status.tahoma)
        QFont::insertSubstitution(QStringLiteral("Tahoma"), fallback);
    if (!status.msSansSerif)
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), fallback);
    return status;
}

ProgramFontsStatus LoadProgramFonts()
{
    static std::optional<ProgramFontsStatus> loaded;
    if (!loaded) {
        std::vector<std::string> folders;
        if (const std::string data = DataFolder(); !data.empty())
            folders.push_back(data + "fonts");
        folders.push_back("/usr/share/wine/fonts");
        loaded = LoadProgramFontsFrom(folders);
    }
    return *loaded;
}

QFont ChartFont()
{
    return MakeFont("Tahoma", true);
}

QFont StandardFont()
{
    return MakeFont("MS Sans Serif", false);
}

}  // namespace ventrolla
