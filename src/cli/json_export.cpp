/*
 * Builds the JSON form of a loaded model from the top down. database_json walks the entry
 * positions and calls entry_json for each used one. entry_json calls runner_json for every runner
 * slot, then lets add_analysis_json add its fields to the same object. Nothing is written here:
 * the caller turns the returned object into bytes.
 */
#include "json_export.h"

#include "analysis_json.h"
#include "qt_text/latin1.h"

namespace gallopex::cli {

QJsonObject runner_json(const Runner& runner) {
    QJsonArray form;
    // Figures are read from index 1 up to FORM_FIGURES, so form[0] is never exported.
    for (int figure = 1; figure <= FORM_FIGURES; ++figure)
        form.append(runner.form[figure]);
    return QJsonObject{
        {"horseno", runner.horseno}, {"name", to_qt(runner.name)},        {"form", form},
        {"weight", runner.weight},   {"betting_pos", runner.betting_pos}, {"age", runner.age},
        {"rating", runner.rating},
    };
}

QJsonObject entry_json(const Model& model, int position) {
    const Position& at_position = model.list[position];
    QJsonArray actual;
    for (int place = 1; place <= PLACES; ++place)
        actual.append(at_position.actuals.place[place]);
    QJsonArray runners;
    // Every slot up to MAX_RUNNERS goes out, empty ones too, so the array's length is fixed
    // whatever the race's field size.
    for (int slot = 1; slot <= MAX_RUNNERS; ++slot)
        runners.append(runner_json(at_position.runners[slot]));
    QJsonObject entry{
        {"position", position},
        {"kind", static_cast<int>(at_position.entry.kind)},
        {"caption", to_qt(at_position.entry.caption)},
        {"datecreate", to_qt(at_position.entry.datecreate)},
        {"meetname", to_qt(at_position.details.meetname)},
        {"racetime", to_qt(at_position.details.racetime)},
        {"tot_runners", at_position.details.tot_runners},
        {"top_weight", at_position.details.top_weight},
        {"actual", actual},
        {"runners", runners},
    };
    add_analysis_json(model, position, entry);
    return entry;
}

QJsonObject database_json(const Model& model) {
    QJsonArray entries;
    // Empty positions are skipped, so an entry's index in "entries" need not equal its "position"
    // field.
    for (int position = 1; position <= MAX_ENTRIES; ++position)
        if (model.list[position].entry.kind != EntryKind::Empty)
            entries.append(entry_json(model, position));
    return QJsonObject{
        {"metricset", model.settings.metricset},
        {"next_free", model.state.next_free},
        {"entries", entries},
    };
}

} // namespace gallopex::cli
