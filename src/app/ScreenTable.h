#pragma once

// Fills ScreenRoutes with a maker for every screen the application has, so folders that may not
// include each other open each other's screens.
namespace ScreenTable {
void defineAll();
}
