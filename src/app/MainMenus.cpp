/*
 * Builds the menu bar in one pass over the command table and afterwards changes only the
 * visibility of what it built. The constructor stores one Placed row per table row, in table
 * order; the lookups, applyState and showListMenu all work from those rows. They hold pointers
 * into the table, so the table must outlive this object.
 */
#include "app/MainMenus.h"

#include "app/MainCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace ov {
namespace {

// The top menus of the three list windows, one shown at a time.
const char* const kListMenus[] = {"mnuLocations", "mnuCategories", "mnuTransfers"};

InState inState(const MenuStates& states, MainMenus::State state)
{
    switch (state) {
    case MainMenus::State::StartUp: return states.startUp;
    case MainMenus::State::NoDatabase: return states.noDatabase;
    case MainMenus::State::DatabaseOpen: return states.databaseOpen;
    }
    return InState::Keep;
}

// The menu bar taken with Alt or F10 marks its current title. Some styles
// (Fusion) mark a title only while its menu is open, which leaves a user of
// the keyboard in the bar with nothing to show where he is.
class MenuBarStyle : public QProxyStyle {
public:
    // The title is drawn from a copy of the option, since the original is const. State_Sunken is
    // the flag a style uses for a title whose menu is open, so such styles then mark it.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem marked(*item);
                marked.state |= State_Sunken;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

MainMenus::MainMenus(QMenuBar* menuBar) : QObject(menuBar), bar(menuBar)
{
    auto* style = new MenuBarStyle;
    // QWidget::setStyle takes no ownership, so the bar is made the parent and deletes the style
    // with itself.
    style->setParent(bar);
    bar->setStyle(style);
    using Kind = MainCommand::Kind;
    for (const MainCommand& c : mainCommandTable()) {
        // menu() searches the rows placed so far, so a menu's row must stand before the rows that
        // name it.
        QMenu* parent = c.menu ? menu(c.menu) : nullptr;
        // A row naming a menu above it that is not there is a fault of the table.
        Q_ASSERT_X(!c.menu || parent, c.name, "its menu is not in the table above it");
        const QString name = QString::fromLatin1(c.name);
        const QString caption = QString::fromLatin1(c.caption);
        Placed p{&c, nullptr, nullptr};
        switch (c.kind) {
        case Kind::Menu:
            p.menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            p.menu->setObjectName(name);
            p.action = p.menu->menuAction();
            break;
        case Kind::Entry:
        case Kind::CheckEntry:
            if (!parent)
                break;
            p.action = parent->addAction(caption);
            p.action->setShortcut(c.keys);
            p.action->setCheckable(c.kind == Kind::CheckEntry);
            break;
        case Kind::Separator:
            if (parent)
                p.action = parent->addSeparator();
            break;
        case Kind::Button: break;
        }
        // A toolbar-only row has no action but is still stored below, so loops over m_placed must
        // allow for a null action.
        if (p.action) {
            p.action->setObjectName(name);
            if (!c.shown.atFirst)
                p.action->setVisible(false);
        }
        m_placed << p;
    }
}

QMenu* MainMenus::menu(const char* name) const
{
    for (const Placed& p : m_placed)
        if (p.menu && qstrcmp(p.command->name, name) == 0)
            return p.menu;
    return nullptr;
}

QAction* MainMenus::action(const char* name) const
{
    for (const Placed& p : m_placed)
        if (p.action && qstrcmp(p.command->name, name) == 0)
            return p.action;
    return nullptr;
}

const MainCommand* MainMenus::commandOf(const QAction* action) const
{
    for (const Placed& p : m_placed)
        if (p.action == action)
            return p.command;
    return nullptr;
}

void MainMenus::applyState(State state)
{
    m_state = state;
    for (const Placed& p : m_placed) {
        if (!p.action)
            continue;
        // Keep makes the result depend on the state before. An entry with onceDatabaseOpen appears
        // at DatabaseOpen and stays visible through a later NoDatabase, while one with
        // withDatabase is hidden again.
        switch (inState(p.command->shown, state)) {
        case InState::Keep: break;
        case InState::Shown: p.action->setVisible(true); break;
        case InState::Hidden: p.action->setVisible(false); break;
        }
    }
}

void MainMenus::showListMenu(QMenu* shownMenu)
{
    // A null menu equals none of the three, so each is hidden.
    for (const char* name : kListMenus)
        if (QMenu* m = menu(name))
            m->menuAction()->setVisible(m == shownMenu);
}

} // namespace ov
