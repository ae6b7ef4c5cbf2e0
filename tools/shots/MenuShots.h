#pragma once

#include <string>

#include "host/CommandLine.h"

/// Screenshots of every kind of menu popup, and of the pause panel, over a real level at 540 x 960
/// and 960 x 540 ("menu-NAME-WxH.png"): the level opens, its goals bubble goes, the popup opens
/// with the level scene as its owner and has grown and settled when the shot is taken.
int runMenuShots(HostOptions options, const std::string& out);
