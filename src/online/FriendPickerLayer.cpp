/*
 * Shows friends as rows to tick and reports the choice through one callback. Send, cancel and
 * destruction all go through answer(), where the first caller uses the callback up and later ones
 * do nothing.
 */
#include "online/FriendPickerLayer.h"

#include "app/SceneParts.h"
#include "app/Toast.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/SentConfirmation.h"

namespace {

constexpr int kFriendPickerZ = 10001;

}  // namespace

std::shared_ptr<FriendPickerLayer> FriendPickerLayer::open(const std::vector<SocialFriend>& friends,
                                                           const std::string& title, Picked picked) {
    Scene* scene = Director::instance().getRunningScene();
    if (scene == nullptr) {
        if (picked) {
            picked(std::nullopt);
        }
        return nullptr;
    }
    auto layer = std::make_shared<FriendPickerLayer>();
    const float board = SceneParts::boardSide();
    layer->setUp(board, board, nullptr);
    layer->friends = friends;
    layer->picked = std::move(picked);
    std::vector<Row> rows;
    // Rows are built in the order of the stored friends, which onAction relies on to match ticks
    // to ids.
    for (const SocialFriend& person : friends) {
        rows.push_back(rowFor(person));
    }
    scene->addChild(layer, kFriendPickerZ);
    layer->buildList(rows, {"Send", true, title});
    return layer;
}

FriendPickerLayer::~FriendPickerLayer() {
    // Does nothing after a Send or a cancel, and otherwise reports a cancel.
    answer(std::nullopt);
}

TickListLayer::Row FriendPickerLayer::rowFor(const SocialFriend& person) {
    // With an empty first name and the last name "Lee", the title is "A friend Lee" and the second
    // line "Ask a friend for a token".
    const std::string name = person.firstName.empty() ? "A friend" : person.firstName;
    const std::string full = person.lastName.empty() ? name : name + " " + person.lastName;
    // The name opens the row's title but stands mid-sentence in its second line.
    return {full, "Ask " + (person.firstName.empty() ? "a friend" : name) + " for a token"};
}

void FriendPickerLayer::onAction() {
    std::vector<std::string> ids;
    std::vector<std::string> names;
    for (size_t i = 0; i < friends.size(); ++i) {
        // Row numbers start at 1, so friends[0] belongs to row 1.
        if (isTicked(static_cast<int>(i) + 1)) {
            ids.push_back(friends[i].id);
            names.push_back(friends[i].firstName);
        }
    }
    // The callback is kept and the picker stays open, so the player can still tick someone.
    if (ids.empty()) {
        MessageBox("Nothing is selected", "Vialora");
        return;
    }
    // Answered before closing, because a destructor that ran first would report a cancel. The
    // names are local, so the toast does not depend on the layer.
    answer(std::move(ids));
    close();
    Toast::show(requestSentText(names));
}

void FriendPickerLayer::onCloseControl() {
    answer(std::nullopt);
    close();
}

void FriendPickerLayer::answer(std::optional<std::vector<std::string>> ids) {
    if (picked) {
        // Taken first, so the answer comes once even if the callback closes the picker.
        const Picked once = std::move(picked);
        // A moved-from std::function may still test as set, so it is emptied explicitly.
        picked = nullptr;
        once(std::move(ids));
    }
}
