// Menu items on QAction/QMenu; the menu bar is rebuilt from the items when
// their structure changes.
#include "platform/ui/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/detail/Peer.h"

namespace ui {

namespace detail {
// The Qt side of one menu item, empty until ActionOf first needs it. The action and the submenu
// have no Qt parent, so this struct alone deletes them, and menus that show them only borrow them.
struct MenuItemImpl {
    QAction* action = nullptr; // owned
    QMenu* submenu = nullptr;  // owned
    ~MenuItemImpl() {
        delete submenu;
        delete action;
    }
};
} // namespace detail

struct MainMenu::Impl {
    // A QPointer turns null when Qt deletes the bar through a parent widget, so the destructor
    // deletes the bar only if it still exists.
    QPointer<QMenuBar> bar;
    ~Impl() {
        if (bar) delete bar.data();
    }
};

namespace {
PopupHook& ThePopupHook() {
    static PopupHook h;
    return h;
}

// The QMenu of an item's sub-items, built afresh.
void Fill(QMenu* menu, MenuItem* item);

// The action is made and connected once, then every property is copied from the item on each call,
// so calling again refreshes it without connecting Click twice. With Fill it recurses through all
// the sub-items.
QAction* ActionOf(MenuItem* item) {
    detail::MenuItemImpl* i = item->impl();
    if (!i->action) {
        i->action = new QAction(nullptr);
        QObject::connect(i->action, &QAction::triggered, [item] { item->Click(); });
    }
    QAction* a = i->action;
    a->setText(detail::Q(item->Caption()));
    a->setSeparator(item->IsSeparator());
    a->setEnabled(item->Enabled());
    a->setVisible(item->Visible());
    // An unchecked item is not checkable at all, so choosing it cannot make Qt tick it. Checkable
    // has to be set first because Qt ignores setChecked on an action that is not checkable.
    a->setCheckable(item->Checked());
    a->setChecked(item->Checked());
    if (item->Count() > 0) {
        if (!i->submenu) i->submenu = new QMenu();
        Fill(i->submenu, item);
        a->setMenu(i->submenu);
    } else {
        a->setMenu(nullptr);
    }
    return a;
}

// clear() deletes only actions that the menu owns. These have no parent, so they survive and are
// added again in item order.
void Fill(QMenu* menu, MenuItem* item) {
    menu->clear();
    for (int k = 0; k < item->Count(); ++k)
        menu->addAction(ActionOf(item->Items(k)));
}
} // namespace

namespace detail {
QMenuBar* MenuBarOf(MainMenu& m) {
    MainMenu::Impl* i = m.impl();
    if (!i->bar) i->bar = new QMenuBar();
    i->bar->clear();
    for (int k = 0; k < m.Items()->Count(); ++k)
        i->bar->addAction(ActionOf(m.Items()->Items(k)));
    return i->bar;
}
} // namespace detail

MenuItem::MenuItem(Component* owner) : Component(owner), impl_(std::make_unique<detail::MenuItemImpl>()) {}

MenuItem::~MenuItem() {
    // Sub-items are not deleted here, only detached, so that their own destructors do not reach
    // back into this item.
    for (MenuItem* c : items_)
        c->parent_ = nullptr;
    if (parent_) {
        auto& v = parent_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_->Changed();
    }
}

void MenuItem::Changed() {
    // An item never shown has no action yet, and ActionOf will read its current state when it is.
    // After that the nearest item upwards with a StructureChanged handler runs it, and the walk
    // stops there.
    if (impl_->action) ActionOf(this);
    for (MenuItem* p = this; p; p = p->parent_)
        if (p->StructureChanged) {
            p->StructureChanged();
            break;
        }
}

void MenuItem::SetCaption(const AnsiString& c) {
    caption_ = c;
    Changed();
}
void MenuItem::SetEnabled(bool e) {
    enabled_ = e;
    Changed();
}
void MenuItem::SetVisible(bool v) {
    visible_ = v;
    Changed();
}
void MenuItem::SetChecked(bool v) {
    checked_ = v;
    Changed();
}

void MenuItem::Add(MenuItem* item) {
    item->parent_ = this;
    items_.push_back(item);
    Changed();
}

MenuItem* MenuItem::Add(const char* name, const AnsiString& caption, NotifyEvent onClick) {
    // Owned by the form the menu belongs to, so the form finds it by name.
    Component* owner = Owner();
    // Climbs past items and menus to the first other component. For an entry added to a root item
    // this goes from the root to its Menu to the form. It stops early at a component without an
    // owner.
    while (owner && (dynamic_cast<MenuItem*>(owner) || dynamic_cast<Menu*>(owner)) && owner->Owner())
        owner = owner->Owner();
    auto* item = new MenuItem(owner ? owner : this);
    item->SetName(name);
    // Written directly, not through SetCaption, so that the handler runs once, from Add, when the
    // item is complete and in place.
    item->caption_ = caption;
    item->OnClick = std::move(onClick);
    Add(item);
    return item;
}

bool MenuItem::Reachable() const {
    for (const MenuItem* p = this; p; p = p->parent_)
        if (!p->enabled_ || !p->visible_) return false;
    return !IsSeparator();
}

void MenuItem::Click() {
    Invoke(OnClick, this);
}

Menu::Menu(Component* owner) : Component(owner), root_(new MenuItem(this)) {}

MenuItem* Menu::FindByCaption(const AnsiString& caption) const {
    // Depth first: an item is tested before its sub-items, and those before its next sibling, so
    // that order decides between equal captions. The root's own caption is not tested.
    std::function<MenuItem*(MenuItem*)> find = [&](MenuItem* m) -> MenuItem* {
        for (int i = 0; i < m->Count(); ++i) {
            MenuItem* k = m->Items(i);
            if (k->Caption() == caption) return k;
            if (MenuItem* d = find(k)) return d;
        }
        return nullptr;
    };
    return find(root_);
}

MainMenu::MainMenu(Component* owner) : Menu(owner), impl_(std::make_unique<Impl>()) {
    // Until MenuBarOf has built a bar there is nothing to refresh, so items added before then cost
    // no rebuild.
    root_->StructureChanged = [this] {
        if (impl_->bar) detail::MenuBarOf(*this);
    };
}
MainMenu::~MainMenu() = default;

PopupHook SetPopupHook(PopupHook hook) {
    PopupHook old = std::move(ThePopupHook());
    ThePopupHook() = std::move(hook);
    return old;
}

PopupMenu::PopupMenu(Component* owner) : Menu(owner) {}

void PopupMenu::Popup(int screenX, int screenY) {
    Invoke(OnPopup, this);
    // The hook is copied before the call, so it may install another hook while it runs. It also
    // works without a display, since that test comes later.
    if (PopupHook hook = ThePopupHook()) {
        if (MenuItem* chosen = hook(*this)) chosen->Click();
        return;
    }
    if (!HasDisplay()) return;
    detail::EnsureApplication();
    QMenu menu;
    Fill(&menu, root_);
    menu.exec(QPoint(screenX, screenY));
    menu.clear();
}

} // namespace ui
