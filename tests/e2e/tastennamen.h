// Keys named as XKB names them (Right, space, Return, a, F10) found in a keymap: what the input
// clients of the Wayland end-to-end tests type.
#pragma once

#include <xkbcommon/xkbcommon.h>

// The first key whose first level on the first layout gives the symbol named, or
// XKB_KEYCODE_INVALID for a name that is no symbol or is on no such key.
xkb_keycode_t tastencode(struct xkb_keymap* belegung, const char* name);
