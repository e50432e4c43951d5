// The printed prediction of the race open in the race editor: a centred title, the race
// details as the editor's fields show them, every runner with its rating in two columns,
// and the ranking with the suggested bet marked.
#pragma once

#include "model/model.h"
#include "platform/page_output.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>

namespace gallopex {

// The race editor's fields as they stand when the user prints, edits not yet stored
// included.
struct PredictionFields {
    std::string meetname;    // the meeting heading
    std::string racetime;    // `racetime`
    std::string tot_runners; // `tot_runners`
    // The number of runners last accepted (`def_tot_runners`): what the runners box
    // returns to when it holds a number the race cannot have.
    std::string def_tot_runners;
    std::string tw_stones;
    std::string tw_pounds;
    std::string tw_kgs;
};

// The runners text the page shows and the number of runner slots and ranks it lists.
// A runners box holding 2..20 is printed as it stands. Any other text (0, 1, 21 or more,
// letters: a number the box has not accepted yet) would give a race the editor will not
// keep, so the page shows the last accepted number instead, which is what the box returns
// to when it is left. The count never exceeds the 20 runner slots of a race.
struct PrintedRunners {
    std::string text;
    int count = 0;
};
PrintedRunners printed_runners(const PredictionFields& fields);

// Draws the whole page and ends the document. The runners are those of the race at
// `insertpos`; the ranking is the model's PredictionList with its suggested bet.
// Printer failures escape as PrinterError.
void print_prediction_page(PageOutput& page, const Model& model, int16_t insertpos,
                           const PredictionFields& fields);

// The "&Print Results" command: the printer dialog, then the page. Cancel prints and
// shows nothing; a failing dialog or printer shows the "Print Error" message.
void print_results(Platform& platform, const Model& model, int16_t insertpos,
                   const PredictionFields& fields);

} // namespace gallopex
