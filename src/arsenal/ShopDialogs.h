#pragma once
// The four dialogs of a shop window (weapons, settings, coins, selections), shown one at a time,
// and its two frames (the main panel, the menu's border). The shop window and the selection-menu
// shop move them alike, in this order: weapons, settings, coins, selections.
#include "game/common/ui.h"
#include "platform/core/ref.h"

namespace arsenal {

struct ShopDialogs {
    const engine::ObjectRef& weapons;
    const engine::ObjectRef& settings;
    const engine::ObjectRef& coins;
    const engine::ObjectRef& selections;
    const engine::ObjectRef& mainPanel;
    const engine::ObjectRef& border;

    void only(const engine::ObjectRef& shown) const {
        for (const engine::ObjectRef* d : {&weapons, &settings, &coins, &selections})
            common::setShown(*d, d == &shown);
    }
    // The coins dialog, then the menu's border.
    void menu() const {
        only(coins);
        common::setShown(border, true);
    }
    // The main panel in and the border out, then the selections dialog.
    void startSelection() const {
        common::setShown(mainPanel, true);
        common::setShown(border, false);
        only(selections);
    }
};

}  // namespace arsenal
