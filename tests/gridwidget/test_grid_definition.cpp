// Column definition, rows, the sort text and the saved layout.
#include "GridTestSupport.h"

#include "gridwidget/GridSettings.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>

namespace ventrolla::test {
namespace {

using GridDefinitionTest = GridFixture;

QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ventrolla"),
                     QStringLiteral("Ventrolla"));
}

TEST_F(GridDefinitionTest, RowsBeforeAnyDefinitionAreRefused)
{
    grid->SetDataSource(ResultRows(3));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], QStringLiteral("CoolGrid11|InitString of CoolGrid was not filled correctly !"));
    EXPECT_EQ(grid->RecordCount(), 0);
    EXPECT_EQ(log.painted, 0);

    // An empty definition is a definition: one column of width 0 without a name.
    grid->SetInitString(QString());
    grid->SetDataSource(ResultRows(3));
    EXPECT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(grid->RecordCount(), 3);
    ASSERT_EQ(grid->ColumnCount(), 1);
    EXPECT_EQ(grid->ColumnAt(1).name, "");
    EXPECT_EQ(grid->ColumnAt(1).width, 0);
    EXPECT_EQ(grid->HScroll()->value(), 1);
}

TEST_F(GridDefinitionTest, ResultsDefinition)
{
    grid->SetInitString(kResults);
    ASSERT_EQ(grid->ColumnCount(), 4);
    EXPECT_EQ(Order(), QStringLiteral("cas,otacky,vykon,kroutak"));
    EXPECT_EQ(QString::fromStdString(grid->ColumnAt(2).caption), QStringLiteral("Otáčky"));
    EXPECT_EQ(grid->ColumnAt(4).width, 75);
    EXPECT_EQ(grid->BuildInitString(), kResults);
    EXPECT_EQ(grid->InitString(), kResults);
    EXPECT_EQ(grid->HScroll()->maximum(), 4);
    EXPECT_EQ(log.painted, 0);  // defining does not repaint
}

TEST_F(GridDefinitionTest, DataSourceResetsASelectionPastTheEnd)
{
    Fill(10);
    Press(grid->CellSurface(), {80, 7 * 14 + 5});  // column 2, record 8
    ASSERT_EQ(grid->SelectedY(), 8);
    ASSERT_EQ(grid->SelectedX(), 2);

    grid->SetDataSource(ResultRows(5));
    EXPECT_EQ(grid->SelectedY(), 1);
    EXPECT_EQ(grid->SelectedX(), 1);
    EXPECT_EQ(grid->VScroll()->maximum(), 5);

    grid->SetDataSource(ResultRows(0));
    EXPECT_EQ(grid->SelectedY(), 0);
    EXPECT_EQ(grid->SelectedX(), 0);
    EXPECT_EQ(grid->RecordCount(), 0);
    EXPECT_EQ(grid->VScroll()->maximum(), 1);
}

TEST_F(GridDefinitionTest, ScrollPositionFallsWithFewerRecords)
{
    Fill(50);
    grid->VScroll()->setValue(40);
    EXPECT_EQ(grid->Offsety(), 40);
    grid->SetDataSource(ResultRows(20));
    EXPECT_EQ(grid->Offsety(), 20);
}

TEST_F(GridDefinitionTest, WritingOrderBy)
{
    Fill(3);
    grid->SetOrderBy(QStringLiteral("order by cas"));
    EXPECT_EQ(grid->ColumnAt(1).sortState, 1);

    log.Clear();
    grid->SetOrderBy(QStringLiteral("order by otacky desc"));
    EXPECT_EQ(grid->OrderBy(), QStringLiteral("order by otacky desc "));
    EXPECT_EQ(grid->ColumnAt(2).sortState, 2);
    EXPECT_EQ(grid->ColumnAt(1).sortState, 1);  // not named: kept
    ASSERT_EQ(log.orders.size(), 1u);
    EXPECT_EQ(log.orders[0], QStringLiteral(" otacky desc "));
    EXPECT_EQ(log.painted, 0);

    // The sort text survives a new definition and marks its columns again.
    grid->SetInitString(kResults);
    EXPECT_EQ(grid->ColumnAt(1).sortState, 0);
    EXPECT_EQ(grid->ColumnAt(2).sortState, 2);
}

