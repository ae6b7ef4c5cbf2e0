#pragma once

#include <memory>

#include "platform/SocialAgent.h"
#include "platform/SocialProfile.h"

/// The player's account on the game server (AccountSocialAgent) or, when the settings name a
/// tester's identity (`social_id`), the desktop's social agent wired to the game: answers through the
/// director's main-thread queue, the sign-in question through the engine's yes/no dialog (so an input
/// script's "answer" decides it) and the request dialog as the in-game friend picker.
///
///     FbHelper.setAgent(makeDesktopSocialAgent(SocialProfile::fromSettings(settings)));
std::unique_ptr<SocialAgent> makeDesktopSocialAgent(SocialProfile profile);
