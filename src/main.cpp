// The program entry: opens the window "Sudoku" and runs the game in it until it is closed.
// Takes no arguments; "Error: " and GLFW's description on standard error, and status 1, when
// no window can be opened.
#include "assets/eingebettet.h"
#include "plattform/desktop_plattform.h"
#include "plattform/fenster.h"
#include "view/schriften.h"
#include "view/view.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace
{

// The first window shows the whole "3x3" board at zoom 1 (nine cells of 60 points, a 2-point
// frame and 8 points of margin on each side), the selection panel at its 150 points, the control
// panel as wide as its widest button (about 172 points in the 15-point text font), and the menu
// bar (one 21-point line) above. A few points to spare keep the scroll bars away.
constexpr float BRETT = 9 * 60.0f + 2 * 2.0f + 2 * 8.0f;
constexpr float AUSWAHL = 150.0f;
constexpr float STEUERUNG = 176.0f;
constexpr float MENUELEISTE = 21.0f;
constexpr float SPIELRAUM = 4.0f;
const ImVec2 ERSTE_GROESSE{AUSWAHL + BRETT + STEUERUNG + SPIELRAUM, MENUELEISTE + BRETT + SPIELRAUM};

// The symbol sizes the first frame asks for: 0.8 times the 20-point squares of an empty cell and
// 0.8 times a 60-point cell for a filled one.
constexpr float ERSTE_SYMBOLE[] = {0.8f * 20.0f, 0.8f * 60.0f};

} // namespace

int main()
{
    // Window, OpenGL context and Dear ImGui. Meanwhile the fonts are built at the display's scale,
    // with the symbol sizes of the first frame, so the window shows without waiting for them.
    std::optional<Schriften> schriften;
    auto geoeffnet = Fenster::oeffnen("Sudoku", ERSTE_GROESSE,
                                      [&schriften](float skalierung)
                                      {
                                          schriften.emplace(schrift_ttf(), skalierung);
                                          for (const float punkte : ERSTE_SYMBOLE)
                                          {
                                              schriften->symbol(punkte);
                                          }
                                          schriften->neu_bauen();
                                      });
    if (const auto* fehler = std::get_if<std::string>(&geoeffnet))
    {
        std::cerr << "Error: " << *fehler << std::endl;
        return 1;
    }
    Fenster& fenster = *std::get<std::unique_ptr<Fenster>>(geoeffnet);

    // The platform the view reaches the window through.
    DesktopPlattform plattform(fenster);

    // The game, until the window closes. The view goes first: it frees its texture in the
    // window's OpenGL context.
    {
        SudokuView view(plattform, *schriften);
        fenster.laufen(
            *schriften, [&view] { view.aktualisiere(); }, SudokuView::klarfarbe());
    }

    // Clean-up runs backwards from here: the platform's textures, then the window, its context,
    // Dear ImGui and GLFW.
    return 0;
}
