// Translating whole windows: which texts change, which stay, and that the
// shipped language files cover the texts a window hands to the translator.

#include "I18nCompleteness.h"
#include "controls/MyButton.h"
#include "controls/TranslateForm.h"
#include "i18n/Trans.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <memory>
#include <set>
#include <string>

namespace ventrolla {
namespace {

using test::MissingTranslations;
using test::RequestedTexts;
using test::ToWindows1250;

// A control the translator has never heard of, with a caption property of its own.
class CaptionWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    using QWidget::QWidget;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }

private:
    QString caption_;
};

QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_translate_form";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A window with one control of each kind the translation knows or must leave alone.
struct SampleWindow {
    SampleWindow()
    {
        window.setWindowTitle("Tisk výsledků");
        QMenu* file = window.menuBar()->addMenu("Soubor");
        open = file->addAction("Otevřít");
        analyse = file->addAction("Analyzovat");
        analyse->setVisible(false);
        quit = new QAction("Ukonči aplikaci", &window);
        quit->setToolTip("Vytiskne výsledky");
        file->addAction(quit);
        fileMenu = file;

        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        frame = new QGroupBox("[ Analýza dat ]", central);
        axis = new QLabel("Otáčky >", frame);
        unknown = new QLabel("Neznámý text", frame);
        ttl = new QCheckBox("TTL logika", frame);
        print = new QPushButton("Tisk", frame);
        print->setToolTip("Vytiskne výsledky");
        hidden = new QPushButton("Vypočti výkon", frame);
        hidden->setToolTip("Vypočte výkon a kroutící moment");
        hidden->hide();
        custom = new CaptionWidget(central);
        custom->SetCaption("Konec");
        custom->setToolTip("Provede analýzu vzorku");
        dynamic = new QWidget(central);
        dynamic->setProperty("Caption", "Informace");
        flat = new MyButton(central);
        flat->setProperty("Caption", "Analyzuj");
        flat->setToolTip("Provede analýzu vzorku");
        box = new QLineEdit("Tisk", central);
        box->setToolTip("Tisk");
        list = new QComboBox(central);
        list->addItems({"Tisk", "Konec"});
    }

    QMainWindow window;
    QMenu* fileMenu;
    QAction *open, *analyse, *quit;
    QGroupBox* frame;
    QLabel *axis, *unknown;
    QCheckBox* ttl;
    QPushButton *print, *hidden;
    CaptionWidget* custom;
    QWidget* dynamic;
    MyButton* flat;
    QLineEdit* box;
    QComboBox* list;
};

const char* const kSampleFile =
    "Test\r\n"
    ":>TISK VÝSLEDKŮ=Print results;\r\n"
    ":>Tisk=Print;\r\n"
    ":>Soubor=File;\r\n"
    ":>Otevřít=Open;\r\n"
    ":>Analyzovat=Analyse;\r\n"
    ":>Ukonči aplikaci=Exit;\r\n"
    ":>Vytiskne výsledky=Prints the results;\r\n"
    ":>[ Analýza dat ]=[ Data analysis ];\r\n"
    ":>Otáčky >=Engine speed >;\r\n"
    ":>TTL logika=TTL logic;\r\n"
    ":>Vypočti výkon=Compute power;\r\n"
    ":>Vypočte výkon a kroutící moment=Computes power and torque;\r\n"
    ":>Konec=Close;\r\n"
    ":>Provede analýzu vzorku=Analyses the recording;\r\n"
    ":>Informace=About;\r\n"
    ":>Analyzuj=Analyse;\r\n";

class TranslateFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        trans.ResourceFolder = dir.path() + "/";
        test::WriteBytes(dir.File("Trans_EN.txt"), ToWindows1250(kSampleFile));
        test::WriteBytes(dir.File("Trans_SK.txt"), ToWindows1250(":>Tisk=Tlač;\r\n:>Soubor=Súbor;\r\n"));
    }

    test::TempDir dir;
    Trans trans;
};

TEST_F(TranslateFormTest, TranslatesTitleCaptionsTooltipsAndMenus)
{
    SampleWindow w;
    trans.SetLanguage("EN");
    TranslateForm(&w.window, trans);

    EXPECT_EQ(w.window.windowTitle(), "Print results");
    EXPECT_EQ(w.fileMenu->title(), "File");
    EXPECT_EQ(w.fileMenu->menuAction()->text(), "File");
    EXPECT_EQ(w.open->text(), "Open");
    EXPECT_EQ(w.analyse->text(), "Analyse");
    EXPECT_EQ(w.quit->text(), "Exit");
    EXPECT_EQ(w.quit->toolTip(), "Prints the results");
    EXPECT_EQ(w.frame->title(), "[ Data analysis ]");
    EXPECT_EQ(w.axis->text(), "Engine speed >");
    EXPECT_EQ(w.unknown->text(), "Neznámý text");
    EXPECT_EQ(w.ttl->text(), "TTL logic");
    EXPECT_EQ(w.print->text(), "Print");
    EXPECT_EQ(w.print->toolTip(), "Prints the results");
    EXPECT_EQ(w.hidden->text(), "Compute power");
    EXPECT_EQ(w.hidden->toolTip(), "Computes power and torque");
    EXPECT_EQ(w.custom->Caption(), "Close");
    EXPECT_EQ(w.custom->toolTip(), "Analyses the recording");
    EXPECT_EQ(w.dynamic->property("Caption").toString(), "About");
    EXPECT_EQ(w.flat->property("Caption").toString(), "Analyse");
    EXPECT_EQ(w.flat->toolTip(), "Analyses the recording");
    // Text box contents and list entries are not captions.
    EXPECT_EQ(w.box->text(), "Tisk");
    EXPECT_EQ(w.box->toolTip(), "Print");
    EXPECT_EQ(w.list->itemText(0), "Tisk");
    EXPECT_EQ(w.list->itemText(1), "Konec");
}

