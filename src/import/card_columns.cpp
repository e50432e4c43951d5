#include "import/card_columns.h"

#include "import/card_values.h"
#include "import/import_text.h"

#include <algorithm>
#include <optional>

namespace gallopex {

namespace {

struct FieldNames {
    std::string_view description;
    std::vector<std::string_view> headings;
};

const std::array<FieldNames, CARD_FIELDS>& field_names() {
    static const std::array<FieldNames, CARD_FIELDS> names = {{
        {"meeting", {"meeting", "course", "venue", "track", "racecourse", "coursename"}},
        {"date", {"date", "racedate", "meetingdate"}},
        {"race time", {"time", "racetime", "off", "offtime", "timeoff", "scheduledtime"}},
        {"runners declared", {"runners", "declared", "totrunners"}},
        {"top weight", {"topweight"}},
        {"horse number",
         {"number", "no", "num", "horseno", "horsenumber", "cloth", "clothno", "saddlecloth",
          "saddleclothno", "racecardno"}},
        {"horse name", {"name", "horse", "horsename"}},
        {"form", {"form"}},
        {"age", {"age"}},
        {"weight", {"weight", "wgt", "wt"}},
        {"weight in pounds", {"weightlb"}},
        {"weight in kilograms", {"weightkg"}},
        {"betting position", {"betting", "bettingpos", "bettingposition"}},
        {"odds",
         {"odds", "price", "sp", "forecast", "fcast", "forecastsp", "forecastprice",
          "bettingforecast"}},
        {"finishing place", {"place", "pos", "position", "result", "finish"}},
        {"starting price", {"sp", "startingprice"}},
        {"decimal starting price", {"dec", "spdec", "decimalsp"}},
        {"exchange price", {"bsp", "exchange", "exchangesp"}},
    }};
    return names;
}

const FieldNames& names_of(CardField field) {
    return field_names()[static_cast<std::size_t>(field)];
}

// The heading as compared: its letters in lower case and its digits, nothing else.
std::string normalised_heading(std::string_view heading) {
    std::string text;
    for (const char c : heading) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            text.push_back(c);
        else if (c >= 'A' && c <= 'Z')
            text.push_back(static_cast<char>(c - 'A' + 'a'));
        else if (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) // Latin-1's letters
            text.push_back(c);
    }
    return text;
}

// Whether a sheet of the kind reads the field: a card reads no results prices, a results
// sheet no weights or odds, and its prices only for the book.
bool reads_field(SheetKind kind, CardField field, bool prices) {
    if (is_price_field(field))
        return kind == SheetKind::Results && prices;
    if (kind == SheetKind::Card)
        return true;
    switch (field) {
    case CardField::Meeting:
    case CardField::Date:
    case CardField::RaceTime:
    case CardField::Number:
    case CardField::Name:
    case CardField::Place:
        return true;
    default:
        return false;
    }
}

// The names a field's column may carry ("meeting", "course", "venue", "track").
const std::vector<std::string_view>& field_headings(CardField field) {
    return names_of(field).headings;
}

// What a field is called in messages ("race time", "horse number").
std::string_view field_description(CardField field) {
    return names_of(field).description;
}

// "time, racetime, off or offtime"
std::string listed(const std::vector<std::string_view>& names) {
    return listed_with(names, " or ");
}

// "The card has no horse number column (number, no, ...)"; without the full stop.
std::string missing(SheetKind kind, CardField field) {
    const char* sheet = kind == SheetKind::Card ? "The card" : "The results sheet";
    return std::string(sheet) + " has no " + std::string(field_description(field)) + " column (" +
           listed(field_headings(field)) + ")";
}

// Edits (insertions, deletions, replacements) that turn `a` into `b`, counted up to
// `limit`: any number above it comes back as limit + 1.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t longer = std::max(a.size(), b.size());
    if (longer - std::min(a.size(), b.size()) > limit)
        return limit + 1;
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return std::min(row[b.size()], limit + 1);
}

