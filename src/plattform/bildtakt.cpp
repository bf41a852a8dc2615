#include "plattform/bildtakt.h"

Bildtakt::Warten Bildtakt::warten() const
{
    if (anlass_ != Anlass::Keiner)
    {
        return {Warten::Sofort};
    }
    // Idle: no frame until something happens, so an idle window costs no CPU.
    return wecker_ > 0.0 ? Warten{Warten::Bis, wecker_} : Warten{Warten::Ereignisse};
}

bool Bildtakt::bauen(double jetzt, bool wartend, ImVec2 zeiger)
{
    // ImGui's time has come: a frame although no input came.
    if (anlass_ == Anlass::Keiner && wecker_ > 0.0 && jetzt >= wecker_)
    {
        anlass_ = Anlass::Anderes;
    }
    if (anlass_ == Anlass::Keiner)
    {
        return false;
    }
    const bool nur_zeiger = anlass_ == Anlass::NurZeiger;
    anlass_ = Anlass::Keiner; // what comes during the frame asks for the next one
    // A move within the board square, the panel's button or the empty area the pointer is over,
    // after a settled frame, changes nothing (zeigerzone.h): no frame. The next frame takes the
    // pointer from where it was last reported.
    if (nur_zeiger && !wartend && zone_ && zone_->enthaelt(zeiger))
    {
        return false;
    }
    wecker_ = 0.0;
    nur_zeiger_ = nur_zeiger;
    wartend_ = wartend;
    return true;
}

void Bildtakt::gebaut(const Frame& frame, double jetzt)
{
    zone_ = frame.zone;
    // One waiting change per frame. What a press, release or key does is acted on while the frame
    // is built, and parts laid out before that show it only in the next frame: a frame that took
    // a change is always followed by another.
    if (wartend_)
    {
        anlass_ = Anlass::Anderes;
    }
    // After a frame that looked different, frames go on until one repeats the picture. A frame
    // that only followed the pointer, after a settled one, has already shown where the pointer
    // is: ImGui finds what is under it in the same frame, and nothing was pressed, typed or
    // resized, nor the fonts rebuilt. It needs no second frame to confirm it, unless ImGui says so, or
    // something is dragged (a scrollbar's new position, for one, is applied a frame later).
    const bool nur_zeiger_gefolgt = nur_zeiger_ && !frame.neue_schrift && !frame.gehalten;
    const bool bestaetigen = frame.anders && !nur_zeiger_gefolgt;
    // A frame built without the font sizes it asked for is built again at once with them. ImGui
    // may still be settling (a window measured in a hidden frame, an item just made active): a
    // frame at once; or it highlights a window's edge after the pointer has rested on it: a frame
    // when that is due.
    if (bestaetigen || !frame.vollstaendig || frame.imgui == 0.0)
    {
        anlass_ = Anlass::Anderes;
    }
    else if (frame.imgui)
    {
        wecker_ = jetzt + *frame.imgui;
    }
}
