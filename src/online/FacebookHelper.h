#pragma once

/// The game's bridge to the social network's sign-in. The desktop build has no social network
/// agent yet, so the launch hook does nothing.
class FacebookHelper {
public:
    /// Called once at launch.
    static void Init() {}
};
