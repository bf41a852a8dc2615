#include "view/view.h"

#include "assets/eingebettet.h"

#include <stb_image.h>

#include <cstdlib>

ImTextureID icon_laden(Plattform& plattform)
{
    const auto png = programmbild_png();
    int breite = 0;
    int hoehe = 0;
    int kanaele = 0;
    unsigned char* pixel = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &breite, &hoehe,
                                                 &kanaele, 4);
    if (pixel == nullptr)
    {
        std::abort(); // the picture is part of the program; it always decodes
    }
    const ImTextureID textur = plattform.textur_anlegen("about_icon", breite, hoehe, pixel);
    stbi_image_free(pixel);
    return textur;
}

SudokuView::SudokuView(Plattform& plattform_, Schriften& schriften_) : plattform(plattform_), schriften(schriften_)
{
}

SudokuView::~SudokuView()
{
    if (ueber_icon)
    {
        plattform.textur_freigeben(*ueber_icon);
    }
}

ImVec4 SudokuView::klarfarbe()
{
    constexpr float alpha = 180.0f / 255.0f;
    constexpr float grau = 12.0f / 255.0f * alpha;
    return {grau, grau, grau, alpha};
}

void SudokuView::aktualisiere()
{
    if (!ueber_icon)
    {
        ueber_icon = icon_laden(plattform);
    }
    if (dunkles_theme)
    {
        ImGui::StyleColorsDark();
    }
    else
    {
        ImGui::StyleColorsLight();
    }
    // The panels and the board follow.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("central_panel", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextUnformatted("Sudoku");
    ImGui::End();
}
