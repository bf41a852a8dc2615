#include "plattform/gtk_dialoge.h"

#include <dlfcn.h>
#include <gtk/gtk.h>

#include <clocale>
#include <system_error>

// GTK is loaded with the first dialog (dlopen), not linked: GTK and the sixty libraries it
// brings would add some 30 ms to every start of the program, for dialogs many games never open.
// The headers only lend the functions' types.

namespace
{

// The GTK functions the dialogs call, looked up once.
struct Gtk
{
    decltype(&gtk_disable_setlocale) disable_setlocale;
    decltype(&gtk_init_check) init_check;
    decltype(&gtk_settings_get_default) settings_get_default;
    decltype(&g_object_set) object_set;
    decltype(&g_object_unref) object_unref;
    decltype(&g_free) free;
    decltype(&gtk_events_pending) events_pending;
    decltype(&gtk_main_iteration) main_iteration;
    decltype(&gtk_file_chooser_native_new) file_chooser_native_new;
    decltype(&gtk_native_dialog_run) native_dialog_run;
    decltype(&gtk_file_chooser_set_select_multiple) file_chooser_set_select_multiple;
    decltype(&gtk_file_chooser_set_do_overwrite_confirmation) file_chooser_set_do_overwrite_confirmation;
    decltype(&gtk_file_chooser_set_current_folder) file_chooser_set_current_folder;
    decltype(&gtk_file_chooser_add_filter) file_chooser_add_filter;
    decltype(&gtk_file_chooser_get_filename) file_chooser_get_filename;
    decltype(&gtk_file_filter_new) file_filter_new;
    decltype(&gtk_file_filter_set_name) file_filter_set_name;
    decltype(&gtk_file_filter_add_pattern) file_filter_add_pattern;
    decltype(&gtk_message_dialog_new) message_dialog_new;
    decltype(&gtk_window_set_title) window_set_title;
    decltype(&gtk_dialog_set_default_response) dialog_set_default_response;
    decltype(&gtk_dialog_run) dialog_run;
    decltype(&gtk_widget_destroy) widget_destroy;
};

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
    const bool alle =
        nachschlagen(bibliothek, "gtk_disable_setlocale", gtk.disable_setlocale) &&
        nachschlagen(bibliothek, "gtk_init_check", gtk.init_check) &&
        nachschlagen(bibliothek, "gtk_settings_get_default", gtk.settings_get_default) &&
        nachschlagen(bibliothek, "g_object_set", gtk.object_set) &&
        nachschlagen(bibliothek, "g_object_unref", gtk.object_unref) &&
        nachschlagen(bibliothek, "g_free", gtk.free) &&
        nachschlagen(bibliothek, "gtk_events_pending", gtk.events_pending) &&
        nachschlagen(bibliothek, "gtk_main_iteration", gtk.main_iteration) &&
        nachschlagen(bibliothek, "gtk_file_chooser_native_new", gtk.file_chooser_native_new) &&
        nachschlagen(bibliothek, "gtk_native_dialog_run", gtk.native_dialog_run) &&
        nachschlagen(bibliothek, "gtk_file_chooser_set_select_multiple",
                     gtk.file_chooser_set_select_multiple) &&
        nachschlagen(bibliothek, "gtk_file_chooser_set_do_overwrite_confirmation",
                     gtk.file_chooser_set_do_overwrite_confirmation) &&
        nachschlagen(bibliothek, "gtk_file_chooser_set_current_folder",
                     gtk.file_chooser_set_current_folder) &&
        nachschlagen(bibliothek, "gtk_file_chooser_add_filter", gtk.file_chooser_add_filter) &&
        nachschlagen(bibliothek, "gtk_file_chooser_get_filename", gtk.file_chooser_get_filename) &&
        nachschlagen(bibliothek, "gtk_file_filter_new", gtk.file_filter_new) &&
        nachschlagen(bibliothek, "gtk_file_filter_set_name", gtk.file_filter_set_name) &&
        nachschlagen(bibliothek, "gtk_file_filter_add_pattern", gtk.file_filter_add_pattern) &&
        nachschlagen(bibliothek, "gtk_message_dialog_new", gtk.message_dialog_new) &&
        nachschlagen(bibliothek, "gtk_window_set_title", gtk.window_set_title) &&
        nachschlagen(bibliothek, "gtk_dialog_set_default_response", gtk.dialog_set_default_response) &&
        nachschlagen(bibliothek, "gtk_dialog_run", gtk.dialog_run) &&
        nachschlagen(bibliothek, "gtk_widget_destroy", gtk.widget_destroy);
    return alle ? &gtk : nullptr;
}

