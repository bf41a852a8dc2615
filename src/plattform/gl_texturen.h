// OpenGL textures for ImGui images, with a record of the names they were registered under so
// that a diagnostic or a test can see what the view registered, and how often.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <map>
#include <string>

class GlTexturen
{
  public:
    GlTexturen() = default;
    // Deletes the textures still registered; the OpenGL context must still be current.
    ~GlTexturen();
    GlTexturen(const GlTexturen&) = delete;
    GlTexturen& operator=(const GlTexturen&) = delete;

    // Unmultiplied RGBA pixels, rows top to bottom, become a GL_RGBA8 texture with linear
    // filtering, clamped edges and no mipmaps.
    ImTextureID anlegen(const std::string& name, int breite, int hoehe, const unsigned char* rgba);
    // Unknown handles are ignored.
    void freigeben(ImTextureID textur);

    // How often each name has been registered in this run, freed ones included.
    const std::map<std::string, int>& angelegt() const { return angelegt_; }
    // The textures registered and not yet freed.
    std::size_t lebendig() const { return lebendig_.size(); }

  private:
    std::map<std::string, int> angelegt_;
    std::map<unsigned int, std::string> lebendig_; // OpenGL texture name -> registered name
};
