// JPEG through SDL2_image (its libjpeg is linked in, so the bytes are the same on every run).

#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>
#include <stdexcept>

namespace artgen {

std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgba, int width, int height, int quality) {
    static std::mutex lock;  // SDL_image's savers are not promised to be reentrant
    std::lock_guard guard(lock);
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0, o = 0; i < rgba.size(); i += 4) {
        rgb[o++] = rgba[i];
        rgb[o++] = rgba[i + 1];
        rgb[o++] = rgba[i + 2];
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 3 + 4096);
    SDL_RWops* sink = SDL_RWFromMem(out.data(), int(out.size()));
    const int failed = IMG_SaveJPG_RW(surface, sink, 0, quality);
    const Sint64 size = SDL_RWtell(sink);
    SDL_RWclose(sink);
    SDL_FreeSurface(surface);
    if (failed != 0 || size <= 0) throw std::runtime_error(std::string("SDL_image: ") + IMG_GetError());
    out.resize(std::size_t(size));
    return out;
}

}  // namespace artgen
