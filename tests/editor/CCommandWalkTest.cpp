#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "bench/BoardGenerator.h"
#include "document/CDesign.h"
#include "document/CDocumentHistory.h"
#include "document/CEditSession.h"
#include "document/CViewDispatch.h"
#include "document/CWevraDoc.h"
#include "document/Rec12.h"
#include "editor/CChildFrame.h"
#include "editor/CDocTemplate.h"
#include "editor/CLeftPane.h"
#include "editor/CMainFrame.h"
#include "editor/CWevraView.h"
#include "framework/CArchive.h"
#include "framework/qt/CQtCommandBinder.h"
#include "model/CComponent.h"
#include "model/CComponentArray.h"
#include "model/CDialogService.h"
#include "model/CDrawRecArray.h"
#include "model/CNet.h"
#include "model/CNetArray.h"
#include "model/CPour.h"
#include "model/CShapeLib.h"
#include "model/CTextArray.h"
#include "model/LayerIds.h"
#include "model/TrackRec.h"
#include "resources/CommandIds.h"
#include "tests/editor/DemoWindowTest.h"
#include "tests/support/ArchiveBytes.h"

namespace {

// The tool modes of a design: the idle mode and every mode a command starts.
const uint32_t toolModes[] = {
    ID_VIEW,
    ID_EDIT_SELECT_MODE,
    ID_TRACKS_ADD_OR_REMOVE_VIA,
    ID_COMPONENTS_COPY,
    ID_COMPONENTS_DELETE,
    ID_COMPONENTS_FIX,
    ID_COMPONENTS_LOCK,
    ID_COMPONENTS_MIRROR,
    ID_COMPONENTS_MOVE_ROTATE,
    ID_COMPONENTS_MOVE_ROTATE_TEXT,
    ID_COMPONENTS_PROPERTIES,
    ID_COMPONENTS_REPLACE_PADS,
    ID_COMPONENTS_REPLACE_SHAPE,
    ID_COMPONENTS_ROTATE,
    ID_COMPONENTS_ROTATE_90_DEGR,
    ID_COMPONENTS_SET_POSITION,
    ID_COMPONENTS_SNAP_TO_GRID,
    ID_COMPONENTS_ADD,
    ID_LINES_EDIT,
    ID_LINES_CHANGE_LINE_WIDTH,
    ID_LINES_COPY_LINES,
    ID_LINES_DELETE_LINES,
    ID_LINES_DELETE_SEGMENTS,
    ID_LINES_ADD,
    ID_LINES_ADD_CIRCLES,
    ID_LINES_ADD_ELLIPSES,
    ID_LINES_ADD_RECTANGLES,
    ID_PADS_COPY,
    ID_PADS_DELETE,
    ID_PADS_MOVE,
    ID_PADS_REPLACE,
    ID_PADS_ROTATE,
    ID_PADS_SET_PAD_ORDER,
    ID_PADS_ADD_MANUALLY,
    ID_PLANES_NEW_PLANE,
    ID_PLANES_ADD_CIRCLE,
    ID_PLANES_ADD_POLYLINE,
    ID_PLANES_ADD_RECTANGLE,
    ID_PLANES_EDIT_POLYLINE,
    ID_PLANE_MOVE_SEEDPOINT_MODE,
    ID_BOARD_EDIT_TEXT,
    ID_BOARD_PLACE_TEXT,
    ID_TRACKS_EDIT,
    ID_TRACKS_CHANGE_TRACKS_WIDTH,
    ID_TRACKS_COPY_TRACKS,
    ID_TRACKS_DELETE_TRACKS,
    ID_TRACKS_DELETE_SEGMENTS,
    ID_TRACKS_ADD_CIRCLES,
    ID_TRACKS_ADD_ELLIPSES,
    ID_TRACKS_ADD_RECTANGLES,
    ID_TRACKS_ADD,
    ID_NETLIST_CONNECT_PINS_TO_NETS,
    ID_TOOLS_AUTOROUTING_ROUTE_MANUAL_TRACKS,
    ID_TOOLS_PINSWAPPING,
    ID_SETTINGS_SET_GRID_OFFSET,
    ID_BOARD_BOARD_SIZE_AND_OFFSET,
};

// How the scripted dialogs answer; `window` picks the dialogs' button that draws a window on
// the board instead, and OK elsewhere.
enum class Answer : uint8_t { cancel, shown, changed, window };

// A dialog service that answers every dialog it scripts as told: Cancel, OK with the values it
// was shown, or OK with one value changed. It offers the dialogs the program's own service
// offers, or every dialog while `offerAll` is set: a command that only then is enabled waits
// for a dialog the program cannot show.
class CAnsweringDialogs : public CDialogService {
public:
    explicit CAnsweringDialogs(const CDialogService& program) : m_program(program) {}

    bool Offers(Dialog dialog) const override { return offerAll || m_program.Offers(dialog); }

    bool offerAll = false;
    Answer answer = Answer::cancel;
    // Dialogs asked since the count was last cleared.
    int32_t asked = 0;

