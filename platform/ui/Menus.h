// Menu items, the form's menu bar and pop-up menus.
#pragma once
#include <functional>
#include <memory>

#include "platform/ui/Core.h"

namespace ui {

namespace detail {
struct MenuItemImpl;
}

// A menu entry; "-" as caption makes a separator. Items hold sub-items.
class MenuItem : public Component {
  public:
    explicit MenuItem(Component* owner);
    ~MenuItem() override;
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool IsSeparator() const { return caption_ == "-"; }

    int Count() const { return int(items_.size()); }
    MenuItem* Items(int i) const { return items_.at(std::size_t(i)); }
    MenuItem* Parent() const { return parent_; }
    void Add(MenuItem* item);
    // Creates a sub-item owned by this item's owner and appends it.
    MenuItem* Add(const char* name, const AnsiString& caption, NotifyEvent onClick = {});
    // The item and its parent items are all enabled and visible.
    bool Reachable() const;
    // Runs OnClick (what choosing the item does).
    void Click();
    NotifyEvent OnClick;

    detail::MenuItemImpl* impl() const { return impl_.get(); }
    // Called when the item's structure changes, so a menu bar can rebuild.
    std::function<void()> StructureChanged;

  private:
    void Changed();
    AnsiString caption_;
    bool enabled_ = true, visible_ = true, checked_ = false;
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> items_;
    std::unique_ptr<detail::MenuItemImpl> impl_;
};

// A menu's root item holds its top-level entries.
class Menu : public Component {
  public:
    explicit Menu(Component* owner);
    MenuItem* Items() { return root_; }
    MenuItem* Add(const char* name, const AnsiString& caption, NotifyEvent onClick = {}) {
        return root_->Add(name, caption, std::move(onClick));
    }
    // An item anywhere in the menu by caption (first found), or nullptr.
    MenuItem* FindByCaption(const AnsiString& caption) const;

  protected:
    MenuItem* root_;
};

// The form's menu bar (TForm::SetMenu).
class MainMenu : public Menu {
  public:
    explicit MainMenu(Component* owner);
    ~MainMenu() override;
    struct Impl;
    Impl* impl() const { return impl_.get(); }

  private:
    std::unique_ptr<Impl> impl_;
};

class PopupMenu;
// Chooses an item in place of the user (test harness); nullptr = none.
using PopupHook = std::function<MenuItem*(PopupMenu& menu)>;
PopupHook SetPopupHook(PopupHook hook);

// Opened by a right click on a control whose PopupMenu it is. OnPopup runs
// before it opens; the chosen item's OnClick after.
class PopupMenu : public Menu {
  public:
    explicit PopupMenu(Component* owner);
    void Popup(int screenX, int screenY);
    Component* PopupComponent = nullptr;
    NotifyEvent OnPopup;
};

} // namespace ui
