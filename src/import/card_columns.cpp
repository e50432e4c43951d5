#include "import/card_columns.h"

#include "import/card_values.h"

#include <algorithm>

namespace gallopex {

namespace {

struct FieldNames {
    std::string_view description;
    std::vector<std::string_view> headings;
};

const std::array<FieldNames, CARD_FIELDS>& field_names() {
    static const std::array<FieldNames, CARD_FIELDS> names = {{
        {"meeting", {"meeting", "course", "venue", "track"}},
        {"date", {"date"}},
        {"race time", {"time", "racetime", "off", "offtime"}},
        {"runners declared", {"runners", "declared", "totrunners"}},
        {"top weight", {"topweight"}},
        {"horse number", {"number", "no", "horseno", "horsenumber", "cloth", "saddlecloth"}},
        {"horse name", {"name", "horse", "horsename"}},
        {"form", {"form"}},
        {"age", {"age"}},
        {"weight", {"weight", "wgt"}},
        {"weight in pounds", {"weightlb"}},
        {"weight in kilograms", {"weightkg"}},
        {"betting position", {"betting", "bettingpos", "bettingposition"}},
        {"odds", {"odds", "price", "sp", "forecast"}},
        {"finishing place", {"place", "pos", "position", "result", "finish"}},
    }};
    return names;
}

const FieldNames& names_of(CardField field) {
    return field_names()[static_cast<std::size_t>(field)];
}

// "time, racetime, off or offtime"
std::string listed(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

std::string missing(SheetKind kind, CardField field) {
    const char* sheet = kind == SheetKind::Card ? "The card" : "The results sheet";
    return std::string(sheet) + " has no " + std::string(field_description(field)) + " column (" +
           listed(field_headings(field)) + ").";
}

} // namespace

std::string normalised_heading(std::string_view heading) {
    std::string text;
    for (const char c : heading) {
        if (c == ' ' || c == '\t' || c == '_' || c == '-')
            continue;
        text.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return text;
}

const std::vector<std::string_view>& field_headings(CardField field) {
    return names_of(field).headings;
}

std::string_view field_description(CardField field) {
    return names_of(field).description;
}

int CardColumns::weight_column() const {
    return column[static_cast<int>(weight_kind())];
}

CardField CardColumns::weight_kind() const {
    // The one that comes first in the card.
    CardField kind = CardField::Weight;
    int first = -1;
    for (const CardField field : {CardField::Weight, CardField::WeightLb, CardField::WeightKg}) {
        const int c = (*this)[field];
        if (c >= 0 && (first < 0 || c < first)) {
            first = c;
            kind = field;
        }
    }
    return kind;
}

void CardColumns::ignore(std::string_view heading) {
    if (ignored.size() < IGNORED_NAMED)
        ignored.emplace_back(heading);
    else
        ++ignored_more;
}

CardColumns find_columns(const CsvValues& header) {
    CardColumns columns;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string heading = normalised_heading(header[c].text);
        bool used = false;
        for (int f = 0; f < CARD_FIELDS && !heading.empty(); ++f) {
            const auto& names = field_names()[static_cast<std::size_t>(f)].headings;
            if (std::find(names.begin(), names.end(), heading) == names.end())
                continue;
            if (columns.column[f] < 0) {
                columns.column[f] = static_cast<int>(c);
                used = true;
            }
            break;
        }
        if (!used && !header[c].text.empty())
            columns.ignore(header[c].text);
    }
    // One weight column is read; another of a different kind is ignored.
    const CardField weight = columns.weight_kind();
    for (const CardField field : {CardField::Weight, CardField::WeightLb, CardField::WeightKg}) {
        if (field != weight && columns.has(field)) {
            columns.ignore(header[static_cast<std::size_t>(columns[field])].text);
            columns.column[static_cast<int>(field)] = -1;
        }
    }
    return columns;
}

std::vector<std::string> missing_columns(const CardColumns& columns, SheetKind kind) {
    std::vector<std::string> lines;
    const auto require = [&](CardField field) {
        if (!columns.has(field))
            lines.push_back(missing(kind, field));
    };
    require(CardField::Meeting);
    require(CardField::RaceTime);
    require(CardField::Number);
    if (kind == SheetKind::Results) {
        require(CardField::Place);
        return lines;
    }
    require(CardField::Form);
    require(CardField::Age);
    if (columns.weight_column() < 0)
        lines.push_back("The card has no weight column (weight, wgt, weightlb or weightkg).");
    if (!columns.has(CardField::Betting) && !columns.has(CardField::Odds))
        lines.push_back("The card has no betting column (betting, bettingpos, bettingposition) "
                        "and no odds column (odds, price, sp or forecast).");
    return lines;
}

std::string row_problem(const CsvRow& row, const CardColumns& columns) {
    if (!row.problem.empty())
        return row.problem;
    for (int f = 0; f < CARD_FIELDS; ++f) {
        const CardField field = static_cast<CardField>(f);
        if (!columns.has(field))
            continue;
        const CsvValue& value = value_at(row, columns[field]);
        if (!value.problem.empty())
            return "The " + std::string(field_description(field)) + " " + quoted_value(value.text) +
                   " " + value.problem + ".";
    }
    return "";
}

} // namespace gallopex