    int32_t NetAdd(std::string& name) override { return Text(name); }
    int32_t BoardSize(std::string& width, std::string& height, bool) override
    {
        if (answer == Answer::window) {
            ++asked;
            return resultBoardWindow;
        }
        return Number(width) == resultOk ? Number(height) : resultCancel;
    }
    int32_t SetGrid(int32_t, std::string& x, std::string& y, bool&) override
    {
        return Number(x) == resultOk ? Number(y) : resultCancel;
    }
    int32_t NetGroups(std::string&, std::string&, std::string& spacing) override
    {
        return Number(spacing);
    }
    int32_t Position(const std::string&, int32_t, int32_t& x, int32_t& y) override
    {
        return Int(x, 254000) == resultOk ? Int(y, 254000) : resultCancel;
    }
    int32_t MoveUserOffset(int32_t, const std::vector<PinnedComponent>&, CSize,
                           CPoint& offset) override
    {
        return Int(offset.x, 254000);
    }
    int32_t Clean(int32_t, CleanChoices& choices) override { return Int(choices.border, 25400); }
    int32_t EditText(std::string& text, std::string&, std::string&, int32_t&, bool&, std::string&,
                     const std::vector<std::string>&) override
    {
        return Text(text);
    }
    int32_t BorderSize(const std::vector<std::string>& choices, std::string& chosen) override
    {
        if (answer == Answer::changed && !choices.empty())
            chosen = choices.back() == chosen ? choices.front() : choices.back();
        return Ok();
    }
    int32_t PlaneProperties(int32_t, const std::vector<std::string>&,
                            const std::vector<std::string>&, PlaneValues& plane) override
    {
        if (answer == Answer::changed)
            plane.style = plane.style == CPour::styleSolid ? CPour::styleCross : CPour::styleSolid;
        return Ok();
    }
    int32_t CopyArray(std::string&, std::string&, std::string& columns, std::string&,
                      std::string&) override
    {
        return Number(columns);
    }
    int32_t InputSizes(std::string& width, std::string&) override
    {
        if (answer == Answer::window) {
            ++asked;
            return resultWindow;
        }
        return Number(width);
    }
    int32_t Rotation(std::string& angle, bool&) override { return Number(angle); }
    int32_t CompSetPosition(int32_t, const PinnedComponent&, CPoint, CPoint, int32_t& dx,
                            int32_t&) override
    {
        return Int(dx, 254000);
    }
    int32_t PadInfo(int32_t&, bool& markers) override { return Flag(markers); }
    int32_t DisplayCompText(bool& reference, bool&, bool&) override { return Flag(reference); }
    int32_t PadArrayRect(RectPadArray& values) override { return Number(values.xCount); }
    int32_t PadArrayCirc(CircPadArray& values) override { return Number(values.count); }
    int32_t CompText(std::array<std::string, 3>& sizes, std::array<std::string, 3>&) override
    {
        return Number(sizes[0]);
    }
    int32_t CenterText(bool& reference, bool&, bool&) override { return Flag(reference); }
    int32_t CompCircular(const std::vector<std::string>&, CircularPlacement& values) override
    {
        return Number(values.radius);
    }
    int32_t SelCompText(int32_t& choice) override
    {
        int32_t next = (choice + 1) % 3;
        return Int(choice, next - choice);
    }

private:
    int32_t Ok()
    {
        ++asked;
        return answer == Answer::cancel ? resultCancel : resultOk;
    }
    // The first digit one up (a 9 one down), which any length, angle or count takes.
    int32_t Number(std::string& text)
    {
        if (answer == Answer::changed) {
            if (const size_t digit = text.find_first_of("0123456789"); digit != std::string::npos)
                text[digit] = text[digit] == '9' ? '8' : char(text[digit] + 1);
            else
                text = "1";
        }
        return Ok();
    }
    int32_t Text(std::string& text)
    {
        if (answer == Answer::changed)
            text += "X";
        return Ok();
    }
    int32_t Int(int32_t& value, int32_t step)
    {
        if (answer == Answer::changed)
            value += step;
        return Ok();
    }
    int32_t Flag(bool& value)
    {
        if (answer == Answer::changed)
            value = !value;
        return Ok();
    }

