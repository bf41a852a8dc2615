// The program entry: opens the window "Sudoku" and runs the game in it until it is closed.
// Takes no arguments; "Error: " and GLFW's description on standard error, and status 1, when
// no window can be opened.
#include "assets/eingebettet.h"
#include "fassung/schriften.h"
#include "plattform/desktop_plattform.h"
#include "plattform/fenster.h"
#include "view/view.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

int main()
{
    // Window, OpenGL context and Dear ImGui; the fonts first, at the display's scale and with the
    // symbol sizes of the first frame, so that the first frame needs no rebuild.
    std::optional<Schriften> schriften;
    auto geoeffnet = Fenster::oeffnen("Sudoku", SudokuView::erste_groesse(),
                                      [&schriften](float skalierung)
                                      {
                                          schriften.emplace(schrift_ttf(), skalierung);
                                          for (const float punkte : SudokuView::erste_symbolgroessen())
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
