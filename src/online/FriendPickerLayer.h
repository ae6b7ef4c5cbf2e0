#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/TickListLayer.h"
#include "platform/SocialProfile.h"

/// The desktop's request dialog: the configured friends as rows to tick, "Send" and "Cancel";
/// after Send a toast says whom the request went to.
/// The answer is the ids ticked, or nothing for a cancel; it comes exactly once, also when the
/// picker goes with its screen.
///
///     FriendPickerLayer::open(friends, "Ask for Tokens", [](auto ids) { ... });
class FriendPickerLayer : public TickListLayer {
public:
    using Picked = std::function<void(std::optional<std::vector<std::string>> ids)>;

    /// Over the running scene; the answer is a cancel when there is none.
    static std::shared_ptr<FriendPickerLayer> open(const std::vector<SocialFriend>& friends,
                                                   const std::string& title, Picked picked);
    ~FriendPickerLayer() override;

    /// A friend's row.
    static Row rowFor(const SocialFriend& person);

private:
    void onAction() override;
    void onCloseControl() override;
    void answer(std::optional<std::vector<std::string>> ids);

    std::vector<SocialFriend> friends;
    Picked picked;
};