    const CDialogService& m_program;
};

// The commands of the board view's table, each to be found on a menu, a toolbar or a context
// menu, or in `reachedWithoutItem`.
const uint32_t viewCommands[] = {
    // Tools.
    ID_TRACKS_ADD_OR_REMOVE_VIA, ID_COMPONENTS_COPY, ID_COMPONENTS_DELETE, ID_COMPONENTS_MIRROR,
    ID_COMPONENTS_ROTATE, ID_COMPONENTS_ROTATE_90_DEGR, ID_COMPONENTS_SET_POSITION,
    ID_COMPONENTS_REPLACE_PADS, ID_COMPONENTS_PROPERTIES, ID_COMPONENTS_MOVE_ROTATE,
    ID_COMPONENTS_FIX, ID_COMPONENTS_LOCK, ID_COMPONENTS_REPLACE_SHAPE, ID_COMPONENTS_ADD,
    ID_COMPONENTS_SNAP_TO_GRID, ID_PADS_COPY, ID_PADS_DELETE, ID_PADS_MOVE, ID_PADS_REPLACE,
    ID_PADS_SET_PAD_ORDER, ID_PADS_ROTATE, ID_PADS_ADD_MANUALLY, ID_TRACKS_EDIT,
    ID_TRACKS_CHANGE_TRACKS_WIDTH, ID_TRACKS_COPY_TRACKS, ID_TRACKS_DELETE_TRACKS,
    ID_TRACKS_DELETE_SEGMENTS, ID_TRACKS_ADD_CIRCLES, ID_TRACKS_ADD_ELLIPSES,
    ID_TRACKS_ADD_RECTANGLES, ID_TRACKS_ADD, ID_LINES_EDIT, ID_LINES_CHANGE_LINE_WIDTH,
    ID_LINES_COPY_LINES, ID_LINES_DELETE_LINES, ID_LINES_DELETE_SEGMENTS, ID_LINES_ADD,
    ID_LINES_ADD_CIRCLES, ID_LINES_ADD_ELLIPSES, ID_LINES_ADD_RECTANGLES, ID_BOARD_EDIT_TEXT,
    ID_BOARD_PLACE_TEXT, ID_EDIT_SELECT_MODE, ID_NETLIST_CONNECT_PINS_TO_NETS, ID_AUTOROUTER1,
    ID_TOOLS_AUTOROUTING_ROUTE_MANUAL_TRACKS, ID_TOOLS_PINSWAPPING, ID_SETTINGS_SET_GRID_OFFSET,
    ID_PLANES_NEW_PLANE, ID_PLANES_ADD_CIRCLE, ID_PLANES_ADD_POLYLINE, ID_PLANES_ADD_RECTANGLE,
    ID_PLANES_EDIT_POLYLINE, ID_PLANES_MOVE_SEEDPOINT, ID_END_MODE, ID_PLANES_END_EDIT,
    ID_EDIT_CANCEL,
    // Selection filters.
    ID_EDIT_SELECTION_FILTERS_SELECT_POINTS, ID_EDIT_SELECTION_FILTERS_SELECT_SEGMENTS,
    ID_EDIT_SELECTION_FILTERS_SELECT_LINES, ID_EDIT_SELECTION_FILTERS_NETS,
    ID_EDIT_SELECTION_FILTERS_SELECT_BLOCKS, ID_EDIT_SELECTION_FILTERS_COMPONENTS,
    ID_EDIT_SELECTION_FILTERS_PADS, ID_EDIT_SELECTION_FILTERS_TEXTS, ID_EDIT_SELECTION_FILTERS_VIAS,
    ID_EDIT_SELECTION_FILTERS_PLANES, ID_EDIT_SELECTION_FILTERS_TRACKS_OF_COMPONENTS,
    ID_EDIT_SELECTION_FILTERS_NON_ELECTRICAL_OBJECTS, ID_EDIT_SELECTION_FILTERS_ELECTRICAL_OBJECTS,
    ID_EDIT_SELECTION_FILTERS_ONLY_AT_WORKLAYER,
    // Display switches, units, zoom and the quick grid.
    ID_VIEW_SCROLL_BARS, ID_VIEW_GRID, ID_VIEW_LONG_CURSOR_CROSSHAIR, ID_VIEW_TOOLTIP_AT_CURSOR,
    ID_VIEW_AUTO_PANNING, ID_VIEW_HOLES_ALWAYS_VISIBLE, ID_VIEW_COMPONENTS_REF_NAMES,
    ID_VIEW_PLANES_HATCHVIEW, ID_VIEW_PLANES_WYSIWYG, ID_VIEW_PLANES_HIDE,
    ID_VIEW_COMPONENTS_PIN_INFO_HIDE, ID_VIEW_COMPONENTS_PIN_INFO_PIN_NUMBERS,
    ID_VIEW_COMPONENTS_PIN_INFO_HOLE_DIAMETERS, ID_VIEW_COMPONENTS_PIN_INFO_PADSTACK_NAMES,
    ID_VIEW_COMPONENTS_PIN_INFO_PADSTACK_INDEX, ID_VIEW_COMPONENTS_PIN_INFO_NET_NAMES,
    ID_VIEW_COMPONENTS_PIN_INFO_NET_INDEX, ID_VIEW_COMPONENTS_PIN_INFO_SUBNET_MARK,
    ID_COMPONENTS_PIN_INFO, ID_VIEW_COMPONENTS_PIN_INFO_FONT_FOR_PIN_INFO,
    ID_VIEW_COMPONENTS_TEXT_HIDE, ID_VIEW_COMPONENTS_TEXT_COMPONENT_REFERENCE_TEXT,
    ID_VIEW_COMPONENTS_TEXT_COMPONENT_SHAPE_TEXT, ID_VIEW_COMPONENTS_TEXT_COMPONENT_TYPE_TEXT,
    ID_VIEW_COMPONENTS_TEXT, ID_TOOLS_RATSNEST_ACTIVE, ID_TOOLS_DRC_ACTIVE,
    ID_SETTINGS_PENSTYLE_45_DEGREES, ID_SETTINGS_LOCK_RELATIVE_RULER,
    ID_TOOLS_AUTOROUTING_PATH_FINDER_1, ID_TOOLS_AUTOROUTING_PATH_FINDER_2, ID_VIEW_BOTTOM_PANE,
    ID_VIEW_LEFT_PANE, ID_VIEW_UPDATE_ALL_VIEWS, ID_VIEW_INCHES, ID_VIEW_MIL, ID_VIEW_METRIC,
    ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_ALL, ID_VIEW_ZOOM_WINDOW, ID_VIEW_ZOOM_HEIGHT,
    ID_VIEW_ZOOM_WIDTH, ID_VIEW_PCB_OR_WORKAREA, ID_VIEW_ZOOM_ZOOM_1, ID_VIEW_ZOOM_ZOOM_2,
    ID_VIEW_ZOOM_ZOOM_3, ID_VIEW_ZOOM_ZOOM_4, ID_VIEW_ZOOM_ZOOM_5, ID_VIEW_ZOOM_ZOOM,
    ID_SETTINGS_QUICK_SELECT_GRID_SIZES,
    // Editing.
    ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_PASTE, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_DELETE_SELECTION,
    ID_OTHER_DELETE, ID_EDIT_ROTATE_90, ID_EDIT_ROTATE, ID_CONTEXT_COMPONENTS_MIRROR,
    ID_CONTEXT_COMPONENTS_ROTATE_90_DEGR, ID_CONTEXT_COMPONENTS_ROTATE, ID_EDIT_COPY_SELECTION,
    ID_EDIT_COPY_RECTANGULAR_ARRAY, ID_EDIT_EXTRACT_TRACKS_FROM_SHAPES,
    ID_EDIT_CHANGE_LAYER_ON_SELECTION, ID_EDIT_CHANGE_PEN_ON_SELECTION, ID_SELECT_PEN,
    ID_SETTINGS_PEN_WIDTH, ID_DRAW_NEXT_PEN, ID_DRAW_PREVIOUS_PEN, ID_TEXT_MODIFY,
    // Dialogs.
    ID_BOARD_BOARD_SIZE_AND_OFFSET, ID_WORKSPACE_WORKSPACE_SIZE, ID_BOARD_CONFIGURATION,
    ID_BOARD_GRID, ID_SETTINGS_SET_GRID, ID_SETTINGS_LAYER, ID_VIEW_SELECT_LAYERSET,
    ID_SETTINGS_GENERAL_PAD, ID_SETTINGS_VIA, ID_PADS_EDIT_COMPONENT_PADSTACKS,
    ID_PADS_ARRAY_RECTANGULAR, ID_PADS_ARRAY_CIRCULAR, ID_ROTATE_PAD,
    ID_COMPONENTS_MOVE_ALL_TEXT_TO_CENTER, ID_COMPONENTS_MOVE_ROTATE_TEXT,
    ID_COMPONENTS_TEXT_OPTIONS, ID_COMPONENTS_MOVE_ARRAY_CIRCULAR, ID_COMPONENTS_EDIT_SHAPE_LIBRARY,
    ID_NETLIST_ADD_NET, ID_NETLIST_DEFINE_NET_GROUPS, ID_PLANES_PROPERTIES, ID_BOARD_CLEAN,
    ID_OTHER_INPUT_POSITION,
    // Netlist, routing, checks, export and the planes.
    ID_NETLIST_UPDATE_FROM_NETPINS, ID_NETLIST_REBUILD_FROM_TRACKS,
    ID_NETLIST_DELETE_ALL_UNUSED_NETS, ID_NETLIST_ALL_NETS_TO_NET_0, ID_TOOLBARS_SELECT_NET,
    ID_TOOLBARS_SELECT_LAYER, ID_TOOLBARS_SELECT_PEN, ID_TOOLBARS_PAD_STACK_ARRAY,
    ID_PLANES_SELECT_PLANE, ID_TOOLS_AUTOROUTING_ROUTE_ALL_DEFAULT_LAYER,
    ID_TOOLS_AUTOROUTING_ROUTE_ALL_TOP_AND_BOT_LAYERS,
    ID_TOOLS_AUTOROUTING_UNROUTE_ALL_ONLY_AUTOROUTED, ID_TOOLS_AUTOROUTING_UNROUTE_NET,
    ID_TOOLS_DRC_TEST_ALL, ID_FILE_EXPORT_EXPORT_PLY_CNF_CMP_FORMAT,
    ID_FILE_EXPORT_EXPORT_COMPONENTS_NETNAMES, ID_FILE_OUTPUT, ID_TOOLS_RUN_SCHEMATIC_APPLICATION,
    ID_NETLIST_LOAD, ID_NETLIST_SAVE, ID_FILE_OPEN_INFOFILES, ID_PLANES_DELETE_PLANE,
    ID_PLANES_DELETE_ALL, ID_PLANES_REFILL_LAYER, ID_PLANES_REFILL_ALL,
    // Table windows, hidden commands and printing.
    ID_COMPONENTS_COMPONENT_TABLE, ID_BOARD_LAYER_TABLE, ID_NETLIST_NETLIST_TABLE,
    ID_PADS_PADSTACK_TABLE, ID_COMPONENTS_SHAPE_TABLE, ID_OTHER_TIMER, ID_OTHER_DOC_JUST_LOADED,
    ID_DRAW_REDRAW, ID_OTHER_NOTHING, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW};

// Commands a key, a toolbar box, a timer or another command sends rather than an item of
// their own, and those of a component picked up by its tool.
const std::set<uint32_t> reachedWithoutItem = {ID_CONTEXT_COMPONENTS_MIRROR,
                                               ID_CONTEXT_COMPONENTS_ROTATE_90_DEGR,
                                               ID_CONTEXT_COMPONENTS_ROTATE,
                                               ID_OTHER_DELETE,
                                               ID_DRAW_NEXT_PEN,
                                               ID_DRAW_PREVIOUS_PEN,
                                               ID_SELECT_PEN,
                                               ID_ROTATE_PAD,
                                               ID_AUTOROUTER1,
                                               ID_COMPONENTS_PIN_INFO,
                                               ID_TOOLBARS_SELECT_NET,
                                               ID_TOOLBARS_SELECT_LAYER,
                                               ID_TOOLBARS_SELECT_PEN,
                                               ID_TOOLBARS_PAD_STACK_ARRAY,
                                               ID_PLANES_SELECT_PLANE,
                                               ID_OTHER_TIMER,
                                               ID_OTHER_DOC_JUST_LOADED,
                                               ID_DRAW_REDRAW,
                                               ID_OTHER_NOTHING,
                                               ID_OTHER_INPUT_POSITION,
                                               ID_WORKSPACE_WORKSPACE_SIZE};

// The zoom items that end every context menu.
const std::set<uint32_t> zoomItems = {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_WINDOW,
                                      ID_VIEW_ZOOM_ALL};

// Commands that take the design apart or close it: they run after every other one.
const uint32_t runLast[] = {ID_PLANES_DELETE_PLANE,
                            ID_PLANES_DELETE_ALL,
                            ID_NETLIST_ALL_NETS_TO_NET_0,
                            ID_NETLIST_DELETE_ALL_UNUSED_NETS,
                            ID_FILE_CLOSE,
                            ID_FILE_EXIT};

// An item as the user finds it.
struct Item {
    uint32_t id = 0;
    QAction* action = nullptr;
    bool enabled = false;
    bool checked = false;
};

void CollectMenu(const QList<QAction*>& actions, std::vector<Item>& items)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            // What a user opening the menu sees.
            emit menu->aboutToShow();
            CollectMenu(menu->actions(), items);
        } else if (const uint32_t id = CQtCommandBinder::CommandOf(*action);
                   id != 0 && action->isVisible()) {
            items.push_back({id, action, action->isEnabled(), action->isChecked()});
        }
    }
}

