#include "online/OnlinePlayer.h"

#include "state/CGameData.h"

OnlinePlayer OnlinePlayer::current() {
    OnlinePlayer player{GameData.serverUrl, GameData.requestKey, GameData.fbId, GameData.fbFirstName,
                        GameData.fbLastName};
    // A tester's identity from the settings is not the account's, and signs as the game always did.
    if (GameData.account.exists() && GameData.account.playerId == GameData.fbId) {
        player.credential = GameData.account.credential;
        player.secret = GameData.account.secret;
    }
    return player;
}
