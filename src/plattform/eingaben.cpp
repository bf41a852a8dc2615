#include "plattform/eingaben.h"

void Eingaben::knopf(int knopf, bool gedrueckt)
{
    if (knopf >= 0 && knopf < KNOEPFE)
    {
        wartend_.push_back({Aenderung::Knopf, aktuell(), static_cast<unsigned int>(knopf), gedrueckt});
    }
}

void Eingaben::taste(int taste, bool gedrueckt)
{
    // GLFW_KEY_UNKNOWN (-1) and codes beyond ImGui's table carry nothing ImGui could use.
    if (taste >= 0 && taste < TASTEN)
    {
        wartend_.push_back({Aenderung::Taste, aktuell(), static_cast<unsigned int>(taste), gedrueckt});
    }
}

void Eingaben::zeichen(unsigned int zeichen)
{
    wartend_.push_back({Aenderung::Zeichen, aktuell(), zeichen, true});
}

void Eingaben::auf_frame_anwenden(ImGuiIO& io, const Modifikatoren& modifikatoren)
{
    io.MousePos = aktuell();
    if (!wartend_.empty())
    {
        const Aenderung aenderung = wartend_.front();
        wartend_.pop_front();
        switch (aenderung.art)
        {
        case Aenderung::Knopf:
            knoepfe_[aenderung.code] = aenderung.gedrueckt;
            break;
        case Aenderung::Taste:
            tasten_[aenderung.code] = aenderung.gedrueckt;
            break;
        case Aenderung::Zeichen:
            io.AddInputCharacter(aenderung.code);
            break;
        }
        if (ImGui::IsMousePosValid(&aenderung.position))
        {
            io.MousePos = aenderung.position;
        }
    }
    for (std::size_t i = 0; i < knoepfe_.size(); ++i)
    {
        io.MouseDown[i] = knoepfe_[i];
    }
    for (std::size_t i = 0; i < tasten_.size(); ++i)
    {
        io.KeysDown[i] = tasten_[i];
    }
    const auto unten = [this](const std::array<int, 2>& codes)
    {
        for (const int code : codes)
        {
            if (code >= 0 && code < TASTEN && tasten_[static_cast<std::size_t>(code)])
            {
                return true;
            }
        }
        return false;
    };
    io.KeyCtrl = unten(modifikatoren.strg);
    io.KeyShift = unten(modifikatoren.umschalt);
    io.KeyAlt = unten(modifikatoren.alt);
    io.KeySuper = unten(modifikatoren.super);
}