// The items of one state of the design window.
struct Items {
    std::vector<Item> menus;
    std::vector<Item> toolbar;
    std::vector<Item> context;
};

class CCommandWalkTest : public CDemoWindowTest {
protected:
    CCommandWalkTest() : CDemoWindowTest("wevra_command_walk_test") {}

    void SetUp() override
    {
        CDemoWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // A smaller window paints faster.
        frame->resize(640, 480);
        dialogs = std::make_unique<CAnsweringDialogs>(CDialogService::Get());
        m_programDialogs = CDialogService::Set(dialogs.get());
        // Whatever opens a window of its own past the scripted services is shut at once.
        QObject::connect(&m_guard, &QTimer::timeout, [this] { CloseWindows(); });
        m_guard.start(5);
    }

    void TearDown() override
    {
        m_guard.stop();
        if (dialogs)
            CDialogService::Set(m_programDialogs);
        CDemoWindowTest::TearDown();
    }

    const CCommandRouter& Router() const { return frame->GetRouter(); }

    void EnterMode(uint32_t mode, bool selectAll)
    {
        if (frame->GetDocTemplate().GetActiveDocument() != document)
            return;
        document->Session().SetMode(mode);
        if (selectAll)
            document->Session().SelectAll(true);
        QApplication::processEvents();
    }

    // What the user finds on the menus, the toolbar and the board's context menu now.
    Items Collect()
    {
        Items items;
        CollectMenu(frame->menuBar()->actions(), items.menus);
        frame->UpdateCommandUI();
        for (QAction* button : frame->GetToolbar().actions()) {
            if (const uint32_t id = CQtCommandBinder::CommandOf(*button))
                items.toolbar.push_back({id, button, button->isEnabled(), button->isChecked()});
        }
        items.context = ContextMenu(view->viewport());
        return items;
    }

    void ActivateBoardView()
    {
        if (auto* child = dynamic_cast<CChildFrame*>(frame->GetDocTemplate().GetActiveFrame()))
            child->ActivateBoardView();
        QApplication::processEvents();
    }

    // The side pane's own menu over its component list; the pane stays the active view.
    std::vector<Item> SidePaneMenu()
    {
        auto* child = dynamic_cast<CChildFrame*>(frame->GetDocTemplate().GetActiveFrame());
        if (child == nullptr)
            return {};
        CLeftPane* pane = child->GetLeftPane();
        if (!pane->isVisible())
            Router().Execute(ID_VIEW_LEFT_PANE);
        // The right button's press makes the pane the active view.
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        pane->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(child->GetActiveView(), pane);
        return ContextMenu(pane->viewport());
    }

    // The items of the context menu the right button opens on `widget`.
    std::vector<Item> ContextMenu(QWidget* widget)
    {
        std::vector<Item> items;
        m_onPopup = [&items](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    items.push_back({action->data().toUInt(), action, action->isEnabled(),
                                     action->isChecked()});
        };
        const QPoint middle(widget->width() / 2, widget->height() / 2);
        QContextMenuEvent rightButton(QContextMenuEvent::Mouse, middle,
                                      widget->mapToGlobal(middle));
        QApplication::sendEvent(widget, &rightButton);
        m_onPopup = nullptr;
        for (Item& item : items)
            item.action = nullptr;
        return items;
    }

    // Checks an item against its command's update twin, and notes a command that has no
    // handler or waits for a dialog the program cannot show.
    void Inspect(const Item& item, const std::string& where)
    {
        seen.insert(item.id);
        const CCmdUI ui = Router().Query(item.id);
        EXPECT_EQ(item.enabled, ui.enabled) << item.id << " on the " << where;
        if (item.action != nullptr && item.action->isCheckable()) {
            EXPECT_EQ(item.checked, ui.check != CCmdUI::unchecked)
                << item.id << " on the " << where;
        }
        CheckHandler(item.id, where);
    }

