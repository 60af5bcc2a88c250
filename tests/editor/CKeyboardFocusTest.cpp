#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "dialogs/CTableDlg.h"
#include "dialogs/CTableGrid.h"
#include "document/CDocumentHistory.h"
#include "document/CEditSession.h"
#include "gridctrl/CGridSheetInfo.h"
#include "model/CNetArray.h"
#include "resources/CommandIds.h"
#include "tests/dialogs/TableTestSupport.h"
#include "tests/editor/DemoWindowTest.h"
#include "tests/support/FocusKeys.h"

namespace {

// Keys go where the user's keyboard goes: after a click on a table's cell, or as a dialog
// opens, the keys a user types reach the cell or the dialog's first field.
class CKeyboardFocusTest : public CDemoWindowTest {
protected:
    CKeyboardFocusTest() : CDemoWindowTest("wevra_keyboard_focus_test") {}

    void SetUp() override
    {
        CDemoWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        FocusWholeBoard();
    }

    // The menu bar's items, each menu filled as a user opening it sees it.
    std::map<uint32_t, QAction*> MenuItems()
    {
        std::map<uint32_t, QAction*> items;
        CollectMenuItems(frame->menuBar()->actions(), items);
        frame->UpdateCommandUI();
        return items;
    }
};

struct TableWindow {
    uint32_t command;
    uint32_t dialogId;
};

const TableWindow tableWindows[] = {
    {ID_COMPONENTS_COMPONENT_TABLE, CWevraView::componentTable},
    {ID_BOARD_LAYER_TABLE, CWevraView::layerTable},
    {ID_NETLIST_NETLIST_TABLE, CWevraView::netlistTable},
    {ID_PADS_PADSTACK_TABLE, CWevraView::padStackTable},
    {ID_COMPONENTS_SHAPE_TABLE, CWevraView::shapeTable},
};

TEST_F(CKeyboardFocusTest, EveryTableWindowTakesTheKeysAfterAClickOnACell)
{
    for (const TableWindow& table : tableWindows) {
        SCOPED_TRACE(table.command);
        Pick(table.command);
        auto* window = dynamic_cast<CTableDlg*>(view->GetTableWindow(table.dialogId));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        CTableGrid& grid = *window->GetGrid();
        ASSERT_GE(grid.GetNumberRows(), 3);
        table_test::ClickCell(grid, 1, 0);
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(window->isAncestorOf(focus))
            << "the keys go to " << focus->metaObject()->className();

        // The arrow keys walk the cells, F2 opens the cell's editor where it takes one, and Esc
        // leaves it storing nothing.
        focus_keys::Press(Qt::Key_Down);
        EXPECT_EQ(grid.GetSheet()->m_selRow, 1);
        focus_keys::Press(Qt::Key_Down);
        EXPECT_EQ(grid.GetSheet()->m_selRow, 2);
        focus_keys::Press(Qt::Key_Up);
        EXPECT_EQ(grid.GetSheet()->m_selRow, 1);
        const std::string before = grid.GetText(1, 1);
        focus_keys::Press(Qt::Key_F2);
        if (grid.IsEditing()) {
            focus_keys::Press(Qt::Key_Escape);
            EXPECT_FALSE(grid.IsEditing());
        }
        EXPECT_EQ(grid.GetText(1, 1), before);
        window->close();
        QApplication::processEvents();
    }
}

// The netlist table's name cell: a click, then the keys typed, change the net as the user sees.
TEST_F(CKeyboardFocusTest, ANetlistTableCellClickedTakesTypingAndEnter)
{
    Pick(ID_NETLIST_NETLIST_TABLE);
    auto* window = dynamic_cast<CTableDlg*>(view->GetTableWindow(CWevraView::netlistTable));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    CTableGrid& grid = *window->GetGrid();
    constexpr int nameColumn = 1;
    const int row = 2;
    const std::string before = grid.GetText(nameColumn, row);
    const int32_t steps = document->History().GetUndoCount();
    document->SetModifiedFlag(false);
    table_test::ClickCell(grid, nameColumn, row);
    EXPECT_EQ(document->History().GetUndoCount(), steps) << "a click changes nothing";
    focus_keys::Type(QStringLiteral("KEYS"));
    focus_keys::Press(Qt::Key_Return);
    EXPECT_EQ(grid.GetText(nameColumn, row), "KEYS");
    EXPECT_TRUE(document->IsModified());
    // The edit is one step of its own, which Undo takes back.
    CNetArray& nets = document->Design().GetNets();
    ASSERT_GT(nets.FindNet("KEYS"), 0);
    EXPECT_EQ(document->History().GetUndoCount(), steps + 1);
    Pick(ID_EDIT_UNDO);
    EXPECT_LT(nets.FindNet("KEYS"), 0);
    EXPECT_GT(nets.FindNet(before), 0);
}

// The items that open a dialog end in "..."; those of Edit and of the tools that take a
// selection are tried with everything selected. Each dialog opens with the keys inside it, on a
// field that takes what is typed, and Esc pressed there closes it.
TEST_F(CKeyboardFocusTest, EveryDialogOpensWithTheKeysOnItsFirstField)
{
    std::map<uint32_t, std::string> seen;
    for (const bool selectAll : {false, true}) {
        // Menus filled anew make their items anew: each is looked up again before its use.
        std::vector<uint32_t> ids;
        for (const auto& [id, item] : MenuItems()) {
            if (item->text().contains(QStringLiteral("...")))
                ids.push_back(id);
        }
        for (const uint32_t id : ids) {
            if (seen.contains(id))
                continue;
            // Items that leave the design window or the program.
            if (id == ID_FILE_OPEN || id == ID_FILE_NEW || id == ID_FILE_SAVE_AS ||
                id == ID_COMPONENTS_EDIT_SHAPE_LIBRARY || id == ID_BOARD_IMPORT_FROM_TEMPLATE)
                continue;
            document->Session().SetMode(selectAll ? ID_EDIT_SELECT_MODE : ID_VIEW);
            if (selectAll)
                document->Session().SelectAll(true);
            const auto items = MenuItems();
            QAction* action = items.contains(id) ? items.at(id) : nullptr;
            if (action == nullptr || !action->isEnabled())
                continue;
            QTimer watch;
            int ticks = 0;
            QObject::connect(&watch, &QTimer::timeout, [&, id] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                // The window system activates a new window a little after it is shown.
                if (dialog == nullptr || seen.contains(id) ||
                    (QApplication::activeWindow() != dialog && ++ticks < 200))
                    return;
                const std::string name = dialog->metaObject()->className();
                seen[id] = name;
                QWidget* focus = QApplication::focusWidget();
                EXPECT_TRUE(focus != nullptr && dialog->isAncestorOf(focus)) << name;
                if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
                    const QString before = edit->text();
                    focus_keys::Press(Qt::Key_End);
                    focus_keys::Press('7');
                    EXPECT_EQ(edit->text(), before + QLatin1Char('7')) << name;
                }
                focus_keys::Press(Qt::Key_Escape);
                EXPECT_FALSE(dialog->isVisible()) << name << ": Esc left it open";
                if (dialog->isVisible())
                    dialog->reject();
            });
            watch.start(5);
            action->trigger();
            QApplication::processEvents();
            watch.stop();
            // A tool the item started waits for a click: it ends here.
            document->Session().SetMode(ID_VIEW);
        }
    }
    // The settings, board, component, pad and netlist dialogs, and those of the selection.
    for (const uint32_t id :
         {ID_BOARD_BOARD_SIZE_AND_OFFSET, ID_SETTINGS_SET_GRID, ID_COMPONENTS_TEXT_OPTIONS,
          ID_PADS_ARRAY_RECTANGULAR, ID_NETLIST_ADD_NET, ID_EDIT_ROTATE,
          ID_EDIT_COPY_RECTANGULAR_ARRAY, ID_EDIT_CHANGE_PEN_ON_SELECTION})
        EXPECT_TRUE(seen.contains(id)) << id << " showed no dialog";
}

} // namespace
