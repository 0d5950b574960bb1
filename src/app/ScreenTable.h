#pragma once

// Fills ScreenRoutes with a maker for every route, so folders that may not include each other
// open each other's screens. A route left without one opens nothing, and its test fails.
namespace ScreenTable {
void defineAll();
}
