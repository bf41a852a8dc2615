#include "plattform/gtk_dialoge.h"

#include <dlfcn.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <clocale>
#include <initializer_list>
#include <system_error>

// GTK is loaded with the first dialog (dlopen), not linked: GTK and the sixty libraries it
// brings would add some 30 ms to every start of the program, for dialogs many games never open.
// The headers only lend the functions' types.

namespace
{

// The GTK functions the dialogs call, looked up once: each as F(field, GTK's name).
#define GTK_FUNKTIONEN(F)                                                                                    \
    F(disable_setlocale, gtk_disable_setlocale)                                                              \
    F(init_check, gtk_init_check)                                                                            \
    F(set_allowed_backends, gdk_set_allowed_backends)                                                        \
    F(settings_get_default, gtk_settings_get_default)                                                        \
    F(object_set, g_object_set)                                                                              \
    F(object_unref, g_object_unref)                                                                          \
    F(free, g_free)                                                                                          \
    F(events_pending, gtk_events_pending)                                                                    \
    F(main_iteration, gtk_main_iteration)                                                                    \
    F(file_chooser_native_new, gtk_file_chooser_native_new)                                                  \
    F(native_dialog_run, gtk_native_dialog_run)                                                              \
    F(file_chooser_set_select_multiple, gtk_file_chooser_set_select_multiple)                                \
    F(file_chooser_set_do_overwrite_confirmation, gtk_file_chooser_set_do_overwrite_confirmation)            \
    F(file_chooser_set_current_folder, gtk_file_chooser_set_current_folder)                                  \
    F(file_chooser_set_current_name, gtk_file_chooser_set_current_name)                                      \
    F(utf8_validate, g_utf8_validate)                                                                        \
    F(file_chooser_add_filter, gtk_file_chooser_add_filter)                                                  \
    F(file_chooser_get_filename, gtk_file_chooser_get_filename)                                              \
    F(file_filter_new, gtk_file_filter_new)                                                                  \
    F(file_filter_set_name, gtk_file_filter_set_name)                                                        \
    F(file_filter_add_pattern, gtk_file_filter_add_pattern)                                                  \
    F(message_dialog_new, gtk_message_dialog_new)                                                            \
    F(window_set_title, gtk_window_set_title)                                                                \
    F(dialog_add_button, gtk_dialog_add_button)                                                              \
    F(dialog_set_default_response, gtk_dialog_set_default_response)                                          \
    F(dialog_run, gtk_dialog_run)                                                                            \
    F(widget_destroy, gtk_widget_destroy)                                                                    \
    F(native_dialog_set_modal, gtk_native_dialog_set_modal)                                                  \
    F(display_get_default, gdk_display_get_default)                                                          \
    F(x11_display_get_type, gdk_x11_display_get_type)                                                        \
    F(x11_window_foreign_new_for_display, gdk_x11_window_foreign_new_for_display)                            \
    F(window_set_transient_for, gdk_window_set_transient_for)                                                \
    F(type_check_instance_is_a, g_type_check_instance_is_a)                                                  \
    F(window_get_type, gtk_window_get_type)                                                                  \
    F(widget_get_type, gtk_widget_get_type)                                                                  \
    F(window_get_window_type, gtk_window_get_window_type)                                                    \
    F(window_get_transient_for, gtk_window_get_transient_for)                                                \
    F(gdk_fenster_art, gdk_window_get_window_type)                                                           \
    F(widget_get_window, gtk_widget_get_window)                                                              \
    F(signal_lookup, g_signal_lookup)                                                                        \
    F(signal_add_emission_hook, g_signal_add_emission_hook)                                                  \
    F(signal_remove_emission_hook, g_signal_remove_emission_hook)                                            \
    F(value_get_object, g_value_get_object)                                                                  \
    F(timeout_add, g_timeout_add)                                                                            \
    F(source_remove, g_source_remove)

// Those for a game window on Wayland; without them (a GTK built without Wayland) the dialogs open
// there on their own.
#define GTK_WAYLAND_FUNKTIONEN(F)                                                                            \
    F(set_prgname, g_set_prgname)                                                                            \
    F(set_application_name, g_set_application_name)                                                          \
    F(wayland_display_get_type, gdk_wayland_display_get_type)                                                \
    F(wayland_window_set_transient_for_exported, gdk_wayland_window_set_transient_for_exported)

struct Gtk
{
#define GTK_FELD(feld, name) decltype(&::name) feld;
    GTK_FUNKTIONEN(GTK_FELD)
    GTK_WAYLAND_FUNKTIONEN(GTK_FELD)
#undef GTK_FELD
    bool wayland = false; // every one of GTK_WAYLAND_FUNKTIONEN was found
};

// The title of every dialog.
constexpr const char* TITEL = "Sudoku";

template <typename Funktion> bool nachschlagen(void* bibliothek, const char* name, Funktion& funktion)
{
    funktion = reinterpret_cast<Funktion>(dlsym(bibliothek, name));
    return funktion != nullptr;
}

// GTK's functions, or none when GTK 3 is not installed.
const Gtk* gtk_laden()
{
    void* bibliothek = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL); // stays loaded: GTK cannot be unloaded
    if (bibliothek == nullptr)
    {
        return nullptr;
    }
    static Gtk gtk;
    bool alle = true;
#define GTK_NACHSCHLAGEN(feld, name) alle = alle && nachschlagen(bibliothek, #name, gtk.feld);
    GTK_WAYLAND_FUNKTIONEN(GTK_NACHSCHLAGEN)
    gtk.wayland = alle;
    alle = true;
    GTK_FUNKTIONEN(GTK_NACHSCHLAGEN)
#undef GTK_NACHSCHLAGEN
    return alle ? &gtk : nullptr;
}

