#include "framework/MenuBarView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "framework/Application.h"
#include "framework/MenuItem.h"

namespace {
QKeySequence ShortcutOf(const MenuItem& item) {
  const std::string prefix = "Cmd+";
  if (item.KeyboardShortcut.rfind(prefix, 0) != 0) return {};
  return QKeySequence(QString::fromStdString("Ctrl+" + item.KeyboardShortcut.substr(prefix.size())));
}

// Shows the model's Enabled and Checked states on the menu's entries.
void Sync(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    auto* item = static_cast<const MenuItem*>(action->property("zorvaneItem").value<void*>());
    if (!item) continue;
    action->setEnabled(item->Enabled);
    action->setCheckable(item->Checked);
    action->setChecked(item->Checked);
  }
}

void Fill(QMenu& menu, const MenuItem& parent) {
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
    if (Application* app = Application::Current()) app->UpdateMenus();
    Sync(menu);
  });
  for (const auto& child : parent.Children()) {
    const MenuItem* item = child.get();
    QAction* action;
    if (item->IsSeparator()) {
      action = menu.addSeparator();
    } else if (item->Count() > 0) {
      QMenu* sub = menu.addMenu(QString::fromStdString(item->Text));
      Fill(*sub, *item);
      action = sub->menuAction();
    } else {
      action = menu.addAction(QString::fromStdString(item->Text));
      action->setShortcut(ShortcutOf(*item));
      // Shortcuts are carried out by the window (after a menu update); here they are mostly only
      // shown. Qt still takes an entry's shortcut while the bar keeps the keyboard after a menu has
      // closed, without the menu showing: the states that the last update left may have gone
      // stale, so every choice runs the update first, as a window's shortcut does.
      action->setShortcutContext(Qt::WidgetShortcut);
      QObject::connect(action, &QAction::triggered, action, [item] {
        if (Application* app = Application::Current()) {
          app->UpdateMenus();
          app->RunMenuCommand(*item);
        }
      });
    }
    action->setProperty("zorvaneItem", QVariant::fromValue(static_cast<void*>(const_cast<MenuItem*>(item))));
  }
}

const MenuItem* FindShortcut(const MenuItem& parent, const std::string& shortcut) {
  for (const auto& child : parent.Children()) {
    if (child->KeyboardShortcut == shortcut) return child.get();
    if (const MenuItem* found = FindShortcut(*child, shortcut)) return found;
  }
  return nullptr;
}
}  // namespace

namespace framework_internal {
QMenuBar* MakeMenuBarView(const std::shared_ptr<MenuBar>& bar) {
  auto* view = new QMenuBar();
  for (const auto& title : bar->Children()) {
    QMenu* menu = view->addMenu(QString::fromStdString(title->Text));
    Fill(*menu, *title);
  }
  return view;
}

bool RunMenuShortcut(const MenuBar& bar, char letter) {
  const MenuItem* item = FindShortcut(bar, std::string("Cmd+") + letter);
  if (!item) return false;
  if (Application* app = Application::Current()) {
    app->UpdateMenus();
    app->RunMenuCommand(*item);
  }
  return true;
}
}  // namespace framework_internal