    void CheckHandler(uint32_t id, const std::string& where)
    {
        const bool enabled = Router().Query(id).enabled;
        dialogs->offerAll = true;
        const bool enabledWithEveryDialog = Router().Query(id).enabled;
        dialogs->offerAll = false;
        if (!Router().IsHandled(id) || (enabledWithEveryDialog && !enabled))
            withoutHandler.emplace(id, where);
    }

    // Runs an enabled command as its item would, then puts the tool back.
    void Run(uint32_t id, uint32_t mode, bool selectAll)
    {
        if (!Router().Query(id).enabled)
            return;
        EXPECT_TRUE(Router().Execute(id)) << id << " in mode " << mode;
        QApplication::processEvents();
        ran.insert(id);
        EnterMode(mode, selectAll);
    }

    std::unique_ptr<CAnsweringDialogs> dialogs;
    std::set<uint32_t> seen;
    std::set<uint32_t> ran;
    // Each command without a handler, with the first place it was found.
    std::map<uint32_t, std::string> withoutHandler;
    std::set<std::string> closedWindows;

private:
    void CloseWindows()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (m_onPopup)
                m_onPopup(*menu);
            menu->close();
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            closedWindows.insert(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    CDialogService* m_programDialogs = nullptr;
    QTimer m_guard;
    std::function<void(QMenu&)> m_onPopup;
};

std::string ModeName(uint32_t mode, bool selectAll)
{
    return "mode " + std::to_string(mode) + (selectAll ? " with everything selected" : "");
}

TEST_F(CCommandWalkTest, EveryItemOfEveryToolFollowsItsTwinAndHasAHandler)
{
    const std::vector<Item> paneMenu = SidePaneMenu();
    EXPECT_FALSE(paneMenu.empty());
    for (const Item& item : paneMenu)
        Inspect(item, "side pane's menu");
    ActivateBoardView();

    for (const uint32_t mode : toolModes) {
        for (const bool selectAll : {false, true}) {
            if (selectAll && mode != ID_EDIT_SELECT_MODE)
                continue;
            EnterMode(mode, selectAll);
            const std::string where = ModeName(mode, selectAll);
            const Items items = Collect();
            for (const Item& item : items.menus)
                Inspect(item, "menu in " + where);
            for (const Item& item : items.toolbar)
                Inspect(item, "toolbar in " + where);
            for (const Item& item : items.context)
                Inspect(item, "context menu in " + where);
        }
    }

    EnterMode(ID_VIEW, false);
    for (const uint32_t id : viewCommands) {
        if (reachedWithoutItem.contains(id))
            CheckHandler(id, "keys");
        else
            EXPECT_TRUE(seen.contains(id)) << id << " is on no menu, toolbar or context menu";
    }

    for (const auto& [id, where] : withoutHandler)
        ADD_FAILURE() << id << " has no handler (" << where << ")";
}

// The R key starts the routing tool; its click routes the connection at the cursor as an edit
// that asks to be saved and that Undo takes back. A click that routes nothing is no edit.
TEST_F(CCommandWalkTest, RoutedConnectionIsAnEditThatUndoTakesBack)
{
    TakeTracksOfNet("OUT");
    CNetArray& nets = document->Design().GetNets();
    document->Design().SetAutoRatsnest(true);
    nets.RecalcAll();
    document->Session().SetWorkLayer(LAYER_TOP);
    document->SetModifiedFlag(false);
    QTest::keyClick(view, Qt::Key_R);
    ASSERT_TRUE(document->Session().IsMode(ID_TOOLS_AUTOROUTING_ROUTE_MANUAL_TRACKS));
    EXPECT_TRUE(Router().Query(ID_TOOLS_AUTOROUTING_ROUTE_MANUAL_TRACKS).check);

    // Clicks at the connections in turn, until one can be laid on the top layer.
    const auto vertices = [&nets] {
        int32_t count = 0;
        for (int32_t i = 0; i < nets.GetCount(); ++i)
            count += nets.GetNet(i)->GetVertexCount();
        return count;
    };
    const int32_t unrouted = vertices();
    const int32_t undoSteps = document->History().GetUndoCount();
    // A click where there is nothing to route is no edit.
    document->Session().SetCursor(CPoint(-2560000, -2560000));
    view->GetDispatch().OnSpaceBarDown(0);
    view->GetDispatch().OnSpaceBarUp();
    ASSERT_EQ(vertices(), unrouted);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->History().GetUndoCount(), undoSteps);

    archive_bytes::Bytes before;
    for (int32_t i = 1; i < nets.GetCount() && vertices() == unrouted; ++i) {
        for (int32_t r = 0; r < nets.GetNet(i)->GetRatsLineCount() && vertices() == unrouted; ++r) {
            const RatsLine line = nets.GetNet(i)->GetRatsLine(r);
            document->Session().SetCursor(CPoint(line.x1, line.y1));
            before = archive_bytes::Store(nets);
            // The left button's click at the cursor.
            view->GetDispatch().OnSpaceBarDown(0);
            view->GetDispatch().OnSpaceBarUp();
        }
    }
    ASSERT_GT(vertices(), unrouted) << "the sample design has a connection to route";
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->History().GetUndoCount(), undoSteps + 1)
        << "one step, for the routed click only";
    ASSERT_TRUE(Router().Execute(ID_EDIT_UNDO));
    EXPECT_EQ(archive_bytes::Store(nets), before);
}

// The tool modes whose items run in one test.
struct ModeGroup {
    const char* name;
    std::vector<uint32_t> modes;
};

