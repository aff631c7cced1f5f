// Shorthands for the control tables of the state windows.
#pragma once

#include "ui/controls.h"
#include "ui/masks.h"

namespace ovaft::state::controls {

// Without a parent the control belongs to the window itself and not to a frame.
inline ui::ControlSpec label(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ui::ControlKind::Label, caption, at, parent};
}
inline ui::ControlSpec edit(const QString& name, ui::Twips at, const QString& parent, ui::DisplayMask mask,
                            ui::Align align = ui::Align::Left) {
    // The braces fill the leading fields by position; mask and align are then set by name.
    ui::ControlSpec c{name, ui::ControlKind::Edit, QString(), at, parent};
    c.mask = mask;
    c.align = align;
    return c;
}
inline ui::ControlSpec button(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ui::ControlKind::Button, caption, at, parent};
}
// An edit box for computed values: right-aligned and disabled, so the user can read the amount but
// not type over it.
inline ui::ControlSpec display(const QString& name, ui::Twips at, const QString& parent, ui::DisplayMask mask) {
    ui::ControlSpec c = edit(name, at, parent, mask, ui::Align::Right);
    c.enabled = false;
    return c;
}

}  // namespace ovaft::state::controls
