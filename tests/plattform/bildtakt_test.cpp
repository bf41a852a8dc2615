// When the window builds a frame: each case is what reaches the loop, step by step (events,
// wake-ups, the frames built and what they came to), with what the clock must answer.
#include "plattform/bildtakt.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{

struct Schritt
{
    enum Art
    {
        Ereignis, // input other than pointer motion, or the window changed
        Zeiger,   // the pointer moved to ort
        Wach,     // the loop woke at zeit: must build a frame exactly when baut
        Gebaut,   // the frame the loop built at zeit came to frame
        Wartet,   // the loop must wait as warten says
    } art;
    ImVec2 ort{};
    double zeit = 0.0;
    bool wartend = false; // Wach: input still queued
    bool baut = false;
    Bildtakt::Frame frame{};
    Bildtakt::Warten warten{Bildtakt::Warten::Ereignisse};
};

constexpr bool BAUT = true;
constexpr bool BAUT_NICHT = false;
constexpr bool WARTEND = true;
const Bildtakt::Warten SOFORT{Bildtakt::Warten::Sofort};
const Bildtakt::Warten EREIGNISSE{Bildtakt::Warten::Ereignisse};
Bildtakt::Warten bis(double zeit)
{
    return {Bildtakt::Warten::Bis, zeit};
}

// The zone of the square the pointer is over; 10 x 10 points, ends exclusive.
const Zeigerzone ZONE{{0, 0}, {10, 10}};

// Frames that repeat the picture on the screen, or look different from it; ImGui settled.
const Bildtakt::Frame GLEICH{.zone = ZONE};
const Bildtakt::Frame ANDERS{.anders = true, .zone = ZONE};

Schritt ereignis()
{
    return {Schritt::Ereignis};
}
Schritt zeiger(float x, float y)
{
    return {Schritt::Zeiger, ImVec2(x, y)};
}
Schritt wach(double zeit, bool baut, bool wartend = false)
{
    return {Schritt::Wach, {}, zeit, wartend, baut};
}
Schritt gebaut(double zeit, const Bildtakt::Frame& frame)
{
    return {Schritt::Gebaut, {}, zeit, false, false, frame};
}
Schritt wartet(Bildtakt::Warten warten)
{
    return {Schritt::Wartet, {}, 0.0, false, false, {}, warten};
}

std::string text(const Bildtakt::Warten& warten)
{
    switch (warten.art)
    {
    case Bildtakt::Warten::Sofort:
        return "at once";
    case Bildtakt::Warten::Bis:
        return "until " + std::to_string(warten.bis);
    case Bildtakt::Warten::Ereignisse:
        return "for events";
    }
    return "?";
}

struct TaktFall
{
    const char* name;
    std::vector<Schritt> schritte;
};

void PrintTo(const TaktFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// A frame that is built and repeats the picture, with the zone, after one event: the loop is idle
// and the zone known.
std::vector<Schritt> ruhig(std::vector<Schritt> danach)
{
    std::vector<Schritt> schritte{ereignis(), wach(1.0, BAUT), gebaut(1.0, GLEICH), wartet(EREIGNISSE)};
    schritte.insert(schritte.end(), danach.begin(), danach.end());
    return schritte;
}

class Takt : public testing::TestWithParam<TaktFall>
{
};

} // namespace

