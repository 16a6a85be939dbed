// The keyboard of the added menus in each language: every added menu and item
// has a mnemonic that no neighbour shares, every added command a shortcut
// that no other command has, and the program's own menus keep their captions.

#include "app/windows/main/MainWindow.h"
#include "controls/Mnemonics.h"
#include "i18n/Trans.h"
#include "measurement/MeasurementState.h"
#include "support/LanguageWindowTest.h"
#include "support/OffscreenApp.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

// The added menus (by their menu's object name) and commands.
const char* const kAddedMenus[] = {"mnuvypocet", "mnubehy", "mnukorekce"};
const char* const kAddedItems[] = {"mnurecord",     "mnuimport",      "mnuklasicky",    "mnufyzikalni",
                                   "mnuparametry",  "mnukeeprun",     "mnucompareruns", "mnusavevehicle",
                                   "mnuloadvehicle", "mnudeletevehicle"};
// The commands a key reaches without the menu.
const char* const kShortcutItems[] = {"mnurecord",    "mnuimport",  "mnuklasicky",    "mnufyzikalni",  "mnuparametry",
                                      "mnukeeprun",   "mnucompareruns", "mnusavevehicle", "mnuloadvehicle"};

class MenuKeysTest : public test::LanguageWindowTest {};

std::string Name(const QAction* a)
{
    if (a->menu())
        return a->menu()->objectName().toStdString();
    return a->objectName().toStdString();
}

// The mnemonic keys of one group (the menu bar, or one menu's items) must differ.
void CheckGroup(const QList<QAction*>& group, const std::string& where, std::map<std::string, QKeySequence>& keys)
{
    std::map<QKeySequence, std::string> seen;
    for (const QAction* a : group) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        keys[Name(a)] = key;
        if (key.isEmpty())
            continue;
        const auto [at, fresh] = seen.emplace(key, Name(a));
        EXPECT_TRUE(fresh) << where << ": " << Name(a) << " and " << at->second << " share "
                           << key.toString().toStdString();
    }
}

TEST_P(MenuKeysTest, AddedMenusHaveMnemonicsAndShortcutsWithoutClashes)
{
    MainWindow window(state_);
    ASSERT_EQ(Translator().Language(), GetParam());
    QMenuBar* bar = window.menuBar();

    std::map<std::string, QKeySequence> mnemonics;
    CheckGroup(bar->actions(), "menu bar", mnemonics);
    for (QMenu* menu : bar->findChildren<QMenu*>())
        CheckGroup(menu->actions(), menu->objectName().toStdString(), mnemonics);
    for (const char* name : kAddedMenus)
        EXPECT_FALSE(mnemonics[name].isEmpty()) << name << " has no mnemonic";
    for (const char* name : kAddedItems)
        EXPECT_FALSE(mnemonics[name].isEmpty()) << name << " has no mnemonic";

    // The program's own menus and items as they were: no ampersand added.
    for (const char* name : {"mnusoubor", "mnulang"}) {
        auto* menu = window.findChild<QMenu*>(name);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_FALSE(menu->title().contains('&')) << menu->title().toStdString();
    }
    for (const char* name : {"mnuopen", "mnukonec", "mnuenglish", "mnuczech", "mnuslovak", "mnuinfo"}) {
        auto* action = window.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->text().contains('&')) << action->text().toStdString();
        EXPECT_TRUE(action->shortcut().isEmpty()) << name;
    }

    std::map<QKeySequence, std::string> shortcuts;
    for (const QAction* a : window.findChildren<QAction*>())
        for (const QKeySequence& key : a->shortcuts()) {
            const auto [at, fresh] = shortcuts.emplace(key, Name(a));
            EXPECT_TRUE(fresh) << Name(a) << " and " << at->second << " share " << key.toString().toStdString();
        }
    for (const char* name : kShortcutItems) {
        auto* action = window.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->shortcut().isEmpty()) << name << " has no shortcut";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuKeysTest, ::testing::Values("CZ", "EN", "SK"));

// The letter chosen: a word's first free letter, plain before accented, a
// literal ampersand kept, a mnemonic already given left alone.
TEST(Mnemonics, TakeTheFirstFreeLetterOfAWordAndKeepLiteralAmpersands)
{
    test::EnsureOffscreenApp(test::AppKind::Widgets, "menu_keys_tests");
    QAction a(QStringLiteral("Běhy")), b(QStringLiteral("Barva")), c(QStringLiteral("Čas & tlak")),
        d(QStringLiteral("&Soubor")), e(QStringLiteral("s")), f(QStringLiteral("!"));
    AssignMnemonics({&a, &b, &c, &d, &e, &f});
    EXPECT_EQ(a.text(), QStringLiteral("&Běhy"));
    EXPECT_EQ(b.text(), QStringLiteral("B&arva"));
    EXPECT_EQ(c.text(), QStringLiteral("Čas && &tlak"));
    EXPECT_EQ(d.text(), QStringLiteral("&Soubor"));
    EXPECT_EQ(e.text(), QStringLiteral("s")) << "its only letter is taken";
    EXPECT_EQ(f.text(), QStringLiteral("!"));
}

}  // namespace
}  // namespace ventrolla
