/*
 * Hashes the values in the caller's order with the request key directly behind them: {"12", "3"}
 * and key "k" hash "123k".
 */
#include "online/RequestSignature.h"

#include "online/CCCrypto.h"

std::string requestSignature(std::initializer_list<std::string> values, const std::string& requestKey) {
    std::string text;
    for (const std::string& value : values) {
        text += value;
    }
    return CCCrypto::MD5(text + requestKey);
}
