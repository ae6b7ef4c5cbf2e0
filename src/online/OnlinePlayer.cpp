#include "online/OnlinePlayer.h"

#include "state/CGameData.h"

OnlinePlayer OnlinePlayer::current() {
    return {GameData.serverUrl, GameData.requestKey, GameData.fbId, GameData.fbFirstName,
            GameData.fbLastName};
}
