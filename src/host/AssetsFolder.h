#pragma once

#include <string>

/// Where the game's assets are when no --assets is given: beside an installed game (the assets
/// folder the install put under its data directory, found from the running executable), else
/// those of the source tree it was built from.
///
///     files.addSearchPath(options.assetsDir.empty() ? defaultAssetsFolder() : options.assetsDir);
std::string defaultAssetsFolder();
