/*
 * Resolves an icon reference in steps: "2-5" is split into list 2 and icon 5, the component
 * "CollImageList2" is looked up on the owner, and its icon is drawn into a bitmap built
 * beforehand, which a failed step leaves as it was.
 */
#include "tavconf/mainwindow/IconLists.h"

#include <string_view>

#include "platform/rtl/Numbers.h"

bool ParseIconRef(const rtl::AnsiString& iconRef, int& list, int& icon) {
    const rtl::AnsiString text = rtl::Trim(iconRef);
    const std::size_t dash = text.find('-');
    if (dash == rtl::AnsiString::npos) return false;
    // The list number may already be written when the icon part fails, so the outputs count only
    // on true.
    return rtl::TryStrToInt(std::string_view(text).substr(0, dash), list) &&
           rtl::TryStrToInt(std::string_view(text).substr(dash + 1), icon);
}

ui::ImageList* FindIconList(const ui::Component& owner, int listNumber) {
    return dynamic_cast<ui::ImageList*>(owner.FindComponent(kIconListPrefix + rtl::IntToStr(listNumber)));
}

ui::Bitmap IconOfReference(const ui::Component* owner, const rtl::AnsiString& ref, int width, int height) {
    ui::Bitmap bmp(width, height);
    int list = 0, icon = 0;
    if (owner && ParseIconRef(ref, list, icon))
        if (ui::ImageList* images = FindIconList(*owner, list)) images->GetBitmap(icon, bmp);
    return bmp;
}
