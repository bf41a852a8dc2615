// A headless window for view tests: an ImGui context with a built font atlas, a fake
// platform with scripted answers, the real SudokuView, and the few helpers tests need to
// run frames, click and find what was painted.
#pragma once

#include "assets/eingebettet.h"
#include "fassung/imgui_fassung.h"
#include "fassung/schriften.h"
#include "view/plattform.h"
#include "view/view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakePlattform : public Plattform
{
  public:
    struct Textur
    {
        std::string name;
        int breite = 0;
        int hoehe = 0;
    };

    void fenster_schliessen() override { ++schliessen_anfragen; }
    bool hat_fokus() const override { return fokus; }

    ImTextureID textur_anlegen(const std::string& name, int breite, int hoehe, const unsigned char*) override
    {
        texturen.push_back({name, breite, hoehe});
        return textur_id(texturen.size());
    }
    void textur_freigeben(ImTextureID) override { ++freigegeben; }

    std::optional<std::filesystem::path> datei_zum_oeffnen(const DateiDialogEinstellungen& dialog) override
    {
        return antworten(dialog, oeffnen_antworten);
    }
    std::optional<std::filesystem::path> datei_zum_speichern(const DateiDialogEinstellungen& dialog) override
    {
        return antworten(dialog, speichern_antworten);
    }
    bool frage_ja_nein(const std::string& frage) override
    {
        fragen.push_back(frage);
        menue_pruefen();
        return ja_antwort;
    }
    void meldung(const std::string& text) override { meldungen.push_back(text); }
    void ruhezone_melden(std::optional<Zeigerzone> zone) override { ruhezone = zone; }
    void nach_dem_zeigen(std::function<void()> befehl) override { danach.push_back(std::move(befehl)); }

    int schliessen_anfragen = 0;
    bool fokus = true; // the window has the desktop's keyboard focus
    int freigegeben = 0;
    std::vector<Textur> texturen;
    std::vector<DateiDialogEinstellungen> dialoge; // every dialog shown, in order
    std::deque<std::optional<std::filesystem::path>> oeffnen_antworten;
    std::deque<std::optional<std::filesystem::path>> speichern_antworten;
    std::vector<std::string> fragen;
    bool ja_antwort = true;
    std::vector<std::string> meldungen;
    std::optional<Zeigerzone> ruhezone; // as last reported
    // What is to run after the next frame (Kopflos::frame runs it then).
    std::vector<std::function<void()>> danach;
    // Runs while a file dialog is open, before it answers: the disk may change meanwhile.
    std::function<void()> waehrend_dialog;

    // The pop-ups (menus) drawn in the last frame when a dialog opened: the picture the dialog
    // came over showed them.
    std::vector<std::string> dialog_ueber_menue;

  private:
    void menue_pruefen()
    {
        if (ImGui::GetCurrentContext() == nullptr)
        {
            return;
        }
        for (const ImGuiWindow* f : ImGui::GetCurrentContext()->Windows)
        {
            if (f->Active && !f->Hidden && (f->Flags & ImGuiWindowFlags_Popup) != 0)
            {
                dialog_ueber_menue.push_back(f->Name);
            }
        }
    }

    std::optional<std::filesystem::path> antworten(const DateiDialogEinstellungen& dialog,
                                                   std::deque<std::optional<std::filesystem::path>>& liste)
    {
        dialoge.push_back(dialog);
        menue_pruefen();
        if (waehrend_dialog)
        {
            waehrend_dialog();
        }
        if (liste.empty())
        {
            return std::nullopt;
        }
        auto antwort = liste.front();
        liste.pop_front();
        return antwort;
    }
};

// One rectangle of a draw list: the axis-aligned quads AddRectFilled leaves behind.
struct Quad
{
    ImVec2 min;
    ImVec2 max;
    ImU32 farbe = 0;
};

// One glyph painted in a draw list: its quad, its colour and the font and glyph it comes from.
struct GemalteGlyphe
{
    ImVec2 min;
    ImVec2 max;
    const ImFontGlyph* glyph = nullptr;
    float pixel = 0;         // the pixel size the glyph was rasterised at
    float bitmap_breite = 0; // its bitmap's width in pixels
    ImU32 farbe = 0;
};

class Kopflos
{
  public:
    explicit Kopflos(ImVec2 groesse = ImVec2(1600, 1000), float skalierung = 1.0f);
    ~Kopflos();
    Kopflos(const Kopflos&) = delete;
    Kopflos& operator=(const Kopflos&) = delete;

    // One frame as the program runs it, with the font rebuild between frames; then what was to
    // run after it (FakePlattform::danach, asked for before it).
    void frame();
    // Moves the pointer, then press and release in two further frames.
    void klick(ImVec2 punkt);
    void zeiger(ImVec2 punkt); // moves the pointer and runs a frame

    // One frame, returning the texts painted in it, window by window, one line per row.
    // Read back from the glyphs in the draw lists.
    std::string texte();
    static std::string text_in(const ImGuiWindow* fenster);
    // The glyphs painted in a window, in painting order.
    static std::vector<GemalteGlyphe> glyphen(const ImGuiWindow* fenster);

    // Top-left corner of a cell on the unscrolled board, and the side of a cell.
    ImVec2 zelle(std::uint32_t zeile, std::uint32_t spalte);
    float zellseite();
    // Centre of the small square of symbol index j (0-based) in an empty cell.
    ImVec2 quadrat(std::uint32_t zeile, std::uint32_t spalte, std::uint32_t j);

    // The window the toolkit knows by this name or panel id, or nullptr.
    static ImGuiWindow* fenster(const char* name);
    // The board's window (the scroll area inside the central panel).
    static ImGuiWindow* brett_fenster();

    // All filled axis-aligned quads of a window's draw list, in painting order.
    static std::vector<Quad> quads(const ImGuiWindow* fenster);

    // Whether the item with this id is under the pointer at that point.
    bool trifft(ImVec2 punkt, ImGuiID id);
    // A point on the item with this id, searched for by moving the pointer over the area.
    std::optional<ImVec2> treffer(ImGuiWindow* fenster, ImGuiID id, ImRect bereich, float schritt = 3.0f);
    // The rectangle of the item with this id in that window, found by moving the pointer
    // over the search area until the toolkit reports the item under it.
    std::optional<ImRect> suche(ImGuiWindow* fenster, ImGuiID id, ImRect bereich, float schritt = 3.0f);
    // The rectangle of a widget with this label in the named window.
    std::optional<ImRect> suche(const char* fenster_name, const char* label);
    // Clicks the widget with this label in the named window; false when it was not found.
    bool klick_auf(const char* fenster_name, const char* label);
    // Opens a menu of the menu bar and clicks one of its items.
    bool menue(const char* menue_name, const char* eintrag);

    FakePlattform plattform;
    std::unique_ptr<Schriften> schriften;
    std::unique_ptr<SudokuView> view;

  private:
    ImGuiContext* kontext_ = nullptr;
    static inline char utf8_puffer_[8] = {};
};