TEST_F(GridDefinitionTest, SaveAndRestoreTheLayout)
{
    EXPECT_EQ(grid->SettingsSection(), QStringLiteral("frm_main_CoolGrid11"));
    Fill(5);
    // Widen column 1 to 90 by its edge, move it behind column 2, save.
    Move(grid->HeaderSurface(), {75, 5}, Qt::NoButton);
    Press(grid->HeaderSurface(), {75, 5});
    Move(grid->HeaderSurface(), {76, 5}, Qt::LeftButton);
    Move(grid->HeaderSurface(), {90, 5}, Qt::LeftButton);
    Release(grid->HeaderSurface(), {90, 5});
    ASSERT_EQ(grid->ColumnAt(1).width, 90);
    grid->SaveLayout();
    const QString saved = QStringLiteral("cas&Čas:90^otacky&Otáčky:75^vykon&Výkon:75^kroutak&Moment:75^");
    EXPECT_EQ(grid->InitString(), saved);
    EXPECT_EQ(Store().value(QStringLiteral("frm_main_CoolGrid11/IniString")).toString(), saved);

    // The host assigns its definition again: the saved layout takes its place.
    grid->SetInitString(kResults);
    EXPECT_EQ(grid->ColumnAt(1).width, 90);
    EXPECT_EQ(grid->InitString(), saved);

    // A grid made anew (the next start of the program) finds it too.
    CoolGrid1 again(host.get());
    again.setObjectName(QStringLiteral("CoolGrid11"));
    again.SetInitString(kResults);
    EXPECT_EQ(again.ColumnAt(1).width, 90);

    log.Clear();
    grid->RestoreLayout();
    EXPECT_EQ(grid->ColumnAt(1).width, 75);
    EXPECT_EQ(grid->InitString(), kResults);
    EXPECT_FALSE(Store().contains(QStringLiteral("frm_main_CoolGrid11/IniString")));
    EXPECT_EQ(log.painted, 1);
    // Restoring twice is harmless.
    grid->RestoreLayout();
    EXPECT_EQ(grid->ColumnAt(1).width, 75);
}

TEST_F(GridDefinitionTest, ContextMenuCommands)
{
    Fill(5);
    Release(grid->CellSurface(), {10, 5}, Qt::RightButton);
    QMenu* menu = grid->ContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts.join(QLatin1Char('|')), QStringLiteral("Obnov nastavení|Ulož nastavení|-|Zavři menu"));

    menu->findChild<QAction*>(QStringLiteral("menuSave"))->trigger();
    EXPECT_TRUE(Store().contains(QStringLiteral("frm_main_CoolGrid11/IniString")));
    menu->findChild<QAction*>(QStringLiteral("menuDefault"))->trigger();
    EXPECT_FALSE(Store().contains(QStringLiteral("frm_main_CoolGrid11/IniString")));
    menu->close();
}

TEST_F(GridDefinitionTest, GarbageSavedLayoutLeavesTheHostDefinition)
{
    const char* garbage[] = {
        "",
        "nonsense without any caret",
        "^^^^",
        "x&Y:1e999^",
        "cas&Čas:75^otacky&Otáčky:75^",                               // columns missing
        "cas&Čas:75^otacky&Otáčky:75^vykon&Výkon:75^foo&Moment:75^",  // a foreign field
    };
    for (const char* text : garbage) {
        {
            QSettings store = Store();
            store.setValue(QStringLiteral("frm_main_CoolGrid11/IniString"), QString::fromUtf8(text));
        }
        grid->SetInitString(kResults);
        grid->SetDataSource(ResultRows(3));
        EXPECT_EQ(grid->BuildInitString(), kResults) << text;
        grid->SetSelectedY(2);
        EXPECT_EQ(grid->Value(QStringLiteral("vykon")), QStringLiteral("p2")) << text;
    }

    // A hand-edited layout of the same columns is used, its odd widths tamed.
    {
        QSettings store = Store();
        store.setValue(QStringLiteral("frm_main_CoolGrid11/IniString"),
                       QStringLiteral("kroutak&M:-40^vykon&V:abc^otacky&O:1e300^cas&C:30^"));
    }
    grid->SetInitString(kResults);
    EXPECT_EQ(Order(), QStringLiteral("kroutak,vykon,otacky,cas"));
    EXPECT_EQ(grid->ColumnAt(1).width, 0);
    EXPECT_EQ(grid->ColumnAt(2).width, 0);
    EXPECT_EQ(grid->ColumnAt(3).width, kMaxColumnWidth);
    log.Clear();
    grid->SetDataSource(ResultRows(3));  // paints without trouble
    EXPECT_EQ(log.painted, 1);
}

TEST_F(GridDefinitionTest, AuthorIsFixed)
{
    const QString author = grid->Author();
    EXPECT_FALSE(author.isEmpty());
    grid->SetAuthor(QStringLiteral("someone else"));
    grid->setProperty("Author", QStringLiteral("x"));
    EXPECT_EQ(grid->Author(), author);
}

TEST_F(GridDefinitionTest, DesignProperties)
{
    // The main window's stored design.
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(20);  // only the face name is restored
    grid->ReadProperties({
        {QStringLiteral("initstring"), QString()},
        {QStringLiteral("rowheight"), 14},
        {QStringLiteral("colorcell"), 0x8000000Fu},
        {QStringLiteral("DisableSort"), true},
        {QStringLiteral("fontcell"), sans},
    });
    EXPECT_EQ(grid->ColorCell(), 0x8000000Fu);
    EXPECT_EQ(grid->ColorHeader(), 0x8000000Bu);  // absent: default
    EXPECT_EQ(grid->ColorSelected(), 0xA00000u);
    EXPECT_TRUE(grid->DisableSort());
    EXPECT_EQ(grid->FontCell().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(grid->FontCell().pointSizeF(), 8.25);

    const QVariantMap bag = grid->WriteProperties();
    EXPECT_EQ(bag.value(QStringLiteral("Author")).toString(), grid->Author());
    EXPECT_EQ(bag.value(QStringLiteral("ColorCell")).toUInt(), 0x8000000Fu);
    EXPECT_EQ(bag.size(), 15);
}

}  // namespace
}  // namespace ventrolla::test