// GTK, started, set up for the program's dialogs.
const Gtk* geladen_und_eingestellt(const Gtk& gtk)
{
    // The file chooser would note every chosen file in the desktop's list of recent files;
    // the program writes nothing but the games the player saves.
    gtk.object_set(gtk.settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
    return &gtk;
}

// Loads and starts GTK on the first call; a failure is not tried again. Where the game window is an
// X11 window, GTK's dialogs are X11 windows too, so that they can be bound to it (in a Wayland
// session the game may run on XWayland, where GTK would choose Wayland).
const Gtk* gtk_bereit(const Spielfenster& spielfenster)
{
    static const Gtk* const gtk = [&spielfenster]() -> const Gtk*
    {
        const Gtk* geladen = gtk_laden();
        if (geladen == nullptr)
        {
            return nullptr;
        }
        // Only GTK's own texts follow the player's language: GTK would set every locale category
        // from the environment, and a German LC_NUMERIC would then turn the "." of every number
        // ImGui formats into ",".
        std::setlocale(LC_MESSAGES, "");
        if (spielfenster.wayland && geladen->wayland)
        {
            // GTK gives its Wayland windows the program's name as app id: the game window's, so
            // that a dock shows the dialogs with the game. The file chooser is titled with the
            // application's name, which would be that id too.
            geladen->set_prgname(SUDOKU_APP_ID);
            geladen->set_application_name(TITEL);
        }
        // On Wayland, libdecor's GTK plugin (the title bar on GNOME) may have started GTK already,
        // on the game window's own connection, with the locale left alone as here; GTK warns of
        // every call meant for before its start, and starting it again only returns.
        if (geladen->display_get_default() != nullptr)
        {
            return geladen_und_eingestellt(*geladen);
        }
        geladen->disable_setlocale();
        if (spielfenster.x11 != 0)
        {
            geladen->set_allowed_backends("x11");
        }
        if (geladen->init_check(nullptr, nullptr) == FALSE)
        {
            return nullptr;
        }
        return geladen_und_eingestellt(*geladen);
    }();
    return gtk;
}

// Lets GTK remove a closed dialog from the screen at once instead of when it next runs.
void ausstehendes_abarbeiten(const Gtk& gtk)
{
    while (gtk.events_pending() != FALSE)
    {
        gtk.main_iteration();
    }
}

// GObject's checked casts (GTK_FILE_CHOOSER() and the like) would call into GTK at link time;
// these objects are known to be of the type.
template <typename Ziel, typename Quelle> Ziel* als(Quelle* objekt)
{
    return reinterpret_cast<Ziel*>(objekt);
}

// While it lives, every top-level window GTK creates without a parent of its own (the file
// chooser's dialog, the question) is made a child of the game window, which GTK knows only as a
// foreign window: on X11 by its id, made transient for it, so that the window manager keeps the
// dialog above the game and with it, and the dialog's modal hint then blocks the game window; on
// Wayland by the handle the game window is exported by, imported through xdg-foreign, so that the
// compositor places the dialog over the game (sway floats it there instead of tiling it beside).
// The dialog is caught as it is realized, before it is mapped, so it never shows unbound.
// GtkFileChooserNative builds its dialog inside gtk_native_dialog_run and takes only a GtkWindow
// as parent, which the GLFW window is not. Where the desktop portal shows the file chooser, no
// GTK window is made and the portal places it.
class AmSpielfenster
{
  public:
    AmSpielfenster(const Gtk& gtk, const Spielfenster& spielfenster) : gtk_(gtk)
    {
        GdkDisplay* anzeige = gtk.display_get_default();
        const auto ist = [&gtk, anzeige](GType art)
        {
            return anzeige != nullptr &&
                   gtk.type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(anzeige), art) != FALSE;
        };
        if (spielfenster.x11 != 0 && ist(gtk.x11_display_get_type()))
        {
            x11_eltern_ = gtk.x11_window_foreign_new_for_display(anzeige, spielfenster.x11);
            if (x11_eltern_ == nullptr)
            {
                return;
            }
        }
        else if (spielfenster.wayland && gtk.wayland && ist(gtk.wayland_display_get_type()))
        {
            // Without xdg-foreign there is no handle, and GTK is not asked to import one (it would
            // warn that it cannot).
            wayland_eltern_ = spielfenster.wayland();
            if (wayland_eltern_.empty())
            {
                return;
            }
        }
        else
        {
            return; // the dialog opens on its own
        }
        signal_ = gtk.signal_lookup("realize", gtk.widget_get_type());
        haken_ = gtk.signal_add_emission_hook(signal_, 0, &AmSpielfenster::realisiert, this, nullptr);
    }
    ~AmSpielfenster()
    {
        if (haken_ != 0)
        {
            gtk_.signal_remove_emission_hook(signal_, haken_);
        }
        if (x11_eltern_ != nullptr)
        {
            gtk_.object_unref(x11_eltern_);
        }
    }
    AmSpielfenster(const AmSpielfenster&) = delete;
    AmSpielfenster& operator=(const AmSpielfenster&) = delete;

  private:
    static gboolean realisiert(GSignalInvocationHint*, guint anzahl, const GValue* werte, gpointer daten)
    {
        const auto& selbst = *static_cast<const AmSpielfenster*>(daten);
        const Gtk& gtk = selbst.gtk_;
        if (anzahl == 0)
        {
            return TRUE;
        }
        auto* objekt = static_cast<GTypeInstance*>(gtk.value_get_object(&werte[0]));
        if (objekt == nullptr || gtk.type_check_instance_is_a(objekt, gtk.window_get_type()) == FALSE)
        {
            return TRUE;
        }
        // GTK's own pop-ups and its dialogs over the file chooser keep what GTK gave them.
        auto* fenster = reinterpret_cast<GtkWindow*>(objekt);
        if (gtk.window_get_window_type(fenster) == GTK_WINDOW_TOPLEVEL &&
            gtk.window_get_transient_for(fenster) == nullptr)
        {
            GdkWindow* gdk_fenster = gtk.widget_get_window(reinterpret_cast<GtkWidget*>(fenster));
            // Only a window of the window system's: libdecor's GTK plugin, which draws the game
            // window's title bar on GNOME, realizes offscreen windows of its own while a dialog
            // runs, and GTK would take one for a Wayland window and write past it.
            if (gdk_fenster == nullptr || gtk.gdk_fenster_art(gdk_fenster) != GDK_WINDOW_TOPLEVEL)
            {
                return TRUE;
            }
            if (selbst.x11_eltern_ != nullptr)
            {
                gtk.window_set_transient_for(gdk_fenster, selbst.x11_eltern_);
            }
            else
            {
                // GTK only reads the handle.
                gtk.wayland_window_set_transient_for_exported(
                    gdk_fenster, const_cast<char*>(selbst.wayland_eltern_.c_str()));
            }
        }
        return TRUE; // stays connected until the dialog is over
    }

    const Gtk& gtk_;
    GdkWindow* x11_eltern_ = nullptr;
    std::string wayland_eltern_; // set where x11_eltern_ is not
    guint signal_ = 0;
    gulong haken_ = 0;
};

