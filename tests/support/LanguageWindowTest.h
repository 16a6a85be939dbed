#pragma once
// A window test run once for each language (the test's parameter: "", "EN",
// "SK"): the language is stored in private settings before the window is
// made, as the program reads it at start, and cleared afterwards.
// VENTROLLA_LANGUAGE_DIR names the folder of the language files.

#include "i18n/Trans.h"
#include "measurement/MeasurementState.h"
#include "support/OffscreenApp.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace ventrolla::test {

class LanguageWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        UsePrivateSettings();
        EnsureOffscreenApp(AppKind::Widgets, "language_window_tests");
    }

    void SetUp() override
    {
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla")
            .setValue("Settings/Language", GetParam());
    }

    void TearDown() override
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
        Translator().SetLanguage("");
    }

    MeasurementState state_;
};

}  // namespace ventrolla::test
