// Input for the Wayland end-to-end test: one virtual pointer and one virtual keyboard that stay on
// the compositor's seat for as long as this program runs, driven by lines on standard input.
// A tool that makes a device per call leaves the seat without a pointer between two calls; the
// program under test would see its pointer vanish and come back.
//
//   zeiger X Y BREITE HOEHE   the pointer to (X, Y) of a BREITE x HOEHE box over the whole output
//   druecken | loslassen      the left button
//   klick                     press and release, back to back
//   tasten NAME...            each key pressed and released, all sent at once; NAME is an XKB
//                             key name (Right, space, Return, a), "ctrl+" before it holds Control
//
// Every line is answered with "ok" once the compositor has taken all its requests (a round trip),
// or with "fehler: ..." for a line it cannot do. A protocol error ends the program with status 1.

#define _GNU_SOURCE

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "tastennamen.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

// --- The globals this program needs -----------------------------------------------------------

struct globale
{
    struct wl_seat* sitz;
    struct zwlr_virtual_pointer_manager_v1* zeiger_verwaltung;
    struct zwp_virtual_keyboard_manager_v1* tastatur_verwaltung;
};

static void global_neu(void* daten, struct wl_registry* registry, uint32_t name, const char* schnittstelle,
                       uint32_t version)
{
    (void)version;
    struct globale* g = daten;
    if (strcmp(schnittstelle, wl_seat_interface.name) == 0 && g->sitz == NULL)
    {
        g->sitz = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    }
    else if (strcmp(schnittstelle, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    {
        g->zeiger_verwaltung =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    }
    else if (strcmp(schnittstelle, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    {
        g->tastatur_verwaltung =
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    }
}

static void global_weg(void* daten, struct wl_registry* registry, uint32_t name)
{
    (void)daten;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_hoerer = {global_neu, global_weg};

// --- Keyboard ---------------------------------------------------------------------------------

struct tastatur
{
    struct zwp_virtual_keyboard_v1* geraet;
    struct xkb_keymap* belegung;
    struct xkb_state* zustand; // our own copy, for the modifiers the compositor is told about
};

static uint32_t jetzt_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// A key goes down or up; the modifiers follow, as a real keyboard's would.
static void taste(struct tastatur* t, xkb_keycode_t code, int unten)
{
    // The protocol counts keys as the kernel does: XKB's key codes less 8.
    zwp_virtual_keyboard_v1_key(t->geraet, jetzt_ms(), code - 8,
                                unten ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    if (xkb_state_update_key(t->zustand, code, unten ? XKB_KEY_DOWN : XKB_KEY_UP) != 0)
    {
        zwp_virtual_keyboard_v1_modifiers(t->geraet,
                                          xkb_state_serialize_mods(t->zustand, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(t->zustand, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(t->zustand, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(t->zustand, XKB_STATE_LAYOUT_EFFECTIVE));
    }
}

static int tastatur_einrichten(struct tastatur* t, struct zwp_virtual_keyboard_manager_v1* verwaltung,
                               struct wl_seat* sitz)
{
    struct xkb_context* kontext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (kontext == NULL)
    {
        return -1;
    }
    // The default rules, model and layout (evdev, pc105, us) unless XKB_DEFAULT_* say otherwise.
    t->belegung = xkb_keymap_new_from_names(kontext, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(kontext);
    if (t->belegung == NULL)
    {
        return -1;
    }
    t->zustand = xkb_state_new(t->belegung);
    char* text = xkb_keymap_get_as_string(t->belegung, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (t->zustand == NULL || text == NULL)
    {
        return -1;
    }
    // The compositor maps the keymap from a file; it includes the terminating zero.
    const size_t groesse = strlen(text) + 1;
    const int fd = memfd_create("sudoku-tastenbelegung", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, groesse) != (ssize_t)groesse)
    {
        free(text);
        return -1;
    }
    free(text);
    t->geraet = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(verwaltung, sitz);
    zwp_virtual_keyboard_v1_keymap(t->geraet, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)groesse);
    close(fd);
    return 0;
}

// "ctrl+a" or "Right": the key and whether Control is held around it.
static int tasten_senden(struct tastatur* t, char* worte)
{
    const xkb_keycode_t strg = tastencode(t->belegung, "Control_L");
    for (char* wort = strtok(worte, " \t\n"); wort != NULL; wort = strtok(NULL, " \t\n"))
    {
        int mit_strg = 0;
        if (strncmp(wort, "ctrl+", 5) == 0)
        {
            mit_strg = 1;
            wort += 5;
        }
        const xkb_keycode_t code = tastencode(t->belegung, wort);
        if (code == XKB_KEYCODE_INVALID || (mit_strg && strg == XKB_KEYCODE_INVALID))
        {
            printf("fehler: keine Taste für %s\n", wort);
            return -1;
        }
        if (mit_strg)
        {
            taste(t, strg, 1);
        }
        taste(t, code, 1);
        taste(t, code, 0);
        if (mit_strg)
        {
            taste(t, strg, 0);
        }
    }
    return 0;
}

// --- Pointer ----------------------------------------------------------------------------------

static void knopf(struct zwlr_virtual_pointer_v1* zeiger, int unten)
{
    zwlr_virtual_pointer_v1_button(zeiger, jetzt_ms(), BTN_LEFT,
                                   unten ? WL_POINTER_BUTTON_STATE_PRESSED
                                         : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(zeiger);
}

// --- Main loop --------------------------------------------------------------------------------

int main(void)
{
    struct wl_display* anzeige = wl_display_connect(NULL);
    if (anzeige == NULL)
    {
        fprintf(stderr, "wayland_eingabe: no Wayland display (WAYLAND_DISPLAY)\n");
        return 1;
    }
    struct globale g = {NULL, NULL, NULL};
    struct wl_registry* registry = wl_display_get_registry(anzeige);
    wl_registry_add_listener(registry, &registry_hoerer, &g);
    wl_display_roundtrip(anzeige);
    if (g.sitz == NULL || g.zeiger_verwaltung == NULL || g.tastatur_verwaltung == NULL)
    {
        fprintf(stderr,
                "wayland_eingabe: the compositor offers no seat, virtual pointer or virtual keyboard\n");
        return 1;
    }

    struct zwlr_virtual_pointer_v1* zeiger =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.zeiger_verwaltung, g.sitz);
    struct tastatur t = {NULL, NULL, NULL};
    if (tastatur_einrichten(&t, g.tastatur_verwaltung, g.sitz) != 0)
    {
        fprintf(stderr, "wayland_eingabe: no keymap\n");
        return 1;
    }
    if (wl_display_roundtrip(anzeige) < 0)
    {
        fprintf(stderr, "wayland_eingabe: the compositor refused the devices\n");
        return 1;
    }
    printf("bereit\n");
    fflush(stdout);

    char zeile[4096];
    while (fgets(zeile, sizeof zeile, stdin) != NULL)
    {
        char befehl[32] = "";
        int gelesen = 0;
        unsigned x = 0, y = 0, breite = 0, hoehe = 0;
        int gut = 0;
        if (sscanf(zeile, "%31s%n", befehl, &gelesen) != 1)
        {
            continue;
        }
        if (strcmp(befehl, "zeiger") == 0 &&
            sscanf(zeile + gelesen, "%u %u %u %u", &x, &y, &breite, &hoehe) == 4 && breite > 0 && hoehe > 0)
        {
            // Whole units of the box: a box in physical pixels of a scaled output reaches half points.
            zwlr_virtual_pointer_v1_motion_absolute(zeiger, jetzt_ms(), x, y, breite, hoehe);
            zwlr_virtual_pointer_v1_frame(zeiger);
            gut = 1;
        }
        else if (strcmp(befehl, "druecken") == 0 || strcmp(befehl, "loslassen") == 0)
        {
            knopf(zeiger, strcmp(befehl, "druecken") == 0);
            gut = 1;
        }
        else if (strcmp(befehl, "klick") == 0)
        {
            knopf(zeiger, 1);
            knopf(zeiger, 0);
            gut = 1;
        }
        else if (strcmp(befehl, "tasten") == 0)
        {
            gut = tasten_senden(&t, zeile + gelesen) == 0 ? 1 : -1;
        }
        if (gut == 0)
        {
            printf("fehler: unbekannt: %s", zeile);
        }
        if (wl_display_roundtrip(anzeige) < 0)
        {
            fprintf(stderr, "wayland_eingabe: connection to the compositor lost\n");
            return 1;
        }
        if (gut == 1)
        {
            printf("ok\n");
        }
        fflush(stdout);
    }

    zwlr_virtual_pointer_v1_destroy(zeiger);
    zwp_virtual_keyboard_v1_destroy(t.geraet);
    wl_display_roundtrip(anzeige);
    wl_display_disconnect(anzeige);
    return 0;
}