// The tool modes in groups, each walked in a design window of its own.
const std::vector<ModeGroup> modeGroups = {
    ModeGroup{"Idle", {}},
    ModeGroup{"Select", {ID_EDIT_SELECT_MODE}},
    ModeGroup{"Components",
              {ID_COMPONENTS_COPY, ID_COMPONENTS_DELETE, ID_COMPONENTS_FIX, ID_COMPONENTS_LOCK,
               ID_COMPONENTS_MIRROR, ID_COMPONENTS_MOVE_ROTATE, ID_COMPONENTS_MOVE_ROTATE_TEXT,
               ID_COMPONENTS_PROPERTIES, ID_COMPONENTS_REPLACE_PADS, ID_COMPONENTS_REPLACE_SHAPE,
               ID_COMPONENTS_ROTATE, ID_COMPONENTS_ROTATE_90_DEGR, ID_COMPONENTS_SET_POSITION,
               ID_COMPONENTS_SNAP_TO_GRID, ID_COMPONENTS_ADD}},
    ModeGroup{"PadsAndTracks",
              {ID_PADS_COPY, ID_PADS_DELETE, ID_PADS_MOVE, ID_PADS_REPLACE, ID_PADS_ROTATE,
               ID_PADS_SET_PAD_ORDER, ID_PADS_ADD_MANUALLY, ID_TRACKS_ADD_OR_REMOVE_VIA,
               ID_TRACKS_EDIT, ID_TRACKS_CHANGE_TRACKS_WIDTH, ID_TRACKS_COPY_TRACKS,
               ID_TRACKS_DELETE_TRACKS, ID_TRACKS_DELETE_SEGMENTS, ID_TRACKS_ADD_CIRCLES,
               ID_TRACKS_ADD_ELLIPSES, ID_TRACKS_ADD_RECTANGLES, ID_TRACKS_ADD}},
    ModeGroup{"Lines",
              {ID_LINES_EDIT, ID_LINES_CHANGE_LINE_WIDTH, ID_LINES_COPY_LINES,
               ID_LINES_DELETE_LINES, ID_LINES_DELETE_SEGMENTS, ID_LINES_ADD, ID_LINES_ADD_CIRCLES,
               ID_LINES_ADD_ELLIPSES, ID_LINES_ADD_RECTANGLES}},
    ModeGroup{"TextsAndPlanes",
              {ID_BOARD_EDIT_TEXT, ID_BOARD_PLACE_TEXT, ID_PLANES_NEW_PLANE, ID_PLANES_ADD_CIRCLE,
               ID_PLANES_ADD_POLYLINE, ID_PLANES_ADD_RECTANGLE, ID_PLANES_EDIT_POLYLINE,
               ID_PLANE_MOVE_SEEDPOINT_MODE}},
    ModeGroup{"Others",
              {ID_NETLIST_CONNECT_PINS_TO_NETS, ID_TOOLS_AUTOROUTING_ROUTE_MANUAL_TRACKS,
               ID_TOOLS_PINSWAPPING, ID_SETTINGS_SET_GRID_OFFSET, ID_BOARD_BOARD_SIZE_AND_OFFSET}}};

class CCommandRunTest : public CCommandWalkTest, public ::testing::WithParamInterface<ModeGroup> {};

// In the idle mode every enabled item runs once; in the other modes the items of their
// context menus and those the idle mode left disabled.
TEST_P(CCommandRunTest, EnabledItemsRun)
{
    EnterMode(ID_VIEW, false);
    const Items idle = Collect();
    std::set<uint32_t> idleEnabled;
    for (const std::vector<Item>* list : {&idle.menus, &idle.toolbar})
        for (const Item& item : *list)
            if (item.enabled)
                idleEnabled.insert(item.id);

    const std::set<uint32_t> last(std::begin(runLast), std::end(runLast));
    const bool runsIdle = GetParam().modes.empty();
    if (runsIdle) {
        for (const Item& item : SidePaneMenu())
            Run(item.id, ID_VIEW, false);
        ActivateBoardView();
    }
    const std::vector<uint32_t> modes =
        runsIdle ? std::vector<uint32_t>{ID_VIEW} : GetParam().modes;
    for (const uint32_t mode : modes) {
        for (const bool selectAll : {false, true}) {
            if (selectAll && mode != ID_EDIT_SELECT_MODE)
                continue;
            EnterMode(mode, selectAll);
            const Items items = Collect();
            std::vector<uint32_t> toRun;
            for (const Item& item : items.context)
                if (runsIdle || !zoomItems.contains(item.id))
                    toRun.push_back(item.id);
            for (const std::vector<Item>* list : {&items.menus, &items.toolbar})
                for (const Item& item : *list)
                    if (runsIdle || !idleEnabled.contains(item.id))
                        toRun.push_back(item.id);
            std::set<uint32_t> done;
            for (const uint32_t id : toRun) {
                if (!last.contains(id) && done.insert(id).second)
                    Run(id, mode, selectAll);
            }
        }
    }
    if (runsIdle) {
        for (const uint32_t id : runLast)
            Run(id, ID_VIEW, false);
        EXPECT_TRUE(ran.contains(ID_FILE_EXIT));
    }
    EXPECT_TRUE(closedWindows.empty() || runsIdle)
        << "a window past the scripted services: " << *closedWindows.begin();
}

INSTANTIATE_TEST_SUITE_P(Modes, CCommandRunTest, ::testing::ValuesIn(modeGroups),
                         [](const ::testing::TestParamInfo<ModeGroup>& info) {
                             return info.param.name;
                         });

// ---- One Undo for every edit --------------------------------------------------------------------

// What Undo holds of the design, as the file stores it, leaving aside the selection, the marks
// an edit leaves on the track vertices it touched and how the planes are shown.
archive_bytes::Bytes HeldBytes(const CDesign& design)
{
    CArchive ar;
    CDrawRecArray lines(design.GetLines());
    lines.SelectAll(false);
    lines.Serialize(ar);
    CTextArray texts(design.GetTexts());
    texts.Serialize(ar);
    const CComponentArray& components = design.GetComponents();
    for (int32_t k = 0; k < CComponentArray::textKindCount; ++k)
        ar << components.GetTextHeight(k) << components.GetTextLineWidth(k);
    for (int32_t k = 0; k < CComponentArray::textOptionCount; ++k)
        ar << components.GetTextOption(k);
    for (int32_t i = 0; i < components.GetCount(); ++i) {
        CComponent component(*components.GetComponent(i));
        component.SetSelected(false);
        component.Serialize(ar);
    }
    constexpr uint32_t editing = TrackRec::flagSelected | TrackRec::flagChangeMark;
    const CNetArray& nets = design.GetNets();
    for (int32_t i = 0; i < nets.GetCount(); ++i) {
        const CNet& net = *nets.GetNet(i);
        ar << net.GetName() << net.GetMinWidth() << net.GetMaxWidth() << net.GetClearance()
           << net.GetStoredByte();
        ar.WriteWordArray(net.GetPenTable());
        for (int32_t v = 0; v < net.GetVertexCount(); ++v) {
            const TrackRec& vertex = net.GetVertex(v);
            ar << vertex.x << vertex.y << vertex.penLayer << (vertex.flags & ~editing);
        }
    }
    for (const auto& plane : design.GetPlanes()) {
        // How the planes are shown is the view's.
        CPour copy(*plane, plane->GetName(), false);
        copy.SetDisplayMode(CPour::displayWysiwyg);
        copy.Serialize(ar);
    }
    ar << design.GetBoardWidth() << design.GetBoardHeight();
    CRec12Array outline = design.GetBoardOutline();
    outline.Serialize(ar);
    return ar.TakeBuffer();
}