// Loads and starts GTK on the first call; a failure is not tried again.
const Gtk* gtk_bereit()
{
    static const Gtk* const gtk = []() -> const Gtk*
    {
        const Gtk* geladen = gtk_laden();
        if (geladen == nullptr)
        {
            return nullptr;
        }
        // GTK would set every locale category from the environment; a German LC_NUMERIC would
        // then turn the "." of every number ImGui formats into ",". Only its own texts follow
        // the player's language.
        geladen->disable_setlocale();
        std::setlocale(LC_MESSAGES, "");
        if (geladen->init_check(nullptr, nullptr) == FALSE)
        {
            return nullptr;
        }
        // The file chooser would note every chosen file in the desktop's list of recent files;
        // the program writes nothing but the games the player saves.
        geladen->object_set(geladen->settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
        return geladen;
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

std::optional<std::filesystem::path> datei_waehlen(const Gtk& gtk, GtkFileChooserAction aktion,
                                                   const DateiDialogEinstellungen& dialog)
{
    GtkFileChooserNative* waehler = gtk.file_chooser_native_new(nullptr, nullptr, aktion, nullptr, nullptr);
    GtkFileChooser* chooser = als<GtkFileChooser>(waehler);
    gtk.file_chooser_set_select_multiple(chooser, FALSE);
    if (aktion == GTK_FILE_CHOOSER_ACTION_SAVE)
    {
        gtk.file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    }

    std::error_code fehler;
    const std::filesystem::path ordner = std::filesystem::absolute(dialog.start_ordner, fehler);
    if (!fehler)
    {
        gtk.file_chooser_set_current_folder(chooser, ordner.c_str());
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
    if (gtk.native_dialog_run(als<GtkNativeDialog>(waehler)) == GTK_RESPONSE_ACCEPT)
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

} // namespace

std::optional<std::filesystem::path> GtkDialoge::oeffnen(const DateiDialogEinstellungen& dialog)
{
    const Gtk* gtk = gtk_bereit();
    if (gtk == nullptr)
    {
        return std::nullopt;
    }
    return datei_waehlen(*gtk, GTK_FILE_CHOOSER_ACTION_OPEN, dialog);
}

std::optional<std::filesystem::path> GtkDialoge::speichern(const DateiDialogEinstellungen& dialog)
{
    const Gtk* gtk = gtk_bereit();
    if (gtk == nullptr)
    {
        return std::nullopt;
    }
    return datei_waehlen(*gtk, GTK_FILE_CHOOSER_ACTION_SAVE, dialog);
}

bool GtkDialoge::frage_ja_nein(const std::string& frage)
{
    const Gtk* gtk = gtk_bereit();
    if (gtk == nullptr)
    {
        return false;
    }
    GtkWidget* dialog = gtk->message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                                GTK_BUTTONS_YES_NO, "%s", frage.c_str());
    gtk->window_set_title(als<GtkWindow>(dialog), "Sudoku");
    // Return alone must not replace anything.
    gtk->dialog_set_default_response(als<GtkDialog>(dialog), GTK_RESPONSE_NO);
    const gint antwort = gtk->dialog_run(als<GtkDialog>(dialog));
    gtk->widget_destroy(dialog);
    ausstehendes_abarbeiten(*gtk);
    return antwort == GTK_RESPONSE_YES;
}
