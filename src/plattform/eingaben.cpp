#include "plattform/eingaben.h"

#include "fassung/imgui_fassung.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>

// Keys and characters go through the GLFW backend's callbacks, which translate GLFW's key codes
// to ImGui's keys and keep the modifiers: with ImGui 1.86 into io.KeysDown, later as events.

void Eingaben::bewegt(ImVec2 punkt)
{
    quelle(false);
    zeiger_nach(punkt);
}

void Eingaben::zeiger_nach(ImVec2 punkt)
{
    // Where GLFW reported no place at the coming in (Wayland), this motion gives ImGui its first
    // place after none, which ImGui counts as no move: the item under the keyboard's focus would
    // keep the pointer's hover until the next motion reaches a frame of its own, and two motions
    // that arrive together reach one. It is a move all the same.
    if (drinnen_ && !ort_bekannt_)
    {
        setze_hover_wartet(false);
    }
    position_ = punkt;
    drinnen_ = true;
    ort_bekannt_ = true;
    if constexpr (IMGUI_EREIGNISSE)
    {
        melde_zeiger(ImGui::GetIO(), punkt);
    }
}

void Eingaben::grenze(bool drinnen, bool ort_folgt)
{
    drinnen_ = drinnen;
    // position_ survives a leave, so coming back with ort_folgt true makes the old place count
    // again until bewegt() replaces it.
    ort_bekannt_ = ort_folgt;
    if constexpr (IMGUI_EREIGNISSE)
    {
        melde_zeiger(ImGui::GetIO(), aktuell());
    }
}

void Eingaben::beruehrt(ImVec2 punkt)
{
    quelle(true);
    // A finger comes down where it likes: the place is known at once, and the square under it is
    // the one it means, whatever the keyboard's focus was.
    drinnen_ = true;
    ort_bekannt_ = true;
    setze_hover_wartet(false);
    zeiger_nach(punkt);
    knopf(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
}

void Eingaben::beruehrung_bewegt(ImVec2 punkt)
{
    zeiger_nach(punkt);
}

void Eingaben::beruehrung_endet()
{
    knopf(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    grenze(false, false);
}

void Eingaben::beruehrung_abgebrochen()
{
    // Released off every window, the press clicks nothing.
    grenze(false, false);
    knopf(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
}

void Eingaben::quelle(bool beruehrung)
{
    if (beruehrung != beruehrung_)
    {
        beruehrung_ = beruehrung;
        melde_beruehrung(ImGui::GetIO(), beruehrung);
    }
}

void Eingaben::knopf(int knopf, int aktion)
{
    // GLFW numbers buttons 0 to 7 but ImGui knows only 0 to 4, so a press of button 5 is dropped
    // here.
    if (knopf >= 0 && knopf < ImGuiMouseButton_COUNT && aktion != GLFW_REPEAT &&
        (!verwerfen || aktion == GLFW_RELEASE))
    {
        einreihen({Aenderung::Knopf, aktuell(), knopf, 0, aktion, 0});
    }
}

void Eingaben::taste(int taste, int scancode, int aktion, int modifikatoren)
{
    // GLFW_KEY_UNKNOWN carries nothing ImGui could use; its characters come as characters.
    if (taste != GLFW_KEY_UNKNOWN && aktion != GLFW_REPEAT && (!verwerfen || aktion == GLFW_RELEASE))
    {
        einreihen({Aenderung::Taste, aktuell(), taste, scancode, aktion, modifikatoren});
    }
}

void Eingaben::zeichen(unsigned int zeichen)
{
    if (!verwerfen)
    {
        // A character has no release; the action is filler that anwenden() ignores.
        einreihen({Aenderung::Zeichen, aktuell(), static_cast<int>(zeichen), 0, GLFW_PRESS, 0});
    }
}

void Eingaben::rad(double x, double y)
{
    if (!verwerfen)
    {
        melde_rad(ImGui::GetIO(), static_cast<float>(x), static_cast<float>(y));
    }
}

void Eingaben::fokus(bool fokus)
{
    ImGui::GetIO().AddFocusEvent(fokus);
}

void Eingaben::einreihen(const Aenderung& aenderung)
{
    if constexpr (IMGUI_EREIGNISSE)
    {
        anwenden(aenderung);
    }
    else
    {
        wartend_.push_back(aenderung);
    }
}

void Eingaben::anwenden(const Aenderung& aenderung)
{
    switch (aenderung.art)
    {
    case Aenderung::Knopf:
        melde_knopf(ImGui::GetIO(), aenderung.code, aenderung.aktion == GLFW_PRESS);
        break;
    case Aenderung::Taste:
        ImGui_ImplGlfw_KeyCallback(fenster_, aenderung.code, aenderung.scancode, aenderung.aktion,
                                   aenderung.modifikatoren);
        break;
    case Aenderung::Zeichen:
        melde_zeichen(ImGui::GetIO(), static_cast<unsigned int>(aenderung.code));
        break;
    }
}

void Eingaben::zurueckhalten(bool halten)
{
    halten_ = halten;
    imgui_eingaben_zurueckhalten(halten);
}

void Eingaben::vor_frame(ImGuiIO& io)
{
    if (IMGUI_EREIGNISSE || halten_)
    {
        return; // ImGui's own queue, or nothing now
    }
    melde_zeiger(io, aktuell());
    if (wartend_.empty())
    {
        return;
    }
    const Aenderung aenderung = wartend_.front();
    wartend_.pop_front();
    anwenden(aenderung);
    melde_zeiger(io, aenderung.position); // nowhere, if the pointer was nowhere then
}

bool Eingaben::wartend() const
{
    return !wartend_.empty() || imgui_eingaben_wartend();
}
