/* Takes screenshots of the whole screen at random moments and says how much of each shows one
 * colour, and how much another: what a user looking at the screen then would see of a window of
 * the first colour, and of the rest screen's plain ground.
 *
 * Usage: sampler COLOUR GROUND COUNT SPAN_MS [SEED]
 *   COLOUR   RRGGBB, as the raiser's
 *   GROUND   RRGGBB, the rest screen's
 *   COUNT    how many screenshots, at moments drawn at random (uniformly) over the next SPAN_MS ms
 *   SEED     for the moments (default: from the clock), so that a run can be repeated
 * Prints one line per screenshot, "sample AT_MS CENTRE PERMILLE GROUND_PERMILLE": when it was
 * taken, 1 when the screen's centre shows COLOUR, and the shares of the screen's pixels that show
 * COLOUR and GROUND, in thousandths. Then "centre COVERED COUNT", "share_mean_permille N",
 * "share_max_permille N", "ground_mean_permille N", "ground_min_permille N" and "shot_ms N" (the
 * slowest screenshot). The screenshot is the root window's image (GetImage), what ImageMagick's
 * import takes too. */
#define _POSIX_C_SOURCE 200809L

#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static void sleep_until(long long at_ms) {
  const long long wait = at_ms - now_ms();
  if (wait <= 0) return;
  struct timespec t = {.tv_sec = wait / 1000, .tv_nsec = (wait % 1000) * 1000000};
  while (nanosleep(&t, &t) != 0) {
  }
}

static int by_value(const void* a, const void* b) {
  const long long x = *(const long long*)a, y = *(const long long*)b;
  return (x > y) - (x < y);
}

/* Bits per pixel of the server's images of depth 24. */
static int bits_per_pixel(const xcb_setup_t* setup) {
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem;
       xcb_format_next(&f)) {
    if (f.data->depth == 24) return f.data->bits_per_pixel;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    fprintf(stderr, "usage: sampler COLOUR GROUND COUNT SPAN_MS [SEED]\n");
    return 2;
  }
  const uint32_t colour = (uint32_t)strtoul(argv[1], NULL, 16);
  const uint32_t ground = (uint32_t)strtoul(argv[2], NULL, 16);
  const int count = atoi(argv[3]);
  const long long span = atoll(argv[4]);
  const unsigned seed = argc == 6 ? (unsigned)strtoul(argv[5], NULL, 10) : (unsigned)time(NULL);
  if (count <= 0 || span <= 0) {
    fprintf(stderr, "sampler: COUNT and SPAN_MS must be positive\n");
    return 2;
  }

  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "sampler: cannot open the display\n");
    return 1;
  }
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  const int width = screen->width_in_pixels, height = screen->height_in_pixels;
  if (screen->root_depth != 24 || bits_per_pixel(setup) != 32 ||
      setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
    fprintf(stderr, "sampler: a 24-bit screen with 32-bit little-endian pixels is needed\n");
    return 1;
  }

  long long* moments = malloc(sizeof *moments * (size_t)count);
  if (!moments) return 1;
  srand(seed);
  for (int i = 0; i < count; ++i) moments[i] = (long long)((double)rand() / RAND_MAX * span);
  qsort(moments, (size_t)count, sizeof *moments, by_value);

  const long long start = now_ms();
  int covered = 0;
  long long share_sum = 0, share_max = 0, ground_sum = 0, ground_min = 1000, slowest = 0;
  for (int i = 0; i < count; ++i) {
    sleep_until(start + moments[i]);
    const long long taken = now_ms();
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          (uint16_t)width, (uint16_t)height, ~0u),
                            NULL);
    if (!image || xcb_get_image_data_length(image) < width * height * 4) {
      fprintf(stderr, "sampler: the screenshot failed\n");
      return 1;
    }
    const uint32_t* pixels = (const uint32_t*)xcb_get_image_data(image);
    long long matching = 0, grounded = 0;
    for (long long p = 0; p < (long long)width * height; ++p) {
      const uint32_t rgb = pixels[p] & 0xffffff;
      matching += rgb == colour;
      grounded += rgb == ground;
    }
    const int centre = (pixels[(long long)(height / 2) * width + width / 2] & 0xffffff) == colour;
    free(image);
    const long long permille = matching * 1000 / ((long long)width * height);
    const long long ground_permille = grounded * 1000 / ((long long)width * height);
    const long long took = now_ms() - taken;
    if (took > slowest) slowest = took;
    covered += centre;
    share_sum += permille;
    if (permille > share_max) share_max = permille;
    ground_sum += ground_permille;
    if (ground_permille < ground_min) ground_min = ground_permille;
    printf("sample %lld %d %lld %lld\n", taken - start, centre, permille, ground_permille);
  }
  printf("centre %d %d\nshare_mean_permille %lld\nshare_max_permille %lld\n", covered, count,
         share_sum / count, share_max);
  printf("ground_mean_permille %lld\nground_min_permille %lld\nshot_ms %lld\n", ground_sum / count,
         ground_min, slowest);
  free(moments);
  xcb_disconnect(c);
  return 0;
}