// While the dialog is open, nebenher runs every 50 ms from GTK's loop, which the open dialog runs.
class Nebenher
{
  public:
    Nebenher(const Gtk& gtk, const std::function<void()>& nebenher) : gtk_(gtk), nebenher_(nebenher)
    {
        if (nebenher_)
        {
            quelle_ = gtk.timeout_add(50, &Nebenher::rufen, this);
        }
    }
    ~Nebenher() { anhalten(); }
    Nebenher(const Nebenher&) = delete;
    Nebenher& operator=(const Nebenher&) = delete;

    // The dialog has answered and is still on the screen: the game window reads its events once
    // more, and what it drops was meant for the time of the dialog. Reading them only after the
    // dialog has gone would also drop a click the player makes on the game right after it, while
    // GTK still takes the dialog down; and so would the 50 ms calls, were they left running
    // meanwhile. Those stop first: a call that takes longer than 50 ms (a loaded machine) would
    // otherwise be due again at once, and GTK's loop, asked to run until nothing is pending,
    // would never end.
    void beantwortet()
    {
        anhalten();
        if (nebenher_)
        {
            nebenher_();
        }
    }

  private:
    static gboolean rufen(gpointer daten)
    {
        static_cast<const Nebenher*>(daten)->nebenher_();
        return TRUE;
    }

