#pragma once

#include <string>

struct HostOptions;

/// Writes messages-, friends-, settings- and credits-WxH.png at 540x960 and 960x540: the
/// message list and the friend picker over a stand-in map, and the two secondary screens.
int runSocialShots(HostOptions options, const std::string& out);
