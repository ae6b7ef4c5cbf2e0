/*
 * Writes the SQL of all forms ahead, so that a long list of rows can go out in a few calls of
 * statementFor(): 300 rows as 256, 32, 8 and 4.
 */
#include "RowsInsert.h"

RowsInsert::RowsInsert(const std::string& name, const std::string& head, size_t columns,
                       const std::string& conflict, const std::string& keys, std::vector<size_t> keyColumns)
    : columns_(columns), keyColumns_(std::move(keyColumns)) {
    const std::string tail = conflict + " RETURNING " + keys;
    for (size_t form = 0; form < kForms; ++form) {
        const size_t rows = size_t{1} << form;
        std::string sql = head;
        // The numbers run on across rows: with two columns the second row is ($3, $4).
        size_t parameter = 1;
        for (size_t row = 0; row < rows; ++row) {
            sql += row == 0 ? " (" : ", (";
            for (size_t column = 0; column < columns; ++column) {
                sql += (column == 0 ? "$" : ", $") + std::to_string(parameter++);
            }
            sql += ")";
        }
        forms_[form].name = name + "_" + std::to_string(rows);
        forms_[form].sql = sql + " " + tail;
        // These pointers reach into the form's own strings, which must not change or move
        // afterwards.
        forms_[form].statement = {forms_[form].name.c_str(), forms_[form].sql.c_str()};
    }
    oneRow_.name = name + "_one";
    const std::string& firstForm = forms_[0].sql;
    oneRow_.sql = firstForm.substr(0, firstForm.size() - tail.size()) + conflict;
    oneRow_.statement = {oneRow_.name.c_str(), oneRow_.sql.c_str()};
}

const SqlStatement& RowsInsert::statementFor(size_t rows, size_t& taken) const {
    size_t form = kForms - 1;
    // Expects at least one row: for 0 it still stops at the one-row form and sets taken to 1.
    while (form > 0 && (size_t{1} << form) > rows) {
        --form;
    }
    taken = size_t{1} << form;
    return forms_[form].statement;
}
