/*
 * Holds back a transaction's inserts and counter adds until just before COMMIT, then runs them in
 * key order, inserts first. Each insert's callback learns whether its row was new and may add to
 * counters, which still run in the same transaction. Statements and inserts are kept by address,
 * so they must outlive the transaction.
 */
#include "SqlDatabase.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "RowsInsert.h"

namespace {

std::vector<std::string> keyOf(const RowsInsert& insert, const std::vector<std::string>& values) {
    std::vector<std::string> key;
    for (const size_t column : insert.keyColumns()) {
        key.push_back(values[column]);
    }
    return key;
}

}  // namespace

void SqlSession::addAtCommit(const SqlStatement& upsert, std::vector<std::string> key,
                             const std::vector<int64_t>& amounts) {
    PendingAdd& pending =
        adds_.try_emplace({upsert.name, std::move(key)}, PendingAdd{&upsert, {}}).first->second;
    // New places start at zero. Adding {1, 2} and then {3, 4} under one key leaves one upsert with
    // 4 and 6. Calls for one counter must give equally many amounts.
    pending.amounts.resize(amounts.size());
    for (size_t i = 0; i < amounts.size(); ++i) {
        pending.amounts[i] += amounts[i];
    }
}

void SqlSession::insertAtCommit(const RowsInsert& insert, const std::vector<std::string>& values,
                                const std::function<void(SqlSession&, bool)>& stored) {
    if (gathersRows()) {
        inserts_[&insert].push_back({values, stored});
    } else {
        // Alone, the row needs no keys back: the count of rows the insert changed tells.
        stored(*this, run(insert.oneRow(), values).changedRows == 1);
    }
}

void SqlSession::forgetAtCommit() {
    inserts_.clear();
    adds_.clear();
}

void SqlSession::runAtCommit() {
    auto inserts = std::move(inserts_);
    inserts_.clear();
    for (auto& [insert, rows] : inserts) {
        runInserts(*insert, std::move(rows));
    }
    // Taken only now, so that adds made by the callbacks above are included.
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

void SqlSession::runInserts(const RowsInsert& insert, std::vector<PendingRow> rows) {
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows with equal keys stay in the order they were given.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return keyOf(insert, rows[a].values) < keyOf(insert, rows[b].values);
    });
    // The statement must return the key columns of each stored row in the order of keyColumns(),
    // or the lookup below misses them.
    std::multiset<std::vector<std::string>> storedKeys;
    for (size_t done = 0; done < order.size();) {
        size_t taken = 0;
        const SqlStatement& statement = insert.statementFor(order.size() - done, taken);
        std::vector<std::string> parameters;
        parameters.reserve(taken * insert.columns());
        for (size_t i = done; i < done + taken; ++i) {
            const auto& values = rows[order[i]].values;
            parameters.insert(parameters.end(), values.begin(), values.end());
        }
        for (auto& key : run(statement, parameters).rows) {
            storedKeys.insert(std::move(key));
        }
        done += taken;
    }
    // The first of rows alike is the one stored; the table took no other.
    for (const size_t row : order) {
        const auto found = storedKeys.find(keyOf(insert, rows[row].values));
        const bool stored = found != storedKeys.end();
        if (stored) {
            // Each returned key answers for one row: for rows A, A, B and returned keys A, B, the
            // callbacks get true, false, true.
            storedKeys.erase(found);
        }
        rows[row].stored(*this, stored);
    }
}
