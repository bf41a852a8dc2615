#include "plattform/wayland_beruehrung.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WAYLAND
#include <GLFW/glfw3native.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace
{

// The seat's version bound: what the listeners below are written for (release from 5 on).
constexpr std::uint32_t SITZ_VERSION = 5;

WaylandBeruehrung& von(void* daten)
{
    return *static_cast<WaylandBeruehrung*>(daten);
}

void sitz_faehigkeiten(void* daten, wl_seat* sitz, std::uint32_t faehigkeiten)
{
    von(daten).faehigkeiten(sitz, faehigkeiten);
}

void sitz_name(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener SITZ_HOERER = {sitz_faehigkeiten, sitz_name};

void global_neu(void* daten, wl_registry* registry, std::uint32_t name, const char* schnittstelle,
                std::uint32_t version)
{
    if (std::strcmp(schnittstelle, wl_seat_interface.name) == 0)
    {
        von(daten).sitz_gefunden(static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, SITZ_VERSION))));
    }
}

void global_weg(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener REGISTRY_HOERER = {global_neu, global_weg};

void touch_unten(void* daten, wl_touch*, std::uint32_t, std::uint32_t, wl_surface* flaeche,
                 std::int32_t finger, wl_fixed_t x, wl_fixed_t y)
{
    von(daten).unten(flaeche, finger, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void touch_oben(void* daten, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t finger)
{
    von(daten).oben(finger);
}

void touch_bewegt(void* daten, wl_touch*, std::uint32_t, std::int32_t finger, wl_fixed_t x, wl_fixed_t y)
{
    von(daten).bewegt(finger, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

// Each change is passed on as it comes; ImGui's queue keeps their order.
void touch_rahmen(void*, wl_touch*) {}

void touch_abgebrochen(void* daten, wl_touch*)
{
    von(daten).abgebrochen();
}

void touch_form(void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {}
void touch_richtung(void*, wl_touch*, std::int32_t, wl_fixed_t) {}

constexpr wl_touch_listener TOUCH_HOERER = {touch_unten,       touch_oben, touch_bewegt,  touch_rahmen,
                                            touch_abgebrochen, touch_form, touch_richtung};

void touch_freigeben(wl_touch* touch)
{
    if (wl_touch_get_version(touch) >= WL_TOUCH_RELEASE_SINCE_VERSION)
    {
        wl_touch_release(touch);
    }
    else
    {
        wl_touch_destroy(touch);
    }
}

} // namespace

WaylandBeruehrung::WaylandBeruehrung(GLFWwindow* fenster, Ziel ziel)
    : flaeche_(glfwGetWaylandWindow(fenster)), ziel_(std::move(ziel))
{
    wl_display* anzeige = glfwGetWaylandDisplay();
    if (anzeige == nullptr || flaeche_ == nullptr)
    {
        return;
    }
    // The seats are found and their touch devices made on a queue of this module's own, so that
    // the round trips run none of GLFW's handlers. Then they go to the connection's default queue,
    // which GLFW's loop dispatches: a touch wakes glfwWaitEvents as GLFW's own events do.
    wl_event_queue* warteschlange = wl_display_create_queue(anzeige);
    auto* anzeige_hier = static_cast<wl_display*>(wl_proxy_create_wrapper(anzeige));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(anzeige_hier), warteschlange);
    wl_registry* registry = wl_display_get_registry(anzeige_hier);
    wl_proxy_wrapper_destroy(anzeige_hier);
    wl_registry_add_listener(registry, &REGISTRY_HOERER, this);
    // The first round trip brings the seats, the second their capabilities.
    wl_display_roundtrip_queue(anzeige, warteschlange);
    wl_display_roundtrip_queue(anzeige, warteschlange);
    wl_registry_destroy(registry);
    for (const Sitz& sitz : sitze_)
    {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(sitz.sitz), nullptr);
        if (sitz.touch != nullptr)
        {
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(sitz.touch), nullptr);
        }
    }
    wl_event_queue_destroy(warteschlange);
}

WaylandBeruehrung::~WaylandBeruehrung()
{
    for (const Sitz& sitz : sitze_)
    {
        if (sitz.touch != nullptr)
        {
            touch_freigeben(sitz.touch);
        }
        if (wl_seat_get_version(sitz.sitz) >= WL_SEAT_RELEASE_SINCE_VERSION)
        {
            wl_seat_release(sitz.sitz);
        }
        else
        {
            wl_seat_destroy(sitz.sitz);
        }
    }
}

void WaylandBeruehrung::sitz_gefunden(wl_seat* sitz)
{
    sitze_.push_back({sitz, nullptr});
    wl_seat_add_listener(sitz, &SITZ_HOERER, this);
}

void WaylandBeruehrung::faehigkeiten(wl_seat* sitz, std::uint32_t faehigkeiten)
{
    const auto eintrag =
        std::find_if(sitze_.begin(), sitze_.end(), [sitz](const Sitz& s) { return s.sitz == sitz; });
    if (eintrag == sitze_.end())
    {
        return;
    }
    const bool hat_touch = (faehigkeiten & WL_SEAT_CAPABILITY_TOUCH) != 0;
    if (hat_touch && eintrag->touch == nullptr)
    {
        // Made on the seat's queue: this module's while it is set up, later the default one.
        eintrag->touch = wl_seat_get_touch(sitz);
        wl_touch_add_listener(eintrag->touch, &TOUCH_HOERER, this);
    }
    else if (!hat_touch && eintrag->touch != nullptr)
    {
        // The touch screen went (unplugged): a finger still down on it is lifted.
        abgebrochen();
        touch_freigeben(eintrag->touch);
        eintrag->touch = nullptr;
    }
}

void WaylandBeruehrung::unten(wl_surface* flaeche, std::int32_t finger, double x, double y)
{
    if (aktiv_ || flaeche != flaeche_)
    {
        return;
    }
    aktiv_ = true;
    finger_ = finger;
    x_ = x;
    y_ = y;
    ziel_({Beruehrung::Art::Unten, x, y});
}

void WaylandBeruehrung::bewegt(std::int32_t finger, double x, double y)
{
    if (!aktiv_ || finger != finger_ || (x == x_ && y == y_))
    {
        return;
    }
    x_ = x;
    y_ = y;
    ziel_({Beruehrung::Art::Bewegt, x, y});
}

void WaylandBeruehrung::oben(std::int32_t finger)
{
    if (!aktiv_ || finger != finger_)
    {
        return;
    }
    aktiv_ = false;
    ziel_({Beruehrung::Art::Oben, x_, y_});
}

void WaylandBeruehrung::abgebrochen()
{
    if (aktiv_)
    {
        aktiv_ = false;
        ziel_({Beruehrung::Art::Abgebrochen, x_, y_});
    }
}
