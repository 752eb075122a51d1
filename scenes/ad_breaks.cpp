#include "scenes/ad_breaks.h"

namespace furrow::scenes {

void add_level_ad_breaks(GameObject&, GameObject&, GameObject&) {}

}  // namespace furrow::scenes
