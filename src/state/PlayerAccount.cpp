/*
 * Carries the account between memory and the save's name/value table, one row per field, so load
 * and store must use the same names.
 */
#include "state/PlayerAccount.h"

#include "state/SQLiteDatabase.h"

PlayerAccount PlayerAccount::load(SQLiteDatabase& save) {
    PlayerAccount account;
    account.playerId = save.GetVar("account_player_id", "");
    account.credential = save.GetVar("account_credential", "");
    account.secret = save.GetVar("account_secret", "");
    account.friendCode = save.GetVar("account_friend_code", "");
    account.name = save.GetVar("account_name", "");
    return account;
}

// Makes five separate writes; run inside Transaction, they are kept together or not at all.
void PlayerAccount::store(SQLiteDatabase& save) const {
    save.SetVar("account_player_id", playerId);
    save.SetVar("account_credential", credential);
    save.SetPrivateVar("account_secret", secret);
    save.SetVar("account_friend_code", friendCode);
    save.SetVar("account_name", name);
}

// Overwrites the rows with empty strings instead of deleting them, after which load returns an
// account whose exists() is false.
void PlayerAccount::forget(SQLiteDatabase& save) {
    PlayerAccount().store(save);
}
