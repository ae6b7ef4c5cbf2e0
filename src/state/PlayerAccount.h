#pragma once

#include <string>

class SQLiteDatabase;

/// The player's account on the game server, as this device holds it: who he is there and the
/// credential and secret that sign this device's requests. The secret stays in the save; it is
/// never logged, shown or sent.
struct PlayerAccount {
    std::string playerId;    ///< 15 decimal digits.
    std::string credential;  ///< This device's credential, a decimal number.
    std::string secret;      ///< 64 hex digits.
    std::string friendCode;  ///< "K7QX-3MNP".
    std::string name;

    bool exists() const { return !playerId.empty() && !credential.empty() && !secret.empty(); }

    /// The account kept in the save under the "account_*" values (empty when there is none).
    static PlayerAccount load(SQLiteDatabase& save);
    void store(SQLiteDatabase& save) const;
    /// Forgets the account in the save: this device can no longer act as the player.
    static void forget(SQLiteDatabase& save);
};
