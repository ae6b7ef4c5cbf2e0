#pragma once

#include <string>

#include "host/CommandLine.h"

/// Screenshots of a few telling levels through the real launch: levels 1 (the first), 11 (red
/// decade), 41 (timed), 50 (holes) and 1000 (the first bonus level), each with its goals bubble
/// ("level-N-goals.png") and once the bubble has burst ("level-N.png").
int runLevelShots(HostOptions options, const std::string& out);