    void anhalten()
    {
        if (quelle_ != 0)
        {
            gtk_.source_remove(quelle_);
            quelle_ = 0;
        }
    }

    const Gtk& gtk_;
    const std::function<void()>& nebenher_;
    guint quelle_ = 0;
};

std::optional<std::filesystem::path> datei_waehlen(const Spielfenster& spielfenster,
                                                   const std::function<void()>& nebenher,
                                                   GtkFileChooserAction aktion,
                                                   const DateiDialogEinstellungen& dialog)
{
    const Gtk* geladen = gtk_bereit(spielfenster);
    if (geladen == nullptr)
    {
        return std::nullopt;
    }
    const Gtk& gtk = *geladen;
    const AmSpielfenster gebunden(gtk, spielfenster);
    Nebenher laufend(gtk, nebenher);
    GtkFileChooserNative* waehler = gtk.file_chooser_native_new(nullptr, nullptr, aktion, nullptr, nullptr);
    gtk.native_dialog_set_modal(als<GtkNativeDialog>(waehler), TRUE);
    GtkFileChooser* chooser = als<GtkFileChooser>(waehler);
    gtk.file_chooser_set_select_multiple(chooser, FALSE);
    // The program asks before it replaces a file: only it knows the name the file gets.
    gtk.file_chooser_set_do_overwrite_confirmation(chooser, FALSE);

    std::error_code fehler;
    const std::filesystem::path ordner = std::filesystem::absolute(dialog.start_ordner, fehler);
    if (!fehler)
    {
        gtk.file_chooser_set_current_folder(chooser, ordner.c_str());
    }
    if (aktion == GTK_FILE_CHOOSER_ACTION_SAVE && !dialog.vorgeschlagener_name.empty())
    {
        // The name field takes UTF-8 text. A name that is none stays out: given as a file to
        // select, GTK would put its display name ("… (invalid encoding)") into the field, and
        // Return would then save under that name instead.
        const std::string& name = dialog.vorgeschlagener_name.native();
        if (gtk.utf8_validate(name.c_str(), static_cast<gssize>(name.size()), nullptr) != FALSE)
        {
            gtk.file_chooser_set_current_name(chooser, name.c_str());
        }
    }
    for (const DateiFilter& filter : dialog.filter)
    {
        GtkFileFilter* gtk_filter = gtk.file_filter_new();
        gtk.file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const std::string& muster : filter.muster)
        {
            gtk.file_filter_add_pattern(gtk_filter, muster.c_str());
        }
        gtk.file_chooser_add_filter(chooser, gtk_filter); // takes the floating reference
    }

    std::optional<std::filesystem::path> gewaehlt;
    const gint antwort = gtk.native_dialog_run(als<GtkNativeDialog>(waehler));
    // GTK's own chooser is hidden by now, but the request to take it off the screen is sent with
    // the next turn of GTK's loop (ausstehendes_abarbeiten).
    laufend.beantwortet();
    if (antwort == GTK_RESPONSE_ACCEPT)
    {
        // No local name (a remote location picked through the portal) counts as cancelled.
        if (gchar* name = gtk.file_chooser_get_filename(chooser))
        {
            gewaehlt = std::filesystem::path(name);
            gtk.free(name);
        }
    }
    gtk.object_unref(waehler);
    ausstehendes_abarbeiten(gtk);
    return gewaehlt;
}