// How much a heading looks like one of `names`, lower is closer: a name with a letter or
// two amiss ("Clth No" for clothno), then one holding the other ("Horse (Age)" holds
// age, "Meet" is in meeting). Nothing when it looks like none of them.
std::optional<std::size_t> likeness(const std::string& heading,
                                    const std::vector<std::string_view>& names) {
    // No name is longer than this; a longer heading is a sentence, not a misspelt name.
    constexpr std::size_t LONGEST_HEADING = 40;
    constexpr std::size_t CONTAINED = 10;
    if (heading.size() < 2 || heading.size() > LONGEST_HEADING)
        return std::nullopt;
    std::optional<std::size_t> best;
    const auto consider = [&](std::size_t score) {
        if (!best || score < *best)
            best = score;
    };
    for (const std::string_view name : names) {
        const std::size_t allowed = name.size() <= 4 ? 1 : 2;
        if (const std::size_t d = edit_distance(heading, name, allowed); d <= allowed)
            consider(d);
        else if ((name.size() >= 3 && heading.find(name) != std::string::npos) ||
                 (heading.size() >= 4 && name.find(heading) != std::string_view::npos))
            consider(CONTAINED + std::max(heading.size(), name.size()) -
                     std::min(heading.size(), name.size()));
    }
    return best;
}

// " Did you mean "Clth No"?": the ignored column most like a name of the fields, the
// first in the card among equals; nothing when none is like them.
std::string suggestion(const CardColumns& columns, std::initializer_list<CardField> fields) {
    std::vector<std::string_view> names;
    for (const CardField field : fields) {
        const auto& headings = field_headings(field);
        names.insert(names.end(), headings.begin(), headings.end());
    }
    const std::string* closest = nullptr;
    std::size_t closest_score = 0;
    for (const std::string& heading : columns.considered) {
        const std::optional<std::size_t> score = likeness(normalised_heading(heading), names);
        if (score && (!closest || *score < closest_score)) {
            closest = &heading;
            closest_score = *score;
        }
    }
    return closest ? " Did you mean \"" + *closest + "\"?" : "";
}

} // namespace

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
    if (considered.size() < IGNORED_CONSIDERED)
        considered.emplace_back(heading);
}

bool is_price_field(CardField field) {
    return field == CardField::StartingPrice || field == CardField::DecimalSp ||
           field == CardField::ExchangePrice;
}

CardColumns find_columns(const CsvValues& header, SheetKind kind, bool prices) {
    CardColumns columns;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string heading = normalised_heading(header[c].text);
        bool used = false;
        // A heading may name fields of both sheets ("sp" is a card's odds and a results
        // sheet's starting price): the first field the sheet reads takes it.
        for (int f = 0; f < CARD_FIELDS && !heading.empty(); ++f) {
            const auto& names = field_names()[static_cast<std::size_t>(f)].headings;
            if (std::find(names.begin(), names.end(), heading) == names.end())
                continue;
            if (!reads_field(kind, static_cast<CardField>(f), prices))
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
            lines.push_back(missing(kind, field) + "." + suggestion(columns, {field}));
    };
    require(CardField::Meeting);
    require(CardField::RaceTime);
    if (kind == SheetKind::Results) {
        // A horse is found by its number or by its name.
        if (!columns.has(CardField::Number) && !columns.has(CardField::Name))
            lines.push_back(missing(kind, CardField::Number) + " and no " +
                            std::string(field_description(CardField::Name)) + " column (" +
                            listed(field_headings(CardField::Name)) + ")." +
                            suggestion(columns, {CardField::Number, CardField::Name}));
        require(CardField::Place);
        return lines;
    }
    require(CardField::Number);
    require(CardField::Form);
    require(CardField::Age);
    if (columns.weight_column() < 0) {
        std::vector<std::string_view> names;
        for (const CardField field : {CardField::Weight, CardField::WeightLb, CardField::WeightKg})
            names.insert(names.end(), field_headings(field).begin(), field_headings(field).end());
        lines.push_back(
            "The card has no weight column (" + listed(names) + ")." +
            suggestion(columns, {CardField::Weight, CardField::WeightLb, CardField::WeightKg}));
    }
    if (!columns.has(CardField::Betting) && !columns.has(CardField::Odds))
        lines.push_back(missing(kind, CardField::Betting) + " and no odds column (" +
                        listed(field_headings(CardField::Odds)) + ")." +
                        suggestion(columns, {CardField::Betting, CardField::Odds}));
    return lines;
}

std::string row_problem(const CsvRow& row, const CardColumns& columns) {
    if (!row.problem.empty())
        return row.problem;
    for (int f = 0; f < CARD_FIELDS; ++f) {
        const CardField field = static_cast<CardField>(f);
        if (!columns.has(field) || is_price_field(field))
            continue;
        const CsvValue& value = value_at(row, columns[field]);
        if (!value.problem.empty())
            return "The " + std::string(field_description(field)) + " " +
                   quoted_written(value.written) + " " + value.problem + ".";
    }
    return "";
}

} // namespace gallopex