TEST_F(TranslateFormTest, CzechLeavesTheWindowAndSlovakFollowsEnglish)
{
    {
        SampleWindow w;
        TranslateForm(&w.window, trans);  // no language yet: Czech
        EXPECT_EQ(trans.Language(), "CZ");
        EXPECT_EQ(w.window.windowTitle(), "Tisk výsledků");
        EXPECT_EQ(w.print->text(), "Tisk");
        EXPECT_TRUE(trans.LanguageFileText().empty());
    }
    {
        trans.SetLanguage("EN");
        SampleWindow w;
        TranslateForm(&w.window, trans);
        EXPECT_EQ(w.print->text(), "Print");
    }
    {
        // The window rebuilt after a switch to Slovak reads the Slovak file.
        trans.SetLanguage("SK");
        SampleWindow w;
        TranslateForm(&w.window, trans);
        EXPECT_EQ(w.print->text(), "Tlač");
        EXPECT_EQ(w.fileMenu->title(), "Súbor");
        EXPECT_EQ(w.window.windowTitle(), "Tisk výsledků");  // no Slovak entry
        EXPECT_EQ(trans.Localize("Tisk"), "Tlač");
    }
}

TEST_F(TranslateFormTest, MissingLanguageFileLeavesCzech)
{
    trans.SetLanguage("DE");
    SampleWindow w;
    TranslateForm(&w.window, trans);
    EXPECT_EQ(w.print->text(), "Tisk");
    EXPECT_EQ(w.fileMenu->title(), "Soubor");
}

TEST_F(TranslateFormTest, RecordsTheCzechTextsItLooksUp)
{
    SampleWindow w;
    trans.SetLanguage("EN");
    RequestedTexts record(trans);
    TranslateForm(&w.window, trans);
    const std::set<std::string> expected = {
        "Tisk výsledků", "Soubor", "Otevřít", "Analyzovat", "Ukonči aplikaci", "Vytiskne výsledky",
        "[ Analýza dat ]", "Otáčky >", "Neznámý text", "TTL logika", "Tisk", "Vypočti výkon",
        "Vypočte výkon a kroutící moment", "Konec", "Provede analýzu vzorku", "Informace", "Analyzuj"};
    EXPECT_EQ(record.texts(), expected);
    EXPECT_EQ(MissingTranslations(record.texts(), trans.LanguageFileText()),
              (std::set<std::string>{"Neznámý text"}));
}

// A stand-in for the main window's menus and buttons until the window itself
// exists: then build the real window here instead and keep the check.
TEST(TranslateFormFiles, ShippedFilesCoverTheMainWindowMenusAndButtons)
{
    App();
    struct Button {
        const char* caption;
        const char* toolTip;
    };
    const Button buttons[] = {
        {"Otevři soubor", "Otevře audio vzorek WAV nebo digitální vzorek DIG"},
        {"Analyzuj", "Provede analýzu vzorku"},
        {"Ulož digitálně", "Uloží soubor jako digitální audiovzorek WAV (např pro import do Stradomat)"},
        {"Ulož digitálně 2", "Uloží vzorek digitálně jako DIG (300x menší velikost než audio vzorek)"},
        {"Export data", "Exportuje data pro graf"},
        {"Export graf", "Uloží graf ve formátu BMP"},
        {"Tisk výsledků", "Vytiskne výsledky"},
        {"Informace", ""},
        {"Konec", ""},
        {"Vypočti výkon", "Vypočte výkon a kroutící moment"},
    };
    for (const char* code : {"EN", "SK"}) {
        Trans trans;
        trans.ResourceFolder = test::BuiltLanguageFolder();
        trans.SetLanguage(code);
        QMainWindow window;
        QMenu* file = window.menuBar()->addMenu("Soubor");
        file->addAction("Otevřít");
        file->addAction("Analyzovat")->setVisible(false);
        file->addAction("Ukonči aplikaci");
        QMenu* language = window.menuBar()->addMenu("Language");
        language->addAction("English");
        language->addAction("Česky");
        language->addAction("Slovenčina");
        window.menuBar()->addAction("Informace");
        for (const Button& b : buttons) {
            auto* button = new MyButton(&window);
            button->setProperty("Caption", QString::fromUtf8(b.caption));
            button->setToolTip(QString::fromUtf8(b.toolTip));
        }

        RequestedTexts record(trans);
        TranslateForm(&window, trans);
        EXPECT_EQ(record.texts().size(), 26u) << code;
        const std::set<std::string> missing = MissingTranslations(record.texts(), trans.LanguageFileText());
        EXPECT_TRUE(missing.empty()) << code << " lacks " << *missing.begin();
        EXPECT_EQ(file->title(), code == std::string("EN") ? "File" : "Súbor");
    }
}

}  // namespace
}  // namespace ventrolla

#include "test_translate_form.moc"