struct Knopf
{
    const char* text; // the program's own words, whatever language GTK speaks; "_" marks Alt+key
    gint antwort;
};

// A message dialog titled "Sudoku"; its answer, GTK_RESPONSE_NONE without GTK. vorgabe answers Return.
gint nachricht(const Spielfenster& spielfenster, const std::function<void()>& nebenher, GtkMessageType art,
               const std::string& text, std::initializer_list<Knopf> knoepfe, gint vorgabe)
{
    const Gtk* gtk = gtk_bereit(spielfenster);
    if (gtk == nullptr)
    {
        return GTK_RESPONSE_NONE;
    }
    const AmSpielfenster gebunden(*gtk, spielfenster);
    Nebenher laufend(*gtk, nebenher);
    GtkWidget* dialog =
        gtk->message_dialog_new(nullptr, GTK_DIALOG_MODAL, art, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk->window_set_title(als<GtkWindow>(dialog), TITEL);
    for (const Knopf& knopf : knoepfe)
    {
        gtk->dialog_add_button(als<GtkDialog>(dialog), knopf.text, knopf.antwort);
    }
    gtk->dialog_set_default_response(als<GtkDialog>(dialog), vorgabe);
    const gint antwort = gtk->dialog_run(als<GtkDialog>(dialog));
    laufend.beantwortet();
    gtk->widget_destroy(dialog);
    ausstehendes_abarbeiten(*gtk);
    return antwort;
}

} // namespace

std::optional<std::filesystem::path> GtkDialoge::oeffnen(const DateiDialogEinstellungen& dialog)
{
    return datei_waehlen(spielfenster_, nebenher_, GTK_FILE_CHOOSER_ACTION_OPEN, dialog);
}

std::optional<std::filesystem::path> GtkDialoge::speichern(const DateiDialogEinstellungen& dialog)
{
    return datei_waehlen(spielfenster_, nebenher_, GTK_FILE_CHOOSER_ACTION_SAVE, dialog);
}

bool GtkDialoge::frage_ja_nein(const std::string& frage)
{
    // Return alone must not replace anything.
    return nachricht(spielfenster_, nebenher_, GTK_MESSAGE_QUESTION, frage,
                     {{"_Nein", GTK_RESPONSE_NO}, {"_Ja", GTK_RESPONSE_YES}},
                     GTK_RESPONSE_NO) == GTK_RESPONSE_YES;
}

void GtkDialoge::meldung(const std::string& text)
{
    nachricht(spielfenster_, nebenher_, GTK_MESSAGE_WARNING, text, {{"_OK", GTK_RESPONSE_OK}},
              GTK_RESPONSE_OK);
}
