// The icon image lists a main window owns, one per ini bitmap, named
// "CollImageList" + n (n from 1), and the icon references "N-M" that name an
// icon in them. Used by the main window and by the channel dialog, which
// finds the lists on its owner.
#pragma once
#include "platform/ui/Core.h"
#include "platform/ui/Graphics.h"

inline constexpr const char* kIconListPrefix = "CollImageList";

// "N-M": the list number before the first dash and the icon after it.
bool ParseIconRef(const rtl::AnsiString& iconRef, int& list, int& icon);
// The owner's icon list number `listNumber`, or nullptr.
ui::ImageList* FindIconList(const ui::Component& owner, int listNumber);
// The icon a reference names, on a blank bitmap of the given size; a
// reference that names no icon gives the blank bitmap, so that icon i of a
// list built from references still stands for reference i.
ui::Bitmap IconOfReference(const ui::Component* owner, const rtl::AnsiString& ref, int width, int height);
