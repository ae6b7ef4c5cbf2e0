#pragma once

#include <string>

#include "host/CommandLine.h"

/// Screenshots of the map at its bottom, middle and top, upright and turned, on the phone and the
/// large tablet ("map-DEVICE-WxH-WHERE.png"), with the first fifteen levels played and the
/// sixteenth next, so stars, bubbles and the professor show.
int runMapShots(HostOptions options, const std::string& out);
