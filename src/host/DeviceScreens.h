#pragma once

#include "host/CommandLine.h"
#include "platform/Geometry.h"

/// The portrait screen of each device the desktop host can pretend to be: one of each screen
/// profile the game knows (phone, tablet, large tablet).
inline Size portraitScreenOf(HostOptions::Device device) {
    switch (device) {
        case HostOptions::Device::Phone:
            return {360, 640};
        case HostOptions::Device::Tablet:
            return {768, 1024};
        case HostOptions::Device::TabletHd:
            return {1536, 2048};
        case HostOptions::Device::Window:
            break;
    }
    return {};
}
