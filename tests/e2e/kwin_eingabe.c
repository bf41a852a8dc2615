// Input for the end-to-end tests on KWin: one connection to KWin's fake input
// (org_kde_kwin_fake_input) for as long as this program runs, driven by lines on standard input,
// and the output's scale set through KDE's output management. KWin makes its fake touch device
// when a client first touches and removes it when that client goes: a tool run once per tap
// would deliver only the touch up. KWin grants both protocols to any client when it runs with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
//
//   skalierung S          the output's scale (1, 1.5, 2); answered once KWin has applied it
//   zeiger X Y            the pointer to (X, Y), in KWin's logical coordinates (points)
//   druecken | loslassen  the left button
//   klick                 press and release, back to back
//   tasten NAME...        each key pressed and released, all sent at once; NAME is an XKB key
//                         name (Right, space, Return, a), "ctrl+" before it holds Control
//   finger_ab N X Y       touch point N down at (X, Y), in points
//   finger_hin N X Y      touch point N moved to (X, Y)
//   finger_auf N          touch point N up
//
// Each touch request is a frame of its own. Every line is answered with "ok" once KWin has taken
// all its requests (a round trip), or with "fehler: ..." for a line it cannot do. A protocol
// error ends the program with status 1.

#define _GNU_SOURCE

#include <linux/input-event-codes.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "fake-input-client-protocol.h"
#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"
#include "tastennamen.h"

// --- The globals this program needs -----------------------------------------------------------

struct globale
{
    struct org_kde_kwin_fake_input* eingabe;
    uint32_t eingabe_version;
    struct kde_output_management_v2* verwaltung;
    struct kde_output_device_v2* ausgabe; // the first output: the nested KWin has one
};

#ifdef KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION
// KWin 6.7 announces its outputs through a registry of their own; 6.3 made each one a global.
static void ausgabe_neu(void* daten, struct kde_output_device_registry_v2* liste,
                        struct kde_output_device_v2* ausgabe)
{
    (void)liste;
    struct globale* g = daten;
    if (g->ausgabe == NULL)
    {
        g->ausgabe = ausgabe; // no listener: its events (modes, EDID, ...) are dropped unread
    }
}

static void ausgaben_fertig(void* daten, struct kde_output_device_registry_v2* liste)
{
    (void)daten;
    (void)liste;
}

static const struct kde_output_device_registry_v2_listener ausgaben_hoerer = {ausgaben_fertig, ausgabe_neu};
#endif

static void global_neu(void* daten, struct wl_registry* registry, uint32_t name, const char* schnittstelle,
                       uint32_t version)
{
    struct globale* g = daten;
    if (strcmp(schnittstelle, org_kde_kwin_fake_input_interface.name) == 0)
    {
        // Version 4 brings the keys; 5 only a destructor.
        g->eingabe_version = version < 5 ? version : 5;
        g->eingabe = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, g->eingabe_version);
    }
    else if (strcmp(schnittstelle, kde_output_management_v2_interface.name) == 0)
    {
        // Version 1 has the scale; later ones add events this program does not need.
        g->verwaltung = wl_registry_bind(registry, name, &kde_output_management_v2_interface, 1);
    }
    else if (strcmp(schnittstelle, kde_output_device_v2_interface.name) == 0 && g->ausgabe == NULL)
    {
        // No listener: its events (modes, EDID, ...) are dropped unread.
        g->ausgabe = wl_registry_bind(registry, name, &kde_output_device_v2_interface, 1);
    }
#ifdef KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION
    else if (strcmp(schnittstelle, kde_output_device_registry_v2_interface.name) == 0 &&
             version >= KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION)
    {
        // The oldest version it can be bound with; the outputs follow in the next round trip.
        struct kde_output_device_registry_v2* liste =
            wl_registry_bind(registry, name, &kde_output_device_registry_v2_interface,
                             KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION);
        kde_output_device_registry_v2_add_listener(liste, &ausgaben_hoerer, g);
    }
#endif
}

