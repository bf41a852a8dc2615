/*
 * Obtains, once, a handle by which another Wayland client can refer to a GLFW window, and keeps
 * alive the objects behind it. The first call to kennung() finds the exporters through the
 * registry in one round trip, exports the surface with the newer one and collects the handle in a
 * second; later calls return the stored string. The callbacks write through their user-data
 * pointers, first into a local Exporter, then into kennung_. The destructor lets go of the
 * exported objects before the queue they are attached to.
 */
#include "plattform/wayland_export.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WAYLAND
#include <GLFW/glfw3native.h>
#include <wayland-client.h>

#include "xdg-foreign-unstable-v1-client-protocol.h"
#include "xdg-foreign-unstable-v2-client-protocol.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace
{

// The compositor's exporters, by their names in its registry.
struct Exporter
{
    // Empty until announced, so no registry number has to stand for "not offered".
    std::optional<std::uint32_t> v1;
    std::optional<std::uint32_t> v2;
};

// Runs for each global announced during the first round trip; interfaces other than the two
// exporters are passed over.
void global_neu(void* daten, wl_registry*, std::uint32_t name, const char* schnittstelle, std::uint32_t)
{
    auto& exporter = *static_cast<Exporter*>(daten);
    if (std::strcmp(schnittstelle, zxdg_exporter_v1_interface.name) == 0)
    {
        exporter.v1 = name;
    }
    else if (std::strcmp(schnittstelle, zxdg_exporter_v2_interface.name) == 0)
    {
        exporter.v2 = name;
    }
}

// Does nothing but must exist: libwayland aborts when an event arrives for a null listener entry.
void global_weg(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener REGISTRY_HOERER = {global_neu, global_weg};

// One body for both protocol versions, whose events differ here only in the proxy type. The text
// is copied because it belongs to the event being dispatched.
template <typename Exportiert> void kennung_erhalten(void* daten, Exportiert*, const char* kennung)
{
    *static_cast<std::string*>(daten) = kennung;
}

constexpr zxdg_exported_v1_listener EXPORT_V1_HOERER = {kennung_erhalten<zxdg_exported_v1>};
constexpr zxdg_exported_v2_listener EXPORT_V2_HOERER = {kennung_erhalten<zxdg_exported_v2>};

} // namespace

const std::string& WaylandExport::kennung()
{
    if (gefragt_)
    {
        return kennung_;
    }
    // Set before anything can fail, so a failure is final too: later calls return the empty
    // string.
    gefragt_ = true;
    wl_display* anzeige = glfwGetWaylandDisplay();
    wl_surface* flaeche = glfwGetWaylandWindow(fenster_);
    if (anzeige == nullptr || flaeche == nullptr)
    {
        return kennung_;
    }
    // GLFW's loop dispatches the connection's default queue; this module's objects get a queue of
    // their own, so that its round trips run none of GLFW's handlers and GLFW runs none of these.
    warteschlange_ = wl_display_create_queue(anzeige);
    // The queue is set on a wrapper, which leaves the display's own queue alone. The registry
    // inherits the queue at creation, so none of its events can slip into the default queue.
    auto* anzeige_hier = static_cast<wl_display*>(wl_proxy_create_wrapper(anzeige));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(anzeige_hier), warteschlange_);
    wl_registry* registry = wl_display_get_registry(anzeige_hier);
    wl_proxy_wrapper_destroy(anzeige_hier);
    Exporter exporter;
    // The listener holds a pointer to a local variable; the registry is destroyed before this
    // function returns.
    wl_registry_add_listener(registry, &REGISTRY_HOERER, &exporter);
    if (wl_display_roundtrip_queue(anzeige, warteschlange_) >= 0)
    {
        // What is exported stays exported when the exporter goes. The compositor answers the
        // export with the handle at once: one round trip brings it.
        if (exporter.v2)
        {
            auto* v2 = static_cast<zxdg_exporter_v2*>(
                wl_registry_bind(registry, *exporter.v2, &zxdg_exporter_v2_interface, 1));
            exportiert_v2_ = zxdg_exporter_v2_export_toplevel(v2, flaeche);
            // Attached before the queue is dispatched again, so the handle event cannot be missed.
            zxdg_exported_v2_add_listener(exportiert_v2_, &EXPORT_V2_HOERER, &kennung_);
            zxdg_exporter_v2_destroy(v2);
        }
        else if (exporter.v1)
        {
            auto* v1 = static_cast<zxdg_exporter_v1*>(
                wl_registry_bind(registry, *exporter.v1, &zxdg_exporter_v1_interface, 1));
            exportiert_v1_ = zxdg_exporter_v1_export(v1, flaeche);
            zxdg_exported_v1_add_listener(exportiert_v1_, &EXPORT_V1_HOERER, &kennung_);
            zxdg_exporter_v1_destroy(v1);
        }
        if (exportiert_v2_ != nullptr || exportiert_v1_ != nullptr)
        {
            wl_display_roundtrip_queue(anzeige, warteschlange_);
        }
    }
    wl_registry_destroy(registry);
    return kennung_;
}

WaylandExport::~WaylandExport()
{
    if (exportiert_v2_ != nullptr)
    {
        zxdg_exported_v2_destroy(exportiert_v2_);
    }
    if (exportiert_v1_ != nullptr)
    {
        zxdg_exported_v1_destroy(exportiert_v1_);
    }
    if (warteschlange_ != nullptr)
    {
        wl_event_queue_destroy(warteschlange_);
    }
}
