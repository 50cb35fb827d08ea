// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: the least an SDL2 + cairo program does to put a 1600 x 720 window
// with one line of text on the screen, by the same road as incline-lab (window surface, no GL).
// Esc or closing the window ends it. Built as its own target, minimal-window.

#include <SDL.h>
#include <cairo.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("minimal-window: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* w =
      SDL_CreateWindow("minimal-window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1600, 720, 0);
  if (!w) return 1;
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s) return 1;

  cairo_surface_t* cs = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels),
                                                            CAIRO_FORMAT_RGB24, s->w, s->h, s->pitch);
  cairo_t* cr = cairo_create(cs);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 24);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, 20, 40);
  cairo_show_text(cr, "Лабораторные работы, 7 класс");
  cairo_destroy(cr);
  cairo_surface_flush(cs);
  cairo_surface_destroy(cs);
  SDL_UpdateWindowSurface(w);

  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(w);
  }
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
