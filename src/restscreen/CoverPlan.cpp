/*
 * Works out, from ids and rectangles alone, which screens need an extra window and how the windows
 * already standing differ from that. PlanCovers takes the wanted set from ScreensToCover and
 * matches it with the standing covers by id. The result is only a plan; no window is touched here.
 */
#include "restscreen/CoverPlan.h"

#include <algorithm>

namespace lullet {

namespace {

// The result points into `places`, so it holds only while that list lives unchanged.
const ScreenPlace* find(const QList<ScreenPlace>& places, std::uintptr_t id) {
  const auto it = std::find_if(places.begin(), places.end(),
                               [id](const ScreenPlace& place) { return place.id == id; });
  return it == places.end() ? nullptr : &*it;
}

}  // namespace

QList<ScreenPlace> ScreensToCover(std::uintptr_t primary, const QList<ScreenPlace>& screens) {
  QList<QRect> covered;
  if (const ScreenPlace* main = find(screens, primary)) covered.append(main->geometry);
  QList<ScreenPlace> chosen;
  for (const ScreenPlace& screen : screens) {
    if (screen.id == primary || screen.geometry.isEmpty()) continue;
    // Only areas accepted earlier count, so order matters: 1920x1080 listed after 2560x1440 at the
    // same origin is skipped, but listed before it both are chosen.
    const bool inside = std::any_of(covered.begin(), covered.end(), [&](const QRect& area) {
      return area.contains(screen.geometry);
    });
    if (inside) continue;
    chosen.append(screen);
    covered.append(screen.geometry);
  }
  return chosen;
}

CoverChanges PlanCovers(std::uintptr_t primary, const QList<ScreenPlace>& screens,
                        const ScreenPlace& restScreenAt, const QList<ScreenPlace>& covers) {
  CoverChanges changes;
  const ScreenPlace* main = find(screens, primary);
  // With no primary screen in the list, the rest screen stays where it is.
  changes.replaceRestScreen = main && !(*main == restScreenAt);

  const QList<ScreenPlace> wanted = ScreensToCover(primary, screens);
  for (const ScreenPlace& cover : covers) {
    const ScreenPlace* screen = find(wanted, cover.id);
    if (!screen) {
      changes.remove.append(cover.id);
    } else if (screen->geometry != cover.geometry) {
      changes.move.append(*screen);
    }
  }
  for (const ScreenPlace& screen : wanted) {
    if (!find(covers, screen.id)) changes.add.append(screen);
  }
  return changes;
}

}  // namespace lullet
