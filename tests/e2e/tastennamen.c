/*
 * Resolves the name to a symbol, then has xkbcommon call back for the keymap's keys, with the
 * search state passed through the data pointer.
 */
#include "tastennamen.h"

#include <stddef.h>

struct suche
{
    xkb_keysym_t zeichen;
    xkb_keycode_t gefunden;
};

static void taste_pruefen(struct xkb_keymap* belegung, xkb_keycode_t code, void* daten)
{
    struct suche* s = daten;
    const xkb_keysym_t* zeichen = NULL;
    /* The walk cannot be stopped from the callback, so keys after the first match return here and
       leave it standing. */
    if (s->gefunden != XKB_KEYCODE_INVALID)
    {
        return;
    }
    /* Level 0 is the unshifted one, so a symbol that needs Shift is not found. */
    const int n = xkb_keymap_key_get_syms_by_level(belegung, code, 0, 0, &zeichen);
    for (int i = 0; i < n; ++i)
    {
        if (zeichen[i] == s->zeichen)
        {
            s->gefunden = code;
            return;
        }
    }
}

xkb_keycode_t tastencode(struct xkb_keymap* belegung, const char* name)
{
    struct suche s = {xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS), XKB_KEYCODE_INVALID};
    if (s.zeichen == XKB_KEY_NoSymbol)
    {
        return XKB_KEYCODE_INVALID;
    }
    xkb_keymap_key_for_each(belegung, taste_pruefen, &s);
    return s.gefunden;
}
