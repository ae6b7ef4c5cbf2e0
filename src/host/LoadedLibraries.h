#pragma once

// Keeps every shared library now loaded in memory until the process ends, even when its last
// user unloads it. Called just before SDL shuts down: SDL then unloads the display driver, whose
// own globals are the only references to a few blocks it allocated. Unmapped, those blocks look
// leaked to a leak checker (and no suppression can name a library that is gone); kept mapped,
// they are reachable, as they are in every run that simply ends.
void keepLoadedLibrariesUntilExit();
