#include "plattform/gtk_dialoge.h"

#include <gtk/gtk.h>

#include <clocale>
#include <system_error>

namespace
{

// Lets GTK remove a closed dialog from the screen at once instead of when it next runs.
void ausstehendes_abarbeiten()
{
    while (gtk_events_pending() != FALSE)
    {
        gtk_main_iteration();
    }
}

std::optional<std::filesystem::path> datei_waehlen(GtkFileChooserAction aktion,
                                                   const DateiDialogEinstellungen& dialog)
{
    GtkFileChooserNative* waehler = gtk_file_chooser_native_new(nullptr, nullptr, aktion, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(waehler);
    gtk_file_chooser_set_select_multiple(chooser, FALSE);
    if (aktion == GTK_FILE_CHOOSER_ACTION_SAVE)
    {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    }

    std::error_code fehler;
    const std::filesystem::path ordner = std::filesystem::absolute(dialog.start_ordner, fehler);
    if (!fehler)
    {
        gtk_file_chooser_set_current_folder(chooser, ordner.c_str());
    }
    for (const DateiFilter& filter : dialog.filter)
    {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const std::string& muster : filter.muster)
        {
            gtk_file_filter_add_pattern(gtk_filter, muster.c_str());
        }
        gtk_file_chooser_add_filter(chooser, gtk_filter); // takes the floating reference
    }

    std::optional<std::filesystem::path> gewaehlt;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(waehler)) == GTK_RESPONSE_ACCEPT)
    {
        // No local name (a remote location picked through the portal) counts as cancelled.
        if (gchar* name = gtk_file_chooser_get_filename(chooser))
        {
            gewaehlt = std::filesystem::path(name);
            g_free(name);
        }
    }
    g_object_unref(waehler);
    ausstehendes_abarbeiten();
    return gewaehlt;
}

} // namespace

bool GtkDialoge::bereit()
{
    // GTK starts once per process; a failed start is not tried again.
    static Zustand zustand = Zustand::Unversucht;
    if (zustand == Zustand::Unversucht)
    {
        // GTK would set every locale category from the environment; a German LC_NUMERIC would
        // then turn the "." of every number ImGui formats into ",". Only its own texts follow
        // the player's language.
        gtk_disable_setlocale();
        std::setlocale(LC_MESSAGES, "");
        zustand = gtk_init_check(nullptr, nullptr) != FALSE ? Zustand::Bereit : Zustand::Fehlgeschlagen;
        if (zustand == Zustand::Bereit)
        {
            // The file chooser would note every chosen file in the desktop's list of recent
            // files; the program writes nothing but the games the player saves.
            g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
        }
    }
    return zustand == Zustand::Bereit;
}

std::optional<std::filesystem::path> GtkDialoge::oeffnen(const DateiDialogEinstellungen& dialog)
{
    if (!bereit())
    {
        return std::nullopt;
    }
    return datei_waehlen(GTK_FILE_CHOOSER_ACTION_OPEN, dialog);
}

std::optional<std::filesystem::path> GtkDialoge::speichern(const DateiDialogEinstellungen& dialog)
{
    if (!bereit())
    {
        return std::nullopt;
    }
    return datei_waehlen(GTK_FILE_CHOOSER_ACTION_SAVE, dialog);
}

bool GtkDialoge::frage_ja_nein(const std::string& frage)
{
    if (!bereit())
    {
        return false;
    }
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_YES_NO, "%s", frage.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Sudoku");
    // Return alone must not replace anything.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
    const gint antwort = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    ausstehendes_abarbeiten();
    return antwort == GTK_RESPONSE_YES;
}
