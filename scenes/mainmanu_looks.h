#pragma once
// How the menu scene looks behind its panels: the trolley showroom in a farmyard, the trolley on
// show hitched to the tractor, and the showcase camera that the shop turns.

#include "menu/mainmanu.h"

namespace furrow::scenes {

void dress_mainmanu(mainmanu& menu);

}  // namespace furrow::scenes
