#include "SqlDatabase.h"

void SqlSession::addAtCommit(const SqlStatement& upsert, std::vector<std::string> key,
                             const std::vector<int64_t>& amounts) {
    PendingAdd& pending =
        adds_.try_emplace({upsert.name, std::move(key)}, PendingAdd{&upsert, {}}).first->second;
    pending.amounts.resize(amounts.size());
    for (size_t i = 0; i < amounts.size(); ++i) {
        pending.amounts[i] += amounts[i];
    }
}

void SqlSession::runAddsAtCommit() {
    const auto adds = std::move(adds_);
    adds_.clear();
    for (const auto& [key, add] : adds) {
        std::vector<std::string> parameters = key.second;
        for (const int64_t amount : add.amounts) {
            parameters.push_back(std::to_string(amount));
        }
        run(*add.upsert, parameters);
    }
}
