// The forms of the interface language beyond the program's own texts: Qt's
// dialogs in Czech and Slovak, the report's date as the language writes it.

#include "app/batch/ReportExport.h"
#include "app/windows/main/MainWindow.h"
#include "i18n/Trans.h"
#include "measurement/MeasurementState.h"
#include "support/OffscreenApp.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSettings>

#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

class LanguageFormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "language_forms_tests");
    }
    void SetUp() override { Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR; }
    void TearDown() override
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
        Translator().SetLanguage("");
    }
    MeasurementState state_;
};

// The main window puts Qt's own texts (the file dialog's, the message box's)
// into the language it shows, and takes them back out for English.
TEST_F(LanguageFormsTest, QtsOwnDialogsSpeakTheInterfaceLanguage)
{
    const struct {
        const char* language;
        const char* lookIn;
    } cases[] = {{"CZ", "Hledat v:"}, {"SK", "Hľadať v:"}, {"EN", "Look in:"}, {"CZ", "Hledat v:"}};
    for (const auto& c : cases) {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla")
            .setValue("Settings/Language", c.language);
        MainWindow w(state_);
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), c.lookIn) << c.language;
    }
}

// The report's date in the short form of the interface language; the system's
// own form when it speaks that language.
TEST_F(LanguageFormsTest, TheReportsDateIsWrittenAsTheLanguageWritesIt)
{
    const QLocale system = QLocale::system();
    ASSERT_NE(system.language(), QLocale::Czech) << "the test expects a system that does not speak Czech";
    ASSERT_NE(system.language(), QLocale::Slovak);
    const QDate today = QDate::currentDate();
    const struct {
        const char* language;
        QLocale locale;
    } cases[] = {
        {"", QLocale(QLocale::Czech, QLocale::CzechRepublic)},
        {"CZ", QLocale(QLocale::Czech, QLocale::CzechRepublic)},
        {"SK", QLocale(QLocale::Slovak, QLocale::Slovakia)},
        {"EN", system.language() == QLocale::English ? system : QLocale(QLocale::English, QLocale::UnitedKingdom)},
    };
    for (const auto& c : cases) {
        Translator().SetLanguage(c.language);
        const std::string date = MakeReportInputs(VehicleInputs{}, "kW").printDate;
        EXPECT_EQ(date, c.locale.toString(today, QLocale::ShortFormat).toStdString()) << c.language;
    }
    // The Czech form has no English month name: "13.12.2026", not "13 Dec 2026".
    Translator().SetLanguage("CZ");
    const std::string czech = MakeReportInputs(VehicleInputs{}, "kW").printDate;
    EXPECT_EQ(czech.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos) << czech;
}

}  // namespace
}  // namespace ventrolla
