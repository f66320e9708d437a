// SPDX-License-Identifier: Apache-2.0
#include "project/shared_text_rules.h"

#include <odelix.h>

#include "project/database_failure.h"
#include "project/statement_result.h"
#include "project/stop_word_lists.h"
#include "text/store_numbers.h"

namespace tav {

namespace {

// Names of languages and encodings are letters, digits and a few marks (checked when chosen);
// anything else never reaches the SQL text.
bool PlainName(const std::string& name) {
    for (char c : name) {
        // An apostrophe is not in the set, so a name cannot end the quoted literal it is placed in
        // below. An empty name passes.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
        if (!ok) return false;
    }
    // At most 63 bytes, which fits the VARCHAR(64) columns.
    return name.size() < 64;
}

}  // namespace

bool StoreSharedTextRules(const TextRules& rules, std::string& why) {
    // Nothing is written for the designed rules: the absence of the table is itself the record,
    // and ReadSharedTextRules reads it that way.
    if (rules.Designed()) return true;
    if (!PlainName(rules.language) || !PlainName(rules.encoding)) {
        why = "the language or encoding holds characters a name has not";
        return false;
    }
    SQL_ErrorClearAll();
    // The row is inserted only after the table was made. CREATE TABLE fails on an existing table,
    // which is why ReplaceSharedTextRules drops it first.
    if (!Accepted(RunStatement(kStmt,
                               "CREATE TABLE textrules (rules VARCHAR(16), language "
                               "VARCHAR(64), encoding VARCHAR(64))")) ||
        !Accepted(
            RunStatement(kStmt, std::string("INSERT INTO textrules (rules, language, encoding) "
                                            "VALUES ('") +
                                    rules.RulesName() + "', '" + rules.language + "', '" +
                                    rules.encoding + "')"))) {
        why = DatabaseMessage();
        return false;
    }
    return true;
}

bool ReplaceSharedTextRules(const TextRules& rules, std::string& why) {
    SQL_ErrorClearAll();
    RunStatement(kStmt, "DROP TABLE textrules");  // a project of the designed rules has none
    // The failure of dropping a table that does not exist is expected, and its message must not be
    // mistaken for the reason of a later failure.
    SQL_ErrorClearAll();
    return StoreSharedTextRules(rules, why);
}

TextRules ReadSharedTextRules() {
    TextRules rules;
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(kStmt, "SELECT rules, language, encoding FROM textrules"))) {
        SQL_ErrorClearAll();  // no such table: a project of the designed rules
        return rules;
    }
    // A table without a row also gives the default rules, since the fields are set only from a
    // fetched row.
    if (SQL_Okay(SQL_FetchResult(kDb, kStmt, 0)) && !SQL_EndOfData(kDb, kStmt)) {
        // Exactly "unicode" turns the flag on; any other text leaves it off.
        rules.unicode = std::string(SQL_ResultColumnStr(kDb, kStmt, 1)) == "unicode";
        rules.language = SQL_ResultColumnStr(kDb, kStmt, 2);
        rules.encoding = SQL_ResultColumnStr(kDb, kStmt, 3);
        if (rules.language.empty()) rules.language = kDesignedLanguage;
        std::string why;
        // This comes last so that the rules passed in already hold the stored language and
        // encoding. The reason for a failure is dropped, and the rules are returned either way.
        LoadStopWords(rules, &why);
    }
    return rules;
}

}  // namespace tav