// The design as the law of Undo looks at it before and after a user action.
struct LawState {
    archive_bytes::Bytes held;
    // What the file keeps besides: the settings, which mark the design but make no step, and
    // the shape cache.
    archive_bytes::Bytes settings;
    archive_bytes::Bytes shapes;
    uint64_t mark = 0;
    bool modified = false;
    // The mark when the last action began: an edit held back over several actions (copies
    // dropped one after another) may leave a step in each.
    uint64_t lastMark = 0;
};

const char* AnswerName(Answer answer)
{
    static const char* const names[] = {"Cancel", "OK", "OK changed", "Window"};
    return names[size_t(answer)];
}

// Commands outside the law: Undo and Redo themselves, and those that save, replace or close
// the design.
const std::set<uint32_t> outsideTheLaw = {
    ID_EDIT_UNDO, ID_EDIT_REDO,  ID_FILE_SAVE, ID_FILE_SAVE_AS,     ID_FILE_NEW,
    ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_EXIT, ID_FILE_RECENT_FILE, ID_EDIT_PASTE};

class CUndoLawTest : public CCommandWalkTest, public ::testing::WithParamInterface<ModeGroup> {
protected:
    LawState Capture()
    {
        CDesign& design = document->Design();
        CShapeLib shapes(design.GetShapeCache());
        const uint64_t mark = document->History().GetUndoMark();
        return {HeldBytes(design),      design.SettingsBytes(),
                shapes.StoredBytes(),   mark,
                document->IsModified(), mark};
    }

    // The law after one user action: an edit of what Undo holds is one step that Undo takes
    // back and Redo brings again, with the design marked; a change of settings alone marks it
    // and makes no step; no change leaves both as they were. An edit still held back (a run
    // being drawn) is judged when it ends, against the state before it began.
    bool Judge(LawState& before, const std::string& row)
    {
        const uint64_t mark = document->History().GetUndoMark();
        if (mark > before.lastMark + 1)
            lawBreaks[row + ": " + std::to_string(mark - before.lastMark) + " steps"]++;
        before.lastMark = mark;
        if (document->History().HasOpenEdit())
            return false;
        const LawState after = Capture();
        if (after.held != before.held) {
            if (after.mark == before.mark)
                lawBreaks[row + ": no step for an edit"]++;
            if (!after.modified)
                lawBreaks[row + ": an edit without the mark"]++;
            if (after.mark == before.mark + 1) {
                Router().Execute(ID_EDIT_UNDO);
                if (HeldBytes(document->Design()) != before.held)
                    lawBreaks[row + ": Undo gives back another design"]++;
                Router().Execute(ID_EDIT_REDO);
                if (HeldBytes(document->Design()) != after.held)
                    lawBreaks[row + ": Redo gives back another design"]++;
            }
        } else if (after.shapes == before.shapes) {
            if (after.mark != before.mark)
                lawBreaks[row + ": a step for no change"]++;
            if (after.settings != before.settings) {
                if (!after.modified)
                    lawBreaks[row + ": settings changed without the mark"]++;
            } else if (after.modified != before.modified) {
                lawBreaks[row + ": the mark for no change"]++;
            }
        }
        before = Capture();
        return true;
    }

    // Keys go where the keyboard sends them.
    void Key(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : view, key);
        QApplication::processEvents();
    }

    // Runs the command with its dialogs answered each way, and ends what it leaves held back
    // with Esc.
    void RunUnderLaw(uint32_t id, uint32_t mode, bool selectAll)
    {
        if (outsideTheLaw.contains(id))
            return;
        for (const Answer answer :
             {Answer::cancel, Answer::shown, Answer::changed, Answer::window}) {
            EnterMode(mode, selectAll);
            if (!Router().Query(id).enabled || Active() != document)
                break;
            dialogs->answer = answer;
            dialogs->asked = 0;
            LawState before = Capture();
            Router().Execute(id);
            QApplication::processEvents();
            if (Active() != document)
                break;
            std::string row = "command " + std::to_string(id) + " answered " + AnswerName(answer) +
                              " in " + ModeName(mode, selectAll);
            if (answer == Answer::window) {
                // The window is drawn over the middle of the board.
                const QPoint middle = Client()->rect().center();
                for (const QPoint corner : {middle - QPoint(60, 40), middle + QPoint(60, 40)}) {
                    Judge(before, row);
                    MoveMouse(corner);
                    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, corner);
                    row += " then a click";
                }
            }
            if (!Judge(before, row)) {
                Key(Qt::Key_Escape);
                Judge(before, row + " then Esc");
            }
            dialogs->answer = Answer::cancel;
            if (dialogs->asked == 0)
                break;
        }
    }

    // A click, a second click elsewhere, a press-move-release drag, Enter, Esc and the right
    // button, each judged as it ends.
    void BoardInputUnderLaw(uint32_t mode, bool selectAll)
    {
        EnterMode(mode, selectAll);
        if (Active() != document)
            return;
        const CDesign& design = document->Design();
        const QRect client = Client()->rect();
        QPoint first = client.center();
        // The lines tools click on a drawn line on its layer, the others on a pad.
        const CDrawRecArray& lines = design.GetLines();
        const bool onLine =
            CViewDispatch::FamilyOf(mode) == CViewDispatch::Family::line && lines.GetCount() > 1;
        const CPoint target =
            onLine ? CPoint((lines.GetPoint(0).x + lines.GetPoint(1).x) / 2,
                            (lines.GetPoint(0).y + lines.GetPoint(1).y) / 2)
            : design.GetComponents().GetCount() > 0
                ? design.GetComponents().GetComponent(0)->GetPadPosition(0, design.GetShapeCache())
                : CPoint();
        if (onLine)
            document->Session().SetWorkLayer(lines.GetLayer(0));
        if (const QPoint pixel = PixelOf(target.x, target.y); client.contains(pixel))
            first = pixel;
        const QPoint second = first + QPoint(40, 20);
        const std::string where = " in " + ModeName(mode, selectAll);
        LawState before = Capture();
        MoveMouse(first);
        QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, first);
        Judge(before, "click" + where);
        MoveMouse(second);
        QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, second);
        Judge(before, "second click" + where);
        MoveMouse(first);
        QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, first);
        Judge(before, "press" + where);
        MoveMouse(second, Qt::LeftButton);
        QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, second);
        Judge(before, "drag" + where);
        Key(Qt::Key_Return);
        Judge(before, "Enter" + where);
        Key(Qt::Key_Escape);
        Judge(before, "Esc" + where);
        ContextMenu(Client());
        Judge(before, "right button" + where);
    }

    CWevraDoc* Active() const { return frame->GetDocTemplate().GetActiveDocument(); }

    // Each way the law was broken, with how often.
    std::map<std::string, int> lawBreaks;
};

