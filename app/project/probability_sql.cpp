// SPDX-License-Identifier: Apache-2.0
#include "project/probability_sql.h"

#include <cmath>

#include "project/engine.h"
#include "project/store_sql.h"
#include "text/number_text.h"

namespace tav {
namespace {

// Model 1 reads its counts from the v columns, every other model from the w columns; the
// statements built here must agree on this.
char CountLetter(int32_t model) {
    return model == 1 ? 'v' : 'w';
}

// "c1+c2+...+cn" for the model's count columns.
std::string CountSum(const RecomputeInputs& in) {
    // Model 1 with three groups gives "v1+v2+v3". There are no outer parentheses, so callers add
    // them before dividing.
    std::string s;
    for (int32_t g = 1; g <= in.groups; ++g) {
        if (g > 1) s += "+";
        s += CountLetter(in.model) + std::to_string(g);
    }
    return s;
}

}  // namespace

std::string TokenTableForRecompute(int32_t stemmed) {
    return stemmed == 1 ? "stem" : "run1";
}

std::string ComputedTableSql(const std::string& table, int32_t groups,
                             const std::vector<ComputedSelection>& selections) {
    // Builds one column from `computed[at]` of each selection: index 0 is sum, 1 to groups are the
    // probabilities, groups + 1 is entropy. CASE takes the first condition that holds, so the
    // order of the selections decides for a row that meets two. A row that meets none shows its
    // stored value.
    auto column = [&](const std::string& name, std::size_t at) {
        std::string sql = "CASE";
        for (const ComputedSelection& s : selections) {
            if (at < s.computed.size() && !s.computed[at].empty())
                sql += " WHEN " + s.condition + " THEN " + s.computed[at];
        }
        return sql + " ELSE " + name + " END AS " + name;
    };
    // The derived table bears the stored table's own name, so a query that names the table can
    // read from this text instead. It passes rowid on explicitly, since a derived table has none
    // of its own.
    std::string sql =
        "(SELECT Vocab, v1, v2, v3, v4, v5, w1, w2, w3, w4, w5, isword, isphrase, "
        "isarg, isstop, keep, " +
        table + ".rowid AS rowid, " + column("sum", 0);
    // All five probability columns appear whatever the number of groups. With three groups, p1 to
    // p3 are computed, p4 and p5 are passed on as stored, and entropy takes index 4.
    for (int32_t g = 1; g <= 5; ++g) {
        const std::string name = "p" + std::to_string(g);
        sql += ", " + (g <= groups ? column(name, g) : name);
    }
    return sql + ", " + column("entropy", groups + 1) + " FROM " + table + ") " + table;
}

std::string TrainsizeSql(int32_t groups) {
    std::string sql = "SELECT ";
    for (int32_t g = 1; g <= groups; ++g) {
        if (g > 1) sql += ", ";
        sql += "g" + std::to_string(g);
    }
    return sql + " from trainsize";
}

std::string SelectionCountSql(const std::string& table, const std::string& condition,
                              const RecomputeInputs& in) {
    // Result column 1 is the number of selected tokens whose first count is not null; the sum for
    // group g follows in column g + 1.
    const std::string c = std::string(1, CountLetter(in.model));
    std::string sql = "SELECT count(" + c + "1)";
    for (int32_t g = 1; g <= in.groups; ++g) sql += ", sum(" + c + std::to_string(g) + ")";
    return sql + " FROM " + table + " WHERE " + condition;
}

std::string LowInfoCountSql(const std::string& table, const std::string& condition,
                            double lowinfo) {
    return "select count(vocab) FROM " + table + " WHERE " + condition + " and entropy >" +
           SignedNumberText(lowinfo);
}

std::string TokenSelectionCondition(int32_t kind, const RecomputeInputs& in) {
    // The flag compared with 1: a server engine takes no integer as a truth value.
    std::string condition = std::string("( ") + KindColumn(kind) + "=1 )";
    // Occurrences per 1000 essays: 4 occurrences in 200 essays give 1000*4/200 = 20. The text
    // leaves one parenthesis open, which the ")" after each limit below closes.
    const std::string frequency =
        "((1000* (" + CountSum(in) + ")/" + SignedNumberText(in.essays) + ")";
    if (in.stopWords == 0) condition += " AND (isstop<>1)";
    // Both limits are strict, so a token exactly at the common or the rare limit is left out.
    if (in.commonWords == 0)
        condition += " AND " + frequency + "<" + SignedNumberText(in.common) + ")";
    if (in.rareTokens == 0)
        condition += " AND " + frequency + ">" + SignedNumberText(in.rare) + ")";
    if (in.wkeep != 0) condition += " AND keep=1";
    return condition;
}

std::vector<std::string> ProbabilityExpressions(const RecomputeInputs& in, double vocabulary,
                                                const std::vector<double>& columnSums) {
    // Element 0 holds the expression for sum, elements 1 to groups those for the probabilities.
    // `columnSums` is read from index 1 as well, and a missing sum counts as 0.
    const char c = CountLetter(in.model);
    std::vector<std::string> p(in.groups + 1);
    for (int32_t g = 1; g <= in.groups; ++g) {
        const std::string gs = std::to_string(g);
        const double s = g < static_cast<int32_t>(columnSums.size()) ? columnSums[g] : 0.0;
        // The 1 added to each count keeps a token unseen in a group from getting probability 0,
        // which the entropy's logarithm could not take. Model 1 with count 3, sum 100 and
        // vocabulary 100 gives 4/200 = 0.02; the other form with count 3, sum 18 and two groups
        // gives 4/20 = 0.2.
        if (in.model == 1) {
            p[g] = "(" + std::string(1, c) + gs + "+1)/(" + UnsignedNumberText(s) + "+" +
                   SignedNumberText(vocabulary) + ")";
        } else {
            p[g] = "(1 + " + std::string(1, c) + gs + ")/(" + UnsignedNumberText(in.groups) + "+" +
                   UnsignedNumberText(s) + ")";
        }
    }
    p[0] = "1000*(" + CountSum(in) + ")/" + SignedNumberText(in.essays);
    return p;
}

namespace {

// "UPDATE table SET p1=…, …, sum = …": the head both forms of the update share.
std::string ProbabilitySetSql(const std::string& table, const RecomputeInputs& in,
                              const std::vector<std::string>& p) {
    std::string sql = "UPDATE " + table + " SET ";
    for (int32_t g = 1; g <= in.groups; ++g) sql += "p" + std::to_string(g) + "=" + p[g] + ", ";
    return sql + "sum = " + p[0];
}

}  // namespace

// Leaves entropy untouched: EntropyUpdateSql has to follow, as it reads the p columns stored here.
std::string ProbabilityUpdateSql(const std::string& table, const std::string& condition,
                                 const RecomputeInputs& in, double vocabulary,
                                 const std::vector<double>& columnSums) {
    const std::vector<std::string> p = ProbabilityExpressions(in, vocabulary, columnSums);
    return ProbabilitySetSql(table, in, p) + " WHERE " + condition;
}

std::string EntropyExpression(const RecomputeInputs& in, const std::vector<std::string>& p) {
    auto prior = [&](int32_t g) {
        const double pr = g < static_cast<int32_t>(in.priors.size()) ? in.priors[g] : 0.0;
        return UnsignedNumberText(pr) + "*" + p[g];
    };
    // Each logarithm is divided by the logarithm of 2, so its base cancels: log on SQLite
    // (decimal in its math functions) and MariaDB (natural), ln on PostgreSQL, as the stored
    // values have always been computed.
    const std::string ln = NaturalLogFunction(CurrentEngine());
    std::string mixture = "(";
    for (int32_t g = 1; g <= in.groups; ++g) mixture += (g > 1 ? " +" : "") + prior(g);
    mixture += ")";
    std::string sql = SignedNumberText(std::log2(static_cast<double>(in.groups))) + " - ( ";
    for (int32_t g = 1; g <= in.groups; ++g) {
        if (g > 1) sql += " + ";
        sql += "((" + prior(g) + "/" + mixture + ")*" + ln + "(" + mixture + "/(" + prior(g) +
               "))/" + ln + "(2))";
    }
    return sql + " )";
}

std::string EntropyUpdateSql(const std::string& table, const std::string& condition,
                             const RecomputeInputs& in) {
    std::vector<std::string> columns(in.groups + 1);
    for (int32_t g = 1; g <= in.groups; ++g) columns[g] = "p" + std::to_string(g);
    std::string sql = "UPDATE " + table + " SET entropy =" + EntropyExpression(in, columns) +
                      " WHERE " + condition;
    // Rows with a probability of 0 or null keep their old entropy; a zero would put a division by
    // zero into the logarithm.
    for (int32_t g = 1; g <= in.groups; ++g) sql += " AND (p" + std::to_string(g) + ">0.0)";
    return sql;
}

// Does the work of ProbabilityUpdateSql and EntropyUpdateSql in one pass over the table. In SQLite
// the right side of SET sees the row as it was before the update, so entropy is built from the
// count expressions; p1, p2 and so on would still give the previous values.
std::string CombinedUpdateSql(const std::string& table, const std::string& condition,
                              const RecomputeInputs& in, double vocabulary,
                              const std::vector<double>& columnSums) {
    const std::vector<std::string> p = ProbabilityExpressions(in, vocabulary, columnSums);
    std::string sql = ProbabilitySetSql(table, in, p);
    // EntropyExpression's operations in its order, on x<g> = prior(g) * p<g> and their sum m
    // (the mixture), which its text forms again at every use.
    const std::string ln = NaturalLogFunction(CurrentEngine());
    std::string priors = "SELECT ";
    std::string mixture;
    std::string terms;
    for (int32_t g = 1; g <= in.groups; ++g) {
        const std::string x = "x" + std::to_string(g);
        const double pr = g < static_cast<int32_t>(in.priors.size()) ? in.priors[g] : 0.0;
        // The parentheses make the division come first, as when a stored p is read. Without them
        // the prior would multiply the numerator before the division, and the result could round
        // differently.
        priors += (g > 1 ? ", " : "") + UnsignedNumberText(pr) + "*(" + p[g] + ") AS " + x;
        mixture += (g > 1 ? " +" : "") + x;
        if (g > 1) terms += " + ";
        terms += "((" + x + "/m)*" + ln + "(m/(" + x + "))/" + ln + "(2))";
    }
    std::string columns;
    for (int32_t g = 1; g <= in.groups; ++g) columns += "x" + std::to_string(g) + ", ";
    // The innermost SELECT has no FROM, so it yields one row, made from the counts of the row
    // being updated. The middle one adds m, and the outer one uses both. Priors 0.5 with p of 0.3
    // and 0.1 give x1 = 0.15, x2 = 0.05 and m = 0.2.
    const std::string entropy =
        "(SELECT " + SignedNumberText(std::log2(static_cast<double>(in.groups))) + " - ( " + terms +
        " ) FROM (SELECT " + columns + mixture + " AS m FROM (" + priors + ") LIMIT 1) LIMIT 1)";
    // The test for positive probabilities stands in a CASE and not in WHERE, where it would also
    // keep the row's new probabilities and sum from being written.
    sql += ", entropy = CASE WHEN ";
    for (int32_t g = 1; g <= in.groups; ++g)
        sql += (g > 1 ? " AND " : "") + std::string("(") + p[g] + ")>0.0";
    sql += " THEN " + entropy + " ELSE entropy END";
    return sql + " WHERE " + condition;
}

}  // namespace tav
