#pragma once

/// The rating prompt's bridge. The desktop build has no store to rate in, so it does nothing.
class AppiraterHelper {
public:
    /// Called once at launch; `canPrompt` says whether a prompt may appear right away.
    static void AppLaunched(bool canPrompt) { static_cast<void>(canPrompt); }
};