// Every item of every tool mode, its dialogs answered each way, and the board's clicks, drag
// and keys in each mode: each leaves one undo step exactly when it changed what Undo holds.
TEST_P(CUndoLawTest, EveryActionMakesOneStepExactlyWhenItEdits)
{
    ActivateBoardView();
    FocusWholeBoard();
    EnterMode(ID_VIEW, false);
    const Items idle = Collect();
    std::set<uint32_t> idleEnabled;
    for (const std::vector<Item>* list : {&idle.menus, &idle.toolbar})
        for (const Item& item : *list)
            if (item.enabled)
                idleEnabled.insert(item.id);

    const std::set<uint32_t> last(std::begin(runLast), std::end(runLast));
    const bool runsIdle = GetParam().modes.empty();
    const std::vector<uint32_t> modes =
        runsIdle ? std::vector<uint32_t>{ID_VIEW} : GetParam().modes;
    for (const uint32_t mode : modes) {
        for (const bool selectAll : {false, true}) {
            if (selectAll && mode != ID_EDIT_SELECT_MODE && mode != ID_VIEW)
                continue;
            EnterMode(mode, selectAll);
            const Items items = Collect();
            std::vector<uint32_t> toRun;
            for (const Item& item : items.context)
                if (runsIdle || !zoomItems.contains(item.id))
                    toRun.push_back(item.id);
            for (const std::vector<Item>* list : {&items.menus, &items.toolbar})
                for (const Item& item : *list)
                    if (runsIdle || !idleEnabled.contains(item.id))
                        toRun.push_back(item.id);
            std::set<uint32_t> done;
            for (const uint32_t id : toRun) {
                if (!last.contains(id) && done.insert(id).second)
                    RunUnderLaw(id, mode, selectAll);
            }
            BoardInputUnderLaw(mode, selectAll);
        }
    }
    if (runsIdle) {
        for (const uint32_t id : runLast)
            RunUnderLaw(id, ID_VIEW, false);
    }
    for (const auto& [row, count] : lawBreaks)
        ADD_FAILURE() << row << " (" << count << " times)";
}

INSTANTIATE_TEST_SUITE_P(Modes, CUndoLawTest, ::testing::ValuesIn(modeGroups),
                         [](const ::testing::TestParamInfo<ModeGroup>& info) {
                             return info.param.name;
                         });

// A seeded sequence of user actions: commands of the tool now running (their dialogs answered
// at random), clicks, drags, keys and the right button, on the sample or on a generated board
// of as many components as the group's one number; the law is judged after each. More seeds
// run with WEVRA_UNDO_LAW_SEEDS=n.
class CUndoLawRandomTest : public CUndoLawTest {};

TEST_P(CUndoLawRandomTest, RandomActionsKeepTheLaw)
{
    const int32_t components = GetParam().modes.empty() ? 0 : int32_t(GetParam().modes.front());
    if (components > 0) {
        const std::filesystem::path generated = design.parent_path() / "GENERATED.PCB";
        {
            CWevraDoc source;
            GenerateBoard(source, PlanOf(components));
            ASSERT_TRUE(source.OnSaveDocument(generated.string()));
        }
        services.fileDialogs.QueueFile(generated.string());
        ASSERT_TRUE(Router().Execute(ID_FILE_OPEN));
        document = Active();
        ASSERT_NE(document, nullptr);
        view = dynamic_cast<CChildFrame*>(frame->GetDocTemplate().GetActiveFrame())->GetBoardView();
    }
    ActivateBoardView();
    FocusWholeBoard();
    const char* more = std::getenv("WEVRA_UNDO_LAW_SEEDS");
    const uint32_t seeds = more != nullptr ? uint32_t(std::max(1, std::atoi(more))) : 1;
    const std::set<uint32_t> last(std::begin(runLast), std::end(runLast));
    constexpr int32_t actionsPerSeed = 120;
    for (uint32_t s = 0; s < seeds; ++s) {
        std::mt19937 random(GetParam().modes.size() * 7919 + s * 104729 + 1);
        const auto pick = [&random](size_t n) { return size_t(random() % n); };
        LawState before = Capture();
        for (int32_t a = 0; a < actionsPerSeed && Active() == document; ++a) {
            const QRect client = Client()->rect();
            const QPoint at(int(pick(size_t(client.width()))), int(pick(size_t(client.height()))));
            std::string row = "seed " + std::to_string(s) + " action " + std::to_string(a) + ": ";
            switch (pick(6)) {
            case 0:
            case 1: {
                const Items items = Collect();
                std::vector<uint32_t> enabled;
                for (const std::vector<Item>* list : {&items.menus, &items.toolbar, &items.context})
                    for (const Item& item : *list)
                        if (item.enabled && !outsideTheLaw.contains(item.id) &&
                            !last.contains(item.id))
                            enabled.push_back(item.id);
                if (enabled.empty())
                    continue;
                const uint32_t id = enabled[pick(enabled.size())];
                dialogs->answer = Answer(pick(3));
                row += "command " + std::to_string(id) + " answered " + AnswerName(dialogs->answer);
                Router().Execute(id);
                dialogs->answer = Answer::cancel;
                break;
            }
            case 2:
                row += "click";
                MoveMouse(at);
                QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, at);
                break;
            case 3: {
                row += "drag";
                const QPoint to = at + QPoint(int(pick(80)) - 40, int(pick(80)) - 40);
                MoveMouse(at);
                QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, at);
                MoveMouse(to, Qt::LeftButton);
                QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, to);
                break;
            }
            case 4: {
                static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Delete,
                                               Qt::Key_R,      Qt::Key_Right,  Qt::Key_Insert};
                const Qt::Key key = keys[pick(std::size(keys))];
                row += "key " + std::to_string(int(key));
                Key(key);
                break;
            }
            default:
                row += "right button";
                ContextMenu(Client());
                break;
            }
            QApplication::processEvents();
            if (Active() == document)
                Judge(before, row);
        }
    }
    for (const auto& [row, count] : lawBreaks)
        ADD_FAILURE() << row << " (" << count << " times)";
}

INSTANTIATE_TEST_SUITE_P(Boards, CUndoLawRandomTest,
                         ::testing::Values(ModeGroup{"Sample", {}}, ModeGroup{"Generated", {150}}),
                         [](const ::testing::TestParamInfo<ModeGroup>& info) {
                             return info.param.name;
                         });

} // namespace
