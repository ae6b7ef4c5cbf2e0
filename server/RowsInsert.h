#pragma once

#include <array>
#include <string>
#include <vector>

#include "SqlDatabase.h"

/// An insert of many rows in one statement, "HEAD (…), (…), … CONFLICT RETURNING KEYS", which
/// returns the key columns of the rows it stored (rows the table refuses as copies are left out).
/// Its forms for 1, 2, 4, … rows are made once, so each database connection prepares only a few.
/// A form of one row returning nothing tells by its changed-row count whether the row was stored.
///
///     const RowsInsert kEvents("event_rows", "INSERT INTO event (a, b) VALUES", 2,
///                              "ON CONFLICT DO NOTHING", "a", {0});
class RowsInsert {
public:
    static constexpr size_t kForms = 9;
    /// The most rows one statement takes.
    static constexpr size_t kMostRows = size_t{1} << (kForms - 1);

    RowsInsert(const std::string& name, const std::string& head, size_t columns, const std::string& conflict,
               const std::string& keys, std::vector<size_t> keyColumns);

    RowsInsert(const RowsInsert&) = delete;
    RowsInsert& operator=(const RowsInsert&) = delete;

    size_t columns() const { return columns_; }
    /// The positions among a row's values of what the tail returns, in its order.
    const std::vector<size_t>& keyColumns() const { return keyColumns_; }
    /// The statement for the largest power of two of rows not above `rows` (at most kMostRows).
    const SqlStatement& statementFor(size_t rows, size_t& taken) const;
    /// One row, returning nothing: it changed one row when the row was stored.
    const SqlStatement& oneRow() const { return oneRow_.statement; }

private:
    struct Form {
        std::string name;
        std::string sql;
        SqlStatement statement;
    };

    const size_t columns_;
    const std::vector<size_t> keyColumns_;
    std::array<Form, kForms> forms_;
    Form oneRow_;
};