static void global_weg(void* daten, struct wl_registry* registry, uint32_t name)
{
    (void)daten;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_hoerer = {global_neu, global_weg};

// --- The output's scale -----------------------------------------------------------------------

enum antwort
{
    OFFEN,
    ANGEWANDT,
    ABGELEHNT
};

static void angewandt(void* daten, struct kde_output_configuration_v2* konfiguration)
{
    (void)konfiguration;
    *(enum antwort*)daten = ANGEWANDT;
}

static void abgelehnt(void* daten, struct kde_output_configuration_v2* konfiguration)
{
    (void)konfiguration;
    *(enum antwort*)daten = ABGELEHNT;
}

// Sent only from version 12 on; bound at 1, never.
static void fehlergrund(void* daten, struct kde_output_configuration_v2* konfiguration, const char* grund)
{
    (void)daten;
    (void)konfiguration;
    (void)grund;
}

static const struct kde_output_configuration_v2_listener konfiguration_hoerer = {angewandt, abgelehnt,
                                                                                 fehlergrund};

// 0 once KWin has applied the scale, -1 if it refused it or the connection broke.
static int skalierung_setzen(struct wl_display* anzeige, struct globale* g, double skalierung)
{
    enum antwort antwort = OFFEN;
    struct kde_output_configuration_v2* konfiguration =
        kde_output_management_v2_create_configuration(g->verwaltung);
    kde_output_configuration_v2_add_listener(konfiguration, &konfiguration_hoerer, &antwort);
    kde_output_configuration_v2_scale(konfiguration, g->ausgabe, wl_fixed_from_double(skalierung));
    kde_output_configuration_v2_apply(konfiguration);
    while (antwort == OFFEN)
    {
        if (wl_display_dispatch(anzeige) < 0)
        {
            return -1;
        }
    }
    kde_output_configuration_v2_destroy(konfiguration);
    return antwort == ANGEWANDT ? 0 : -1;
}

// --- Keyboard ---------------------------------------------------------------------------------

// "ctrl+a" or "Right", each pressed and released. KWin keeps the modifiers' state itself from the
// keys it is sent; the keymap here only finds the keys, and is KWin's own default (evdev, us).
static int tasten_senden(struct org_kde_kwin_fake_input* eingabe, struct xkb_keymap* belegung, char* worte)
{
    const xkb_keycode_t strg = tastencode(belegung, "Control_L");
    for (char* wort = strtok(worte, " \t\n"); wort != NULL; wort = strtok(NULL, " \t\n"))
    {
        int mit_strg = 0;
        if (strncmp(wort, "ctrl+", 5) == 0)
        {
            mit_strg = 1;
            wort += 5;
        }
        const xkb_keycode_t code = tastencode(belegung, wort);
        if (code == XKB_KEYCODE_INVALID || (mit_strg && strg == XKB_KEYCODE_INVALID))
        {
            printf("fehler: keine Taste für %s\n", wort);
            return -1;
        }
        // The protocol counts keys as the kernel does: XKB's key codes less 8.
        if (mit_strg)
        {
            org_kde_kwin_fake_input_keyboard_key(eingabe, strg - 8, WL_KEYBOARD_KEY_STATE_PRESSED);
        }
        org_kde_kwin_fake_input_keyboard_key(eingabe, code - 8, WL_KEYBOARD_KEY_STATE_PRESSED);
        org_kde_kwin_fake_input_keyboard_key(eingabe, code - 8, WL_KEYBOARD_KEY_STATE_RELEASED);
        if (mit_strg)
        {
            org_kde_kwin_fake_input_keyboard_key(eingabe, strg - 8, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
    }
    return 0;
}

// --- Main loop --------------------------------------------------------------------------------

int main(void)
{
    struct wl_display* anzeige = wl_display_connect(NULL);
    if (anzeige == NULL)
    {
        fprintf(stderr, "kwin_eingabe: no Wayland display (WAYLAND_DISPLAY)\n");
        return 1;
    }
    struct globale g = {NULL, 0, NULL, NULL};
    struct wl_registry* registry = wl_display_get_registry(anzeige);
    wl_registry_add_listener(registry, &registry_hoerer, &g);
    wl_display_roundtrip(anzeige);
    wl_display_roundtrip(anzeige); // the outputs of a registry bound in the first
    if (g.eingabe == NULL || g.eingabe_version < 4)
    {
        fprintf(stderr, "kwin_eingabe: the compositor offers no fake input with keys (version 4)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(g.eingabe, "Sudoku-Tests", "Eingaben der Ende-zu-Ende-Tests");

    struct xkb_context* kontext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_keymap* belegung =
        kontext == NULL ? NULL : xkb_keymap_new_from_names(kontext, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (belegung == NULL)
    {
        fprintf(stderr, "kwin_eingabe: no keymap\n");
        return 1;
    }
    if (wl_display_roundtrip(anzeige) < 0)
    {
        fprintf(stderr, "kwin_eingabe: the compositor refused fake input\n");
        return 1;
    }
    printf("bereit\n");
    fflush(stdout);

    char zeile[4096];
    while (fgets(zeile, sizeof zeile, stdin) != NULL)
    {
        char befehl[32] = "";
        int gelesen = 0;
        unsigned finger = 0;
        double x = 0, y = 0;
        int gut = 0;
        if (sscanf(zeile, "%31s%n", befehl, &gelesen) != 1)
        {
            continue;
        }
        const char* rest = zeile + gelesen;
        if (strcmp(befehl, "skalierung") == 0 && sscanf(rest, "%lf", &x) == 1 && x > 0)
        {
            if (g.verwaltung == NULL || g.ausgabe == NULL)
            {
                printf("fehler: keine Ausgabeverwaltung\n");
                gut = -1;
            }
            else if (skalierung_setzen(anzeige, &g, x) != 0)
            {
                printf("fehler: Skalierung %g abgelehnt\n", x);
                gut = -1;
            }
            else
            {
                gut = 1;
            }
        }
        else if (strcmp(befehl, "zeiger") == 0 && sscanf(rest, "%lf %lf", &x, &y) == 2)
        {
            org_kde_kwin_fake_input_pointer_motion_absolute(g.eingabe, wl_fixed_from_double(x),
                                                            wl_fixed_from_double(y));
            gut = 1;
        }
        else if (strcmp(befehl, "druecken") == 0 || strcmp(befehl, "loslassen") == 0 ||
                 strcmp(befehl, "klick") == 0)
        {
            if (strcmp(befehl, "loslassen") != 0)
            {
                org_kde_kwin_fake_input_button(g.eingabe, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            }
            if (strcmp(befehl, "druecken") != 0)
            {
                org_kde_kwin_fake_input_button(g.eingabe, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            }
            gut = 1;
        }
        else if (strcmp(befehl, "tasten") == 0)
        {
            gut = tasten_senden(g.eingabe, belegung, zeile + gelesen) == 0 ? 1 : -1;
        }
        else if (strcmp(befehl, "finger_ab") == 0 && sscanf(rest, "%u %lf %lf", &finger, &x, &y) == 3)
        {
            org_kde_kwin_fake_input_touch_down(g.eingabe, finger, wl_fixed_from_double(x),
                                               wl_fixed_from_double(y));
            org_kde_kwin_fake_input_touch_frame(g.eingabe);
            gut = 1;
        }
        else if (strcmp(befehl, "finger_hin") == 0 && sscanf(rest, "%u %lf %lf", &finger, &x, &y) == 3)
        {
            org_kde_kwin_fake_input_touch_motion(g.eingabe, finger, wl_fixed_from_double(x),
                                                 wl_fixed_from_double(y));
            org_kde_kwin_fake_input_touch_frame(g.eingabe);
            gut = 1;
        }
        else if (strcmp(befehl, "finger_auf") == 0 && sscanf(rest, "%u", &finger) == 1)
        {
            org_kde_kwin_fake_input_touch_up(g.eingabe, finger);
            org_kde_kwin_fake_input_touch_frame(g.eingabe);
            gut = 1;
        }
        if (gut == 0)
        {
            printf("fehler: unbekannt: %s", zeile);
        }
        if (wl_display_roundtrip(anzeige) < 0)
        {
            fprintf(stderr, "kwin_eingabe: connection to the compositor lost\n");
            return 1;
        }
        if (gut == 1)
        {
            printf("ok\n");
        }
        fflush(stdout);
    }

    if (g.eingabe_version >= 5)
    {
        org_kde_kwin_fake_input_destroy(g.eingabe);
    }
    wl_display_roundtrip(anzeige);
    xkb_keymap_unref(belegung);
    xkb_context_unref(kontext);
    wl_display_disconnect(anzeige);
    return 0;
}