TEST_P(Takt, BautUndWartetWieDieRegelnSagen)
{
    Bildtakt takt;
    ImVec2 zeiger(-1.0f, -1.0f);
    const std::vector<Schritt>& schritte = GetParam().schritte;
    for (std::size_t i = 0; i < schritte.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const Schritt& s = schritte[i];
        switch (s.art)
        {
        case Schritt::Ereignis:
            takt.ereignis();
            break;
        case Schritt::Zeiger:
            zeiger = s.ort;
            takt.zeiger_bewegt();
            break;
        case Schritt::Wach:
            EXPECT_EQ(takt.bauen(s.zeit, s.wartend, zeiger), s.baut);
            break;
        case Schritt::Gebaut:
            takt.gebaut(s.frame, s.zeit);
            break;
        case Schritt::Wartet:
            EXPECT_EQ(text(takt.warten()), text(s.warten));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Regeln, Takt,
    testing::Values(
        // An idle window waits for events, and a wake-up with nothing to do builds nothing.
        TaktFall{"RuheKostetNichts", {wartet(EREIGNISSE), wach(1.0, BAUT_NICHT), wartet(EREIGNISSE)}},
        // After an event, frames go on while they look different, until one repeats the picture.
        TaktFall{"EreignisBisDasBildSteht",
                 {ereignis(), wartet(SOFORT), wach(1.0, BAUT), gebaut(1.0, ANDERS), wartet(SOFORT),
                  wach(1.1, BAUT), gebaut(1.1, ANDERS), wartet(SOFORT), wach(1.2, BAUT), gebaut(1.2, GLEICH),
                  wartet(EREIGNISSE)}},
        // A press is acted on in the frame that takes it and shows in the next: one more frame,
        // even when the first looked the same.
        TaktFall{"DruckBekommtEinenFrameMehr",
                 {ereignis(), wach(1.0, BAUT, WARTEND), gebaut(1.0, GLEICH), wartet(SOFORT), wach(1.1, BAUT),
                  gebaut(1.1, GLEICH), wartet(EREIGNISSE)}},
        TaktFall{"ZeigerInDerZoneBautNichts",
                 ruhig({zeiger(5, 5), wartet(SOFORT), wach(2.0, BAUT_NICHT), wartet(EREIGNISSE), zeiger(9, 9),
                        wach(2.1, BAUT_NICHT), wartet(EREIGNISSE)})},
        // The zone's ends are outside it; a move there builds a frame, which only followed the
        // pointer and needs none to confirm it.
        TaktFall{"ZeigerAusDerZoneBautEinenFrame",
                 ruhig({zeiger(10, 5), wach(2.0, BAUT), gebaut(2.0, ANDERS), wartet(EREIGNISSE),
                        zeiger(5, 10), wach(2.1, BAUT), gebaut(2.1, ANDERS), wartet(EREIGNISSE)})},
        // What skipped frames leave: the zone of the last frame built; the next move outside is
        // again pointer motion alone.
        TaktFall{"NachDerZoneWiederNurZeiger",
                 ruhig({zeiger(5, 5), wach(2.0, BAUT_NICHT), zeiger(20, 5), wach(2.1, BAUT),
                        gebaut(2.1, ANDERS), wartet(EREIGNISSE)})},
        TaktFall{"ZoneGiltNurFuerIhrenFrame",
                 ruhig({ereignis(), wach(2.0, BAUT), gebaut(2.0, Bildtakt::Frame{}), wartet(EREIGNISSE),
                        zeiger(5, 5), wach(2.1, BAUT), gebaut(2.1, Bildtakt::Frame{}), wartet(EREIGNISSE)})},
        // Input still queued needs frames, inside the zone too, and one more after it.
        TaktFall{"ZeigerInDerZoneMitWartenderEingabe",
                 ruhig({zeiger(5, 5), wach(2.0, BAUT, WARTEND), gebaut(2.0, GLEICH), wartet(SOFORT)})},
        // A move that comes while the loop is still settling is part of it: built, and confirmed.
        TaktFall{"ZeigerWaehrendDasBildNochLaeuft",
                 ruhig({ereignis(), wach(2.0, BAUT), gebaut(2.0, ANDERS), zeiger(5, 5), wach(2.1, BAUT),
                        gebaut(2.1, ANDERS), wartet(SOFORT)})},
        TaktFall{"ZeigerUndEreignisInEinemWecken",
                 ruhig({zeiger(5, 5), ereignis(), wach(2.0, BAUT), gebaut(2.0, ANDERS), wartet(SOFORT)})},
        TaktFall{"EreignisUndZeigerInEinemWecken",
                 ruhig({ereignis(), zeiger(5, 5), wach(2.0, BAUT), gebaut(2.0, ANDERS), wartet(SOFORT)})},
        // Something held follows the pointer a frame later (a scrollbar's new position).
        TaktFall{"ZeigerMitGehaltenemElementBestaetigt",
                 ruhig({zeiger(20, 5), wach(2.0, BAUT), gebaut(2.0, {.anders = true, .gehalten = true}),
                        wartet(SOFORT)})},
        TaktFall{"ZeigerMitNeuerSchriftBestaetigt",
                 ruhig({zeiger(20, 5), wach(2.0, BAUT), gebaut(2.0, {.neue_schrift = true, .anders = true}),
                        wartet(SOFORT)})},
        TaktFall{"ImGuiWillSofortNochEinen",
                 ruhig({zeiger(20, 5), wach(2.0, BAUT), gebaut(2.0, {.imgui = 0.0, .zone = ZONE}),
                        wartet(SOFORT), wach(2.1, BAUT), gebaut(2.1, GLEICH), wartet(EREIGNISSE)})},
        // A frame that lacked a font size is built again at once, even if it looked the same.
        TaktFall{
            "UnvollstaendigerFrameSofortNochmal",
            ruhig({zeiger(20, 5), wach(2.0, BAUT), gebaut(2.0, {.vollstaendig = false}), wartet(SOFORT),
                   wach(2.0, BAUT), gebaut(2.0, {.neue_schrift = true, .anders = true}), wartet(SOFORT)})},
        // ImGui's delayed highlight: the loop sleeps until it is due; waking earlier builds
        // nothing, at the time a frame comes without input.
        TaktFall{"ImGuiZeitgeber",
                 ruhig({zeiger(20, 5), wach(2.0, BAUT), gebaut(2.0, {.anders = true, .imgui = 0.25}),
                        wartet(bis(2.25)), wach(2.1, BAUT_NICHT), wartet(bis(2.25)), wach(2.25, BAUT),
                        gebaut(2.25, ANDERS), wartet(SOFORT), wach(2.3, BAUT), gebaut(2.3, GLEICH),
                        wartet(EREIGNISSE)})},
        // A frame built for something else before the time has come replaces the wait.
        TaktFall{
            "ZeitgeberEndetMitDemNaechstenFrame",
            ruhig({ereignis(), wach(2.0, BAUT), gebaut(2.0, {.imgui = 0.5}), wartet(bis(2.5)), ereignis(),
                   wach(2.1, BAUT), gebaut(2.1, GLEICH), wartet(EREIGNISSE), wach(3.0, BAUT_NICHT)})},
        // What asks for a frame while one is built (the whole picture again) gets the next.
        TaktFall{"EreignisWaehrendDesFrames",
                 ruhig({ereignis(), wach(2.0, BAUT), ereignis(), gebaut(2.0, GLEICH), wartet(SOFORT),
                        wach(2.1, BAUT), gebaut(2.1, GLEICH), wartet(EREIGNISSE)})}),
    [](const testing::TestParamInfo<TaktFall>& fall) { return std::string(fall.param.name); });
